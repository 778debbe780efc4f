/*
 * Fills the drum channel's tables with their starting values: a display name for each note, an
 * identity note map, neutral sound parameters and the rows of the drum editor. Names, parameters
 * and rows live in one shared record here, while the map and volumes belong to the MIDI engine and
 * are written under its lock. The three setup functions do not depend on each other and can be run
 * again to restore the starting values.
 */
#include "songdb/drum_note_map.h"

#include <mutex>

#include "midi/song_model.h"

namespace tb {
namespace {

// n must be 0 to 127; it is not checked. The table is filled once, on the first call, and notes
// outside the three blocks (0 to 11, 23, 88 to 95 and 116 to 127) give an empty text.
const char* SoundName(int n) {
  static const char* kNames[128] = {};
  static const bool filled = [] {
    const char* low[] = {"* KickOpen", "* KickPop 1", "* KickGate", "* KickSynth 1", "* KickSynth 2",
                         "* KickElect 1", "* KickPop 2", "* KickElect 2", "* KickDance 1",
                         "* KickDance 2", "* KickDance 3"};
    for (int i = 0; i < 11; ++i) kNames[12 + i] = low[i];
    const char* gm[] = {"* HHEnh.Close ", "* HHEnh.Pedal", "* HHEnh.Open", " High Q", " Slap",
                        " Scratch Push", " Scratch Pull", " Sticks", " Square Click", " Metronome Click",
                        " Metronome Bell", " Kick Drum 2", " Kick Drum 1", " Side Stick", " Snare Drum 1",
                        " Hand Clap H", " Snare Drum 2", " Low Tom 2", " Closed Hi-Hat", " Low Tom 1",
                        " Pedal Hi-Hat", " Mid Tom 2", " Open Hi-Hat", " Mid Tom 1 R", " High Tom 2",
                        " Crash Cymbal", " High Tom 1", " Ride Cymbal", " Chinese Cymbal", " Ride Bell",
                        " Tambourine", " Splash Cymbal", " Cowbell", " Crash Cymbal 2", " Vibra-Slap",
                        " Ride Cymbal 2", " High Bongo", " Low Bongo", " Mute Hi Conga", " Open Hi Conga",
                        " Low Conga", " High Timbale", " Low Timbale", " High Agogo", " Low Agogo",
                        " Cabasa", " Maracas", " Short Hi Whistle", " Long Lo Whistle", " Short Guiro",
                        " Long Guiro", " Claves", " High Woodblock", " Low Woodblock", " Mute Cuica",
                        " Open Cuica", " Mute Triangle", " Open Triangle", " Shaker", " Jingle Bell",
                        " Belltree", " Castanets", " Mute Surdo", " Open Surdo"};
    // The position in the list decides the note: entry 12, " Kick Drum 1", lands on 24 + 12 = 36.
    // An entry added or removed in the middle would shift every sound after it.
    for (int i = 0; i < 64; ++i) kNames[24 + i] = gm[i];
    const char* high[] = {"* SnarePop 1", "* SnareFusion", "* SnarePop 2", "* SnareRock", "* SnarePop 3",
                          "* SnareJazz 1", "* SnareJazz 2", "* SnareJazz 3", "* SnareBrush 1",
                          "* SnareBrush 2", "* Snare808", "* SnareElect", "* SnareHipHop", "* El.Rimshot",
                          "* SnareStd", "* SnareHouse", "* SnareRim", "* SnareBrush St.",
                          "* SnareBrushRim St.", "* SnareBrushLong St."};
    for (int i = 0; i < 20; ++i) kNames[96 + i] = high[i];
    return true;
  }();
  (void)filled;
  return kNames[n] ? kNames[n] : "";
}

std::string NoteName(int n) {
  static const char* kNotes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // Note 36 gives 36 % 12 = 0 and 36 / 12 - 1 = 2, so "(C 2) Kick Drum 1"; note 0 is in octave -1.
  std::string name = "(" + std::string(kNotes[n % 12]) + " " + std::to_string(n / 12 - 1) + ")" + SoundName(n);
  // Pads or cuts to a fixed width. Note 115 comes to 25 characters and loses its final dot.
  name.resize(24, ' ');
  return name;
}

}  // namespace

DrumTables& Drums() {
  static DrumTables tables;
  return tables;
}

void InitDrumNoteMap() {
  // Held for the whole loop, so other code that takes this lock never sees a half-filled map. The
  // mutex is recursive, so a caller may already hold it.
  std::lock_guard<std::recursive_mutex> lock(EngineMutex());
  ChannelTables& t = Channels();
  for (int n = 0; n < 128; ++n) {
    Drums().Names[n] = NoteName(n);
    t.DrumMap[n] = static_cast<uint8_t>(n);
    t.DrumNoteVolume[n] = 100;
  }
}

// Touches only the parameters kept here; the engine's DrumMap and DrumNoteVolume stay as they are.
void ResetDrumNoteParams() {
  DrumNoteParams& p = Drums().Params;
  for (int n = 0; n < 128; ++n) {
    p.TargetKey[n] = static_cast<uint8_t>(n);
    p.Level[n] = 100;
    // 64 is the middle of the 0 to 127 range, meaning no change either way; the two effect levels
    // below start at 0 instead.
    p.Pitch[n] = p.Cutoff[n] = p.Resonance[n] = p.Pan[n] = 64;
    p.Reverb[n] = p.Chorus[n] = 0;
  }
}

void InitDrumPadNotes() {
  static constexpr uint8_t kNotes[12] = {35, 36, 37, 38, 39, 40, 42, 46, 49, 51, 54, 57};
  for (int row = 1; row <= 12; ++row) {
    // Rows count from 1 and the list from 0, so row 1 gets note 35 and row 12 gets note 57. Row 0
    // is left alone.
    Drums().EditRows[row] = DrumEditRow{kNotes[row - 1], kNotes[row - 1], 100};
  }
}

}  // namespace tb
