// The audio song on the main window: the lyric views before it starts, the idle screens after
// a stop.
#include <QLabel>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "background/backtrack_player.h"
#include "video/web_video.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_utility.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// A song's stop: the song screens back to their idle look, the pre-listen hidden, the
// background songs armed again.
void StopAudioSong(LyricAreaPanel& lyrics, AudienceMonitor& audience, PerformanceViewPanel& performance,
                   const WebVideoPanel& webVideo, QWidget& preListen) {
  const ProgramSettings& o = Settings();
  UiState& ui = Ui();
  midi::MidiEvents& ev = midi::Events();
  // A song that follows at once keeps the song screen.
  if (!ui.LogoHoldFlag) {
    lyrics.ShowLogo(true);
    if (!ui.SamplePadPicture) emit songs::Events().MainPictureCleared();
    audience.ShowSongStopped(!ui.SamplePadPicture);
  }
  performance.HideSongPictures();
  HideDxViewLyrics();
  if (o.BallBnc) emit ev.MoveCircleTextRequested(-40, -40);
  preListen.hide();
  emit ev.ActivityDisplaysResetRequested();
  emit ev.MoveChordBarRequested();
  if (ui.SamplePadPicture) emit ev.SetMainBackgroundRequested(false);
  if (webVideo.Shown()) video::CloseYoutubePlayer();
  BacktrackOnTransportStop();
}

}  // namespace

void WindowWiring::ConnectAudioSong() {
  QObject::connect(&midi::Events(), &midi::MidiEvents::StopAudioSongRequested, &main_,
                   [this, &lyrics = main_.LyricArea, &audience = main_.Audience, &performance = main_.Performance,
                    &webVideo = main_.WebVideo] { StopAudioSong(lyrics, audience, performance, webVideo, *main_.PreAscolto1); });
  // The lyric views before a song starts; the monitor's own view is the monitor's.
  QObject::connect(&midi::Events(), &midi::MidiEvents::ClearDxViewLyricsRequested, &main_, [] { ClearDxViewLyrics(); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::FireKaraokeAnimationRequested, &main_,
                   [](midi::LyricView view, int mode, int ms) {
                     if (view == midi::LyricView::DxView1) FireKaraokeAnimation(DxView1(), mode, ms);
                   });
  // A song's subtitle event reaches the audience window's bar, or waits for it.
  QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SubtitleRequested, &main_,
                   [](const std::string& text, bool shown) { SendSubtitle(QString::fromStdString(text), shown); });
}

}  // namespace tb
