#include "audio/audio_transport.h"

#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "midi/song_model.h"

namespace tb {

void SeekSecondTrack(int32_t positionMs) {
  AudioSongState& a = AudioState();
  a.SecondTrackDelayMs = 0;
  double ratio = a.TempoRatio;
  {
    std::lock_guard lock(EngineMutex());
    if (Song().SongKind == kMidiSong) ratio = Song().TempoRatio;
  }
  // A ratio of 0 stands for the file's tempo, as the song's own seek takes it.
  if (ratio == 0) ratio = 1;
  const double songMs = positionMs / ratio;
  const double t = songMs - a.SecondTrackOffsetMs;
  if (t >= 0) {
    Viz3od().Seek(kSecondTrackPlayer, static_cast<int32_t>(std::nearbyint(t)));
    return;
  }
  Viz3od().Seek(kSecondTrackPlayer, 0);
  a.SecondTrackDelayMs = static_cast<int32_t>(std::nearbyint(a.SecondTrackOffsetMs - songMs));
}

}  // namespace tb
