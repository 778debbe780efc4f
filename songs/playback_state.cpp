/*
 * Tells whether a song is playing, pauses it before an edit, and tells the side windows and
 * quantize buttons what to do through events. It keeps no state: the players, the clock, the song
 * and the transport flags belong to others. The song's kind decides whether the clock or a player
 * is stopped.
 */
#include "songs/playback_state.h"

#include <mutex>

#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "midi/note_release.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

constexpr int32_t kPlaying = 1;

bool Playing(int16_t player) { return Viz3od().Status(player) == kPlaying; }

}  // namespace

bool IsAudioPlaying() {
  // Stored one by one, because || would skip the later questions after a true.
  const bool first = Playing(kSongPlayerA);
  const bool clock = PlaybackTimerRunning();
  const bool second = Playing(kSongPlayerB);
  return first || clock || second;
}

void PauseForEditing() {
  int kind = kNoSong;
  {
    // Held only to copy the kind, and released before players, clock or events are called.
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  const auto player = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  switch (kind) {
    case kMidiSong:
      if (!PlaybackTimerRunning()) return;
      AllNotesOff();
      StopPlaybackTimer();
      break;
    case kAudioSong:
      if (!Playing(player)) return;
      Viz3od().Pause(player);
      break;
    case kVideoSong:
      if (!Playing(player)) return;
      if (Settings().v_a_mode) {
        Viz3od().Pause(player);
      } else {
        emit songs::Events().VideoPauseRequested(player);
      }
      break;
    default: return;
  }
  // Reached only if something was playing; the early returns leave the flag alone.
  TransportFlags().Paused = true;
}

void UnloadSideWindows() {
  emit songs::Events().CdgFileCloseRequested();
  emit songs::Events().SideWindowsUnloadRequested();
}

void ShowQuantizeMode() {
  // Buttons 1, 2 and 3 stand for the modes 3, 4 and 2.
  const int32_t mode = QuantizeDivision();
  // 0 passes and clears all three buttons.
  if (mode != 0 && mode != 2 && mode != 3 && mode != 4) return;
  emit songs::Events().QuantizeButtonSet(1, mode == 3 ? 1 : 0);
  emit songs::Events().QuantizeButtonSet(2, mode == 4 ? 1 : 0);
  emit songs::Events().QuantizeButtonSet(3, mode == 2 ? 1 : 0);
}

}  // namespace tb
