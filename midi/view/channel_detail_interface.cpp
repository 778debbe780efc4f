/*
 * Builds and drives a panel that shows one channel or multitrack track at a time. User actions go
 * out through SelectedChannel to the shared channel state, the MIDI output or the audio player.
 * The way back is separate: MirrorChannel reads the channel again on a timer and corrects whatever
 * control disagrees, so a control's own state is not the record of a value. UserControl_Show fills
 * the panel for SelectedChannel and starts the timers, and hideEvent stops them and announces
 * channel 0. The pages lie side by side in one widget, and the one at x 0 is in front.
 */
#include "midi/view/channel_detail_interface.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/channel_mixing.h"
#include "midi/channel_restore.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/view/channel_detail_parts.h"
#include "platform/forms/forms.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "songs/channel_mute_toggle.h"
#include "sound/user_sound_editor.h"
#include "core/interface_texts.h"

namespace tb {

using namespace channel_detail;

namespace {

constexpr uint32_t kPanelBack = 3950888;  // RGB(40, 53, 60)
constexpr int kMultitrackWidth = 241;     // the divider line's X1 plus one

// By ChannelSlider.
constexpr SliderSpec kSliderSpecs[ChannelDetailInterface::kSliders] = {
    {"Volume :", 1, 151, 100}, {"Pan :", 0, 127, 64},     {"Reverb :", 0, 127, 0}, {"Chorus :", 0, 127, 0},
    {"Delay :", 0, 127, 0},    {"Key :", -12, 12, 0},     {"Timbre:", 0, 127, 64}, {"CutOff:", 0, 127, 64},
    {"Attack :", 0, 127, 64},  {"Release :", 0, 127, 64}, {"Decay:", 0, 127, 64},  {"Mod:", 0, 127, 64},
    {"Mod Fq:", 0, 127, 64},   {"Dyn :", 0, 127, 64}};

// Asked afresh at each use, so the panel follows a switch between MIDI and multitrack at the next
// UserControl_Show.
bool Multitrack() { return AudioSide().MultitrackMode(); }
// Tracks are stored from index 0 while channels count from 1. The clamp keeps a number outside the
// range on an existing entry: 0 gives entry 0 and 20 gives entry 15.
MultitrackTrackEntry& Track(int c) { return MultitrackTrack()[size_t(std::clamp(c, 1, 16) - 1)]; }
// The volume (a percent of "BaseMtkVol") or pan of multitrack track c.
void TrackSliderScroll(int c, ChannelSlider s, int v) {
  // Player numbers come from the audio side, which takes the track counted from 0; they need not
  // equal the track number.
  AudioPlayerSide& a = AudioSide();
  const int player = a.MultitrackPlayer(c - 1);
  if (s == ChannelSlider::Pan) {
    Track(c).TrackPan = static_cast<uint8_t>(std::clamp(v, 0, 127));
    // The player wants a balance around zero, so pan 0..127 becomes -64..63.
    a.SetAudioPlayerBalance(player, Track(c).TrackPan - 64);
    return;
  }
  const int t = BaseMultitrackLevel();
  // The level is held to a byte. With a base of 80, slider 50 gives 40; with a base of 200, slider
  // 151 would give 302 and is cut to 255.
  const int volume = std::clamp(v * t / 100, 0, 255);
  Track(c).TrackVolume = static_cast<uint8_t>(volume);
  a.SetAudioPlayerVolume(player, volume, -1);
  // The percent is worked back from the clamped level, not taken from v, so listeners see what was
  // really set: base 80 and level 40 give 50, base 200 and level 255 give 128.
  emit midi::Events().EditorVolumeSliderSet(c, static_cast<int>(std::nearbyint(100.0 / t * volume)));
}

// Flips the lock in the track itself and gives the player its new key at once: 0 while locked,
// else the common audio key. The check box is not touched here; MirrorChannel brings it along.
void ToggleTrackKeyLock(int c) {
  bool& locked = Track(c).TrackNoTranspose;
  locked = !locked;
  AudioPlayerSide& a = AudioSide();
  a.SetPlayerKey(a.MultitrackPlayer(c - 1), locked ? 0.0f : float(a.AudioKey()));
}

// A track's pan as the audio player's balance shows it.
int TrackBalanceShown(int pan) { return pan >= 115 ? 50 : pan <= 13 ? -50 : pan - 64; }

}  // namespace

namespace channel_detail {

// The parent owns the label, so the callers need not keep the pointer. The font size is in pixels
// so that the text fits the fixed rectangles at any screen resolution.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& r) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QFont f = l->font();
  f.setPixelSize(10);
  l->setFont(f);
  return l;
}

// A new page starts aside, out of the panel's visible part; ShowPage later moves the wanted one to
// x 0.
QWidget* MakePage(QWidget* panel, const QString& title) {
  auto* page = new QWidget(panel);
  page->setGeometry(kPageAside, 0, kPageWidth, kPageHeight);
  MakeLabel(page, title, {6, 2, 200, 14});
  return page;
}

// With showValue false the slider shows no number of its own, which suits the sliders that have a
// value label beside them.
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

// Without a focus policy a click leaves the keyboard focus where it was, so the panel's key
// handling is not cut off by pressing a button.
KawButton* MakeButton(QWidget* parent, const QString& caption, const QRect& r) {
  auto* b = new KawButton(caption, parent);
  b->setGeometry(r);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace channel_detail

// Creates the controls once; later changes of layout only show, hide or move them. The order
// counts: the sound choice must exist before its buttons are copied into MidiLayoutOnly, and
// ShowPage moves three pages, so it has to wait for the page builders.
ChannelDetailInterface::ChannelDetailInterface(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, forms::Bgr(kPanelBack));
  p.setColor(QPalette::WindowText, QColor(224, 224, 224));
  setPalette(p);
  Frame1 = MakePage(this, QStringLiteral("Channel Manager"));
  MakeLabel(Frame1, QStringLiteral("Track    OUT"), {6, 18, 80, 14});
  for (int i = 0; i < 2; ++i) {
    LabelTrack[size_t(i)] = MakeLabel(Frame1, QString(), {6 + 40 * i, 32, 34, 16});
    LabelTrack[size_t(i)]->setCursor(Qt::PointingHandCursor);
    LabelTrack[size_t(i)]->installEventFilter(this);
    LabelInstrName[size_t(i)] = MakeLabel(Frame1, QString(), {100, 32, 136, 16});
  }
  LabelInstrName[1]->hide();
  LabelTipo = MakeLabel(Frame1, QString(), {100, 18, 136, 14});
  QLabel* infoCaption = MakeLabel(Frame1, QStringLiteral("Sound Info (PC - MSB - LSB)"), {250, 18, 160, 14});
  lblPc = MakeLabel(Frame1, QString(), {250, 32, 120, 16});
  LabelDevice = MakeLabel(Frame1, QStringLiteral("Device Name"), {6, 318, 230, 14});
  LabelDevice->setAutoFillBackground(true);
  auto* divider = new QFrame(Frame1);  // Line1(0): the multitrack layout ends here
  divider->setFrameShape(QFrame::VLine);
  divider->setGeometry(kMultitrackWidth - 1, 18, 1, 232);

  // Left column: volume to key, their values on labels; right column: the sound sliders.
  for (int i = 0; i < kSliders; ++i) {
    // The first six sliders fill the left column 26 pixels apart, the rest the right column 20
    // apart: index 5 lies at y 186, index 6 starts again at y 56 and index 13 ends at y 196.
    const bool left = i < 6;
    const int row = left ? i : i - 6;
    const int x = left ? 6 : 250, y = 56 + row * (left ? 26 : 20);
    SliderCaptions[size_t(i)] = MakeLabel(Frame1, QString::fromLatin1(kSliderSpecs[i].caption), {x, y, 60, 14});
    Sliders[size_t(i)] = MakeSlider(Frame1, kSliderSpecs[i], {x + 62, y, 120, 16}, !left);
    // The index is taken as the slider's identity, so the rows of kSliderSpecs must stay in the
    // order of ChannelSlider. The handlers capture s by value because they outlive the loop.
    const auto s = static_cast<ChannelSlider>(i);
    connect(Sliders[size_t(i)], &CustomSlider::Scroll, this, [this, s](int16_t v) { SliderScroll(s, v); });
    connect(Sliders[size_t(i)], &CustomSlider::DblClick, this, [this, s] { SliderDblClick(s); });
  }
  VolumeCaption = SliderCaptions[size_t(ChannelSlider::Volume)];
  auto valueLabel = [this](int row) { return MakeLabel(Frame1, QString(), {190, 56 + row * 26, 40, 14}); };
  LabelVOLUME = valueLabel(0), LabelPAN = valueLabel(1), LabelREVERB = valueLabel(2);
  LabelCHORUS = valueLabel(3), LabelDELAY = valueLabel(4), LabelKey = valueLabel(5);
  QLabel* midiVolCaption = MakeLabel(Frame1, QStringLiteral("MidiVol :"), {6, 216, 60, 14});
  LabelMidiVol = MakeLabel(Frame1, QString(), {68, 216, 40, 14});

  Activer = MakeButton(Frame1, QStringLiteral("ON"), {6, 258, 44, 18});
  Activer->setToggle(true);
  // The handler reads SelectedChannel when the button is pressed, not when it is connected, so one
  // connection serves whichever channel is shown.
  connect(Activer, &KawButton::MouseDown, this, [this] { ToggleChannelMute(SelectedChannel); });
  CmdSolo = MakeButton(Frame1, QStringLiteral("Solo"), {54, 258, 44, 18});
  connect(CmdSolo, &KawButton::Click, this, &ChannelDetailInterface::CmdSolo_Click);
  cmdRestore = MakeButton(Frame1, QStringLiteral("Restore"), {104, 258, 60, 18});
  connect(cmdRestore, &KawButton::Click, this, [this] { RestoreChannel(SelectedChannel); });
  vbkFlat1 = MakeButton(Frame1, QStringLiteral(">>>"), {168, 258, 40, 18});
  connect(vbkFlat1, &KawButton::Click, this, &ChannelDetailInterface::CmdDrumEdit_Click);
  CheckNoTranspose = new QCheckBox(QString::fromStdString(InterfaceTexts().GetOr("channel_not_transposed", "Channel not transposed")), Frame1);
  CheckNoTranspose->setGeometry(232, 280, 200, 18);
  CheckNoTranspose->setFont(LabelTipo->font());
  CheckNoTranspose->installEventFilter(this);
  CmdClose = MakeButton(Frame1, QStringLiteral("X"), {kMultitrackWidth - 24, 2, 20, 16});
  connect(CmdClose, &KawButton::Click, this, &ChannelDetailInterface::CmdClose_Click);

  FrameMFX = new QWidget(Frame1);
  FrameMFX->setGeometry(250, 216, 190, 36);
  MakeLabel(FrameMFX, QStringLiteral(" MFX synth engine"), {0, 0, 120, 14});
  ComboMfx = new QComboBox(FrameMFX);
  ComboMfx->setGeometry(0, 16, 180, 18);
  State.fillingMfxList = true;
  for (const char* name : kChannelMfxNames) ComboMfx->addItem(QString::fromLatin1(name));
  State.fillingMfxList = false;
  ComboMfx->installEventFilter(this);
  // Qt sends activated for a choice by the user, also when the current entry is picked again, but
  // not for setCurrentIndex.
  connect(ComboMfx, &QComboBox::activated, this, &ChannelDetailInterface::ComboMfx_Click);

  ProgressControlLev = new ExProgressBar(Frame1);
  ProgressControlLev->setGeometry(6, 302, 220, 10);
  ProgressControlLev->setMin(0);
  ProgressControlLev->setMax(127);

  BuildSoundChoice();
  // Holds plain pointers to controls the widget tree owns. Volume, pan, the key lock, on/off and
  // solo are left out because they serve a multitrack track too.
  MidiLayoutOnly.insert(MidiLayoutOnly.end(), {midiVolCaption, LabelMidiVol, LabelREVERB, LabelCHORUS, LabelDELAY, LabelKey,
                                               infoCaption, lblPc, LabelInstrName[0], FrameMFX, vbkFlat1, EditPc,
                                               cmdRestore});
  // Relies on Reverb and everything after it in ChannelSlider being for MIDI only; a slider meant
  // for both layouts has to come before it.
  for (int i = int(ChannelSlider::Reverb); i < kSliders; ++i) {
    MidiLayoutOnly.push_back(Sliders[size_t(i)]);
    MidiLayoutOnly.push_back(SliderCaptions[size_t(i)]);
  }
  for (KawButton* b : Family) MidiLayoutOnly.push_back(b);
  MidiLayoutOnly.push_back(PCTEST[1]);
  BuildSoundEditor();
  BuildDrumPage();

  // Both timers are only prepared here. They start in UserControl_Show, so an unopened panel costs
  // no refresh.
  CheckTimer = new QTimer(this);
  CheckTimer->setInterval(200);
  connect(CheckTimer, &QTimer::timeout, this, &ChannelDetailInterface::CheckTimer_Timer);
  CheckTimer2 = new QTimer(this);
  CheckTimer2->setInterval(100);
  connect(CheckTimer2, &QTimer::timeout, this, &ChannelDetailInterface::CheckTimer2_Timer);
  ShowPage(Frame1);
  hide();
}

bool& SoundEditorOnShow() {
  static bool shown = false;
  return shown;
}
const ProgramStateReset kSoundEditorOnShowReset("SoundEditorOnShow", [] { SoundEditorOnShow() = false; });

// Brings one page to the front and fits the panel's width to it. The recorded width is updated
// only while the panel is visible, because a hidden panel counts as width 0.
void ChannelDetailInterface::ShowPage(QWidget* page) {
  for (QWidget* f : {Frame1, Frame2, Frame3}) f->move(f == page ? 0 : kPageAside, 0);
  const int w = page == Frame1 && State.multitrackLayout ? kMultitrackWidth : page->width();
  resize(w, kPageHeight);
  if (isVisible()) Ui().ChannelDetailWidth = width();
}

// The position is the only record of the page in front, so code that moves a page by other means
// must keep exactly one at x 0. It says nothing about the panel's own visibility: a hidden panel
// still has Frame1 in front.
bool ChannelDetailInterface::OnShow(QWidget* page) const { return page->x() == 0; }

// Acts only on a change, so repeated refreshes in one layout do not bring back controls that were
// hidden for the present sound.
void ChannelDetailInterface::ApplyPanelLayout(bool multitrack) {
  if (multitrack == State.multitrackLayout) return;
  for (QWidget* w : MidiLayoutOnly) w->setVisible(!multitrack);
  LabelInstrName[1]->setVisible(multitrack);
  CheckNoTranspose->move(multitrack ? 8 : 232, CheckNoTranspose->y());
  // Must be set before ShowPage, which reads it to choose between the narrow and the full width.
  State.multitrackLayout = multitrack;
  // Pan is not in MidiLayoutOnly, yet the multitrack side may have hidden it for a track on one
  // side only, so it is shown again explicitly.
  if (!multitrack) Sliders[size_t(ChannelSlider::Pan)]->show();
  if (OnShow(Frame1)) ShowPage(Frame1);
}

// Refills the panel for SelectedChannel; set that first. Calling it on a filled panel is normal:
// the click handlers do so to show their effect, and the timers then simply start their interval
// anew.
void ChannelDetailInterface::UserControl_Show() {
  const int c = SelectedChannel;
  const ChannelPanelValues v = ReadChannelPanelValues(c);
  LabelTrack[0]->setText(QString::number(c));
  LabelTrack[1]->setText(QString::number(v.outputChannel));
  const bool multitrack = Multitrack();
  if (multitrack) {
    // The host may not have given the function yet, and calling an empty std::function throws.
    if (StripName) LabelInstrName[1]->setText(StripName(c));
    LabelTipo->setText(QString::fromStdString(ChannelKindText(c, v.program, true)));
    const int output = Track(c).TrackOutput;
    // A pan is offered only when the output plays both sides, routing 0. Output 1 reads Rout[2];
    // the index is cut at 4, the last entry.
    Sliders[size_t(ChannelSlider::Pan)]->setVisible(Settings().Rout[size_t(std::min(output + 1, 4))] == 0);
    ApplyPanelLayout(true);
  } else {
    // Comes before the lines below because a change of layout shows the whole MIDI set again, and
    // they then hide what the channel does not use.
    ApplyPanelLayout(false);
    LabelTipo->setText(QString::fromStdString(ChannelKindText(c, v.program, false)));
    lblPc->setText(QString::fromStdString(SoundInfoText(v.program, v.bankMsb, v.bankLsb, Settings().PCfrom1)));
    // Program 255 marks an empty channel, which keeps the last name shown.
    if (v.program <= 254 && StripName) LabelInstrName[0]->setText(StripName(c));
    SetFamilyCaptions(c == 10 ? 1 : 0);
    // The synth's drum channel keeps its own effects.
    const bool drumEffects = !(c == 10 && Settings().SoundFonts && Settings().drmeffmode != 0);
    for (ChannelSlider s : {ChannelSlider::Reverb, ChannelSlider::Chorus}) {
      Sliders[size_t(s)]->setVisible(drumEffects);
      SliderCaptions[size_t(s)]->setVisible(drumEffects);
    }
    Sliders[size_t(ChannelSlider::Volume)]->setPos(v.volumePercent);
    // An entry box left open would otherwise belong to the previous channel.
    FrameBank->hide();
    State.normalButtonColour = CmdClose->FaceColor();
  }
  ProgressControlLev->setVisible(!Settings().novu);
  ProgressControlLev->setValue(Channels().ChannelState[size_t(c)].LastVelocity);
  if (multitrack) {
    // Outputs are shown counting from 1, so output 1 reads "OUT :2". The clamp guards only the
    // name's index.
    const int n = Track(c).TrackOutput + 1;
    LabelDevice->setText(QStringLiteral("OUT :%1 ").arg(n) +
                         QString::fromStdString(AudioOutputNames()[size_t(std::clamp(n, 0, 4))]));
  } else {
    RefreshOutputAndSoundKind();
  }
  LabelDevice->setToolTip(LabelDevice->text());  // a long device name read in full
  ComboMfx->setEnabled(SynthEngine().MfxAvailable);
  MirrorChannel(c);
  emit ChannelShown(c);
  CheckTimer->start();
  CheckTimer2->start();
}

void ChannelDetailInterface::UserControl_FirstPage() { ShowPage(Frame1); }

// Works for a channel other than the one shown. The handlers used here act on SelectedChannel, so
// c is selected for the duration and the former channel put back at the end.
void ChannelDetailInterface::RestoreChannel(int c) {
  const uint8_t shown = SelectedChannel;
  SelectedChannel = static_cast<uint8_t>(c);
  // The qualifier matters: without it the name would mean this method, which would call itself
  // without end.
  tb::RestoreChannel(c);
  if (Multitrack()) RestoreTrack(c);
  emit MidiLedsRefreshRequested();
  UserControl_Show();
  SelectedChannel = shown;
  // UserControl_Show has just announced c. This corrects it: restoring 10 while 4 is shown sends
  // 10 and then 4, or 10 and then 0 if the panel is hidden.
  emit ChannelShown(isVisible() ? shown : 0);
}

// Expects c to be selected already, since SliderDblClick works on SelectedChannel. The balance for
// the routing is sent last so that it replaces the one the pan default has just sent: routing 2
// ends at 50, not in the middle.
void ChannelDetailInterface::RestoreTrack(int c) {
  SetChannelMute(c, false);
  emit midi::Events().ChannelMuteShown(c, false);
  SliderDblClick(ChannelSlider::Pan);
  const int routing = Settings().Rout[size_t(std::min(Track(c).TrackOutput + 1, 4))];
  AudioSide().SetAudioPlayerBalance(AudioSide().MultitrackPlayer(c - 1), routing == 1 ? -50 : routing == 2 ? 50 : 0);
}

// The rest of the closing happens in hideEvent, so hiding the panel in another way has the same
// effect apart from the focus.
void ChannelDetailInterface::CmdClose_Click() {
  hide();
  if (parentWidget()) parentWidget()->setFocus();
}

// The flag is not reset when another channel is shown: after solo on channel 2, a click with
// channel 7 shown sends false.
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

// Entry 0 means "Default". For the channel label it changes nothing, since there is no channel 0;
// for the output label it is passed on. Entries outside 0..16 are dropped before they can reach
// SelectedChannel.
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
  // A track's volume and pan go to its audio player and send no MIDI; the other sliders take the
  // channel path in either mode.
  if (Multitrack() && (s == ChannelSlider::Volume || s == ChannelSlider::Pan)) {
    TrackSliderScroll(SelectedChannel, s, v);
    return;
  }
  ChannelSliderScroll(SelectedChannel, s, v);
  if (s != ChannelSlider::Key) return;
  RedrawScoresForKey();
}

