// A multitrack archive's entries taken out as the archive window extracts them: whatever the
// names hold, only plain files come out, each directly in the chosen folder.
#include <filesystem>
#include <string>
#include <system_error>

#include "audio/audio_song_state.h"
#include "songdb/tmt_archive.h"
#include "fuzz/fuzz_support.h"
#include "settings/program_settings.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path scratch = tb::fuzz::ScratchFolder();
  static const std::string path = (scratch / "input.tmt").string();
  static const fs::path target = scratch / "out";
  tb::fuzz::WriteFile(path, data, size);
  tb::MultitrackPlayerMap().TrackCount = 2;
  tb::MultitrackTrack()[0].TrackName = "Lead.mp3";
  tb::MultitrackTrack()[1].TrackName = "b.wav";
  tb::TmtTrackFlags all;
  all.fill(true);
  std::error_code ec;
  fs::create_directories(target, ec);
  try {
    tb::ExtractTmtTracks(path, target.string(), all, true, false);
  } catch (const std::exception&) {
    // An archive that does not open gives nothing.
  }
  for (const auto& entry : fs::directory_iterator(scratch)) TB_FUZZ_CHECK(entry.path() == target || entry.path() == path);
  for (const auto& entry : fs::directory_iterator(target)) TB_FUZZ_CHECK(entry.is_regular_file() && !entry.is_symlink());
  fs::remove_all(target, ec);
  return 0;
}
