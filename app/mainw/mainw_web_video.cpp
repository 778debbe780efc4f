// The web-video mode on the main window: the transport and the tablet button while it lasts,
// the web page's title and time on the window's labels.
#include "app/mainw/mainw.h"
#include "karaoke/view/karaoke_monitor.h"
#include "controls/kaw_button.h"
#include "midi/midi_events.h"
#include "songs/song_road.h"
#include "songs/songs_events.h"
#include "video/web_video.h"

namespace tb {

void Mainw::ConnectWebVideo() {
  // The frame shows and hides itself (app/mainw/web_video_panel.cpp).
  video::WebVideoEvents& ev = video::WebEvents();
  connect(&ev, &video::WebVideoEvents::WebVideoModeEntered, this, [this](bool showTablet) {
    Transport.vbkMix->setEnabled(false);
    Transport.vbkFade->setEnabled(false);
    SongTitles.LabelEvents->hide();
    DisplayTick.StartTimerLed();
    if (showTablet) {
      TabletButton.CommandTablet->show();
      TabletButton.CommandTablet->raise();
    }
  });
  connect(&ev, &video::WebVideoEvents::MonitorPicturesHideRequested, this, [this] {
    if (!Audience.KarMonitorWindow) return;
    Audience.KarMonitorWindow->ImageLogo->hide();
    Audience.KarMonitorWindow->ImageCDG->hide();
  });
  connect(&ev, &video::WebVideoEvents::WebVideoModeLeft, this, [this] {
    TabletButton.CommandTablet->hide();
    for (KawButton* b : {Transport.vbkRw, Transport.vbkFF, Transport.vbkPause, Transport.vbkMix, Transport.vbkFade}) b->setEnabled(true);
  });
  connect(&ev, &video::WebVideoEvents::TotalTimeShown, this,
          [](const std::string& text) { emit midi::Events().CaptionChanged(midi::Caption::TotMillsc, text); });
  connect(&ev, &video::WebVideoEvents::TitleShown, this, [](const std::string& title, int32_t bgr) {
    emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, title);
    emit songs::Events().TitleColourSet(bgr);
  });
  connect(&ev, &video::WebVideoEvents::NextInListRequested, this, [] { LoadNextInList(); });
  connect(&ev, &video::WebVideoEvents::TestTimerStopRequested, this, [this] { Video.TimerYtbTest.stop(); });
}

}  // namespace tb
