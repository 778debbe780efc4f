#include "sound/view/tamboro_digital_piano.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>
#include <mutex>

#include "audio/channel_mfx.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/channel_resets.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/companion_files.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_apply.h"
#include "sound/piano/combi_files.h"
#include "sound/piano/organ.h"
#include "sound/piano/piano_live.h"
#include "sound/sound_choice.h"
#include "sound/sound_events.h"
#include "sound/sound_file_dialogs.h"
#include "sound/view/window_controls.h"

namespace tb {
namespace {

using forms::Twips;

const char* const kMfxNames[kCombiMfxPresets] = {
    "No MFX", "1 Light Distortion", "2 Warm Distortion", "3 Overdrive", "4 Classic Distortion", "5 Hi Distortion",
    "6 Heavy metal", "7 Contour", "8 Detune", "9 Sim Phaser", "10Light Compressor", "11Medium Compressor",
    "12Dynamic for Drums", "13Stack Compressor", "14Bass emphasis", "15Mid range emphasis 1",
    "16Mid range emphasis 2", "17Attenuate bass range", "18Phaser + Emphasis", "19Dist + Compressor",
    "20Bass + Compressor", "21Phaser + Compressor", "22Brilliance 1", "23Brilliance 2", "24Brilliance 3"};

struct LabelStep {
  uint8_t ChannelEntry::*field;
  uint8_t controller, fallback;
};
// Pan, reverb, chorus, resonance, cutoff, attack, release, portamento.
constexpr LabelStep kLabelSteps[8] = {
    {&ChannelEntry::ChannelPan, 10, 64}, {&ChannelEntry::ReverbSend, 91, 0},  {&ChannelEntry::ChorusSend, 93, 0},
    {&ChannelEntry::Timbre, 71, 64},     {&ChannelEntry::Cutoff, 74, 64},     {&ChannelEntry::AttackTime, 73, 64},
    {&ChannelEntry::ReleaseTime, 72, 64}, {&ChannelEntry::PortamentoTime, 5, 0}};

QString NoteName(int n) {
  static const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return QStringLiteral("(%1 %2)").arg(names[n % 12]).arg(n / 12 - 1);
}

int Step(int value, int button, int low, int high, int fallback) {
  if (button == 1 && value < high) return value + 1;
  if (button == 2 && value > low) return value - 1;
  if (button == 4) return fallback;
  return value;
}

// The mouse's buttons as the handlers count them: 1 left, 2 right, 4 middle.
int ButtonCode(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

uint8_t PartChannel(int part) { return std::clamp<uint8_t>(CurrentCombi().Channel[part], 1, 16); }

void SendControl(int part, uint8_t controller, int value) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + PartChannel(part) - 1), controller, static_cast<uint8_t>(value), true);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

KawButton* MakeButton(QWidget* parent, const QString& caption, int x, int y, int w, int h, bool toggle = false) {
  auto* b = new KawButton(parent);
  b->setCaption(caption);
  b->setGeometry(x, y, w, h);
  b->setToggle(toggle);
  return b;
}

CustomSlider* MakeSlider(QWidget* parent, int min, int max, int pos, int orientation, QRect at) {
  auto* s = new CustomSlider(parent);
  s->setOrientation(orientation);
  s->setShowValue(sldNone);
  s->setMin(min);
  s->setMax(max);
  s->setPos(pos);
  s->setGeometry(at);
  return s;
}

}  // namespace

TamboroDigitalPiano::TamboroDigitalPiano(QWidget* parent) : QWidget(parent) {
  SetDarkPanelLook(this);
  BuildTopStrip();
  BuildSynthFrame();
  BuildOrganFrame();
  StatusTimer = new QTimer(this);
  StatusTimer->setInterval(200);
  connect(StatusTimer, &QTimer::timeout, this, &TamboroDigitalPiano::StatusTimer_Timer);
  connect(&sound::Events(), &sound::SoundEvents::CombiApplied, this, &TamboroDigitalPiano::ShowCombi);
  SetPanelSize(false);
}

