/*
 * Builds the audio settings dialog and passes changes through the shared program settings to the
 * players. The constructor makes the widgets, connects their signals and ends in Form_Load, which
 * fills them from Settings(). From then on a slider or the tuning list calls its handler, which
 * stores the setting and then has the volume, effect or transpose code apply it. Double clicks and
 * tuning presets end in those same handlers. Form_Unload does its work once, on closing or at the
 * latest on destruction.
 */
#include "audio/view/tamboro_audio_w.h"

#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/dx_effects.h"
#include "audio/player_levels.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/capture_devices.h"
#include "platform/forms/forms.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

using forms::Twips;

// Entry numbers are the tuning plus 100, since the list starts at -100: 0 is entry 100 and -32 is
// entry 68. Lowering 440 Hz by 32 cents gives about 431.9 Hz.
constexpr int kTuneZeroEntry = 100;  // the list holds -100 to 100
constexpr int kTune432Entry = 68;    // -32 cents
constexpr std::array<int16_t, 3> kSongPlayers{kSongPlayerA, kSongPlayerB, kCuePlayer};
// What a double click puts back: gain, threshold and ratio x 5; gain, frequency step, width.
constexpr std::array<int16_t, 3> kCompressorDefaults{3, -30, 20};
constexpr std::array<int16_t, 3> kEnhancerDefaults{4, 93, 12};

// Cuts toward zero instead of rounding, so -30.7 reads -30.
QString Number(double v) { return QString::number(static_cast<int64_t>(std::trunc(v))); }

QListWidget* DeviceList(QWidget* parent, const std::vector<std::string>& names, int left, int top) {
  auto* list = new QListWidget(parent);
  list->setGeometry(Twips(left), Twips(top), Twips(3240), Twips(1800));
  list->setSelectionMode(QAbstractItemView::NoSelection);
  for (const std::string& name : names) list->addItem(QString::fromStdString(name));
  return list;
}

}  // namespace

AudioDeviceLists RealAudioDeviceLists() {
  AudioDeviceLists lists;
  for (auto [kind, server] : {std::pair{audio::OutputKind::PulseAudio, "PulseAudio"},
                              {audio::OutputKind::Alsa, "ALSA"}, {audio::OutputKind::Jack, "JACK"}}) {
    for (const audio::OutputDevice& d : audio::ListOutputDevices(kind)) lists.outputs.push_back(std::string(server) + ": " + d.name);
  }
  audio::CaptureSystem& capture = audio::RtAudioCapture();
  for (int i = 0; i < capture.DeviceCount(); ++i) lists.inputs.push_back(capture.DeviceName(i));
  return lists;
}

