#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

struct TimedChordName {
  int32_t Position = 0;  // MIDI ticks
  std::string Name;
};

// The MIDI file at path with its chord events (lyric events that begin with "%") replaced by
// chords, each a lyric event "%" and its name (any "%" in the name left out) at its tick in
// the first track; every other event keeps its track and its time. The file is rewritten
// whole or not at all: false when it cannot be read or written.
bool SaveChordsIntoMidiFile(const std::string& path, const std::vector<TimedChordName>& chords);

}  // namespace tb
