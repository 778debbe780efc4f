#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// One section of the song's drum part, as a style's part: the notes of channel 10 in whole
// bars of 1920 song units, from bar firstBar to the bar before endBar.
struct StyleSectionOptions {
  std::array<uint8_t, 17> channelMap{};  // 1 to 16; only channel 10's entry is read
  double tempoDivisor = 1.0;             // the tempo is 480000 / tempoDivisor us per quarter
  bool zeroDeltas = false;               // every event at delta 0
  int16_t rawCopy = 0;                   // not 0: no notes, no controllers; -1 programs as stored
  bool silent = true;
  bool fixedTempo = false;  // the tempo and 480 ticks per quarter at the start
  uint8_t drumEffectsMode = 0;  // 1: reverb and chorus written as 0
  int32_t firstBar = 0, endBar = 0;
};

// Writes the section to targetPath (beside it and renamed over it: a failure keeps the old
// file). The success message unless silent; the failure message always. UI thread.
bool SaveMidiFileWithOptions(const std::string& targetPath, const StyleSectionOptions& options);

}  // namespace tb
