/*
 * Shows and edits the current combination, ten parts that each have a MIDI channel, key and
 * velocity range, volume and tuning, either as a synth or as an organ. ShowCombi copies the
 * combination into the controls. While the panel is open, a 200 ms timer copies the part settings
 * back from the controls, along with bank and program from the channels, so between two ShowCombi
 * calls the controls decide. Mouse handlers reached through the event filter change values in
 * steps and send the MIDI at once. After either copy the parts are also handed to the shared UI
 * state for the input side.
 */
#include "sound/view/tamboro_digital_piano.h"

#include <QMouseEvent>

#include <algorithm>

#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/channel_resets.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/companion_files.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_apply.h"
#include "sound/piano/organ.h"
#include "sound/piano/piano_live.h"
#include "sound/sound_choice.h"
#include "sound/sound_events.h"
#include "sound/view/window_controls.h"

namespace tb {
namespace {

using forms::Twips;

// The position in this table is the preset number, since ShowCombi uses MfxPreset directly as the
// list index; a name must not be moved. If the constant grows without a new name here, the added
// entries are null pointers and show as empty text.
const char* const kMfxNames[kCombiMfxPresets] = {
    "No MFX", "1 Light Distortion", "2 Warm Distortion", "3 Overdrive", "4 Classic Distortion", "5 Hi Distortion",
    "6 Heavy metal", "7 Contour", "8 Detune", "9 Sim Phaser", "10Light Compressor", "11Medium Compressor",
    "12Dynamic for Drums", "13Stack Compressor", "14Bass emphasis", "15Mid range emphasis 1",
    "16Mid range emphasis 2", "17Attenuate bass range", "18Phaser + Emphasis", "19Dist + Compressor",
    "20Bass + Compressor", "21Phaser + Compressor", "22Brilliance 1", "23Brilliance 2", "24Brilliance 3"};

// Ties a byte of the channel table to the controller that transmits it and to the value a middle
// click restores. The member pointer lets one handler serve all eight labels.
struct LabelStep {
  uint8_t ChannelEntry::*field;
  uint8_t controller, fallback;
};
// Pan, reverb, chorus, resonance, cutoff, attack, release, portamento.
constexpr LabelStep kLabelSteps[8] = {
    {&ChannelEntry::ChannelPan, 10, 64}, {&ChannelEntry::ReverbSend, 91, 0},  {&ChannelEntry::ChorusSend, 93, 0},
    {&ChannelEntry::Timbre, 71, 64},     {&ChannelEntry::Cutoff, 74, 64},     {&ChannelEntry::AttackTime, 73, 64},
    {&ChannelEntry::ReleaseTime, 72, 64}, {&ChannelEntry::PortamentoTime, 5, 0}};

// Takes a note number from 0 up, with middle C in octave 4: 60 gives "(C 4)", 0 gives "(C -1)" and
// 127 gives "(G 9)". A negative number would index outside the name table.
QString NoteName(int n) {
  static const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return QStringLiteral("(%1 %2)").arg(names[n % 12]).arg(n / 12 - 1);
}

// At a limit the value stays as it is: 127 with the left button and a high of 127 returns 127. A
// button code other than 1, 2 or 4 also changes nothing.
int Step(int value, int button, int low, int high, int fallback) {
  if (button == 1 && value < high) return value + 1;
  if (button == 2 && value > low) return value - 1;
  if (button == 4) return fallback;
  return value;
}

// The mouse's buttons as the handlers count them: 1 left, 2 right, 4 middle.
int ButtonCode(Qt::MouseButtons b) {
  // Buttons held together add up, so left and right give 3, which Step takes as no change.
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Brings a stored channel into 1 to 16, so 0 becomes 1 and 200 becomes 16. Senders rely on this: a
// larger number would spill out of the channel half of the MIDI status byte.
uint8_t PartChannel(int part) { return std::clamp<uint8_t>(CurrentCombi().Channel[part], 1, 16); }

// Channels count from 1 here and from 0 on the wire, so channel 10 gives status 0xB9. The value is
// cut to a byte without a check; callers pass 0 to 127.
void SendControl(int part, uint8_t controller, int value) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + PartChannel(part) - 1), controller, static_cast<uint8_t>(value), true);
}

}  // namespace

// The controls are built before the signals are connected because ShowCombi and the timer handler
// use them without checking. The lists remain empty and the timer stopped until the first
// showEvent.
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

