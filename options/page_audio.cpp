/*
 * Builds the audio options page and carries its values between the settings and the controls. The
 * constructor places the controls and connects them; READ_AUDIO_DEVICE_INFO then fills the device
 * lists, CheckDevices records in outMissingAt_ where an entry stands in for a missing device, and
 * Open selects from both. That order matters, because refilling clears the lists and Open reads
 * outMissingAt_ and driverFallback_. Store copies the controls back into the settings at Apply.
 * Outputs are numbered 1 to 4 in method arguments, routing lists and channel pair lists, but 0 to
 * 3 in outMissingAt_ and Shape1.
 */
#include "options/page_audio.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "options/options_window_parts.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "texts/language_loading.h"

namespace tb {

AudioPage::AudioPage(OpzioniW& window, int index) : OptionsPage(window, index) {
  PagePlacer p(this, 3);
  QComboBox** outs[] = {&ComboAudio, &ComboAudio2, &ComboAudio3, &ComboAudio4};
  static const char* const kOutNames[] = {"ComboAudio", "ComboAudio2", "ComboAudio3", "ComboAudio4"};
  // Entry 0 is a filler, so that k + 1 picks both the name and the slot in the arrays that count
  // from 1.
  static const char* const kRoutingNames[] = {"", "ComboOutRouting(1)", "ComboOutRouting(2)", "ComboOutRouting(3)",
                                              "ComboOutRouting(4)"};
  static const char* const kPairNames[] = {"", "ComboAsioMultiOut(1)", "ComboAsioMultiOut(2)", "ComboAsioMultiOut(3)",
                                           "ComboAsioMultiOut(4)"};
  const Caption captions[] = {Caption(QStringLiteral("OUT 1 - ") + QTx("Audio Device")),
                              Fixed("OUT 2 - Device Audio (secondary)"),
                              Caption(QStringLiteral("OUT 3 - ") + QTx("Second audio output device (2nd track)")),
                              Fixed("OUT 4 - Extra Audio Device")};
  for (int k = 0; k < 4; ++k) {
    // The top is taken before the controls of this output are placed, and p.Y() is read again
    // after them, so the frame height follows whatever was placed in between. With top 40 and
    // p.Y() 130 the frame starts at 38, is 92 high and ends at 130.
    const int top = p.Y();
    if (k == 1) {
      CheckUseSecondDevice =
          p.Check("CheckUseSecondDevice", "Use secondary device (Pre-Listening, Headphone etc ..)", 2);
    }
    *outs[k] = p.Combo(kOutNames[k], captions[k]);
    ComboOutRouting[k + 1] = p.Combo(kRoutingNames[k + 1], "");
    ComboAsioMultiOut[k + 1] = p.Combo(kPairNames[k + 1], "");
    // Hidden until FillAsioChannelCombo finds at least two output channels for the chosen device.
    ComboAsioMultiOut[k + 1]->hide();
    // The row frame around the output.
    Shape1[k] = new QLabel(this);
    Shape1[k]->setObjectName(QStringLiteral("Shape1(%1)").arg(k));
    Shape1[k]->setFrameShape(QFrame::Box);
    Shape1[k]->setLineWidth(1);
    Shape1[k]->setGeometry(p.Left() - 4, top - 2, p.Width() + 8, p.Y() - top + 2);
    // The frame is created after the controls it surrounds, so it would lie on top of them and
    // catch their mouse clicks. Lowering it puts it behind them.
    Shape1[k]->lower();
    p.Gap(8);
  }
  LabelVideoOut = p.Label("Label2(2)", Fixed("Video Out"));
  ComboVideoOut = p.Combo("ComboVideoOut", "");

  p.Column(1);
  CheckRtDriver[0] = p.Check("CheckRtDriver(0)", "Use ASIO DRIVER");
  CheckRtDriver[1] = p.Check("CheckRtDriver(1)", "Use Native OSX driver (Never disable)");
  static const char* const kBufferNames[] = {"SliderAudioBuff(0)", "SliderAudioBuff(1)", "SliderAudioBuff(2)"};
  const Caption bufferCaptions[] = {Caption("Audio Buffer (ms-smpl)"), Fixed("Latency/Buffer (ms)"),
                                    Fixed("Driver Time (ms)")};
  // Lowest and highest value of each buffer slider. The order is the one used by the reset values
  // below and by Open and Store: AudioBuffer, WasBuff, WasTim.
  const int ranges[3][2] = {{50, 1000}, {10, 300}, {0, 128}};
  for (int k = 0; k < 3; ++k) {
    LabelBff[k] = p.Label("", bufferCaptions[k]);
    SliderAudioBuff[k] = p.Slider(kBufferNames[k], Fixed(""), ranges[k][0], ranges[k][1], &LabelBuff[k]);
  }
  LabelOutputLatency = new QLabel(this);
  LabelOutputLatency->setObjectName(QStringLiteral("LabelOutputLatency"));
  LabelOutputLatency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelOutputLatency->setToolTip(QStringLiteral("Output latency the sound server reports"));
  const QRect caption = LabelBff[0]->geometry();
  // The latency text shares the row of the first buffer caption and takes 100 pixels at its right
  // end, so it needs no row of its own. The caption must already have its geometry here.
  LabelOutputLatency->setGeometry(caption.right() - 100, caption.y(), 100, caption.height());
  SliderIN = p.Slider("SliderIN", Fixed("Fade IN (ms)"), 0, 1000, &LabelIN);
  SliderOUT = p.Slider("SliderOUT", Fixed("Fade OUT (ms)"), 0, 1000, &LabelOUT);
  SliderFW = p.Slider("SliderFW", "FF jump (seconds)", 1, 10, &LabelFW);
  labelbaseVol1 = p.Number("labelbaseVol(1)", Fixed("Audio Multi-Tracks Vol % (1 - 100):"), 20, 100, "75");
  auto* refresh = p.Button("CmdCheckNewAudio", Fixed("Refresh"), 100);

  p.Column(2);
  CheckAudioSilence = p.Check("CheckAudioSilence", "Cut initial silence");
  CheckFastLoad = p.Check("CheckFastLoad", "Fast loading (degrades the quality of the TransposeMp3)", 2);
  CheckPreload = p.Check("CheckPreload", Fixed("Pre-Load Audio"));
  CheckAudioSync = p.Check("CheckAudioSync", Fixed("MultiTask preload"));
  CheckAudioComp = p.Check("CheckAudioComp", "Compression of volumes");
  CheckNoDistTempo[0] = p.Check("CheckNoDistTempo(0)", "Time change without distortion");
  CheckNoDistTempo[1] = p.Check("CheckNoDistTempo(1)", "Do not change pitch for second track (recording / OUT3)", 2);
  CheckCanGain = p.Check("CheckCanGain", "Enable Gain");

  for (int k = 0; k < 4; ++k) {
    // currentIndexChanged also fires when code changes the index, for example when a list is
    // cleared or gets its first entry, so the handler is not limited to picks by the user.
    connect(*outs[k], &QComboBox::currentIndexChanged, this, [this, k] { ComboAudio_Click(k + 1); });
  }
  const auto markChange = [this] { window_.MarkAudioChange(); };
  for (int k = 1; k < 5; ++k) connect(ComboOutRouting[k], &QComboBox::currentIndexChanged, this, markChange);
  connect(CheckUseSecondDevice, &QCheckBox::toggled, this, markChange);
  connect(CheckCanGain, &QCheckBox::toggled, this, markChange);
  for (int k = 0; k < 2; ++k) {
    // clicked reacts to the user only, unlike toggled. Ticks set by Open or by a driver fallback
    // therefore do not bring up the restart message.
    connect(CheckRtDriver[k], &QCheckBox::clicked, this, [this, k] { CheckRtDriver_Changed(k); });
  }
  // Values a double click restores, one for each buffer slider; each must lie within the matching
  // range above.
  static const int kBufferResets[] = {200, 120, 10};
  for (int k = 0; k < 3; ++k) {
    connect(SliderAudioBuff[k], &CustomSlider::Scroll, this, [this, k] {
      LabelBuff[k]->setText(QString::number(SliderAudioBuff[k]->Pos()));
      window_.MarkAudioChange();
    });
    connect(SliderAudioBuff[k], &CustomSlider::DblClick, this, [this, k] {
      SliderAudioBuff[k]->setPos(kBufferResets[k]);
      // Emitting Scroll by hand runs the handler above, so a reset updates the number and marks
      // the change just as a drag does.
      emit SliderAudioBuff[k]->Scroll(int16_t(SliderAudioBuff[k]->Pos()));
    });
  }
  // Shared Scroll handler for the sliders below. The pointers are captured by value because s and
  // l are gone once this call returns. The FF jump passes false: it updates its number without
  // marking an audio change.
  const auto fade = [this](CustomSlider* s, QLabel* l, bool marks) {
    connect(s, &CustomSlider::Scroll, this, [this, s, l, marks] {
      l->setText(QString::number(s->Pos()));
      if (marks) window_.MarkAudioChange();
    });
  };
  fade(SliderIN, LabelIN, true);
  fade(SliderOUT, LabelOUT, true);
  fade(SliderFW, LabelFW, false);
  connect(SliderIN, &CustomSlider::DblClick, this, [this] {
    SliderIN->setPos(0);
    emit SliderIN->Scroll(0);
  });
  connect(SliderOUT, &CustomSlider::DblClick, this, [this] {
    SliderOUT->setPos(0);
    emit SliderOUT->Scroll(0);
  });
  connect(SliderFW, &CustomSlider::DblClick, this, [this] {
    SliderFW->setPos(3);
    emit SliderFW->Scroll(3);
  });
  connect(refresh, &QPushButton::clicked, this, [this] { window_.RestartMessage(); });
}

void AudioPage::Open() {
  const ProgramSettings& o = Settings();
  // The setting is in milliseconds and the slider in whole seconds, rounded down: 3500 shows as 3,
  // and Store then writes 3000.
  const int seconds = int(std::floor(o.FFAudioMs / 1000.0));
  SliderFW->setPos(seconds);
  LabelFW->setText(QString::number(seconds));
  // A non-negative outMissingAt_ value is the list position of the entry standing for a missing
  // device, and it takes precedence over the stored position. The other outputs follow the same
  // rule.
  SelectPosition(ComboAudio, outMissingAt_[0] >= 0 ? outMissingAt_[0] : o.AudioDevice0ForDefault);
  SelectPosition(ComboAudio3, outMissingAt_[2] >= 0 ? outMissingAt_[2] : o.n2ndtrakAudio);
  SelectPosition(ComboAudio4, outMissingAt_[3] >= 0 ? outMissingAt_[3] : o.n4thOut);
  // A stored position past the end of the list, as when fewer devices are present now, selects the
  // first entry.
  SelectPosition(ComboVideoOut, o.vidOut < ComboVideoOut->count() ? o.vidOut : 0);
  SetChecked(CheckAudioSilence, o.AudioSil);
  SetChecked(CheckFastLoad, o.AudioFastLoad);
  const int32_t latencyMs = Viz3od().OutputLatencyMs();
  // A negative latency means there is no figure to show, so the label is left empty.
  LabelOutputLatency->setText(latencyMs < 0 ? QString() : QString::number(latencyMs) + QStringLiteral(" ms"));
  const int32_t buffers[] = {o.AudioBuffer, o.WasBuff, o.WasTim};
  for (int k = 0; k < 3; ++k) {
    SliderAudioBuff[k]->setPos(buffers[k]);
    LabelBuff[k]->setText(QString::number(buffers[k]));
  }
  // -1 is the stored mark for no second device. Store writes it when the box is unticked, so the
  // list position itself is not kept in that case.
  if (o.AudioDeviceSec1ForNoUse == -1) {
    SetChecked(CheckUseSecondDevice, false);
    SelectPosition(ComboAudio2, 0);
  } else {
    SetChecked(CheckUseSecondDevice, true);
    SelectPosition(ComboAudio2, outMissingAt_[1] >= 0 ? outMissingAt_[1] : o.AudioDeviceSec1ForNoUse);
  }
  SetChecked(CheckNoDistTempo[0], o.NoDistTempoMp3);
  SetChecked(CheckNoDistTempo[1], o.n2ndnotrn);
  SetChecked(CheckPreload, o.PreloadA);
  SetChecked(CheckAudioComp, o.AudioComp);
  SetChecked(CheckAudioSync, o.AsyncPreload);
  SliderIN->setPos(o.Smoothin);
  LabelIN->setText(QString::number(SliderIN->Pos()));
  SliderOUT->setPos(o.Smoothout);
  LabelOUT->setText(QString::number(SliderOUT->Pos()));
  labelbaseVol1->setText(QString::number(o.BaseMtkVol));
  // After a driver fallback the boxes already show the standard driver.
  if (!driverFallback_) {
    SetChecked(CheckRtDriver[0], o.AsioDriver);
    SetChecked(CheckRtDriver[1], o.Wasapi);
  }
  SetChecked(CheckCanGain, o.canGain);
}

void AudioPage::Store(ProgramSettings& o) {
  o.FFAudioMs = SliderFW->Pos() * 1000;
  o.AudioSil = Checked(CheckAudioSilence);
  o.AudioFastLoad = Checked(CheckFastLoad);
  o.AudioBuffer = SliderAudioBuff[0]->Pos();
  o.WasBuff = SliderAudioBuff[1]->Pos();
  o.WasTim = SliderAudioBuff[2]->Pos();
  // The result is kept in an int and tested before the cast, since a negative value is the signal
  // that no usable device is selected.
  const int out1 = DevicePosition(ComboAudio, outMissingAt_[0], -1);
  if (out1 < 0) {
    // The device stored for OUT 1 is gone: the first device with the standard driver.
    o.AudioDevice0ForDefault = 0;
    // The boxes must be cleared before AsioDriver and Wasapi are read from them further down;
    // otherwise the old driver would be stored together with device 0.
    SetChecked(CheckRtDriver[0], false);
    SetChecked(CheckRtDriver[1], false);
    OptionsChangeFlags().settingsChanged = true;
  } else {
    o.AudioDevice0ForDefault = int16_t(out1);
  }
  o.AudioDeviceSec1ForNoUse =
      Checked(CheckUseSecondDevice) ? int16_t(DevicePosition(ComboAudio2, outMissingAt_[1], -1)) : int16_t(-1);
  // OUT 3 and OUT 4 have no stored mark for "unused" here, so a negative position becomes 0, the
  // first device.
  o.n2ndtrakAudio = int16_t(std::max(0, DevicePosition(ComboAudio3, outMissingAt_[2], 0)));
  o.n4thOut = int16_t(std::max(0, DevicePosition(ComboAudio4, outMissingAt_[3], 0)));
  o.vidOut = int16_t(std::max(0, ComboVideoOut->currentIndex()));
  o.PreloadA = Checked(CheckPreload);
  o.AudioComp = Checked(CheckAudioComp);
  o.AsyncPreload = Checked(CheckAudioSync);
  // The fades are read back from the number labels, not from the sliders. This works because Open
  // and the Scroll handler rewrite the label whenever they move the slider, so any new code that
  // moves it must do the same.
  o.Smoothout = int32_t(std::lround(LeadingNumber(LabelOUT->text())));
  o.Smoothin = int32_t(std::lround(LeadingNumber(LabelIN->text())));
  // Validate runs first so that Value is read from a checked entry; the clamp then keeps the
  // number within what uint8_t can hold.
  labelbaseVol1->Validate();
  o.BaseMtkVol = uint8_t(RoundClamped(labelbaseVol1->Value(), 0, 255));
  o.NoDistTempoMp3 = Checked(CheckNoDistTempo[0]);
  o.n2ndnotrn = Checked(CheckNoDistTempo[1]);
  o.AsioDriver = Checked(CheckRtDriver[0]);
  o.Wasapi = Checked(CheckRtDriver[1]);
  o.canGain = Checked(CheckCanGain);
  // After a fallback the boxes differ from the driver that was stored, though the user clicked
  // nothing, so the change has to be flagged here.
  if (driverFallback_) OptionsChangeFlags().settingsChanged = true;
  for (int k = 1; k < 5; ++k) StorePosition(ComboOutRouting[k], o.Rout[k]);
  // Without ASIO the channel pairs are left as they were, so they are still there when the driver
  // is turned on again.
  if (!o.AsioDriver) return;
  // A pair list never filled (the driver was ticked in this opening) keeps the stored pair.
  for (int k = 1; k <= 4; ++k) {
    // Entry k of a pair list starts at channel 2 * k, so the third entry, index 2, is stored as 4.
    // FillAsioChannelCombo halves the value again.
    if (ComboAsioMultiOut[k]->currentIndex() >= 0) o.Asout[k] = int16_t(2 * ComboAsioMultiOut[k]->currentIndex());
  }
}

void AudioPage::ComboAudio_Click(int output) {
  window_.MarkAudioChange();
  QComboBox* const outs[] = {ComboAudio, ComboAudio2, ComboAudio3, ComboAudio4};
  // A different device can have other channels, so the pair list of this output is rebuilt from
  // the new list position.
  FillAsioChannelCombo(outs[output - 1]->currentIndex(), output);
}

void AudioPage::CheckRtDriver_Changed(int index) {
  // The two drivers exclude each other; the choice reaches the settings at Apply.
  SetChecked(CheckRtDriver[1 - index], false);
  window_.RestartMessage();
}

// Selects the driver from the stored settings, not from the boxes, then refills the lists from the
// control. The driver must be settled first, because the device count and names are read from the
// control afterwards. Returns the entries in list order.
QStringList AudioPage::READ_AUDIO_DEVICE_INFO() {
  ProgramSettings& o = Settings();
  audioctl::AudioControl& ctl = Viz3od();
  CheckRtDriver[0]->show();
  CheckRtDriver[1]->show();
  const auto nativeRow = [this](bool shown) {
    LabelBff[1]->setVisible(shown);
    LabelBuff[1]->setVisible(shown);
    SliderAudioBuff[1]->setVisible(shown);
  };
  nativeRow(o.Wasapi);
  SliderAudioBuff[2]->show();
  LabelBff[2]->show();
  LabelBuff[2]->show();
  if (o.v_a_mode) ShowVideoOut(false);
  driverFallback_ = false;
  // A driver that is not there falls back to the standard one in the boxes; the settings
  // follow the boxes at Apply.
  const auto fallBack = [&](const char* message) {
    DialogBox().Query(Tx(message), DialogBox().OKOnly(), Tx("Warning!"), 0);
    // Switching the control here, before the devices are counted, makes the lists below show the
    // devices of the standard driver. The settings still name the missing driver until Store runs.
    ctl.SetDriverKind(audioctl::kStandardDriver);
    SetChecked(CheckRtDriver[0], false);
    SetChecked(CheckRtDriver[1], false);
    nativeRow(false);
    driverFallback_ = true;
  };
  // ASIO is tested first, so it wins if both driver settings are on.
  if (o.AsioDriver) {
    ctl.SetDriverKind(audioctl::kAsioDriver);
    nativeRow(false);
    if (ctl.Devices().Count() == 0) fallBack("ASIO drivers not found");
  } else if (o.Wasapi) {
    nativeRow(true);
    // Starts at 0 so that a call that leaves it unfilled counts as no device and leads to the
    // fallback.
    int16_t count = 0;
    ctl.Exclusive().Count(0, &count);
    if (count == 0) fallBack("WASAPI Driver not available");
  } else {
    nativeRow(false);
    ctl.SetDriverKind(audioctl::kStandardDriver);
  }

  QComboBox* const lists[] = {ComboAudio, ComboAudio2, ComboAudio3, ComboAudio4};
  for (QComboBox* c : lists) c->clear();
  ComboVideoOut->clear();
  QStringList entries;
  const int devices = ctl.DeviceCount();
  for (int16_t i = 0; i < devices; ++i) {
    const int32_t type = ctl.DriverKindOf(i);
    const QString name = QString::fromStdString(ctl.DeviceName(i));
    entries.append(type == audioctl::kAsioDriver        ? name + QStringLiteral("[ASIO]")
                   : type == audioctl::kExclusiveDriver ? QStringLiteral("[OSX]") + name
                                                        : name);
    // The output lists get the same entries in the same order, so a list position is also the
    // device index. The settings and FillAsioChannelCombo rely on this; sorting or filtering one
    // list would break it.
    for (QComboBox* c : lists) c->addItem(entries.back(), 0);
  }
  for (int k = 1; k < 5; ++k) {
    // Rout[k] is a position in this list: 0 plays both sides, 1 sends mono to the left and 2 sends
    // mono to the right. Reordering the entries would change the meaning of stored settings.
    FillList(ComboOutRouting[k], {"Left + Right", "MONO->Left", "MONO->Right"}, false);
    SelectPosition(ComboOutRouting[k], o.Rout[k]);
  }
  // In this mode the video output row is hidden, and its list stays empty until CheckDevices adds
  // an entry.
  if (o.v_a_mode) return entries;
  // The video engine plays its sound through the audio outputs of the control.
  for (int16_t i = 0; i < devices; ++i) ComboVideoOut->addItem(QString::fromStdString(ctl.DeviceName(i)), 0);
  return entries;
}

void AudioPage::FillAsioChannelCombo(int device, int output) {
  QComboBox* list = ComboAsioMultiOut[output];
  audioctl::AudioDevices& devices = Viz3od().Devices();
  // The stored AsioDriver setting decides here, not the box, so ticking the driver does not fill
  // the pair lists before Apply.
  const int n = Settings().AsioDriver ? devices.OutputChannels(int16_t(device)) : 0;
  // Fewer than two channels leave no pair to choose. The list is only hidden, and entries from an
  // earlier device stay in it.
  if (n < 2) {
    list->hide();
    return;
  }
  list->clear();
  // Steps through the first channel of each pair. Five channels give c = 0, 2 and 4, so three
  // entries, the last with a single name.
  for (int c = 0; c <= n - 1; c += 2) {
    QString entry = QString::fromStdString(devices.ChannelName(int16_t(device), int16_t(c)));
    // An odd channel count ends with the last channel alone.
    if (c + 1 < n) entry += QStringLiteral(" + ") + QString::fromStdString(devices.ChannelName(int16_t(device), int16_t(c + 1)));
    list->addItem(entry, 0);
  }
  // A stored pair beyond the list shows the first; the setting changes only at Apply.
  const int position = int(std::nearbyint(Settings().Asout[output] / 2.0));
  // A stored 4 gives position 2, the third pair. Odd values fall on a half, which nearbyint by
  // default rounds to the even neighbour: 3 / 2.0 becomes 2, while 5 / 2.0 also becomes 2.
  list->setCurrentIndex(position >= 0 && position < list->count() ? position : 0);
  list->show();
}

void AudioPage::CheckDevices() {
  const ProgramSettings& o = Settings();
  CheckDeviceLists({
      {o.AudioDevice0ForDefault, ComboAudio, "AUDIO device not found", "!! Error NO AUDIO DEVICE", &outMissingAt_[0]},
      {o.AudioDeviceSec1ForNoUse, ComboAudio2, "AUDIO device not found", "!! Error NO AUDIO DEVICE", &outMissingAt_[1]},
      {o.n2ndtrakAudio, ComboAudio3, "AUDIO device not found", nullptr, &outMissingAt_[2]},
      {o.n4thOut, ComboAudio4, "AUDIO device not found", nullptr, &outMissingAt_[3]},
  });
  if (ComboVideoOut->count() == 0) ComboVideoOut->addItem(QStringLiteral("!! Error NO AUDIO DEVICE"), 0);
}

QString AudioPage::OutputDeviceName(int out) const {
  const QComboBox* const outs[] = {ComboAudio, ComboAudio2, ComboAudio3, ComboAudio4};
  // out runs from 1 to 4. The text is empty when the list has no selection, and it includes the
  // driver tag added while filling.
  return outs[out - 1]->currentText();
}

bool AudioPage::UsesSecondDevice() const { return Checked(CheckUseSecondDevice); }

void AudioPage::ChooseDeviceFor(int out) {
  // The second device box is ticked whichever output is asked for. The thick frame then points the
  // user to the list that has the focus, until ClearOutputMarks thins it.
  SetChecked(CheckUseSecondDevice, true);
  QComboBox* const outs[] = {ComboAudio, ComboAudio2, ComboAudio3, ComboAudio4};
  outs[out - 1]->setFocus();
  Shape1[out - 1]->setLineWidth(3);
}

void AudioPage::ClearOutputMarks() {
  // Shape1 counts from 0, so 1 to 3 are the frames of OUT 2 to OUT 4. Width 1 is the one the
  // constructor sets.
  for (int k = 1; k <= 3; ++k) Shape1[k]->setLineWidth(1);
}

void AudioPage::ShowVideoOut(bool shown) {
  ComboVideoOut->setVisible(shown);
  LabelVideoOut->setVisible(shown);
}

}  // namespace tb
