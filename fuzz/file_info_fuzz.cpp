// A song file as the database import classifies it: the first byte names its kind (MIDI,
// KAR, MP3, WAV, WMA, multitrack), the rest is the file. Every reader ends with its status,
// a key of four characters and a tempo the row can hold, whatever the file holds.
#include <string>
#include <string_view>

#include "core/named_paths.h"
#include "core/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/midi_support.h"
#include "fuzz/settings_support.h"
#include "settings/default_settings.h"
#include "songdb/audio_file_info.h"
#include "songdb/midi_file_info.h"
#include "songdb/song_file_info.h"

namespace {

const char* const kNames[] = {"song.mid", "song.kar", "song.mp3", "song.wav", "song.wma", "song.tmt"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  tb::SetDefaultOptions(0);
  tb::fuzz::RegisterImportNeighbours();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using E = tb::SongFileInfoRecord;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pick = tb::fuzz::Take<uint8_t>(input);
  const size_t kind = pick % std::size(kNames);
  const std::string path = tb::Paths().MediaAndTextPath + "/" + kNames[kind];
  tb::fuzz::WriteFile(path, input);
  tb::SongFileInfo().reset();
  tb::ImportReports().reset();
  if (kind < 2) {
    tb::ReadMidiFileInfo(path, (pick & 0x80) != 0);
  } else if (kind < 5) {
    tb::ReadAudioFileInfo(path, {(pick & 0x40) != 0, (pick & 0x20) != 0}, (pick & 0x80) != 0);
  } else {
    tb::ReadMultitrackFileInfo(path);
  }
  const tb::SongFileInfoRecord& info = tb::SongFileInfo();
  TB_FUZZ_CHECK(info[E::kStatus].empty() || info[E::kStatus] == "ok" || info[E::kStatus] == "ko");
  TB_FUZZ_CHECK(tb::Utf8Length(info.key) == 4);
  const std::string& tempo = info[E::kTempo];
  TB_FUZZ_CHECK(tempo.size() <= 10 && tempo.find_first_not_of("0123456789") == std::string::npos);
  return 0;
}