// A slider without a default returns an empty value and is left alone. Otherwise the default takes
// the same way as a drag, so it is stored and sent too.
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

// The colour comes as 0xRRGGBB, red in the top byte: 0xFC6367 is 252, 99, 103. Equal colours are
// skipped so that the regular refresh does not set a palette each time.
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

// Writes to a control only where its position, state or colour differs, with plain value labels as
// the exception, and sends nothing to the channel. That lets it run several times a second without
// undoing or repeating the user's action.
void ChannelDetailInterface::MirrorChannel(int c) {
  ChannelPanelValues v = ReadChannelPanelValues(c);
  const bool multitrack = Multitrack();
  if (multitrack) {
    // The division drops the remainder, so a thumb may settle just below where it was left: with a
    // base of 80, slider 51 stores 40, which reads back as 50.
    v.volumePercent = 100 * Track(c).TrackVolume / BaseMultitrackLevel();
    v.pan = Track(c).TrackPan;
    v.noTranspose = Track(c).TrackNoTranspose;
  }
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
  // A MIDI pan shows -64..63, a track's pan only -50..50.
  LabelPAN->setText(QString::number(multitrack ? TrackBalanceShown(v.pan) : v.pan - 64));
  LabelCHORUS->setText(QString::number(v.chorus));
  LabelDELAY->setText(QString::number(v.delay));
  LabelKey->setText(QString::number(v.keyShift));
  const Qt::CheckState lock = v.noTranspose ? Qt::Checked : Qt::Unchecked;
  if (CheckNoTranspose->checkState() != lock) CheckNoTranspose->setCheckState(lock);
  // While the list has the focus the user may be choosing, and a refresh would pull the entry
  // away. The flag marks the change as the panel's own, so ComboMfx_Click ignores it.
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
    // The panel follows the mixer by looking at it on each tick, so it may stay open up to one
    // interval longer. Hiding stops this very timer through hideEvent.
    if (MixerFrame && !MixerFrame->isVisible()) hide();
    else MirrorChannel(c);
  }
  // Called on each tick even with the level bar switched off; only the drawing depends on novu.
  const int level = TickChannelActivity(c);
  if (!Settings().novu) ProgressControlLev->setValue(level);
}