void TamboroDigitalPiano::BuildTopStrip() {
  lblNum = MakeLabel(this, QStringLiteral("000"), 2, 2, 34, 28);
  lblName = MakeLabel(this, QString(), 38, 2, 150, 28);
  CombiDec = MakeButton(this, QStringLiteral("<"), 190, 2, 20, 28);
  CombiInc = MakeButton(this, QStringLiteral(">"), 212, 2, 20, 28);
  connect(CombiDec, &KawButton::Click, this, [this] { COMBI_DOWN(); Focus(); });
  connect(CombiInc, &KawButton::Click, this, [this] { COMBI_UP(); Focus(); });
  MakeLabel(this, QStringLiteral("MODE :"), 234, 2, 40, 28);
  for (int i = 0; i < 2; ++i) {
    ButtonMode[i] = MakeButton(this, i == 0 ? QStringLiteral("Synth") : QStringLiteral("Organ"), 276 + 44 * i, 2, 42, 28, true);
    connect(ButtonMode[i], &KawButton::Click, this, [this, i] { ButtonMode_Press(i); });
  }
  MakeLabel(this, QStringLiteral("MIDI INPUT"), 366, 0, 60, 12);
  ComboChIn = new UComboBox(this);
  ComboChIn->setGeometry(366, 12, 60, 18);
  connect(ComboChIn, &UComboBox::Click, this, [this] { if (!panelFilling_) Focus(); });
  MakeLabel(this, QStringLiteral("Mfx"), 430, 0, 90, 12);
  ComboMFX = new UComboBox(this);
  ComboMFX->setGeometry(430, 12, 90, 18);
  connect(ComboMFX, &UComboBox::Click, this, &TamboroDigitalPiano::ComboMFX_Click);
  MakeLabel(this, QStringLiteral("Vol"), 524, 0, 24, 12);
  LabelVol = MakeLabel(this, QStringLiteral("127"), 548, 0, 24, 12);
  SliderVolume = MakeSlider(this, 0, 127, 127, sldHorizontal, {524, 14, 48, 16});
  connect(SliderVolume, &CustomSlider::Scroll, this, [this](int16_t v) { SliderVolume_Scroll(v); });
  connect(SliderVolume, &CustomSlider::DblClick, this, [this] { SliderVolume->setPos(127); SliderVolume_Scroll(127); });
  MakeLabel(this, QStringLiteral("Delay"), 430, 0, 30, 12)->hide();
  LabelDELAY = MakeLabel(this, QStringLiteral("0"), 460, 0, 24, 12);
  SliderDelCh = MakeSlider(this, 0, 127, 0, sldHorizontal, {430, 14, 48, 16});
  connect(SliderDelCh, &CustomSlider::Scroll, this, [this](int16_t v) { SliderDelCh_Scroll(v); });
  connect(SliderDelCh, &CustomSlider::DblClick, this, [this] { SliderDelCh->setPos(0); SliderDelCh_Scroll(0); });
  CheckLockCombi = MakeButton(this, QStringLiteral("Lock"), 576, 2, 34, 28, true);
  connect(CheckLockCombi, &KawButton::Click, this, &TamboroDigitalPiano::CheckLockCombi_Click);
  ButtonStore = MakeButton(this, QStringLiteral("Store"), 612, 2, 36, 14);
  ButtonCopy = MakeButton(this, QStringLiteral("Copy"), 612, 16, 36, 14);
  ButtonImport = MakeButton(this, QStringLiteral("Import"), 650, 2, 40, 14);
  ButtonExport = MakeButton(this, QStringLiteral("Export"), 650, 16, 40, 14);
  connect(ButtonStore, &KawButton::Click, this, &TamboroDigitalPiano::ButtonStore_Click);
  connect(ButtonCopy, &KawButton::Click, this, &TamboroDigitalPiano::ButtonCopy_Click);
  PopImport = new QMenu(this);
  PopExport = new QMenu(this);
  for (int i = 0; i < 2; ++i) {
    const QString item = i == 0 ? QStringLiteral("Single Combi") : QStringLiteral("Bank");
    connect(PopImport->addAction(item), &QAction::triggered, this, [this, i] { popIBank_Click(i); });
    connect(PopExport->addAction(item), &QAction::triggered, this, [this, i] { popEbank_Click(i); });
  }
  connect(ButtonImport, &KawButton::Click, this, [this] { PopImport->popup(QCursor::pos()); });
  connect(ButtonExport, &KawButton::Click, this, [this] { PopExport->popup(QCursor::pos()); });
  ButtonInfo = MakeButton(this, QStringLiteral("?"), 692, 2, 18, 28);
  connect(ButtonInfo, &KawButton::Click, this, &TamboroDigitalPiano::ButtonInfo_Click);
  CmdSwMode = MakeButton(this, QStringLiteral("_"), 712, 2, 18, 28, true);
  connect(CmdSwMode, &KawButton::Click, this, &TamboroDigitalPiano::CmdSwMode_Click);
  ButtonClose = MakeButton(this, QStringLiteral("Close"), 732, 2, 34, 14);
  ButtonExit = MakeButton(this, QStringLiteral("x"), 732, 16, 34, 14);
  for (KawButton* b : {ButtonClose, ButtonExit})
    connect(b, &KawButton::Click, this, [this] {
      hide();
      Focus();
    });
}

