#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"
#include "editor/song_event_types.h"
#include "editor/song_events_fire.h"
#include "songdb/song_state.h"

namespace tb {

// What the events editor writes and reads of one event: the grid's cells of a row (0 the
// number, 1 the time, 2 the type's caption, 3..6 p1..p4, 7 the text) and its entry fields
// (0 the time, 1..4 p1..p4, 5 the text).
using EventRowCells = std::array<std::string, 8>;
using EventEntryFields = std::array<std::string, 6>;

// The text of a MIDI MESSAGE event that names its port; and a device's entry in the port
// list, trimmed and cut to 26 characters and ".." from 29 on.
std::string EventPortText(int port);
std::string EventPortListText(const std::string& device);

// The moment an added event gets, in ms by the song's kind (0 for a document song).
int32_t EventPlayTimeMs(const SongEventClock& clock);
// Where a typed time or a note's end stops: a MIDI song's last event, an audio or video
// song's length; -1 for the kinds without an end and while the length is not known.
int32_t EventSongEndMs(SongKind kind);
// Moves the song to a time in ms by its kind; document songs do not move.
void MoveSongToEventTime(const SongEventClock& clock, int32_t ms);

// The checks an add and a set run on the entry fields of a type. A SysEx's port goes to p1;
// a PDF part is put in capitals and becomes F when it is none of F, A and B. Every field
// is then held to its type's range.
enum class EventEntryProblem { kNone, kSysExNotValid, kFileNotFound, kPdfPart };
EventEntryProblem CheckEventEntry(int type, int port, const EventFieldCheck& check, EventEntryFields& fields);
const char* EventEntryMessage(EventEntryProblem problem);

// An added page scroll's step: within -2..2, or 255.
std::string PageScrollStepText(const std::string& text);
// The time edit box's text after Enter: a comma read as a point, at least 1, not past the
// end (endMs -1: no end); empty stays empty.
std::string EditedEventTimeText(std::string text, int32_t endMs);

// A grid row made an event: numbers rounded half to even and every field held to its type's
// range, so a row entered before its checks ran cannot reach the engines out of range.
TimedSongEvent EventOfRow(const EventRowCells& cells, const EventFieldCheck& check);
EventRowCells RowOfEvent(const TimedSongEvent& e, int number);

// The common MIDI messages: a sound change, a note with its end, a channel volume or an
// expression. fields: 0 the channel, 1..3 the values, 4 the duration.
using CommonMidiFields = std::array<std::string, 5>;
enum CommonMidiKind { kSoundChange = 0, kPlayNote = 1, kTrackVolume = 2, kExpression = 3 };
struct CommonMidiMessage {
  uint8_t Status = 0, Data1 = 0, Data2 = 0;
  int32_t Time = 0;
};
// Lays out the fields of a kind: which are enabled, the labels of 1..4, the help line and
// the values it sets.
struct CommonMidiLayout {
  std::array<bool, 5> Enabled{};
  std::array<std::string, 4> Labels;
  std::string Help;
};
CommonMidiLayout LayOutCommonMidi(int kind, CommonMidiFields& fields);
// A field left: the channel within 1..16, the values 0..128, the duration so that the note
// ends by the song's end.
void LimitCommonMidiField(int index, int32_t playMs, int32_t endMs, CommonMidiFields& fields);
// The messages of a kind at time t, each at least 1 ms and 1 ms after the one before. The
// program follows "PCfrom1"; its field is brought into range first.
std::vector<CommonMidiMessage> ComposeCommonMidi(int kind, int32_t t, bool pcFrom1, CommonMidiFields& fields);

}  // namespace tb
