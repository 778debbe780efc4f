// The web-video mode on the main window: the transport and the tablet button while it lasts,
// the web page's title and time on the window's labels.
#include "app/mainw/mainw.h"
#include "midi/midi_events.h"
#include "songs/song_road.h"
#include "songs/songs_events.h"
#include "video/web_video.h"

namespace tb {

// Ties the web-video signals to the main window's controls, each lambda passing one signal on to
// the panel or event hub that acts on it. Entering and leaving the mode are a pair: entry turns
// the mix buttons off and exit turns the seek and mix buttons on again. main_ is the context
// object of each connection, so Qt drops them all with the window.
void WindowWiring::ConnectWebVideo() {
  // The frame shows and hides itself (app/mainw/web_video_panel.cpp).
  video::WebVideoEvents& ev = video::WebEvents();
  QObject::connect(&ev, &video::WebVideoEvents::WebVideoModeEntered, &main_,
                   [&transport = main_.Transport, &titles = main_.SongTitles, &tick = main_.DisplayTick,
                    &tabletButton = main_.TabletButton](bool showTablet) {
                     transport.EnableMixButtons(false);
                     titles.ShowEventsLabel(false);
                     tick.StartTimerLed();
                     // The button comes forward only when the signal asks for it, while leaving
                     // the mode hides it regardless, since that signal carries no flag.
                     if (showTablet) tabletButton.ShowButtonInFront();
                   });
  QObject::connect(&ev, &video::WebVideoEvents::MonitorPicturesHideRequested, &main_,
                   [&audience = main_.Audience] { audience.HideMonitorPictures(); });
  QObject::connect(&ev, &video::WebVideoEvents::WebVideoModeLeft, &main_,
                   [&transport = main_.Transport, &tabletButton = main_.TabletButton] {
                     tabletButton.ShowButton(false);
                     transport.EnableSeekAndMixButtons();
                   });
  QObject::connect(&ev, &video::WebVideoEvents::TotalTimeShown, &main_,
                   [](const std::string& text) { emit midi::Events().CaptionChanged(midi::Caption::TotMillsc, text); });
  // Text and colour go out as two signals to two hubs, so a change here must keep both.
  QObject::connect(&ev, &video::WebVideoEvents::TitleShown, &main_, [](const std::string& title, int32_t bgr) {
    emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, title);
    emit songs::Events().TitleColourSet(bgr);
  });
  QObject::connect(&ev, &video::WebVideoEvents::NextInListRequested, &main_, [] { LoadNextInList(); });
  QObject::connect(&ev, &video::WebVideoEvents::TestTimerStopRequested, &main_,
                   [&video = main_.Video] { video.StopTimerYtbTest(); });
}

}  // namespace tb
