// The transport row on the window: where its recorder panel stands and what the window hides
// while it shows, and the display tick's and the crossfade's ties to the engines' events.
#include <QFrame>
#include <QLabel>

#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "audio/view/record_contol.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {

void Mainw::CreateTransportRow() {
  Transport.Create(FrameBottom, this, PreAscolto1, SongList.FrameList, SongTitles.labelTitleNext, &DisplayTick.AudioPosition,
                   [this] { return LyricArea.LogoShown(); });
  connect(&Transport, &TransportPanel::KeyboardReturned, this, [this] { Keys.FocusPicture1(); });
  connect(&Transport, &TransportPanel::MidiRecorderRequested, this, [this] { RunBrowseCommand("PopMidiRecorder"); });
  connect(&Transport, &TransportPanel::RecorderCreated, this, [this] {
    Transport.RecordContol1->move((width() - Transport.RecordContol1->width()) / 2, StatusBar.FrameStatus->height());
  });
  connect(&Transport, &TransportPanel::RecorderOpened, this, [this] {
    FrameMixer->hide();
    Tablet.FrameTablet->hide();
    SongList.FrameList->hide();
    PreAscolto1->hide();
    TabletButton.ImageTablet->setEnabled(false);
    FrameBottom->setEnabled(false);
    StatusBar.FrameStatus->setEnabled(false);
  });
  connect(&Transport, &TransportPanel::RecorderDone, this, [this] {
    FrameBottom->setEnabled(true);
    StatusBar.FrameStatus->setEnabled(true);
    TabletButton.ImageTablet->setEnabled(true);
  });
}

void Mainw::ConnectTransport() {
  midi::MidiEvents& mev = midi::Events();
  connect(&mev, &midi::MidiEvents::StartDisplayTimerRequested, this, [this] { DisplayTick.StartTimerLed(); });
  connect(&mev, &midi::MidiEvents::StopDisplayTimerRequested, this, [this] { DisplayTick.TimerLed.stop(); });
  connect(&mev, &midi::MidiEvents::StopMixingTimerRequested, &Mixing, &CrossfadePanel::MidiSongLoadsDuringCrossfade);
  connect(&mev, &midi::MidiEvents::DisableFadeOutTimerRequested, this, [this] {
    Mixing.FadeOutTimer.stop();
    Ui().FadeOutRunning = false;
  });
  connect(&songs::Events(), &songs::SongsEvents::CaptionChanged, this,
          [this](songs::Caption caption, const std::string& text) {
            if (caption == songs::Caption::labelTime) TimeLine.labelTime->setText(QString::fromStdString(text));
            if (caption == songs::Caption::LabelCountDown) TimeLine.LabelCountDown->setText(QString::fromStdString(text));
          });
  // Every application of the options passes here: a new display interval is taken at once.
  connect(&OptionEvents(), &OptionsEvents::ClockLabelShown, this, [this](bool shown) {
    StatusBar.LabelWatch->setVisible(shown);
    if (const auto interval = LedTimerIntervalFor(Settings().Fps)) DisplayTick.TimerLed.setInterval(*interval);
    if (shown) DisplayTick.StartTimerLed();
  });
  AudioEvents.Connect();
}

}  // namespace tb
