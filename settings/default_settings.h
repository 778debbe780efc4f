#pragma once
#include <cstdint>

namespace tb {

struct ProgramSettings;

// Puts Settings() back to the defaults of the row table. Mode 0 is the full reset; any other
// mode resets only the rows that both strengths cover (devices, clocks, audio, MIDI, synth
// and video engines) and leaves the look of the program alone. Touches memory only.
void SetDefaultOptions(int16_t mode);

// Gives the setting of the row with that label its default, as the full reset would.
void SetDefaultOf(const char* label, ProgramSettings& settings);

// Gives the songbook rows (font size, line spacing, orientation, chord separator and the
// four colours) their defaults the first time it runs in a run of the program; later calls
// change nothing.
void InitSongbookDefaults();

}  // namespace tb