void TamboroDigitalPiano::BuildSynthFrame() {
  FrameSynth = new QWidget(this);
  FrameSynth->setGeometry(0, 34, 769, 235);
  MakeLabel(FrameSynth, QStringLiteral("Voice Name"), 0, 0, 110, 14);
  MakeLabel(FrameSynth, QStringLiteral("Vol    Key   Det   Pan   Rev   Cho  Res   Cut   Atk    Rel    Ptm"), 112, 0, 308, 14);
  MakeLabel(FrameSynth, QStringLiteral("Midi Out"), 424, 0, 44, 14);
  MakeLabel(FrameSynth, QStringLiteral("KeyRange"), 472, 0, 164, 14);
  MakeLabel(FrameSynth, QStringLiteral("DynRange"), 640, 0, 100, 14);
  for (int p = 0; p < 10; ++p) {
    const int y = 16 + p * 21;
    PCNG[p] = MakeLabel(FrameSynth, QStringLiteral("Piano"), 0, y, 110, 19);
    ChVol[p] = MakeLabel(FrameSynth, QStringLiteral("127"), 112, y, 26, 19);
    DPTranspose[p] = MakeLabel(FrameSynth, QStringLiteral("0"), 140, y, 26, 19);
    DPDetune[p] = MakeLabel(FrameSynth, QStringLiteral("0"), 168, y, 26, 19);
    for (int k = 0; k < 8; ++k) PartLabels[k][p] = MakeLabel(FrameSynth, QStringLiteral("0"), 196 + 28 * k, y, 26, 19);
    for (QLabel* l : {PCNG[p], ChVol[p], DPTranspose[p], DPDetune[p]}) l->installEventFilter(this);
    for (int k = 0; k < 8; ++k) PartLabels[k][p]->installEventFilter(this);
    for (QLabel* l : {ChVol[p], DPTranspose[p], DPDetune[p]}) l->setStyleSheet("background: #404040; color: #e0e0e0;");
    PCNG[p]->setStyleSheet("background: #030303; color: #e0e0e0;");
    auto list = [this, y](int x, int w) {
      auto* c = new UComboBox(FrameSynth);
      c->setGeometry(x, y, w, 19);
      connect(c, &UComboBox::Click, this, [this] { if (!panelFilling_) Focus(); });
      return c;
    };
    ComboDevOut[p] = list(424, 44);
    DPkeyFrom[p] = list(472, 80);
    DPkeyTo[p] = list(556, 80);
    DPvelFrom[p] = list(640, 48);
    DPvelTo[p] = list(692, 48);
    CheckMute[p] = MakeButton(FrameSynth, QStringLiteral("M"), 744, y, 22, 19, true);
    connect(CheckMute[p], &KawButton::Click, this, [this, p] { CheckMute_Press(p); });
  }
  LabeResetCombi[0] = MakeLabel(FrameSynth, QStringLiteral("Reset Combi"), 0, 226, 110, 9);
  LabeResetCombi[0]->installEventFilter(this);
}