TamboroAudioW::TamboroAudioW(QWidget* parent, const AudioDeviceLists& devices) : QDialog(parent) {
  setObjectName(QStringLiteral("TamboroAudioW"));
  setWindowTitle(QStringLiteral("Tamboro Audio Settings"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(Twips(10080), Twips(5160));

  FrameDsp = new QGroupBox(QStringLiteral("TSE DSP Audio Enhancer"), this);
  FrameDsp->setGeometry(Twips(120), Twips(120), Twips(6360), Twips(2520));
  Label9 = AddLabel(FrameDsp, QStringLiteral("Tamboro Audio DSP settings"), 120, 300, 3000);
  CheckAudioComp = new QCheckBox(QStringLiteral("AUDIO COMPRESSOR"), FrameDsp);
  CheckAudioComp->setGeometry(Twips(120), Twips(600), Twips(2900), Twips(285));
  CheckEnhancer = new QCheckBox(QStringLiteral("FILTER ENHANCER"), FrameDsp);
  CheckEnhancer->setGeometry(Twips(3300), Twips(600), Twips(2900), Twips(285));
  Label11 = AddLabel(FrameDsp, QStringLiteral("Gain       TsHold        Ratio   "), 120, 960, 2900);
  Label10 = AddLabel(FrameDsp, QStringLiteral("Gain         Freq       Ampl-Wdh"), 3300, 960, 2900);
  // The third compressor range counts fifths of the ratio, so 1 to 40 stands for 0.2 to 8.
  constexpr std::array<std::array<int, 2>, 3> kCompressorRange{{{-15, 15}, {-60, 0}, {1, 40}}};
  constexpr std::array<std::array<int, 2>, 3> kEnhancerRange{{{-15, 15}, {15, 110}, {1, 36}}};
  for (int i = 0; i < 3; ++i) {
    TSECSl[i] = AddSlider(FrameDsp, 120 + i * 980, 1260, 900, kCompressorRange[i][0], kCompressorRange[i][1]);
    LabelTSEC[i] = AddLabel(FrameDsp, QStringLiteral("0"), 120 + i * 980, 1680, 900);
    TSEENSl[i] = AddSlider(FrameDsp, 3300 + i * 980, 1260, 900, kEnhancerRange[i][0], kEnhancerRange[i][1]);
    LabelEnh[i] = AddLabel(FrameDsp, QStringLiteral("0"), 3300 + i * 980, 1680, 900);
    connect(TSECSl[i], &CustomSlider::Scroll, this, [this, i](int16_t v) { TSECSl_Scroll(i, v); });
    connect(TSEENSl[i], &CustomSlider::Scroll, this, [this, i](int16_t v) { TSEENSl_Scroll(i, v); });
    connect(TSECSl[i], &CustomSlider::DblClick, this, [this, i] { TSECSl_DblClick(i); });
    connect(TSEENSl[i], &CustomSlider::DblClick, this, [this, i] { TSEENSl_DblClick(i); });
  }

  Label6[0] = AddLabel(this, QStringLiteral("Audio Volume"), 120, 2760, 3000);
  Label1 = AddLabel(this, QStringLiteral("Master       -       2nd track"), 120, 3060, 3000);
  // The lowest gain is 1, so the slider cannot store a master of 0, by which SliderCHGain_Scroll
  // would have to divide.
  SliderCHGain = AddSlider(this, 120, 3360, 1400, 1, 100);
  SliderCHGain2nd = AddSlider(this, 1620, 3360, 1400, 1, 100);
  connect(SliderCHGain, &CustomSlider::Scroll, this, &TamboroAudioW::SliderCHGain_Scroll);
  connect(SliderCHGain2nd, &CustomSlider::Scroll, this, &TamboroAudioW::SliderCHGain2nd_Scroll);

  Label8 = AddLabel(this, QStringLiteral("Fine Tune (+100/-100)"), 3420, 2760, 3000);
  ComboTuning = new UComboBox(this);
  ComboTuning->setGeometry(Twips(3420), Twips(3060), Twips(1200), Twips(315));
  connect(ComboTuning, &UComboBox::Click, this, &TamboroAudioW::ComboTuning_Click);
  Label2 = AddLabel(this, QStringLiteral("Presets"), 3420, 3500, 1000);
  ButtonTunePreset[0] = new QPushButton(QStringLiteral("440hz"), this);
  ButtonTunePreset[1] = new QPushButton(QStringLiteral("432hz"), this);
  for (int i = 0; i < 2; ++i) {
    ButtonTunePreset[i]->setGeometry(Twips(4440 + i * 840), Twips(3460), Twips(780), Twips(315));
    connect(ButtonTunePreset[i], &QPushButton::clicked, this, [this, i] { ButtonTunePreset_Click(i); });
  }

  Label6[1] = AddLabel(this, QStringLiteral("Engine version"), 120, 4020, 4000);
  LabelOutputs = AddLabel(this, QStringLiteral("Output devices"), 6660, 120, 3240);
  ListOutputs = DeviceList(this, devices.outputs, 6660, 420);
  LabelInputs = AddLabel(this, QStringLiteral("Input devices"), 6660, 2340, 3240);
  ListInputs = DeviceList(this, devices.inputs, 6660, 2640);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setToolTip(QStringLiteral("Ok, apply this settings."));
  cmdOK->setGeometry(Twips(6900), Twips(4560), Twips(1440), Twips(435));
  CMDAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
  CMDAnnulla->setGeometry(Twips(8460), Twips(4560), Twips(1440), Twips(435));
  connect(cmdOK, &QPushButton::clicked, this, &TamboroAudioW::cmdOK_Click);
  connect(CMDAnnulla, &QPushButton::clicked, this, &TamboroAudioW::CMDAnnulla_Click);
  // finished comes with OK, Cancel and the window's close button alike, so the side window flag
  // drops on closing even if the object lives on.
  connect(this, &QDialog::finished, this, [this] { Form_Unload(); });

  Form_Load();
}

TamboroAudioW::~TamboroAudioW() { Form_Unload(); }

QLabel* TamboroAudioW::AddLabel(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(Twips(left), Twips(top), Twips(width), Twips(255));
  return label;
}

CustomSlider* TamboroAudioW::AddSlider(QWidget* parent, int left, int top, int width, int min, int max) {
  auto* slider = new CustomSlider(parent);
  slider->setGeometry(Twips(left), Twips(top), Twips(width), Twips(375));
  slider->setMin(min);
  slider->setMax(max);
  return slider;
}

void TamboroAudioW::Form_Load() {
  const ProgramSettings& o = Settings();
  ComboTuning->setCanFocus(false);
  // Holds back ComboTuning_Click while the list is filled, so opening the window does not store or
  // apply a tuning. The slider handlers do not look at this flag: setPos moves a slider without
  // raising Scroll.
  loading_ = true;
  Ui().SideWindowOpenFlag = true;
  SliderCHGain->setPos(o.AudioMVOL);
  SliderCHGain2nd->setPos(o.AudioMVOL2);
  ComboTuning->RedrawStop();
  for (int v = -100; v <= 100; ++v) ComboTuning->AddItem(QString::number(v));
  ComboTuning->RedrawOn();
  ComboTuning->setText(QString::number(o.AUDIOTUNE));
  CheckAudioComp->setChecked(o.AudioComp);
  CheckEnhancer->setChecked(o.AudioENH);
  // The ratio is kept as a real number but shown in slider units: 3 gives 15, and 2.5 gives 12
  // after the cut.
  const std::array<float, 3> compressor{o.AudioCGain, o.AudioCThold, std::trunc(o.CompressorRatio * 5)};
  const std::array<float, 3> enhancer{o.AudioEGN, o.AudioEFQ, o.AudioEAMPL};
  for (size_t i = 0; i < 3; ++i) {
    TSECSl[i]->setPos(static_cast<int32_t>(compressor[i]));
    LabelTSEC[i]->setText(Number(compressor[i]));
    TSEENSl[i]->setPos(static_cast<int32_t>(enhancer[i]));
  }
  LabelEnh[0]->setText(Number(o.AudioEGN));
  // The middle slider holds a step while its label shows the centre worked out from it, so these
  // labels are not set in the loop.
  LabelEnh[1]->setText(Number(EnhancerCenter(o.AudioEFQ)));
  LabelEnh[2]->setText(Number(o.AudioEAMPL));
  // The two boxes just show whether the effects are on; no handler is connected to them.
  CheckAudioComp->setEnabled(false);
  CheckEnhancer->setEnabled(false);
  Label6[1]->setText(QString::fromStdString("Engine version " + Viz3od().Version()));
  loading_ = false;
}

void TamboroAudioW::Form_Unload() {
  // The flag in Ui() is shared. Without this check, destroying a window closed earlier would clear
  // the flag of another one opened since.
  if (unloaded_) return;
  unloaded_ = true;
  Ui().SideWindowOpenFlag = false;
}

void TamboroAudioW::ComboTuning_Click() {
  if (loading_) return;
  // Stored before the call below, which takes no argument. toInt() gives 0 for text that is not a
  // number.
  Settings().AUDIOTUNE = ComboTuning->Text().toInt();
  AudioSide().ApplyAudioTranspose();
}

void TamboroAudioW::ButtonTunePreset_Click(int index) {
  // Choosing the entry raises Click, which stores and applies the tuning; calling the handler here
  // as well would apply it twice.
  ComboTuning->setListIndex(index == 0 ? kTuneZeroEntry : kTune432Entry);
}

// A player's volume already includes the master, so its own level is worked out with the old
// master and set again under the new one. A player at 80 under 100 has level 80 and goes to 40
// when the master becomes 50. Reading after the store would give 80 * 100 / 50 = 160.
void TamboroAudioW::SliderCHGain_Scroll(int16_t Value) {
  ProgramSettings& o = Settings();
  std::array<int16_t, 3> levels{};
  // Each player keeps its own level under the new master.
  for (size_t i = 0; i < kSongPlayers.size(); ++i) {
    const float volume = Viz3od().VolumeOf(kSongPlayers[i], 0);
    // A master of 0 divides as 1. Rounding to nearest keeps repeated moves from wearing the level
    // down: 20 under 30 is 66.7 and becomes 67.
    levels[i] = static_cast<int16_t>(std::lround(volume * 100.0f / float(o.AudioMVOL ? o.AudioMVOL : 1)));
  }
  o.AudioMVOL = Value;
  for (size_t i = 0; i < kSongPlayers.size(); ++i) SetAudioPlayerVolume(kSongPlayers[i], levels[i], -1);
}

void TamboroAudioW::SliderCHGain2nd_Scroll(int16_t Value) {
  Settings().AudioMVOL2 = Value;
  // The song keeps this level plus one: 81 means 80, which a gain of 50 turns into 40. As the song
  // holds the level, nothing is read back from the player.
  SetAudioPlayerVolume(kSecondTrackPlayer, static_cast<int16_t>(CurrentSongSettings().SecondTrackVolume - 1), -1);
}

void TamboroAudioW::TSECSl_Scroll(int index, int16_t Value) {
  ProgramSettings& o = Settings();
  if (index == 0) o.AudioCGain = Value;
  if (index == 1) o.AudioCThold = Value;
  // 20 on the slider is a ratio of 4; the label shows the 20.
  if (index == 2) o.CompressorRatio = float(Value) / 5.0f;
  // While the effect is off the setting still changes, but nothing is sent to the players.
  if (o.AudioComp) {
    SetDxCompressor(0, true, true);
    SetDxCompressor(1, true, true);
  }
  LabelTSEC[size_t(index)]->setText(QString::number(Value));
}

void TamboroAudioW::TSEENSl_Scroll(int index, int16_t Value) {
  ProgramSettings& o = Settings();
  if (index == 0) o.AudioEGN = Value;
  if (index == 1) o.AudioEFQ = Value;
  if (index == 2) o.AudioEAMPL = Value;
  LabelEnh[size_t(index)]->setText(index == 1 ? Number(EnhancerCenter(Value)) : QString::number(Value));
  if (o.AudioENH) {
    for (int16_t player : {kSongPlayerA, kSongPlayerB}) SetDxEnhancer(player, true, o.AudioEFQ, o.AudioEGN, o.AudioEAMPL, true);
  }
}

void TamboroAudioW::TSECSl_DblClick(int index) {
  // setPos raises no Scroll, so the handler is called with the same value; otherwise the slider
  // would move without the setting, the label or the effect following.
  TSECSl[size_t(index)]->setPos(kCompressorDefaults[size_t(index)]);
  TSECSl_Scroll(index, kCompressorDefaults[size_t(index)]);
}

void TamboroAudioW::TSEENSl_DblClick(int index) {
  TSEENSl[size_t(index)]->setPos(kEnhancerDefaults[size_t(index)]);
  TSEENSl_Scroll(index, kEnhancerDefaults[size_t(index)]);
}

void TamboroAudioW::cmdOK_Click() {
  SaveOptions();
  accept();
}

// Puts nothing back: changes made in the window stay in Settings() and in the players, and a later
// SaveOptions writes them.
void TamboroAudioW::CMDAnnulla_Click() { reject(); }

}  // namespace tb
