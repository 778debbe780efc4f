#include "midi/view/channel_detail_interface.h"

#include <QKeyEvent>

#include <mutex>

#include "core/ui_state.h"
#include "audio/synth_engine.h"
#include "midi/channel_mixing.h"
#include "midi/channel_restore.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/channel_mute_toggle.h"
#include "core/interface_texts.h"

namespace tb {
namespace {

constexpr int kPageWidth = 480, kPageHeight = 320;
constexpr uint32_t kPanelBack = 3950888;  // RGB(40, 53, 60)

struct SliderSpec {
  const char* caption;
  int min, max, start;
};
// By ChannelSlider.
constexpr SliderSpec kSliderSpecs[ChannelDetailInterface::kSliders] = {
    {"Volume :", 1, 151, 100}, {"Pan :", 0, 127, 64},     {"Reverb :", 0, 127, 0}, {"Chorus :", 0, 127, 0},
    {"Delay :", 0, 127, 0},    {"Key :", -12, 12, 0},     {"Timbre:", 0, 127, 64}, {"CutOff:", 0, 127, 64},
    {"Attack :", 0, 127, 64},  {"Release :", 0, 127, 64}, {"Decay:", 0, 127, 64},  {"Mod:", 0, 127, 64},
    {"Mod Fq:", 0, 127, 64},   {"Dyn :", 0, 127, 64}};

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& r) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QFont f = l->font();
  f.setPixelSize(10);
  l->setFont(f);
  return l;
}

CustomSlider* MakeSlider(QWidget* parent, const SliderSpec& s, const QRect& r, bool showValue) {
  auto* slider = new CustomSlider(parent);
  slider->setGeometry(r);
  slider->ReadProperties(PropertyBag{{QStringLiteral("Min"), s.min},
                                     {QStringLiteral("Max"), s.max},
                                     {QStringLiteral("Pos"), s.start},
                                     {QStringLiteral("Orientation"), int(sldHorizontal)},
                                     {QStringLiteral("ShowValue"), int(showValue ? sldWhenChange : sldNone)},
                                     {QStringLiteral("ThumbSize"), 10},
                                     {QStringLiteral("BackColor"), qlonglong(kPanelBack)},
                                     {QStringLiteral("TrackColor"), qlonglong(OleRgb(90, 90, 90))},
                                     {QStringLiteral("ScrollEventMode"), int(sldManual)}});
  return slider;
}