void TamboroDigitalPiano::BuildOrganFrame() {
  FrameOrgan = new QWidget(this);
  FrameOrgan->setGeometry(0, 34, 769, 235);
  FrameOrgan->hide();
  for (int i = 0; i < 10; ++i) {
    const int x = 8 + i * 34;
    SliderDwb[i] = MakeSlider(FrameOrgan, 0, i < 9 ? 8 : 100, 0, sldVertical, {x, 110, 20, 110});
    connect(SliderDwb[i], &CustomSlider::Scroll, this, [this, i] { SliderDwb_Scroll(i); });
    PictureV[i] = new QWidget(FrameOrgan);
    PictureV[i]->setAutoFillBackground(true);
    QPalette pal = PictureV[i]->palette();
    pal.setColor(QPalette::Window, i < 9 ? QColor(i == 0 || i == 1 ? 120 : 230, 60, 40) : QColor(40, 40, 200));
    PictureV[i]->setPalette(pal);
  }
  MakeLabel(FrameOrgan, QStringLiteral("Drawbars Presets"), 360, 4, 180, 14);
  ComboDwPresets = new UComboBox(FrameOrgan);
  ComboDwPresets->setGeometry(360, 18, 180, 19);
  connect(ComboDwPresets, &UComboBox::Click, this, &TamboroDigitalPiano::ComboDwPresets_Click);
  MakeLabel(FrameOrgan, QStringLiteral("Percussion Type"), 360, 44, 100, 14);
  MakeLabel(FrameOrgan, QStringLiteral("1     2     3     4"), 360, 74, 100, 12);
  SliderPercMode = MakeSlider(FrameOrgan, 0, 3, 0, sldHorizontal, {360, 58, 100, 16});
  connect(SliderPercMode, &CustomSlider::Scroll, this, [this](int16_t v) { SliderPercMode_Scroll(v); });
  MakeLabel(FrameOrgan, QStringLiteral("Atk     Rel"), 470, 44, 70, 14);
  SliderOrgAtk = MakeSlider(FrameOrgan, 48, 80, 64, sldVertical, {474, 60, 20, 80});
  SliderOrgRel = MakeSlider(FrameOrgan, 40, 88, 64, sldVertical, {510, 60, 20, 80});
  connect(SliderOrgAtk, &CustomSlider::Scroll, this, [](int16_t v) { SetOrganAttack(v); });
  connect(SliderOrgRel, &CustomSlider::Scroll, this, [](int16_t v) { SetOrganRelease(v); });
  connect(SliderOrgAtk, &CustomSlider::DblClick, this, [this] { SliderOrgAtk->setPos(64); SetOrganAttack(64); });
  connect(SliderOrgRel, &CustomSlider::DblClick, this, [this] { SliderOrgRel->setPos(64); SetOrganRelease(64); });
  MakeLabel(FrameOrgan, QStringLiteral("Rev  R.Frq    Cho"), 550, 44, 110, 14);
  OrgRev = MakeSlider(FrameOrgan, 0, 127, 0, sldVertical, {554, 60, 20, 80});
  SliderKeys = MakeSlider(FrameOrgan, -15, 15, 0, sldVertical, {590, 60, 20, 80});
  OrgCho = MakeSlider(FrameOrgan, 0, 127, 0, sldVertical, {626, 60, 20, 80});
  connect(OrgRev, &CustomSlider::Scroll, this, [this](int16_t v) { SetOrganReverb(v, SliderKeys->Pos()); });
  const auto spread = [this](int k) {
    SetOrganReverb(OrgRev->Pos(), k);
    CurrentCombi().OrganRevFreq = static_cast<uint8_t>(k + 64);
  };
  connect(SliderKeys, &CustomSlider::Scroll, this, [spread](int16_t v) { spread(v); });
  connect(SliderKeys, &CustomSlider::DblClick, this, [this, spread] { SliderKeys->setPos(0); spread(0); });
  connect(OrgCho, &CustomSlider::Scroll, this, [](int16_t v) { SetOrganChorus(v); });
  // The rotary controls only show what the COMBI stores.
  ButtonRotary = MakeButton(FrameOrgan, QStringLiteral("EFX"), 670, 18, 60, 19, true);
  MakeLabel(FrameOrgan, QStringLiteral("Slow        Fast"), 670, 44, 90, 14);
  SliderRotaryFreq = MakeSlider(FrameOrgan, 8, 80, 25, sldHorizontal, {670, 58, 90, 16});
  MakeLabel(FrameOrgan, QStringLiteral("Low        Max"), 670, 80, 90, 14);
  SliderRotaryAmount = MakeSlider(FrameOrgan, 0, 4, 2, sldHorizontal, {670, 94, 90, 16});
  LabeResetCombi[1] = MakeLabel(FrameOrgan, QStringLiteral("Reset Combi"), 360, 200, 110, 14);
  LabeResetCombi[1]->installEventFilter(this);
  for (int i = 0; i < 10; ++i) PlaceDrawbar(i);
}

void TamboroDigitalPiano::PlaceDrawbar(int i) {
  // 1440 twips of travel over the slider's range: 180 a drawbar step, 14.4 a percussion step.
  const double step = i < 9 ? 180 : 14.4;
  const int top = Twips(1440) - static_cast<int>(Twips(static_cast<int>(step * SliderDwb[i]->Pos())));
  PictureV[i]->setGeometry(SliderDwb[i]->x() - 6, std::max(0, top), 6, Twips(1440) + 10 - std::max(0, top));
}

void TamboroDigitalPiano::Focus() {
  if (Ui().MainWindowVisible) emit midi::Events().FocusRequested(midi::FocusTarget::Picture1);
}

