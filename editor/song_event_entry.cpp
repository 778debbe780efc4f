/*
 * Converts between the text an events editor shows and the numbers the engines take, and composes
 * common MIDI messages from typed fields. Text goes through LeadingNumber, then the Nearest
 * helpers round it and clamp it to the target's range before the cast. CheckEventEntry,
 * LimitCommonMidiField and ComposeCommonMidi correct the caller's fields in place, so the caller
 * can show what was really used; EventOfRow works on its own copy. Nothing is stored here: song
 * lengths come from the engine's song, read under its mutex, and from the audio state.
 */
#include "editor/song_event_entry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "editor/song_event_types.h"
#include "midi/seek_chase.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "songdb/cell_editor_rules.h"
#include "video/video_transport.h"

namespace tb {
namespace {

using dbw::LeadingNumber;
using dbw::NumberText;

// Nearest whole number, halves to the even neighbour, held to [lo, hi].
int64_t Nearest(double v, double lo, double hi) {
  // NaN would pass through clamp unchanged, and casting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  // Clamping before the cast keeps huge input defined: 99999999999 held to the int32_t range gives
  // 2147483647.
  return static_cast<int64_t>(std::nearbyint(std::clamp(v, lo, hi)));
}
int32_t NearestLong(double v) {
  return static_cast<int32_t>(Nearest(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
uint8_t NearestByte(const std::string& text, double hi) { return static_cast<uint8_t>(Nearest(LeadingNumber(text), 0, hi)); }

// Covers p1..p4 only; the time in field 0 and the text in field 5 are left as they are.
void HoldToTypeRanges(int type, const EventFieldCheck& check, EventEntryFields& fields) {
  for (int i = 1; i <= 4; ++i) ValidateEventField(i, type, check, fields);
}

}  // namespace

std::string EventPortText(int port) {
  if (port <= 0) return "0: Tse or Default port";
  return std::to_string(port) + ": Midi port " + std::to_string(port);
}

std::string EventPortListText(const std::string& device) {
  std::string text(TrimSpaces(device));
  // Lengths 27 and 28 stay whole, since the cut form is itself 28 long: 29 characters become 26
  // plus two dots.
  if (text.size() >= 29) text = text.substr(0, 26) + "..";
  return text;
}

int32_t EventPlayTimeMs(const SongEventClock& clock) {
  switch (clock.Kind) {
    // The position is in ticks: 9840 at 1.25 ms per tick gives 12300 ms. MoveSongToEventTime
    // divides by the same factor to get back.
    case kMidiSong: return NearestLong(clock.SongPosition * double(clock.MsPerTick));
    case kAudioSong: return clock.AudioPositionMs;
    case kVideoSong: return clock.VideoPositionMs;
    default: return 0;
  }
}

int32_t EventSongEndMs(SongKind kind) {
  switch (kind) {
    case kMidiSong: {
      int32_t last = 0;
      {
        // The lock covers just the read of the shared song; the conversion to ms works on the
        // copied time.
        std::lock_guard lock(EngineMutex());
        const SongModel& s = Song();
        // The last event sits at index EventCount itself, so the count must be below the list's
        // size. Otherwise last stays 0 and the result is -1, no end.
        if (s.EventCount > 0 && s.EventCount < int32_t(s.SongEventList.size())) {
          last = s.SongEventList[size_t(s.EventCount)].EventTime;
        }
      }
      const int32_t end = NearestLong(double(last) * double(LoadState().MsPerTickFirstTempo));
      return end > 0 ? end : -1;
    }
    case kAudioSong:
    case kVideoSong: return AudioState().SongLengthMs > 0 ? AudioState().SongLengthMs : -1;
    default: return -1;
  }
}

void MoveSongToEventTime(const SongEventClock& clock, int32_t ms) {
  switch (clock.Kind) {
    case kMidiSong:
      // Guards the division: with no tick length known the song stays where it is.
      if (clock.MsPerTick > 0) SeekSong(NearestLong(double(ms) / double(clock.MsPerTick)), true, false);
      break;
    case kAudioSong: SeekAudioSong(ms, false); break;
    case kVideoSong: video::SeekVideo(ms); break;
    default: break;
  }
}

// A bad SysEx or a missing file returns at once, before any range is applied. A wrong PDF part is
// different: it is replaced, the ranges still run, and the problem is returned only so that the
// user can be told.
EventEntryProblem CheckEventEntry(int type, int port, const EventFieldCheck& check, EventEntryFields& fields) {
  EventEntryProblem problem = EventEntryProblem::kNone;
  switch (type) {
    case 2:
      if (IsInvalidHexBytes(fields[5])) return EventEntryProblem::kSysExNotValid;
      // Must come before HoldToTypeRanges, which then checks the port like any typed p1.
      fields[1] = std::to_string(port);
      break;
    case 5:
    case 8:
      if (!FileExists(fields[5])) return EventEntryProblem::kFileNotFound;
      break;
    case 6:
      // toupper is undefined for negative values other than EOF, which a plain char can hold for
      // non-ASCII text, hence the cast to unsigned char.
      for (char& c : fields[5]) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (fields[5] != "F" && fields[5] != "A" && fields[5] != "B") {
        fields[5] = "F";
        problem = EventEntryProblem::kPdfPart;
      }
      break;
    default: break;
  }
  HoldToTypeRanges(type, check, fields);
  return problem;
}

const char* EventEntryMessage(EventEntryProblem problem) {
  switch (problem) {
    case EventEntryProblem::kSysExNotValid: return "Sysex not valid";
    case EventEntryProblem::kFileNotFound: return "FILE NOT FOUND! Add a valid file first.";
    case EventEntryProblem::kPdfPart: return "SELECT ONLY 'F' or PART 'A' or  'B'";
    default: return "";
  }
}

std::string PageScrollStepText(const std::string& text) {
  const double v = LeadingNumber(text);
  // 255 is let through before the clamp, which would otherwise turn it into 2.
  return NumberText(v == 255 ? v : std::clamp(v, -2.0, 2.0));
}

std::string EditedEventTimeText(std::string text, int32_t endMs) {
  if (text.empty()) return text;
  std::replace(text.begin(), text.end(), ',', '.');
  double v = LeadingNumber(text);
  if (v <= 0) v = 1;
  // A negative endMs, as EventSongEndMs returns for no end, skips the cap.
  if (endMs >= 0) v = std::min(v, double(endMs));
  return NumberText(v);
}

TimedSongEvent EventOfRow(const EventRowCells& cells, const EventFieldCheck& check) {
  TimedSongEvent e;
  e.Kind = SongEventTypeOfCaption(cells[2]);
  // Cells 0 and 2, the row number and the caption, have no entry field, so the indexes shift: cell
  // 1 is field 0, cells 3..7 are fields 1..5.
  EventEntryFields fields{cells[1], cells[3], cells[4], cells[5], cells[6], cells[7]};
  HoldToTypeRanges(e.Kind, check, fields);
  e.Time = NearestLong(LeadingNumber(fields[0]));
  // The clamp to 255 still matters after the type's ranges: it keeps the cast to a byte from
  // wrapping whatever number the field holds.
  e.P1 = NearestByte(fields[1], 255);
  e.P2 = NearestByte(fields[2], 255);
  e.P3 = NearestByte(fields[3], 255);
  e.P4 = NearestLong(LeadingNumber(fields[4]));
  e.Data = fields[5];
  return e;
}

// The inverse of EventOfRow; the caption written here is what SongEventTypeOfCaption later reads
// the type back from.
EventRowCells RowOfEvent(const TimedSongEvent& e, int number) {
  return {std::to_string(number), std::to_string(e.Time), SongEventCaption(e.Kind), std::to_string(e.P1),
          std::to_string(e.P2),   std::to_string(e.P3),   std::to_string(e.P4),      e.Data};
}

// An unknown kind returns everything disabled with empty labels and leaves the fields alone.
// Labels starts at field 1, so Labels[0] names fields[1], while Enabled uses the field's own
// index.
CommonMidiLayout LayOutCommonMidi(int kind, CommonMidiFields& fields) {
  CommonMidiLayout l;
  // Writes only the listed fields, so the channel survives a change of kind, and so does field 3
  // where a kind does not list it.
  const auto set = [&fields](std::initializer_list<std::pair<size_t, const char*>> values) {
    for (const auto& [i, v] : values) fields[i] = v;
  };
  switch (kind) {
    case kSoundChange:
      l.Labels = {"PC", "MSB", "LSB", "-"};
      l.Help = "Insert PC - MSB - LSB to create complete midi program changes messages";
      l.Enabled = {true, true, true, true, false};
      set({{1, "0"}, {2, "0"}, {4, "0"}});
      break;
    case kPlayNote:
      l.Labels = {"NOTE", "Vel", "-", "Duration"};
      l.Help = "Insert midinote (0-127): 60 is middle C /C4 , velocity:0=noteoff, duration:0=no insert auto note "
               "off, Duration is in milliseconds";
      l.Enabled = {true, true, true, false, true};
      set({{1, "60"}, {2, "100"}, {3, "0"}, {4, "500"}});
      break;
    case kTrackVolume:
    case kExpression:
      l.Labels = {"Volume", " - ", " - ", " - "};
      l.Help = kind == kTrackVolume ? "Insert midivolume (0-127) for the midi track"
                                    : "Insert expression (0-127) for the midi track";
      l.Enabled = {true, true, false, false, false};
      set({{1, kind == kTrackVolume ? "100" : "127"}, {2, "0"}, {4, "0"}});
      break;
    default: break;
  }
  return l;
}

void LimitCommonMidiField(int index, int32_t playMs, int32_t endMs, CommonMidiFields& fields) {
  if (index < 0 || index > 4) return;
  std::string& f = fields[size_t(index)];
  const double v = LeadingNumber(f);
  // Text already within the limits is not rewritten. v was read before any change, so at most one
  // of the two tests applies.
  const auto hold = [&f, v](double lo, double hi) {
    if (v < lo) f = NumberText(lo);
    if (v > hi) f = NumberText(hi);
  };
  if (index == 0) return hold(1, 16);
  if (index <= 3) return hold(0, 128);
  if (v < 0) f = "0";
  // Read again because the line above may have replaced a negative duration with 0.
  const double duration = LeadingNumber(f);
  // With the end at 180000, a 500 ms note at 179800 is cut to 200. Starting past the end gives 0
  // rather than a negative length.
  if (endMs >= 0 && double(playMs) + duration > double(endMs)) f = NumberText(std::max(0.0, double(endMs) - playMs));
}

std::vector<CommonMidiMessage> ComposeCommonMidi(int kind, int32_t t, bool pcFrom1, CommonMidiFields& fields) {
  // A channel the field's limit has not yet reached is held to 1..16 here.
  const auto c = static_cast<uint8_t>(Nearest(LeadingNumber(fields[0]), 1, 16));
  // Data bytes stop at 127 although LimitCommonMidiField lets 128 stand in the field; a set top
  // bit would make it a status byte.
  const auto data = [&fields](size_t i) { return NearestByte(fields[i], 127); };
  std::vector<CommonMidiMessage> out;
  switch (kind) {
    case kSoundChange: {
      double program = LeadingNumber(fields[1]);
      if (pcFrom1 && program < 1) fields[1] = "1", program = 1;
      if (!pcFrom1 && program > 127) fields[1] = "127", program = 127;
      // Program changes count from 0 on the wire, so with pcFrom1 a typed 1 is sent as 0.
      const auto pc = static_cast<uint8_t>(Nearest(pcFrom1 ? program - 1 : program, 0, 127));
      // Both bank select controllers, 32 (LSB) and 0 (MSB), go ahead of the program change,
      // because a receiver applies the bank when the program arrives. With c from 1, 175 + c is a
      // control change and 191 + c a program change: channel 10 gives 185 and 201.
      out = {{uint8_t(175 + c), 32, data(3), t}, {uint8_t(175 + c), 0, data(2), t}, {uint8_t(191 + c), pc, 0, t}};
      break;
    }
    case kPlayNote: {
      out = {{uint8_t(143 + c), data(1), data(2), t}};
      const int32_t duration = NearestLong(LeadingNumber(fields[4]));
      // Velocity 0 on a note-on status ends the note. A duration of 0 leaves this message out, so
      // the note gets no end.
      if (duration != 0) out.push_back({uint8_t(143 + c), data(1), 0, NearestLong(double(t) + duration)});
      break;
    }
    case kTrackVolume: out = {{uint8_t(175 + c), 7, data(1), t}}; break;
    case kExpression: out = {{uint8_t(175 + c), 11, data(1), t}}; break;
    default: break;
  }
  // Raises each time to at least 1, then adds its index so that messages sharing t keep their
  // order: t = 0 gives 1, 2, 3. A note's end moves by 1 ms as well.
  for (size_t i = 0; i < out.size(); ++i) out[i].Time = std::max(out[i].Time, int32_t(1)) + int32_t(i);
  return out;
}

}  // namespace tb
