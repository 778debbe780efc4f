// A multitrack song's header fields into the current song: the media and text files it
// names stay inside the TMP folder, whatever the names hold.
#include <string>

#include "core/named_paths.h"
#include "fuzz/fuzz_support.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace {

// A name joined to the TMP folder as a file of it.
bool InTempFolder(const std::string& path) {
  const std::string folder = tb::Paths().TempFolderPath + "/";
  if (!path.starts_with(folder)) return false;
  const std::string name = path.substr(folder.size());
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  tb::TmtHeader h;
  h.NoTransposeMask = tb::fuzz::Take<int32_t>(input);
  for (int32_t& position : h.LocatorPositions) position = tb::fuzz::Take<int32_t>(input);
  for (std::string* field : {&h.Title, &h.Interpreter, &h.Author, &h.Key, &h.MediaFile, &h.TextFile})
    *field = tb::fuzz::TakeUntilNul(input);
  for (std::string& name : h.LocatorNames) name = tb::fuzz::TakeUntilNul(input);
  tb::Paths().TempFolderPath = tb::fuzz::ScratchFolder();
  tb::SetTmtHeaderReader([&h](const std::string&) { return h; });
  tb::CurrentSongSettings().reset();
  tb::CurrentSongSlot().Id = int32_t(size % 2);
  tb::ReadMultitrackHeader();
  const tb::SongSettings& s = tb::CurrentSongSettings();
  TB_FUZZ_CHECK(s.LinkedMedia.empty() || InTempFolder(s.LinkedMedia));
  TB_FUZZ_CHECK(s.LinkedTextFile.empty() || InTempFolder(s.LinkedTextFile));
  tb::SetTmtHeaderReader(nullptr);
  return 0;
}