KawButton* MakeButton(QWidget* parent, const QString& caption, const QRect& r) {
  auto* b = new KawButton(caption, parent);
  b->setGeometry(r);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

ChannelDetailInterface::ChannelDetailInterface(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, forms::Bgr(kPanelBack));
  p.setColor(QPalette::WindowText, QColor(224, 224, 224));
  setPalette(p);
  Frame1 = new QWidget(this);
  Frame1->setGeometry(0, 0, kPageWidth, kPageHeight);
  MakeLabel(Frame1, QStringLiteral("Channel Manager"), {6, 2, 200, 14});
  MakeLabel(Frame1, QStringLiteral("Track    OUT"), {6, 18, 80, 14});
  for (int i = 0; i < 2; ++i) {
    LabelTrack[size_t(i)] = MakeLabel(Frame1, QString(), {6 + 40 * i, 32, 34, 16});
    LabelTrack[size_t(i)]->setCursor(Qt::PointingHandCursor);
    LabelTrack[size_t(i)]->installEventFilter(this);
  }
  LabelTipo = MakeLabel(Frame1, QString(), {100, 18, 120, 14});
  MakeLabel(Frame1, QStringLiteral("Sound Info (PC - MSB - LSB)"), {230, 18, 160, 14});
  lblPc = MakeLabel(Frame1, QString(), {230, 32, 120, 16});
  LabelInstrName = MakeLabel(Frame1, QString(), {100, 32, 126, 16});
  LabelDevice = MakeLabel(Frame1, QStringLiteral("Device Name"), {6, 300, 220, 14});

  // Left column: volume to key, their values on labels; right column: the sound sliders.
  for (int i = 0; i < kSliders; ++i) {
    const bool left = i < 6;
    const int row = left ? i : i - 6;
    const int x = left ? 6 : 250, y = 56 + row * (left ? 26 : 20);
    QLabel* caption = MakeLabel(Frame1, QString::fromLatin1(kSliderSpecs[i].caption), {x, y, 60, 14});
    if (i == 0) VolumeCaption = caption;
    Sliders[size_t(i)] = MakeSlider(Frame1, kSliderSpecs[i], {x + 62, y, 120, 16}, !left);
    const auto s = static_cast<ChannelSlider>(i);
    connect(Sliders[size_t(i)], &CustomSlider::Scroll, this, [this, s](int16_t v) { SliderScroll(s, v); });
    connect(Sliders[size_t(i)], &CustomSlider::DblClick, this, [this, s] { SliderDblClick(s); });
  }
  auto valueLabel = [this](int row) { return MakeLabel(Frame1, QString(), {190, 56 + row * 26, 40, 14}); };
  LabelVOLUME = valueLabel(0), LabelPAN = valueLabel(1), LabelREVERB = valueLabel(2);
  LabelCHORUS = valueLabel(3), LabelDELAY = valueLabel(4), LabelKey = valueLabel(5);
  MakeLabel(Frame1, QStringLiteral("MidiVol :"), {6, 216, 60, 14});
  LabelMidiVol = MakeLabel(Frame1, QString(), {68, 216, 40, 14});

  Activer = MakeButton(Frame1, QStringLiteral("ON"), {6, 258, 44, 18});
  Activer->setToggle(true);
  connect(Activer, &KawButton::MouseDown, this, [this] { ToggleChannelMute(SelectedChannel); });
  CmdSolo = MakeButton(Frame1, QStringLiteral("Solo"), {54, 258, 44, 18});
  connect(CmdSolo, &KawButton::Click, this, &ChannelDetailInterface::CmdSolo_Click);
  CheckNoTranspose = new QCheckBox(QString::fromStdString(InterfaceTexts().GetOr("channel_not_transposed", "Channel not transposed")), Frame1);
  CheckNoTranspose->setGeometry(104, 258, 190, 18);
  CheckNoTranspose->installEventFilter(this);
  cmdRestore = MakeButton(Frame1, QStringLiteral("Restore"), {300, 258, 60, 18});
  connect(cmdRestore, &KawButton::Click, this, [this] { RestoreChannel(SelectedChannel); });
  vbkFlat1 = MakeButton(Frame1, QStringLiteral(">>>"), {366, 258, 40, 18});
  vbkFlat1->setEnabled(false);
  CmdClose = MakeButton(Frame1, QStringLiteral("X"), {kPageWidth - 24, 2, 20, 16});
  connect(CmdClose, &KawButton::Click, this, &ChannelDetailInterface::CmdClose_Click);

  MakeLabel(Frame1, QStringLiteral(" MFX synth engine"), {250, 216, 120, 14});
  ComboMfx = new QComboBox(Frame1);
  ComboMfx->setGeometry(250, 232, 180, 18);
  State.fillingMfxList = true;
  for (const char* name : kChannelMfxNames) ComboMfx->addItem(QString::fromLatin1(name));
  State.fillingMfxList = false;
  ComboMfx->installEventFilter(this);
  connect(ComboMfx, &QComboBox::activated, this, &ChannelDetailInterface::ComboMfx_Click);

  ProgressControlLev = new ExProgressBar(Frame1);
  ProgressControlLev->setGeometry(6, 284, 220, 10);
  ProgressControlLev->setMin(0);
  ProgressControlLev->setMax(127);

  CheckTimer = new QTimer(this);
  CheckTimer->setInterval(200);
  connect(CheckTimer, &QTimer::timeout, this, &ChannelDetailInterface::CheckTimer_Timer);
  resize(kPageWidth, kPageHeight);
  hide();
}