void TamboroDigitalPiano::FillPanelLists() {
  panelFilling_ = true;
  ComboChIn->RedrawStop();
  ComboChIn->CLEAR();
  ComboChIn->AddItem(QStringLiteral("ALL"));
  for (int i = 1; i <= 16; ++i) ComboChIn->AddItem(QString::number(i));
  ComboChIn->setListIndex(0);
  ComboChIn->RedrawOn();
  for (int p = 0; p < 10; ++p) {
    ComboDevOut[p]->CLEAR();
    for (int i = 1; i <= 16; ++i) ComboDevOut[p]->AddItem(QString::number(i));
    ComboDevOut[p]->setListIndex(p);
    for (UComboBox* c : {DPkeyFrom[p], DPkeyTo[p], DPvelFrom[p], DPvelTo[p]}) {
      c->RedrawStop();
      c->CLEAR();
    }
    for (int n = 0; n < 128; ++n) {
      DPkeyFrom[p]->AddItem(NoteName(n));
      DPkeyTo[p]->AddItem(NoteName(n));
    }
    for (int v = 1; v <= 127; ++v) {
      DPvelFrom[p]->AddItem(QString::number(v));
      DPvelTo[p]->AddItem(QString::number(v));
    }
    DPkeyFrom[p]->setListIndex(0);
    DPkeyTo[p]->setListIndex(127);
    DPvelFrom[p]->setListIndex(0);
    DPvelTo[p]->setListIndex(126);
    for (UComboBox* c : {DPkeyFrom[p], DPkeyTo[p], DPvelFrom[p], DPvelTo[p]}) c->RedrawOn();
  }
  ComboMFX->RedrawStop();
  ComboMFX->CLEAR();
  for (const char* name : kMfxNames) ComboMFX->AddItem(QString::fromUtf8(name));
  ComboMFX->RedrawOn();
  ComboDwPresets->RedrawStop();
  ComboDwPresets->CLEAR();
  ComboDwPresets->AddItem(QStringLiteral("<custom drawbars>"));
  for (const OrganRegistration& r : FillOrganRegistrations()) ComboDwPresets->AddItem(QString::fromStdString(r.Name));
  ComboDwPresets->setListIndex(0);
  ComboDwPresets->RedrawOn();
  panelFilling_ = false;
}

void TamboroDigitalPiano::ShowCombi() {
  const Combi& c = CurrentCombi();
  lblName->setText(QString::fromLatin1(c.Name.data(), 32).trimmed());
  lblNum->setText(QStringLiteral("%1").arg(CurrentCombiNumber(), 3, 10, QChar('0')));
  ComboChIn->setListIndex(c.MidiInChannel);
  ComboMFX->setListIndex(c.MfxPreset);
  SliderDelCh->setPos(c.DelaySend);
  SliderVolume->setPos(c.CombiVolume);
  const bool organ = PianoMode() == 2;
  FrameSynth->setVisible(!organ);
  FrameOrgan->setVisible(organ);
  FrameOrgan->move(FrameSynth->pos());
  ButtonMode[0]->setValue(organ ? 0 : 1);
  ButtonMode[1]->setValue(organ ? 1 : 0);
  if (organ) {
    for (int i = 0; i < 9; ++i) SliderDwb[i]->setPos(8 - c.Volume[i] / 5);
    SliderDwb[9]->setPos(100 - c.Volume[9]);
    for (int i = 0; i < 10; ++i) PlaceDrawbar(i);
  }
  for (int p = 0; p < 10; ++p) {
    ComboDevOut[p]->setText(QString::number(c.Channel[p]));
    CheckMute[p]->setValue(c.Muted[p] ? 1 : 0);
    DPkeyFrom[p]->setListIndex(c.KeyFrom[p]);
    DPkeyTo[p]->setListIndex(c.KeyTo[p]);
    DPvelFrom[p]->setText(QString::number(c.VelFrom[p]));
    DPvelTo[p]->setText(QString::number(c.VelTo[p]));
    DPTranspose[p]->setText(QString::number(c.Transpose[p] - 64));
    DPDetune[p]->setText(QString::number(c.Detune[p] - 64));
    ChVol[p]->setText(QString::number(PartVolumeLabel(p)));
  }
  if (const auto type = PercussionType(c)) SliderPercMode->setPos(*type);
  OrgRev->setPos(c.Reverb[4]);
  OrgCho->setPos(c.Chorus[0]);
  SliderOrgAtk->setPos(c.Attack[0]);
  SliderOrgRel->setPos(c.Release[0]);
  SliderKeys->setPos(c.OrganRevFreq - 64);
  LabelDELAY->setText(QString::number(c.DelaySend));
  LabelVol->setText(QString::number(c.CombiVolume));
  ButtonRotary->setValue(c.RotaryOn ? 1 : 0);
  SliderRotaryFreq->setPos(static_cast<int>(std::lround(c.RotaryFreq)));
  SliderRotaryAmount->setPos(static_cast<int>(std::lround(c.RotaryAmount)));
  ShareWithInput();
}