void TamboroDigitalPiano::Focus() {
  if (Ui().MainWindowVisible) emit midi::Events().FocusRequested(midi::FocusTarget::Picture1);
}

// Fills the lists with their default choices. The flag held throughout makes StatusTimer_Timer
// return early, so half-filled lists cannot be copied into the combination.
void TamboroDigitalPiano::FillPanelLists() {
  panelFilling_ = true;
  ComboChIn->RedrawStop();
  ComboChIn->CLEAR();
  ComboChIn->AddItem(QStringLiteral("ALL"));
  for (int i = 1; i <= 16; ++i) ComboChIn->AddItem(QString::number(i));
  // Entry 0 is "ALL" and entry n is channel n, so the index can be stored as MidiInChannel without
  // conversion.
  ComboChIn->setListIndex(0);
  ComboChIn->RedrawOn();
  for (int p = 0; p < 10; ++p) {
    ComboDevOut[p]->CLEAR();
    for (int i = 1; i <= 16; ++i) ComboDevOut[p]->AddItem(QString::number(i));
    // By default part p plays on channel p + 1: the first on 1, the tenth on 10.
    ComboDevOut[p]->setListIndex(p);
    for (UComboBox* c : {DPkeyFrom[p], DPkeyTo[p], DPvelFrom[p], DPvelTo[p]}) {
      c->RedrawStop();
      c->CLEAR();
    }
    for (int n = 0; n < 128; ++n) {
      DPkeyFrom[p]->AddItem(NoteName(n));
      DPkeyTo[p]->AddItem(NoteName(n));
    }
    // Velocities start at 1, so index 0 means 1 and index 126 means 127. That is why velocities
    // are read and set by their text elsewhere, while keys, where index and note number agree, go
    // by index.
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
  // Takes index 0, so the registrations follow from index 1.
  ComboDwPresets->AddItem(QStringLiteral("<custom drawbars>"));
  for (const OrganRegistration& r : FillOrganRegistrations()) ComboDwPresets->AddItem(QString::fromStdString(r.Name));
  ComboDwPresets->setListIndex(0);
  ComboDwPresets->RedrawOn();
  panelFilling_ = false;
}

// Copies the current combination into the controls; it also runs whenever CombiApplied is emitted.
// Without it the next timer tick would write the previous combination's control values into the
// new one.
void TamboroDigitalPiano::ShowCombi() {
  const Combi& c = CurrentCombi();
  lblName->setText(QString::fromLatin1(c.Name.data(), 32).trimmed());
  // Padded with zeros to three digits, so 7 is shown as 007.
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
    // The drawbar sliders run opposite to the volume, in steps of 5: volume 40 gives position 0, 0
    // gives 8, and 22 gives 8 - 4 = 4 because the division drops the rest.
    for (int i = 0; i < 9; ++i) SliderDwb[i]->setPos(8 - c.Volume[i] / 5);
    // This one is reversed too, but on a scale of 100: volume 30 gives position 70.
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
    // Transpose and detune are stored with 64 added so that they fit an unsigned byte: a stored 52
    // is shown as -12.
    DPTranspose[p]->setText(QString::number(c.Transpose[p] - 64));
    DPDetune[p]->setText(QString::number(c.Detune[p] - 64));
    ChVol[p]->setText(QString::number(PartVolumeLabel(p)));
  }
  // If no percussion type can be told from the combination, the slider keeps its position.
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
  // Passes the new parts on now instead of leaving the input side with the old ones until the next
  // tick.
  ShareWithInput();
}

// Writes a copy, so a later edit of the combination reaches the input side at the next call, which
// is within about 200 ms while the timer runs.
void TamboroDigitalPiano::ShareWithInput() {
  const Combi& c = CurrentCombi();
  for (int p = 0; p < 10; ++p) Ui().PianoParts[p] = PianoPartInput(c, p);
  Ui().PianoInputChannel = c.MidiInChannel;
  Ui().PianoCombination = CurrentCombiNumber();
}

