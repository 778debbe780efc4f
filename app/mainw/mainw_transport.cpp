// The transport row on the window: where its recorder panel stands and what the window hides
// while it shows, and the display tick's and the crossfade's ties to the engines' events.
#include <QFrame>
#include <QLabel>

#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {

void WindowWiring::CreateTransportRow() {
  main_.Transport.Create(main_.FrameBottom, &main_, main_.PreAscolto1, main_.SongList.FrameList);
  QObject::connect(&main_.Transport, &TransportPanel::KeyboardReturned, &main_, keysBack_);
  QObject::connect(&main_.Transport, &TransportPanel::MidiRecorderRequested, &main_,
                   [this] { main_.Browse().RunBrowseCommand("PopMidiRecorder"); });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderCreated, &main_, [this] {
    main_.Transport.PlaceRecorder(main_.width(), main_.StatusBar.Height());
  });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderOpened, &main_, [this] {
    main_.FrameMixer->hide();
    main_.Tablet.FrameTablet->hide();
    main_.SongList.HideListFrame();
    main_.PreAscolto1->hide();
    main_.TabletButton.ImageTablet->setEnabled(false);
    main_.FrameBottom->setEnabled(false);
    main_.StatusBar.SetEnabled(false);
  });
  QObject::connect(&main_.Transport, &TransportPanel::RecorderDone, &main_, [this] {
    main_.FrameBottom->setEnabled(true);
    main_.StatusBar.SetEnabled(true);
    main_.TabletButton.ImageTablet->setEnabled(true);
  });
}

void WindowWiring::ConnectTransport() {
  midi::MidiEvents& mev = midi::Events();
  QObject::connect(&mev, &midi::MidiEvents::StartDisplayTimerRequested, &main_, [this] { main_.DisplayTick.StartTimerLed(); });
  QObject::connect(&mev, &midi::MidiEvents::StopDisplayTimerRequested, &main_, [this] { main_.DisplayTick.TimerLed.stop(); });
  QObject::connect(&mev, &midi::MidiEvents::StopMixingTimerRequested, &main_.Mixing, &CrossfadePanel::MidiSongLoadsDuringCrossfade);
  QObject::connect(&mev, &midi::MidiEvents::DisableFadeOutTimerRequested, &main_, [this] {
    main_.Mixing.FadeOutTimer.stop();
    Ui().FadeOutRunning = false;
  });
  QObject::connect(&songs::Events(), &songs::SongsEvents::CaptionChanged, &main_,
                   [this](songs::Caption caption, const std::string& text) {
                     if (caption == songs::Caption::labelTime) main_.TimeLine.labelTime->setText(QString::fromStdString(text));
                     if (caption == songs::Caption::LabelCountDown) main_.TimeLine.LabelCountDown->setText(QString::fromStdString(text));
                   });
  // Every application of the options passes here: a new display interval is taken at once.
  QObject::connect(&OptionEvents(), &OptionsEvents::ClockLabelShown, &main_, [this](bool shown) {
    main_.StatusBar.LabelWatch->setVisible(shown);
    if (const auto interval = LedTimerIntervalFor(Settings().Fps)) main_.DisplayTick.TimerLed.setInterval(*interval);
    if (shown) main_.DisplayTick.StartTimerLed();
  });
  main_.AudioEvents.Connect();
}

}  // namespace tb
