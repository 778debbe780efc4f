/*
 * Turns the single track of a style's MIDI file into a table of events at absolute ticks, and a
 * refusal into the text the user reads. The checks go from the file as a whole down to its event
 * count, and the resolution and counts are stored only after the last check. A refusal therefore
 * leaves them at zero, and with a Ppqn of 0 the player's tick sends nothing.
 */
#include "sound/styles/style_file.h"

#include <algorithm>
#include <climits>

#include "core/interface_texts.h"
#include "platform/midifile/midi_file.h"

namespace tb {

StyleFileError ReadStyleEvents(const std::string& path, bool skipPcg, StyleEvents& events) {
  events.EventCount = events.FileEventCount = 0;
  events.Ppqn = events.TimeSigNum = events.TimeSigDen = 0;
  MidiFileControl file;
  file.FileName = path;
  if (!file.Command(1) || file.TrackCount() < 1) return StyleFileError::Unreadable;
  if (file.TrackCount() >= 2) return StyleFileError::NotFormatZero;
  if (file.TicksPerQuarter <= 0) return StyleFileError::NoResolution;
  file.CurrentTrack(1);
  const int64_t count = file.TrackEventCount();
  if (count >= kStyleEventSlots) return StyleFileError::TooManyEvents;
  events.Ppqn = file.TicksPerQuarter;
  events.TimeSigNum = file.TimeSigNumerator;
  // The file gives the denominator as a power of two: 3 becomes 8. The cap at 30 keeps the shift
  // within an int.
  events.TimeSigDen = 1 << std::min(file.TimeSigDenominatorPower, 30);
  int64_t time = 0;
  int32_t stored = 0;
  for (int64_t i = 1; i <= count; ++i) {
    file.CurrentEvent(i);
    // Summed before the skip, because a delta counts from the previous event even when that one is
    // left out.
    time += file.MsgDelta;
    if (file.MsgStatus == 0xC0 && skipPcg) continue;
    // The increment comes first, so slot 0 stays unused.
    StyleEvent& e = events.Events[++stored];
    e.Status = static_cast<uint8_t>(file.MsgStatus);
    e.Data1 = static_cast<uint8_t>(file.MsgData1);
    e.Data2 = static_cast<uint8_t>(file.MsgData2);
    e.Tick = static_cast<int32_t>(std::min<int64_t>(time, INT32_MAX));
  }
  events.EventCount = stored;
  events.FileEventCount = static_cast<int32_t>(count);
  file.Command(2);
  return StyleFileError::None;
}

std::string StyleFileErrorText(StyleFileError error) {
  const auto& t = InterfaceTexts();
  switch (error) {
    case StyleFileError::None: return {};
    case StyleFileError::NotFormatZero: return t.GetOr("style_must_be_in_0_format", "Style must be in 0 format");
    case StyleFileError::NoResolution: return t.GetOr("style_has_no_resolution", "Style has no resolution");
    case StyleFileError::TooManyEvents:
      return t.GetOr("style_has_too_many_events", "Style has more than 199,999 events");
    case StyleFileError::Unreadable: break;
  }
  return t.GetOr("style_not_readable", "Style file not readable");
}

}  // namespace tb