void TamboroDigitalPiano::ShareWithInput() {
  const Combi& c = CurrentCombi();
  for (int p = 0; p < 10; ++p) Ui().PianoParts[p] = PianoPartInput(c, p);
  Ui().PianoInputChannel = c.MidiInChannel;
  Ui().PianoCombination = CurrentCombiNumber();
}

void TamboroDigitalPiano::StatusTimer_Timer() {
  if (panelFilling_) return;
  TakePendingCombiChange();
  Combi& c = CurrentCombi();
  c.MidiInChannel = static_cast<uint8_t>(std::max(0, ComboChIn->ListIndex()));
  for (int p = 0; p < 10; ++p) {
    c.Channel[p] = static_cast<uint8_t>(std::clamp(ComboDevOut[p]->Text().toInt(), 1, 16));
    c.Muted[p] = CheckMute[p]->Value() == 1;
    c.KeyFrom[p] = static_cast<uint8_t>(std::clamp(DPkeyFrom[p]->ListIndex(), 0, 127));
    c.KeyTo[p] = static_cast<uint8_t>(std::clamp(DPkeyTo[p]->ListIndex(), 0, 127));
    c.VelFrom[p] = static_cast<uint8_t>(std::clamp(DPvelFrom[p]->Text().toInt(), 0, 127));
    c.VelTo[p] = static_cast<uint8_t>(std::clamp(DPvelTo[p]->Text().toInt(), 0, 127));
    c.Transpose[p] = static_cast<uint8_t>(DPTranspose[p]->text().toInt() + 64);
    c.Detune[p] = static_cast<uint8_t>(DPDetune[p]->text().toInt() + 64);
    std::array<int, 8> values{};
    {
      std::lock_guard lock(EngineMutex());
      const ChannelEntry& e = Channels().ChannelState[c.Channel[p]];
      c.BankMsb[p] = e.BankMsb;
      c.BankLsb[p] = e.BankLsb;
      c.Program[p] = static_cast<uint8_t>(e.ChannelProgram);
      for (int k = 0; k < 8; ++k) values[k] = e.*kLabelSteps[k].field;
    }
    for (int k = 0; k < 8; ++k) PartLabels[k][p]->setText(QString::number(values[k]));
    PCNG[p]->setText(QString::fromStdString(GetPartVoiceName(c.Channel[p])).trimmed());
  }
  ShareWithInput();
}

void TamboroDigitalPiano::SetPanelSize(bool compact) {
  resize(compact ? Twips(5820) : Twips(11535), compact ? Twips(495) : Twips(4035));
}

void TamboroDigitalPiano::ControllerLabel_MouseUp(PartLabel label, int part, int button) {
  const LabelStep& s = kLabelSteps[static_cast<int>(label)];
  int value = 0;
  {
    std::lock_guard lock(EngineMutex());
    uint8_t& v = Channels().ChannelState[PartChannel(part)].*s.field;
    v = static_cast<uint8_t>(Step(v, button, 0, 127, s.fallback));
    value = v;
  }
  SendControl(part, s.controller, value);
  if (label == PartLabel::Ptm) SendControl(part, 65, value > 0 ? 127 : 0);
}

void TamboroDigitalPiano::ChVol_MouseUp(int part, int button) {
  const int shown = ChVol[part]->text().toInt();
  int volume = 0;
  {
    std::lock_guard lock(EngineMutex());
    uint8_t& v = Channels().ChannelState[PartChannel(part)].ChannelVolume;
    if (button == 1 && shown < 127 && v < 255) ++v;
    if (button == 2 && shown > 0 && v > 0) --v;
    if (button == 4) v = 100;
    volume = v;
  }
  CurrentCombi().Volume[part] = static_cast<uint8_t>(volume);
  ChVol[part]->setText(QString::number(PartVolumeLabel(part)));
  SendPartVolume(part);
}

void TamboroDigitalPiano::DPTranspose_MouseUp(int part, int button) {
  DPTranspose[part]->setText(QString::number(Step(DPTranspose[part]->text().toInt(), button, -36, 36, 0)));
  std::lock_guard lock(EngineMutex());
  ChannelSoundOff(PartChannel(part));
}

void TamboroDigitalPiano::DPDetune_MouseUp(int part, int button) {
  const int value = Step(DPDetune[part]->text().toInt(), button, -64, 63, 0);
  DPDetune[part]->setText(QString::number(value));
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[PartChannel(part)].FineTuning = value + 64;
  }
  SendPartFineTune(value + 64, part);
}