// Showing the widget is enough to fill it and start its timers. SelectedChannel must therefore be
// set before show().
void ChannelDetailInterface::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Ui().ChannelDetailWidth = width();
  UserControl_Show();
}

void ChannelDetailInterface::hideEvent(QHideEvent* event) {
  CheckTimer->stop();
  CheckTimer2->stop();
  SoundEditorOnShow() = false;
  // Returns to the first page with plain moves instead of ShowPage, so the next opening starts on
  // the Channel Manager.
  for (QWidget* f : {Frame1, Frame2, Frame3}) f->move(f == Frame1 ? 0 : kPageAside, 0);
  Ui().ChannelDetailWidth = 0;
  emit ChannelShown(0);
  QWidget::hideEvent(event);
}

void ChannelDetailInterface::keyPressEvent(QKeyEvent* event) {
  // One press gives one note: repeats from a held key are dropped, and ctrlHeld blocks a second
  // press until a release.
  if (event->key() == Qt::Key_Control && !event->isAutoRepeat() && OnShow(Frame3) && !State.ctrlHeld) {
    State.ctrlHeld = true;
    // The sound goes out before the note, so that the note is played with the editor's present
    // values.
    SendEditorSound(1, EditorSound());
    State.testNote = 64;
    SendMidiShort(0x90, 64, 110, false);
  }
  QWidget::keyPressEvent(event);
}

