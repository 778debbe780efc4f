#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tb {

class MidiFileControl;

struct TimedChordName {
  int32_t Position = 0;  // MIDI ticks
  std::string Name;
};

// A text-like meta event (FF type text) to place at a tick.
struct TimedMetaEvent {
  int32_t Position = 0;  // MIDI ticks
  uint8_t Type = 5;
  std::string Text;
};

// The MIDI file source written to target with the meta events that replaced() picks left out
// and the given ones put in the first track at their ticks, before the events of the same
// tick and in their own order; every other event keeps its track and its time. The target
// is rewritten whole or not at all: false when the source cannot be read or the target
// written.
bool SaveMetaEventsIntoMidiFile(const std::string& source, const std::string& target,
                                const std::function<bool(const MidiFileControl&)>& replaced,
                                std::vector<TimedMetaEvent> events);

// The MIDI file at path with its chord events (lyric events that begin with "%") replaced by
// chords, each a lyric event "%" and its name (any "%" in the name left out).
bool SaveChordsIntoMidiFile(const std::string& path, const std::vector<TimedChordName>& chords);
// The loaded song's chord list becomes chords, as its file now has them. Takes the engine
// mutex itself.
void SetLoadedSongChords(const std::vector<TimedChordName>& chords);

}  // namespace tb