void TamboroDigitalPiano::CheckMute_Press(int part) {
  {
    std::lock_guard lock(EngineMutex());
    ChannelSoundOff(PartChannel(part));
  }
  Focus();
}

void TamboroDigitalPiano::ComboMFX_Click() {
  if (panelFilling_) return;
  uint8_t preset = static_cast<uint8_t>(std::max(0, ComboMFX->ListIndex()));
  CurrentCombi().MfxPreset = preset;
  ApplyChannelMfx(16, preset);
}

void TamboroDigitalPiano::SliderVolume_Scroll(int value) {
  CurrentCombi().CombiVolume = static_cast<uint8_t>(value);
  for (int p = 0; p < 10; ++p) SendPartVolume(p);
  LabelVol->setText(QString::number(value));
}

void TamboroDigitalPiano::SliderDelCh_Scroll(int value) {
  CurrentCombi().DelaySend = static_cast<uint8_t>(value);
  SendMidiShort(0xB0, 85, static_cast<uint8_t>(value), true);
  LabelDELAY->setText(QString::number(value));
}

void TamboroDigitalPiano::ButtonMode_Press(int i) {
  if (ButtonMode[i]->Value() == 1)
    ButtonMode[1 - i]->setValue(0);
  else
    ButtonMode[i]->setValue(1);
  const auto& t = InterfaceTexts();
  const int target = i == 1 ? 2 : 1;
  if (PianoMode() != target) {
    const std::string question = i == 1 ? t.GetOr("switch_to_organ_mode_and_reset_combi", "Switch to organ mode and reset combi?")
                                        : t.GetOr("switch_to_synth_mode_and_reset_combi", "Switch to synth mode and reset combi?");
    if (DialogBox().Query(question, DialogBox().YesNo(), "", 0) == 1) ResetCombi(target);
  }
  ApplyCombi();
}

void TamboroDigitalPiano::LabeResetCombi_Click(int i) {
  ResetCombi(i == 0 ? 1 : 2);
  ApplyCombi();
}

void TamboroDigitalPiano::ComboDwPresets_Click() {
  const int r = ComboDwPresets->ListIndex();
  if (r <= 0 || panelFilling_) return;
  drawbarPresetApplying_ = true;
  const OrganRegistration& reg = FillOrganRegistrations()[r - 1];
  for (int i = 0; i < 9; ++i) {
    SliderDwb[i]->setPos(8 - reg.Drawbars[i]);
    SliderDwb_Scroll(i);
  }
  drawbarPresetApplying_ = false;
}

void TamboroDigitalPiano::SliderDwb_Scroll(int i) {
  PlaceDrawbar(i);
  SetDrawbarSlider(i, SliderDwb[i]->Pos());
  if (i < 9 && !drawbarPresetApplying_) ComboDwPresets->setListIndex(0);
  ChVol[i]->setText(QString::number(PartVolumeLabel(i)));
}

void TamboroDigitalPiano::SliderPercMode_Scroll(int value) {
  SetPercussionType(CurrentCombi(), value);
  ApplyCombi();
}

void TamboroDigitalPiano::ButtonCopy_Click() {
  const std::string answer = DialogBox().InputQueryEx(nullptr, "Copy current COMBI to (0-127)", "Copy",
                                                      lblNum->text().toStdString(), DialogBox().OKCancel(), 0, false);
  bool whole = false;
  const int n = QString::fromStdString(answer).toInt(&whole);
  if (!whole || n < 1 || n > 127) {
    DialogBox().Query("Cancelled or Position non valid", "OK", "", 0);
    return;
  }
  CombiBank()[n] = CurrentCombi();
  DialogBox().Query("Copied in " + QStringLiteral("%1").arg(n, 3, 10, QChar('0')).toStdString(), "OK", "", 0);
}

void TamboroDigitalPiano::ButtonStore_Click() {
  const std::string answer =
      DialogBox().InputQuery("Write current COMBI ?", DialogBox().OKCancel(), "Store", 0);
  if (answer.empty() || answer == "-1") {
    CurrentCombi() = CombiBank()[CurrentCombiNumber()];
    ApplyCombi();
    return;
  }
  lblName->setText(QString::fromStdString(answer.substr(0, 32)));
  StoreCombi(answer);
}

void TamboroDigitalPiano::popEbank_Click(int index) {
  const bool single = index == 0;
  const auto path = ChooseSoundExportFile(ProposedCombiExportPath(single),
                                          single ? "Tamboro Digital Piano Bank  (*.cbs)|*.cbs"
                                                 : "Tamboro Digital Piano Bank  (*.cbt)|*.cbt",
                                          single ? ".cbs" : ".cbt");
  if (path) ExportCombiFile(*path, single);
  Focus();
}

