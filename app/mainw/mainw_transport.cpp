// The transport row on the window: where its recorder panel stands and what the window hides
// while it shows, and the display tick's and the crossfade's ties to the engines' events.
#include <QFrame>

#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "midi/midi_events.h"

namespace tb {

// FrameBottom must exist before this runs, as it is handed to Create and also receives one of the
// connections. The panel only raises signals; what happens to the rest of the window is decided
// here.
void WindowWiring::CreateTransportRow() {
  main_.Transport.Create(main_.FrameBottom, &main_, main_.PreAscolto1, main_.SongList);
  QObject::connect(&main_.Transport, &TransportPanel::KeyboardReturned, &main_, keysBack_);
  QObject::connect(&main_.Transport, &TransportPanel::MidiRecorderRequested, &main_,
                   [this] { main_.Browse().RunBrowseCommand("PopMidiRecorder"); });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderCreated, &main_,
                   [this, &transport = main_.Transport, &status = main_.StatusBar] {
                     // Width and status bar height are read when the recorder panel is created,
                     // not when this connection is made, so the panel is placed by the window's
                     // size at that moment.
                     transport.PlaceRecorder(main_.width(), status.Height());
                   });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderOpened, &main_,
                   [this, &tablet = main_.Tablet, &list = main_.SongList] {
                     // Opening the recorder clears the mixer, the tablet, the song list and
                     // PreAscolto1 from the window.
                     main_.FrameMixer->hide();
                     tablet.Hide();
                     list.HideListFrame();
                     main_.PreAscolto1->hide();
                   });
  // The signal's flag goes straight into the disabling calls: true locks the bottom frame, status
  // bar and tablet button while the recorder shows, and false frees them again.
  QObject::connect(&main_.Transport, &TransportPanel::RecorderShown, main_.FrameBottom, &QWidget::setDisabled);
  QObject::connect(&main_.Transport, &TransportPanel::RecorderShown, &main_.StatusBar, &StatusBarPanel::SetDisabled);
  QObject::connect(&main_.Transport, &TransportPanel::RecorderShown, &main_,
                   [&tabletButton = main_.TabletButton](bool shown) { tabletButton.SetDisabled(shown); });
}

// Meant to run once, since a second run would connect every lambda twice. The receivers are window
// objects, so an event raised on an engine thread is queued to the window's thread, where Qt
// timers have to be started and stopped.
void WindowWiring::ConnectTransport() {
  midi::MidiEvents& mev = midi::Events();
  QObject::connect(&mev, &midi::MidiEvents::StartDisplayTimerRequested, &main_,
                   [&tick = main_.DisplayTick] { tick.StartTimerLed(); });
  QObject::connect(&mev, &midi::MidiEvents::StopDisplayTimerRequested, &main_,
                   [&tick = main_.DisplayTick] { tick.StopTimerLed(); });
  QObject::connect(&mev, &midi::MidiEvents::StopMixingTimerRequested, &main_.Mixing, &CrossfadePanel::MidiSongLoadsDuringCrossfade);
  QObject::connect(&mev, &midi::MidiEvents::DisableFadeOutTimerRequested, &main_.Mixing, &CrossfadePanel::StopFadeOut);
  // Every application of the options passes here: a new display interval is taken at once.
  QObject::connect(&OptionEvents(), &OptionsEvents::ClockLabelShown, &main_,
                   [&status = main_.StatusBar, &tick = main_.DisplayTick](bool shown) {
                     // One flag serves both calls, the label's visibility and the display tick's
                     // choice of interval.
                     status.ShowClockLabel(shown);
                     tick.TakeOptionsInterval(shown);
                   });
  main_.AudioEvents.Connect();
}

}  // namespace tb
