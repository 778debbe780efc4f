// The device lists of the options window: MIDI outputs, audio outputs with their channel
// pairs, the video sound outputs and the metronome methods.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <cmath>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/waiting_view.h"
#include "midi/midi_events.h"
#include "midi/midi_input.h"
#include "options/options_window_parts.h"
#include "platform/audioctl/audio_control.h"
#include "platform/midi/midi_out.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "texts/language_loading.h"

namespace tb {

namespace {

constexpr int kMaxMidiOutputs = 16;

void TellDriverMissing(const std::string& text) {
  DialogBox().Query(Tx(text), DialogBox().OKOnly(), Tx("Warning!"), 0);
}

}  // namespace

void OpzioniW::ListInputs() {
  ComboMidiInputs->clear();
  // The engine hands its list over while it builds it.
  QMetaObject::Connection c = QObject::connect(
      &midi::Events(), &midi::MidiEvents::MidiInputListFilled, this,
      [this](const std::vector<std::string>& items) {
        for (const std::string& item : items) ComboMidiInputs->addItem(QString::fromStdString(item), 0);
      },
      Qt::DirectConnection);
  ListMidiInDevices();
  QObject::disconnect(c);
}

void OpzioniW::READ_MIDI_DEVICE_INFO() {
  ShowWaiting(Tx("Please wait..."),
              Tx("MIDI devices are being detected and reset. ") + "\r\n" +
                  Tx(" If this takes a long time, temporarily disable the antivirus"),
              0, false);
  OutputDevCombo->clear();
  OutputDevMetronomo->clear();
  const std::unique_ptr<MidiPortBackend> outputs = dialogs_.midiOutputs ? dialogs_.midiOutputs() : nullptr;
  const int n = outputs ? outputs->DeviceCount() : 0;
  const int shown = std::min(n, kMaxMidiOutputs);
  Label1->setText(QTx("Midi devices found:") + QLatin1Char(' ') + QString::number(n));
  for (int i = 1; i <= shown; ++i) {
    const QString entry = QString::fromLatin1(i == 1 ? "Device name(Default Windows)" : "Device name") +
                          QLatin1Char(' ') + QString::number(i) + QStringLiteral(": ") +
                          QString::fromStdString(outputs->DeviceName(i - 1)).left(32);
    OutputDevCombo->addItem(entry, i - 1);
    OutputDevMetronomo->addItem(entry, i - 1);
  }
  if (!isFilling_) ShowWaiting("", "", -1, false);
}

void OpzioniW::READ_AUDIO_DEVICE_INFO() {
  ProgramSettings& o = Settings();
  audioctl::AudioControl& ctl = Viz3od();
  const auto nativeRow = [this](bool shown) {
    LabelBff[1]->setVisible(shown);
    LabelBuff[1]->setVisible(shown);
    SliderAudioBuff[1]->setVisible(shown);
  };
  // A driver that is not there falls back to the standard one in the boxes; the settings
  // follow the boxes at Apply.
  const auto fallBack = [&](const char* message) {
    TellDriverMissing(message);
    ctl.SetDriverKind(audioctl::kStandardDriver);
    SetChecked(CheckRtDriver[0], false);
    SetChecked(CheckRtDriver[1], false);
    nativeRow(false);
    driverFallback_ = true;
  };
  if (o.AsioDriver) {
    ctl.SetDriverKind(audioctl::kAsioDriver);
    nativeRow(false);
    if (ctl.Devices().Count() == 0) fallBack("ASIO drivers not found");
  } else if (o.Wasapi) {
    nativeRow(true);
    int16_t count = 0;
    ctl.Exclusive().Count(0, &count);
    if (count == 0) fallBack("WASAPI Driver not available");
  } else {
    nativeRow(false);
    ctl.SetDriverKind(audioctl::kStandardDriver);
  }

  QComboBox* const lists[] = {ComboAudio, ComboAudio2, ComboAudio3, ComboAudio4, ComboAudioS};
  for (QComboBox* c : lists) c->clear();
  ComboVideoOut->clear();
  const int devices = ctl.DeviceCount();
  for (int16_t i = 0; i < devices; ++i) {
    const int32_t type = ctl.DriverKindOf(i);
    const QString name = QString::fromStdString(ctl.DeviceName(i));
    const QString entry = type == audioctl::kAsioDriver        ? name + QStringLiteral("[ASIO]")
                          : type == audioctl::kExclusiveDriver ? QStringLiteral("[OSX]") + name
                                                               : name;
    for (QComboBox* c : lists) c->addItem(entry, 0);
  }
  for (int k = 0; k < 5; ++k) {
    FillList(ComboOutRouting[k], {"Left + Right", "MONO->Left", "MONO->Right"}, false);
    SelectPosition(ComboOutRouting[k], o.Rout[k]);
  }
  if (o.v_a_mode) return;
  // The video engine plays its sound through the audio outputs of the control.
  for (int16_t i = 0; i < devices; ++i) ComboVideoOut->addItem(QString::fromStdString(ctl.DeviceName(i)), 0);
}

void OpzioniW::FillAsioChannelCombo(int device, int output) {
  QComboBox* list = ComboAsioMultiOut[output];
  audioctl::AudioDevices& devices = Viz3od().Devices();
  const int n = Settings().AsioDriver ? devices.OutputChannels(int16_t(device)) : 0;
  if (n < 2) {
    list->hide();
    return;
  }
  list->clear();
  for (int c = 0; c <= n - 1; c += 2) {
    QString entry = QString::fromStdString(devices.ChannelName(int16_t(device), int16_t(c)));
    // An odd channel count ends with the last channel alone.
    if (c + 1 < n) entry += QStringLiteral(" + ") + QString::fromStdString(devices.ChannelName(int16_t(device), int16_t(c + 1)));
    list->addItem(entry, 0);
  }
  // A stored pair beyond the list shows the first; the setting changes only at Apply.
  const int position = int(std::nearbyint(Settings().Asout[output] / 2.0));
  list->setCurrentIndex(position >= 0 && position < list->count() ? position : 0);
  list->show();
}

void OpzioniW::FillMetronomeOutputs() {
  const int remembered = ComboMetMethod->currentIndex();
  ComboMetMethod->clear();
  metronomeListFilling_ = true;
  const QString t = QTx("Midi metronome");
  ComboMetMethod->addItem(t + QStringLiteral(" (Default)"), 0);
  QComboBox* const outs[] = {ComboAudio2, ComboAudio3, ComboAudio4};
  for (int k = 0; k < 3; ++k) {
    const QString out = QStringLiteral(" -> OUT ") + QString::number(k + 2);
    ComboMetMethod->addItem(Checked(SynthEngine) ? t + out + QLatin1Char(' ') + outs[k]->currentText()
                                                 : QStringLiteral("[DISABLED]") + t + out,
                            0);
  }
  ComboMetMethod->setCurrentIndex(remembered);
  metronomeListFilling_ = false;
}

void OpzioniW::CheckDevices() {
  ProgramSettings& o = Settings();
  struct Check {
    int value;
    int count;
    const char* message;
  };
  const int midi = OutputDevCombo->count();
  const Check checks[] = {
      {o.MidiDevice0ForFirstDefaultWindow, midi, "MIDI device not found"},
      {o.DeviceMetronomo, midi, "MIDI device not found"},
      {o.AudioDevice0ForDefault, ComboAudio->count(), "AUDIO device not found"},
      {o.AudioDeviceSec1ForNoUse, ComboAudio2->count(), "AUDIO device not found"},
      {o.n2ndtrakAudio, ComboAudio3->count(), "AUDIO device not found"},
      {o.n4thOut, ComboAudio4->count(), "AUDIO device not found"},
      {o.TSEDevice, ComboAudioS->count(), "AUDIO device not found"},
  };
  std::array<bool, 7> missing{};
  for (size_t k = 0; k < missing.size(); ++k) {
    missing[k] = checks[k].value >= checks[k].count;
    if (missing[k]) {
      DialogBox().Query(Tx(checks[k].message), DialogBox().OKOnly(), Tx("Device reassignment"), 0);
    }
  }
  if (ComboAudio->count() == 0) {
    ComboAudio->addItem(QStringLiteral("!! Error NO AUDIO DEVICE"), 0);
    ComboAudio2->addItem(QStringLiteral("!! Error NO AUDIO DEVICE"), 0);
  }
  if (OutputDevCombo->count() == 0) {
    OutputDevCombo->addItem(QStringLiteral("!! Error NO DEVICE"), 0);
    OutputDevMetronomo->addItem(QStringLiteral("!! Error NO DEVICE"), 0);
  }
  if (ComboVideoOut->count() == 0) ComboVideoOut->addItem(QStringLiteral("!! Error NO AUDIO DEVICE"), 0);

  QComboBox* const lists[] = {OutputDevCombo, OutputDevMetronomo, ComboAudio, ComboAudio2,
                              ComboAudio3,    ComboAudio4,        ComboAudioS};
  for (size_t k = 0; k < missing.size(); ++k) {
    missingAt_[k] = -1;
    if (!missing[k]) continue;
    // The list holds the empty-list placeholder at 0 or the devices found; a placeholder
    // of the missing device follows the devices.
    if (lists[k]->count() == checks[k].count) {
      lists[k]->addItem(QStringLiteral("!! ") + QTx(checks[k].message), 0);
    }
    missingAt_[k] = checks[k].count > 0 ? checks[k].count : 0;
  }
}

// A device list's position for Apply: the placeholder of a missing device gives way to
// the replacement.
int OpzioniW::DevicePosition(int check, const QComboBox* list, int replacement) const {
  const int at = list->currentIndex();
  if (missingAt_[check] >= 0 && at == missingAt_[check]) return replacement;
  return at;
}

}  // namespace tb