void TamboroDigitalPiano::popIBank_Click(int index) {
  const bool single = index == 0;
  const auto path = ChooseSoundImportFile(
      "", single ? "Tamboro Digital Single Combi (*.cbs)|*.cbs" : "Tamboro Digital Piano Bank (*.cbt)|*.cbt");
  if (!path) {
    ShowSoundImportResult(false);
    return;
  }
  FillPanelLists();
  ImportCombiFile(*path, single);
  Focus();
}

void TamboroDigitalPiano::CheckLockCombi_Click() {
  const bool locked = CheckLockCombi->Value() == 1;
  Companion().CombinationLock = locked;
  SaveLockStates();
  Focus();
}

void TamboroDigitalPiano::ButtonInfo_Click() {
  if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
    FrameSynth->setVisible(!FrameSynth->isVisibleTo(this));
    FrameOrgan->setVisible(!FrameOrgan->isVisibleTo(this));
  }
  DialogBox().Query(
      "Tamboro Digital Piano, programmable and assignable 10-part synthesizer\r\n"
      "-Use mouse left/right button to increase/decrease parameters,\r\n"
      "move mouse while pressing to increase tha amount,\r\n"
      "middle mouse to assign default value.\r\n"
      "-Press Shift + PageUp/PageDown to change COMBIs\r\n"
      "-A midi program change message will change the entire COMBI",
      "OK", InterfaceTexts().GetOr("info_title", "Info"), 0);
}

void TamboroDigitalPiano::CmdSwMode_Click() {
  panelCompact_ = CmdSwMode->Value() == 1;
  CmdSwMode->setToolTip(panelCompact_ ? QStringLiteral("Minimize") : QStringLiteral("Maximize"));
  SetPanelSize(panelCompact_);
}

void TamboroDigitalPiano::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!Ui().MainWindowLoaded) return;
  if (MainWindowPlace) move(MainWindowPlace());
  CheckLockCombi->setValue(Companion().CombinationLock ? 1 : 0);
  SetPanelSize(panelCompact_);
  Ui().PianoPanelShown = true;
  if (!shownOnce_) FillPanelLists();
  ComboMFX->hide();
  SliderDelCh->hide();
  LabelDELAY->hide();
  ButtonRotary->setEnabled(false);
  PianoShow();
  StatusTimer->start();
  shownOnce_ = true;
}

void TamboroDigitalPiano::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!Ui().MainWindowLoaded || !Ui().PianoPanelShown) return;
  StatusTimer->stop();
  PianoHide();
  Ui().PianoPanelShown = false;
}

bool TamboroDigitalPiano::eventFilter(QObject* watched, QEvent* e) {
  const bool up = e->type() == QEvent::MouseButtonRelease, move = e->type() == QEvent::MouseMove;
  if (!up && !move) {
    if (e->type() == QEvent::MouseButtonPress && (watched == LabeResetCombi[0] || watched == LabeResetCombi[1])) {
      LabeResetCombi_Click(watched == LabeResetCombi[0] ? 0 : 1);
      return true;
    }
    return QWidget::eventFilter(watched, e);
  }
  const auto* m = static_cast<QMouseEvent*>(e);
  const int button = up ? ButtonCode(m->button()) : ButtonCode(m->buttons());
  for (int p = 0; p < 10; ++p) {
    if (watched == PCNG[p] && up) {
      for (int q = 0; q < 10; ++q) {
        PCNG[q]->setStyleSheet(q == p ? "background: #400000; color: #e0e0e0;" : "background: #030303; color: #e0e0e0;");
        ChVol[q]->setStyleSheet(q == p ? "background: #804040; color: #e0e0e0;" : "background: #404040; color: #e0e0e0;");
      }
      SoundChoice().PianoSoundChoice = true;
      SoundChoice().SelectedChannel = PartChannel(p);
      if (OpenInstrumentChooser) OpenInstrumentChooser(PartChannel(p), PCNG[p]->mapToGlobal(PCNG[p]->rect().bottomRight()));
      return true;
    }
    if (watched == ChVol[p]) ChVol_MouseUp(p, button);
    if (watched == DPTranspose[p]) DPTranspose_MouseUp(p, button);
    if (watched == DPDetune[p]) DPDetune_MouseUp(p, button);
    for (int k = 0; k < 8; ++k)
      if (watched == PartLabels[k][p]) ControllerLabel_MouseUp(static_cast<PartLabel>(k), p, button);
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