void ChannelDetailInterface::UserControl_Show() {
  const int c = SelectedChannel;
  const ChannelPanelValues v = ReadChannelPanelValues(c);
  LabelTrack[0]->setText(QString::number(c));
  LabelTrack[1]->setText(QString::number(v.outputChannel));
  LabelTipo->setText(QString::fromStdString(ChannelKindText(c, v.program, false)));
  lblPc->setText(QString::fromStdString(SoundInfoText(v.program, v.bankMsb, v.bankLsb, Settings().PCfrom1)));
  if (v.program <= 254 && StripName) LabelInstrName->setText(StripName(c));
  // The synth's drum channel keeps its own effects.
  const bool drumEffects = !(c == 10 && Settings().SoundFonts && Settings().drmeffmode != 0);
  Sliders[size_t(ChannelSlider::Reverb)]->setVisible(drumEffects);
  Sliders[size_t(ChannelSlider::Chorus)]->setVisible(drumEffects);
  Sliders[size_t(ChannelSlider::Volume)]->setPos(v.volumePercent);
  ProgressControlLev->setVisible(!Settings().novu);
  ProgressControlLev->setValue(Channels().ChannelState[size_t(c)].LastVelocity);
  if (StripDevice) LabelDevice->setText(StripDevice(c));
  LabelDevice->setToolTip(LabelDevice->text());  // a long device name read in full
  ComboMfx->setEnabled(SynthEngine().MfxAvailable);
  MirrorChannel(c);
  emit ChannelShown(c);
  CheckTimer->start();
}

void ChannelDetailInterface::UserControl_FirstPage() {
  Frame1->move(0, 0);
  resize(Frame1->width(), height());
  if (isVisible()) Ui().ChannelDetailWidth = width();
}

void ChannelDetailInterface::RestoreChannel(int c) {
  const uint8_t shown = SelectedChannel;
  SelectedChannel = static_cast<uint8_t>(c);
  tb::RestoreChannel(c);
  UserControl_Show();
  SelectedChannel = shown;
  emit ChannelShown(isVisible() ? shown : 0);
}

void ChannelDetailInterface::CmdClose_Click() {
  hide();
  if (parentWidget()) parentWidget()->setFocus();
}

void ChannelDetailInterface::CmdSolo_Click() {
  emit SoloClicked(!State.soloOn);
  State.soloOn = !State.soloOn;
  Sliders[size_t(ChannelSlider::Volume)]->setFocus();
}

void ChannelDetailInterface::ComboMfx_Click(int index) {
  if (State.fillingMfxList) return;
  // While the synth offers no multi-effects the channel keeps none.
  ChooseChannelMfx(SelectedChannel, SynthEngine().MfxAvailable ? index : 0);
  UserControl_Show();
}

void ChannelDetailInterface::LabelTrack_Click(int index) {
  const int c = SelectedChannel;
  emit ChannelMenuRequested(index, index == 0 ? c : ReadChannelPanelValues(c).outputChannel);
}

void ChannelDetailInterface::ChannelChosen(int labelIndex, int entry) {
  if (entry < 0 || entry > 16) return;
  if (labelIndex == 0) {
    if (entry != 0) SelectedChannel = static_cast<uint8_t>(entry);
  } else {
    ChooseChannelOutput(SelectedChannel, entry);
  }
  UserControl_Show();
}

void ChannelDetailInterface::SliderScroll(ChannelSlider s, int v) {
  ChannelSliderScroll(SelectedChannel, s, v);
  if (s != ChannelSlider::Key) return;
  midi::MidiEvents& ev = midi::Events();
  if (Ui().SongEditorOpen) emit ev.ScoreRefreshRequested();
  if (Ui().MusicSheetShown) {
    const uint8_t where = Settings().MelodyBarMON;
    if (where == 0 || where == 2) emit ev.MusicSheetInitRequested(0);
    if (where == 1 || where == 2) emit ev.MusicSheetInitRequested(1);
  }
}

void ChannelDetailInterface::SliderDblClick(ChannelSlider s) {
  const std::optional<int> v = ChannelSliderDefault(s);
  if (!v) return;
  // The delay's thumb follows at the next refresh.
  if (s != ChannelSlider::Delay) Sliders[size_t(s)]->setPos(*v);
  SliderScroll(s, *v);
}

