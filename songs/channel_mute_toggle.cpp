#include "songs/channel_mute_toggle.h"

#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "midi/channel_resets.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {

void ToggleChannelMute(int channel) {
  if (channel < 1 || channel > 16) return;
  bool muted = false;
  {
    std::lock_guard lock(EngineMutex());
    auto& c = Channels().ChannelState[channel];
    muted = !c.ChannelMute;
    c.ChannelMute = muted;
    if (muted) NotesOffChannel(static_cast<uint8_t>(channel));
  }
  emit midi::Events().ChannelMuteShown(channel, muted);
  AudioPlayerSide& a = AudioSide();
  const int track = channel - 1;
  const bool melody = a.MultitrackMode() ? channel == 1 : channel == Settings().defMelTr;
  if (a.MultitrackMode()) {
    int level = 0;
    if (muted) {
      MultitrackTrack()[size_t(track)].SavedVolume = static_cast<uint8_t>(a.TrackVolume(track));
      a.SetTrackVolume(track, 0);
    } else {
      const int saved = a.SavedTrackVolume(track);
      level = saved != 0 ? saved : BaseMultitrackLevel();
      a.SetTrackVolume(track, level);
    }
    a.SetAudioPlayerVolume(a.MultitrackPlayer(track), level, -1);
    emit midi::Events().EditorVolumeSliderSet(
        channel, static_cast<int>(std::nearbyint(100.0 / BaseMultitrackLevel() * level)));
  }
  if (melody) emit midi::Events().MelodyMuteButtonSet(muted ? 1 : 0);
}

}  // namespace tb
