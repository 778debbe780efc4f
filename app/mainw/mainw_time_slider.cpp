// The jumps the time slider asks for, by the song's kind.
#include <cmath>

#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "slider/custom_slider.h"
#include "video/video_transport.h"

namespace tb {

void WindowWiring::CreateTimeLine() {
  main_.TimeLine.Create(main_.FrameBottom, main_.Tablet.FrameTablet, main_.FrameMixer, main_.LyricArea.Frame2ndTrack);
  QObject::connect(&main_.TimeLine, &TimeLinePanel::JumpRequested, &main_, [this](int32_t pos) { JumpToSliderPosition(pos); });
  QObject::connect(&main_.TimeLine, &TimeLinePanel::DragEnded, &main_, keysBack_);
}

void WindowWiring::JumpToSliderPosition(int32_t pos) {
  if (main_.LyricArea.LogoShown()) return;
  int32_t target = 0;
  {
    const SongSnapshot s = ReadSongSnapshot();
    switch (s.kind) {
      case kMidiSong: target = static_cast<int32_t>(std::floor(pos / 100.0 * s.lastEventTime)); break;
      case kAudioSong:
      case kVideoSong: target = static_cast<int32_t>(std::floor(pos / 100.0 * AudioState().SongLengthMs)); break;
      default: return;
    }
  }
  if (Song().SongKind == kAudioSong) {
    SeekAudioSong(target, false);
    return;
  }
  if (Song().SongKind == kVideoSong) {
    video::SeekVideo(target);
    return;
  }
  SeekSong(target, true, false);
}

}  // namespace tb
