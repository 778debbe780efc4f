// A Standard MIDI File loaded into the song model as a song load reads it, once with song
// times in ticks and once in milliseconds (each with other import settings).
#include <mutex>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/midi_support.h"
#include "midi/lyric_chord_state.h"
#include "midi/smf_import.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/default_settings.h"
#include "settings/program_settings.h"

namespace {

void Load(const std::string& path, bool ticks) {
  tb::ProgramSettings& o = tb::Settings();
  o.reset();
  tb::SetDefaultOptions(0);
  o.mticks = ticks;
  o.MLIVEPRY = ticks ? 2 : 1;
  o.OFFSETKAR = ticks ? 0 : -120;
  o.noloadtrk = ticks ? 0 : 10;
  std::lock_guard lock(tb::EngineMutex());
  tb::MidiFileControl control;
  if (!tb::ReadSongFile(control, path)) return;
  const tb::SongModel& song = tb::Song();
  TB_FUZZ_CHECK(song.EventCount >= 0 && song.EventCount < tb::kEventSlots);
  TB_FUZZ_CHECK(song.Ppqn > 0);
  for (int32_t s = 2; s <= song.EventCount; ++s) {
    TB_FUZZ_CHECK(song.SongEventList[s - 1].EventTime <= song.SongEventList[s].EventTime);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::RegisterImportNeighbours();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.mid");
  tb::fuzz::WriteFile(path, data, size);
  Load(path, true);
  Load(path, false);
  return 0;
}
