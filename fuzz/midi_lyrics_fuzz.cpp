// The lyrics and chords of a karaoke MIDI file as the karaoke engine builds them at a song
// load: the file imported into the song model, then its lyric and text events into lines.
#include <mutex>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/midi_support.h"
#include "karaoke/lyric_model.h"
#include "karaoke/midi_lyric_lines.h"
#include "midi/lyric_chord_state.h"
#include "midi/smf_import.h"
#include "midi/song_model.h"
#include "settings/default_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::SetDefaultOptions(0);
  tb::fuzz::RegisterImportNeighbours();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.kar");
  tb::fuzz::WriteFile(path, data, size);
  {
    std::lock_guard lock(tb::EngineMutex());
    tb::MidiFileControl control;
    if (!tb::ReadSongFile(control, path)) return 0;
  }
  tb::Lyrics().ControllerSync = false;
  tb::PrepareMidiLyrics();
  const tb::ChordList& chords = tb::Chords();
  TB_FUZZ_CHECK(chords.ChordCount >= 0 && chords.ChordCount <= tb::kMaxChords);
  return 0;
}