// Reads the controls back into the combination and refreshes the labels that mirror the channel
// table. Handlers that change just a label, such as the transpose one, depend on this to have the
// change stored.
void TamboroDigitalPiano::StatusTimer_Timer() {
  if (panelFilling_) return;
  // Comes before the controls are read, so that the copy goes into the combination that is current
  // after the change.
  TakePendingCombiChange();
  Combi& c = CurrentCombi();
  // A list without a selection reports a negative index, which becomes 0, "ALL".
  c.MidiInChannel = static_cast<uint8_t>(std::max(0, ComboChIn->ListIndex()));
  for (int p = 0; p < 10; ++p) {
    // Text that is not a number reads as 0 and is raised to channel 1.
    c.Channel[p] = static_cast<uint8_t>(std::clamp(ComboDevOut[p]->Text().toInt(), 1, 16));
    c.Muted[p] = CheckMute[p]->Value() == 1;
    c.KeyFrom[p] = static_cast<uint8_t>(std::clamp(DPkeyFrom[p]->ListIndex(), 0, 127));
    c.KeyTo[p] = static_cast<uint8_t>(std::clamp(DPkeyTo[p]->ListIndex(), 0, 127));
    c.VelFrom[p] = static_cast<uint8_t>(std::clamp(DPvelFrom[p]->Text().toInt(), 0, 127));
    c.VelTo[p] = static_cast<uint8_t>(std::clamp(DPvelTo[p]->Text().toInt(), 0, 127));
    // Adds back the 64 that ShowCombi takes off: "-12" is stored as 52. The handlers' limits keep
    // the results in a byte, 28 to 100 for transpose and 0 to 127 for detune.
    c.Transpose[p] = static_cast<uint8_t>(DPTranspose[p]->text().toInt() + 64);
    c.Detune[p] = static_cast<uint8_t>(DPDetune[p]->text().toInt() + 64);
    // Bank and program flow the other way, from the channel to the combination, so a sound chosen
    // elsewhere becomes part of it. Parts that share a channel get the same sound.
    const ChannelSnapshot e = ReadChannel(c.Channel[p]);
    c.BankMsb[p] = e.bankMsb;
    c.BankLsb[p] = e.bankLsb;
    c.Program[p] = static_cast<uint8_t>(e.program);
    for (int k = 0; k < 8; ++k) {
      PartLabels[k][p]->setText(QString::number(ReadChannelByte(c.Channel[p], kLabelSteps[k].field)));
    }
    PCNG[p]->setText(QString::fromStdString(GetPartVoiceName(c.Channel[p])).trimmed());
  }
  ShareWithInput();
}

// The sizes are in twips, 1440 to the inch; at 15 to a pixel the full panel is 769 by 269 and the
// compact one 388 by 33.
void TamboroDigitalPiano::SetPanelSize(bool compact) {
  resize(compact ? Twips(5820) : Twips(11535), compact ? Twips(495) : Twips(4035));
}

// Changes the byte in the channel table and sends the value that results: pan 64 with a left click
// becomes 65 on controller 10, with a middle click 64 again. The label itself is not written here;
// the timer redraws it from the table.
void TamboroDigitalPiano::ControllerLabel_MouseUp(PartLabel label, int part, int button) {
  // The label's enum value is the row index, so the enum, this table and the rows of PartLabels
  // must keep the same order.
  const LabelStep& s = kLabelSteps[static_cast<int>(label)];
  const int value = ChangeChannelByte(PartChannel(part), s.field, [&](uint8_t v) {
    return static_cast<uint8_t>(Step(v, button, 0, 127, s.fallback));
  });
  SendControl(part, s.controller, value);
  // The time alone has no effect while portamento is off, so its switch, controller 65, follows:
  // 127 for a time above 0, otherwise 0.
  if (label == PartLabel::Ptm) SendControl(part, 65, value > 0 ? 127 : 0);
}

// The number shown and the channel's byte can differ, so a step needs room in both: the label must
// be inside 0 to 127, and the byte must not wrap from 255 to 0 or from 0 to 255.
void TamboroDigitalPiano::ChVol_MouseUp(int part, int button) {
  const int shown = ChVol[part]->text().toInt();
  const int volume = ChangeChannelByte(PartChannel(part), &ChannelEntry::ChannelVolume, [&](uint8_t v) {
    if (button == 1 && shown < 127 && v < 255) ++v;
    if (button == 2 && shown > 0 && v > 0) --v;
    if (button == 4) v = 100;
    return v;
  });
  // Stored first because the label and the send below are given just the part number, not the new
  // volume.
  CurrentCombi().Volume[part] = static_cast<uint8_t>(volume);
  ChVol[part]->setText(QString::number(PartVolumeLabel(part)));
  SendPartVolume(part);
}

