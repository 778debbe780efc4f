// The audio song on the main window: the lyric views before it starts, the idle screens after
// a stop.
#include <QLabel>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "audio/background/backtrack_player.h"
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

void Mainw::ConnectAudioSong() {
  connect(&midi::Events(), &midi::MidiEvents::StopAudioSongRequested, this, &Mainw::StopAudioSong);
  connect(&midi::Events(), &midi::MidiEvents::ShowImageCdgRequested, this, [this] { Performance.ImageCDG->show(); });
  // The lyric views before a song starts; the monitor's own view is the monitor's.
  connect(&midi::Events(), &midi::MidiEvents::ClearDxViewLyricsRequested, this, [] { ClearDxViewLyrics(); });
  connect(&midi::Events(), &midi::MidiEvents::FireKaraokeAnimationRequested, this,
          [](midi::LyricView view, int mode, int ms) {
            if (view == midi::LyricView::DxView1) FireKaraokeAnimation(DxView1(), mode, ms);
          });
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::ShowTabletButtonRequested, this, [this] { TabletButton.CommandTablet->show(); });
  // A song's subtitle event reaches the audience window's bar, or waits for it.
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::SubtitleRequested, this,
          [](const std::string& text, bool shown) { SendSubtitle(QString::fromStdString(text), shown); });
}

void Mainw::StopAudioSong() {
  const ProgramSettings& o = Settings();
  UiState& ui = Ui();
  midi::MidiEvents& ev = midi::Events();
  // A song that follows at once keeps the song screen.
  if (!ui.LoadedByAutoAdvance) {
    LyricArea.ImageLogo->show();
    ui.LogoVisible = true;
    if (!ui.SamplePadPicture) emit songs::Events().MainPictureCleared();
    if (Audience.KarMonitorWindow && Audience.KarMonitorWindow->isVisible()) Audience.KarMonitorWindow->ShowSongStopped(!ui.SamplePadPicture);
  }
  Performance.ImageCDG->hide();
  if (o.BallBnc) emit ev.MoveCircleTextRequested(-40, -40);
  PreAscolto1->hide();
  emit ev.ActivityDisplaysResetRequested();
  emit ev.MoveChordBarRequested();
  if (ui.SamplePadPicture) emit ev.SetMainBackgroundRequested(false);
  if (WebVideo.FrameYoutube->isVisible()) video::CloseYoutubePlayer();
  Performance.Imagezoom->hide();
  BacktrackOnTransportStop();
}

}  // namespace tb
