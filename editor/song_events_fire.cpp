/*
 * Picks the timed event that playback has reached and hands it to ExecuteSongEvent by its 1-based
 * place in the list. A clock snapshot is taken first, then the list is scanned against it, and the
 * last fired number kept in SongEvents() carries the progress from tick to tick. Songs without a
 * running position skip the clock and run the whole list at once.
 */
#include "editor/song_events_fire.h"

#include <mutex>

#include "audio/audio_transport.h"
#include "core/ui_state.h"
#include "editor/song_event_exec.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {

SongEventClock ReadSongEventClock() {
  SongEventClock c;
  {
    // The sequencer moves the position on the clock thread.
    std::lock_guard lock(EngineMutex());
    c.Kind = Song().SongKind;
    c.SongPosition = Song().SongPosition;
  }
  c.MsPerTick = LoadState().MsPerTickFirstTempo;
  c.Lead = Settings().RisTimer;
  if (c.Kind == kAudioSong) c.AudioPositionMs = AudioSongPositionMs();
  c.VideoPositionMs = Ui().VideoPositionMs;
  return c;
}

bool SongEventDue(const TimedSongEvent& event, const SongEventClock& clock) {
  if (event.Time <= 0) return false;
  switch (clock.Kind) {
    case kMidiSong:
      // Event times are in ms and the position in ticks. At 120 BPM and 480 ticks per beat a tick
      // lasts about 1.0417 ms, so 1000 ms is tick 960, and a lead of 5 makes it due from 955. The
      // test for a positive MsPerTick guards the division.
      return clock.MsPerTick > 0 && double(event.Time) / double(clock.MsPerTick) - clock.Lead <= clock.SongPosition;
    case kAudioSong: return event.Time <= clock.AudioPositionMs;
    case kVideoSong: return event.Time <= clock.VideoPositionMs;
    default: return false;
  }
}

bool CheckSongEvents(const SongEventClock& clock) {
  if (SongEvents().RealtimeEventsTest) return true;
  SongEventsState& s = SongEvents();
  s.PreviousFiredEvent = s.LastFiredEvent;
  const auto n = static_cast<int32_t>(s.List.size());
  for (int32_t i = 0; i < n; ++i) {
    if (!SongEventDue(s.List[size_t(i)], clock)) continue;
    s.LastFiredEvent = i + 1;
    // Stopping at the direct successor makes events due together fire one per tick. Without that
    // stop the scan ends on the last due entry: after event 3, a jump back to where only 1 and 2
    // are due yields 2.
    if (s.LastFiredEvent == s.PreviousFiredEvent + 1) break;
  }
  if (s.LastFiredEvent != s.PreviousFiredEvent && s.LastFiredEvent > 0) return ExecuteSongEvent(s.LastFiredEvent);
  return true;
}

bool CheckSongEvents() { return CheckSongEvents(ReadSongEventClock()); }

bool ExecuteAllSongEvents() {
  // An event may change the list (a test from the editor), so its size is read each time.
  for (int32_t k = 1; k <= static_cast<int32_t>(SongEvents().List.size()); ++k) {
    if (!ExecuteSongEvent(k)) return false;
  }
  return true;
}

}  // namespace tb