// The release of any key ends the note, not just Ctrl. A note-on with velocity 0 is a note-off in
// MIDI. Repeats are skipped, else a held key would cut its own note.
void ChannelDetailInterface::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) {
    SendMidiShort(0x90, State.testNote, 0, false);
    State.ctrlHeld = false;
  }
  QWidget::keyReleaseEvent(event);
}

// Returning true keeps the event from the watched control. Apart from the entry boxes and the key
// lock, events are only observed and go on to their control.
bool ChannelDetailInterface::eventFilter(QObject* watched, QEvent* event) {
  if (EntryBoxEvent(watched, event)) return true;
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == CheckNoTranspose) {
      if (Multitrack()) ToggleTrackKeyLock(SelectedChannel);
      else ToggleChannelKeyLock(SelectedChannel);
      MirrorChannel(SelectedChannel);
      return true;  // the box follows the channel, not the click
    }
    for (int i = 0; i < 2; ++i) {
      if (watched == LabelTrack[size_t(i)]) LabelTrack_Click(i);
    }
    // The drum rows are counted from 1 in the handlers and from 0 in the array.
    for (int i = 0; i < 8; ++i) {
      if (watched == DmKey[size_t(i)]) DmKey_Click(i + 1);
    }
  } else if (watched == ComboMfx && event->type() == QEvent::FocusIn) {
    State.mfxListHasFocus = true;
  } else if (watched == ComboMfx && event->type() == QEvent::FocusOut) {
    State.mfxListHasFocus = false;
  }
  return false;
}

}  // namespace tb
