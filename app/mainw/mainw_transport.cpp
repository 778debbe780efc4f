// The transport row on the window: where its recorder panel stands and what the window hides
// while it shows, and the display tick's and the crossfade's ties to the engines' events.
#include <QFrame>

#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "midi/midi_events.h"

namespace tb {

void WindowWiring::CreateTransportRow() {
  main_.Transport.Create(main_.FrameBottom, &main_, main_.PreAscolto1, main_.SongList);
  QObject::connect(&main_.Transport, &TransportPanel::KeyboardReturned, &main_, keysBack_);
  QObject::connect(&main_.Transport, &TransportPanel::MidiRecorderRequested, &main_,
                   [this] { main_.Browse().RunBrowseCommand("PopMidiRecorder"); });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderCreated, &main_, [this] {
    main_.Transport.PlaceRecorder(main_.width(), main_.StatusBar.Height());
  });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderOpened, &main_, [this] {
    main_.FrameMixer->hide();
    main_.Tablet.Hide();
    main_.SongList.HideListFrame();
    main_.PreAscolto1->hide();
  });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderShown, main_.FrameBottom, &QWidget::setDisabled);
  QObject::connect(&main_.Transport, &TransportPanel::RecorderShown, &main_.StatusBar, &StatusBarPanel::SetDisabled);
  QObject::connect(&main_.Transport, &TransportPanel::RecorderShown, &main_, [this](bool shown) { main_.TabletButton.SetDisabled(shown); });
}

void WindowWiring::ConnectTransport() {
  midi::MidiEvents& mev = midi::Events();
  QObject::connect(&mev, &midi::MidiEvents::StartDisplayTimerRequested, &main_, [this] { main_.DisplayTick.StartTimerLed(); });
  QObject::connect(&mev, &midi::MidiEvents::StopDisplayTimerRequested, &main_, [this] { main_.DisplayTick.StopTimerLed(); });
  QObject::connect(&mev, &midi::MidiEvents::StopMixingTimerRequested, &main_.Mixing, &CrossfadePanel::MidiSongLoadsDuringCrossfade);
  QObject::connect(&mev, &midi::MidiEvents::DisableFadeOutTimerRequested, &main_.Mixing, &CrossfadePanel::StopFadeOut);
  // Every application of the options passes here: a new display interval is taken at once.
  QObject::connect(&OptionEvents(), &OptionsEvents::ClockLabelShown, &main_, [this](bool shown) {
    main_.StatusBar.ShowClockLabel(shown);
    main_.DisplayTick.TakeOptionsInterval(shown);
  });
  main_.AudioEvents.Connect();
}

}  // namespace tb