void TamboroDigitalPiano::DPTranspose_MouseUp(int part, int button) {
  // Only the label changes here; the timer carries it into the combination.
  DPTranspose[part]->setText(QString::number(Step(DPTranspose[part]->text().toInt(), button, -36, 36, 0)));
  // Silences the channel so that a note held across the change is not left sounding at its old
  // pitch.
  ChannelSoundOff(PartChannel(part));
}

// The label runs from -64 to 63 and the MIDI side from 0 to 127 with 64 as the centre, so a shown
// -10 is sent as 54. The value goes to the channel table and to the output; the combination gets
// it from the label at the next tick.
void TamboroDigitalPiano::DPDetune_MouseUp(int part, int button) {
  const int value = Step(DPDetune[part]->text().toInt(), button, -64, 63, 0);
  DPDetune[part]->setText(QString::number(value));
  SetChannelFineTuning(PartChannel(part), value + 64);
  SendPartFineTune(value + 64, part);
}

// Stops what is sounding. The mute state itself is read from the button by the timer.
void TamboroDigitalPiano::CheckMute_Press(int part) {
  ChannelSoundOff(PartChannel(part));
  Focus();
}

// Does nothing more until the main window is loaded. The lists are filled at the first show, ahead
// of PianoShow and the timer, since a tick on empty lists would store fallback values in the
// combination.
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

// Returns unless showEvent got past its own check, which keeps PianoHide paired with PianoShow.
// The timer stops first, so no tick can run after the piano has been left.
void TamboroDigitalPiano::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!Ui().MainWindowLoaded || !Ui().PianoPanelShown) return;
  StatusTimer->stop();
  PianoHide();
  Ui().PianoPanelShown = false;
}

// Turns mouse events on the labels into steps: a release makes one, and each move with a button
// held makes another, so dragging runs through the values.
bool TamboroDigitalPiano::eventFilter(QObject* watched, QEvent* e) {
  const bool up = e->type() == QEvent::MouseButtonRelease, move = e->type() == QEvent::MouseMove;
  if (!up && !move) {
    // The reset labels act on the press, and the event ends here.
    if (e->type() == QEvent::MouseButtonPress && (watched == LabeResetCombi[0] || watched == LabeResetCombi[1])) {
      LabeResetCombi_Click(watched == LabeResetCombi[0] ? 0 : 1);
      return true;
    }
    return QWidget::eventFilter(watched, e);
  }
  const auto* m = static_cast<QMouseEvent*>(e);
  // Qt names the released button in button(), as buttons() no longer contains it; for a move it is
  // the reverse, button() is empty and buttons() holds those still down.
  const int button = up ? ButtonCode(m->button()) : ButtonCode(m->buttons());
  for (int p = 0; p < 10; ++p) {
    // Releasing on a voice name marks that part, clears the mark on the others and opens the
    // instrument chooser at the label's lower right corner, in screen coordinates.
    if (watched == PCNG[p] && up) {
      for (int q = 0; q < 10; ++q) {
        PCNG[q]->setStyleSheet(q == p ? "background: #400000; color: #e0e0e0;" : "background: #030303; color: #e0e0e0;");
        ChVol[q]->setStyleSheet(q == p ? "background: #804040; color: #e0e0e0;" : "background: #404040; color: #e0e0e0;");
      }
      // The target channel is set before the chooser opens, so a choice made in it can find the
      // right part.
      SoundChoice().PianoSoundChoice = true;
      SoundChoice().SelectedChannel = PartChannel(p);
      if (OpenInstrumentChooser) OpenInstrumentChooser(PartChannel(p), PCNG[p]->mapToGlobal(PCNG[p]->rect().bottomRight()));
      return true;
    }
    // Unlike the voice name, these labels do not end the event; after the step it still goes to
    // the base class.
    if (watched == ChVol[p]) ChVol_MouseUp(p, button);
    if (watched == DPTranspose[p]) DPTranspose_MouseUp(p, button);
    if (watched == DPDetune[p]) DPDetune_MouseUp(p, button);
    for (int k = 0; k < 8; ++k)
      if (watched == PartLabels[k][p]) ControllerLabel_MouseUp(static_cast<PartLabel>(k), p, button);
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