void ChannelDetailInterface::SetIfDifferent(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void ChannelDetailInterface::SetVolumeColour(int percent) {
  const uint32_t rgb = VolumeWarningColour(percent);
  const QColor want((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  for (QLabel* l : {VolumeCaption, LabelVOLUME}) {
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) == want) continue;
    p.setColor(QPalette::WindowText, want);
    l->setPalette(p);
  }
}

void ChannelDetailInterface::MirrorChannel(int c) {
  const ChannelPanelValues v = ReadChannelPanelValues(c);
  const bool on = !v.muted;
  if ((Activer->Value() != 0) != on) Activer->setValue(on ? 1 : 0);
  const QString caption = QString::fromStdString(on ? InterfaceTexts().GetOr("on", "ON") : InterfaceTexts().GetOr("off", "OFF"));
  if (Activer->Caption() != caption) Activer->setCaption(caption);
  const std::pair<ChannelSlider, int> positions[] = {
      {ChannelSlider::Volume, v.volumePercent}, {ChannelSlider::Pan, v.pan},       {ChannelSlider::Reverb, v.reverb},
      {ChannelSlider::Chorus, v.chorus},        {ChannelSlider::Delay, v.delay},   {ChannelSlider::Cutoff, v.cutoff},
      {ChannelSlider::Timbre, v.timbre},        {ChannelSlider::Attack, v.attack}, {ChannelSlider::Decay, v.decay},
      {ChannelSlider::Release, v.release},      {ChannelSlider::Mod, v.mod},       {ChannelSlider::Dyn, v.dyn},
      {ChannelSlider::ModRate, v.modRate},      {ChannelSlider::Key, v.keyShift}};
  for (auto [s, pos] : positions) {
    CustomSlider* slider = Sliders[size_t(s)];
    if (slider->Pos() != pos) slider->setPos(pos);
  }
  SetIfDifferent(LabelVOLUME, QString::number(v.volumePercent) + QLatin1Char('%'));
  SetIfDifferent(LabelMidiVol, QString::number(v.midiVolume));
  LabelREVERB->setText(QString::number(v.reverb));
  LabelPAN->setText(QString::number(v.pan - 64));
  LabelCHORUS->setText(QString::number(v.chorus));
  LabelDELAY->setText(QString::number(v.delay));
  LabelKey->setText(QString::number(v.keyShift));
  const Qt::CheckState lock = v.noTranspose ? Qt::Checked : Qt::Unchecked;
  if (CheckNoTranspose->checkState() != lock) CheckNoTranspose->setCheckState(lock);
  if (!State.mfxListHasFocus && ComboMfx->currentIndex() != v.mfx) {
    State.fillingMfxList = true;
    ComboMfx->setCurrentIndex(v.mfx);
    State.fillingMfxList = false;
  }
  SetVolumeColour(v.volumePercent);
}

void ChannelDetailInterface::CheckTimer_Timer() {
  const int c = SelectedChannel;
  if (isVisible()) {
    if (MixerFrame && !MixerFrame->isVisible()) hide();
    else MirrorChannel(c);
  }
  const int level = TickChannelActivity(c);
  if (!Settings().novu) ProgressControlLev->setValue(level);
}

void ChannelDetailInterface::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Ui().ChannelDetailWidth = width();
  UserControl_Show();
}

void ChannelDetailInterface::hideEvent(QHideEvent* event) {
  CheckTimer->stop();
  Frame1->move(0, 0);
  Ui().ChannelDetailWidth = 0;
  emit ChannelShown(0);
  QWidget::hideEvent(event);
}

void ChannelDetailInterface::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) {
    SendMidiShort(0x90, State.testNote, 0, false);
    State.ctrlHeld = false;
  }
  QWidget::keyReleaseEvent(event);
}

bool ChannelDetailInterface::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == CheckNoTranspose) {
      ToggleChannelKeyLock(SelectedChannel);
      MirrorChannel(SelectedChannel);
      return true;  // the box follows the channel, not the click
    }
    for (int i = 0; i < 2; ++i) {
      if (watched == LabelTrack[size_t(i)]) LabelTrack_Click(i);
    }
  } else if (watched == ComboMfx && event->type() == QEvent::FocusIn) {
    State.mfxListHasFocus = true;
  } else if (watched == ComboMfx && event->type() == QEvent::FocusOut) {
    State.mfxListHasFocus = false;
  }
  return false;
}

}  // namespace tb
