// The strips as a row of activity lights, their texts kept current, and the blinking of the
// MIDI-input lamp, a queued locator button and the loop's exit label; once per refresh tick.
#include <QFrame>
#include <QLabel>

#include <cmath>

#include "app/mainw/mixer_panel.h"
#include "app/mainw/mixer_controls.h"
#include "app/mainw/mixer_label.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/midi_input.h"
#include "midi/player_interfaces.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "settings/derived_settings.h"
#include "songs/channel_mute_toggle.h"

namespace tb {
namespace {

// Colours are in blue-green-red order with red in the low byte: 0xC0 is a red of 192 and 0x40 a
// red of 64, so lit and dark differ in brightness alone.
constexpr uint32_t kLedLit = 0xC0;
constexpr uint32_t kLedDark = 0x40;
constexpr uint32_t kLockedMuted = 0x35316C;
constexpr uint32_t kGreyText = 0x808080;
constexpr uint32_t kInputLit = 0xFF;
constexpr uint32_t kExitLoopBlinkOn = 0xC0FFFF;
constexpr uint32_t kExitLoopBlinkOff = 0x80C0FF;

void PaintBack(QWidget* w, uint32_t bgr) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, forms::Bgr(bgr));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// A caption is compared by the number it reads, so "007" stays for 7.
void SetNumber(QLabel* l, int value) {
  bool ok = false;
  // Without ok an empty caption would read as 0, and a value of 0 would then leave it empty.
  const int shown = l->text().trimmed().toInt(&ok);
  if (!ok || shown != value) l->setText(QString::number(value));
}

}  // namespace

void MixerPanel::CreateActivityLamps() {
  ShapeIN = new QFrame(mixer_);
  ShapeIN->setGeometry(274, 150, 12, 12);
  PaintBack(ShapeIN, kLedDark);
  LabelExitLoop = MakeMixerLabel(bottom_, QStringLiteral("EXIT LOOP"), {336, 26, 60, 16}, kExitLoopBlinkOff);
  LabelExitLoop->setFore(0);
  LabelExitLoop->setAlignment(Qt::AlignCenter);
  LabelExitLoop->hide();
  connect(LabelExitLoop, &MixerLabel::Click, this, &MixerPanel::LabelExitLoop_Click);
}

void MixerPanel::LabelExitLoop_Click() {
  // The next refresh tick finds LoopActive false and hides the label.
  Locators().ExitLoopRequest = true;
  Locators().LoopActive = false;
}

void MixerPanel::DRAW_MIDI_LED_INFO() {
  const ProgramSettings& o = Settings();
  const bool multitrack = AudioSide().MultitrackMode();
  for (int i = 1; i <= 16; ++i) {
    const ChannelSnapshot v = TakeChannelLed(i);
    // With noled set the lamp is held dark, but the snapshot is still needed for the volume,
    // output and mute state below.
    const uint32_t led = v.active && !o.noled ? kLedLit : kLedDark;
    if (LabelEtCh[i]->Back() != led) LabelEtCh[i]->setBack(led);
    if (multitrack) {
      const QString name = QString::fromStdString(MultitrackTrack()[size_t(i - 1)].TrackName);
      if (PCNG[i]->text() != name) PCNG[i]->setText(name);
      // The track's share of the base level in percent, rounded down: a base of 0.5 and a track at
      // 0.25 show 50.
      const int percent = static_cast<int>(std::floor(100.0 / BaseMultitrackLevel() * AudioSide().TrackVolume(i - 1)));
      ChVol[i]->setText(QString::number(percent));
      continue;
    }
    // AssegnaSuono gets a copy, so the loop counter stays out of its reach.
    int32_t channel = i;
    AssegnaSuono(channel);
    if (Ui().ChannelLocked[size_t(i)]) {
      const uint32_t fore = v.muted ? kLockedMuted : kGreyText;
      PCNG[i]->setFore(fore);
      ChVol[i]->setFore(fore);
    }
    SetNumber(ChVol[i], v.volume);
    SetNumber(ChOut[i], v.output);
  }

  std::atomic<bool>& input = MidiInActivity();
  // A raised flag lights the lamp for one tick and is then lowered, so the next tick darkens it
  // unless more input came. Under noled the flag is left raised and shows once lights are allowed
  // again.
  if (o.noled || !input) {
    PaintBack(ShapeIN, kLedDark);
  } else {
    PaintBack(ShapeIN, kInputLit);
    input = false;
  }
  const bool loop = Locators().LoopActive;
  if (LabelExitLoop->isVisible() != loop) LabelExitLoop->setVisible(loop);
  // Under noled the exit label still comes and goes with the loop, but it keeps its last colour
  // and no locator signal goes out.
  if (o.noled) return;
  const uint8_t queued = ReadSongSnapshot().queuedLocator;
  if (queued >= 1) emit QueuedLocatorBlinks(queued);
  if (loop) {
    // The phase flips once per tick, so a full blink takes two.
    LabelExitLoop->setBack(ExitLoopBlinkPhase ? kExitLoopBlinkOn : kExitLoopBlinkOff);
    ExitLoopBlinkPhase = !ExitLoopBlinkPhase;
  }
}

}  // namespace tb
