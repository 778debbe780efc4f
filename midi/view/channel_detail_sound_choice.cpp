// The channel editor's sound choice: the family buttons and their menu, the program and bank
// entry, the test notes, and the output and sound-kind labels.
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

#include "audio/synth_engine.h"
#include "midi/channel_commands.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "midi/view/channel_detail_interface.h"
#include "midi/view/channel_detail_parts.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {

using namespace channel_detail;

namespace {

// Colours are packed with red in the low byte, then green, then blue, so kMidiDeviceBack on the
// next line works out as RGB(95, 75, 78).
constexpr uint32_t kSynthDeviceBack = 64, kVstiDeviceBack = 0;  // RGB(64, 0, 0), black
constexpr uint32_t kMidiDeviceBack = 95 + 256 * 75 + 65536 * 78;

// Changes a copy of the widget's palette and hands it back, so its other colours stay. Qt paints
// the Window colour only for a widget that fills its own background.
void SetBack(QWidget* w, uint32_t ole) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, forms::Bgr(ole));
  w->setPalette(p);
}

// These programs lie above the 0 to 127 that a MIDI program change can carry; 255 does not count
// as a user sound.
bool UserSound(int program) { return program >= 128 && program <= 254; }

}  // namespace

void ChannelDetailInterface::BuildSoundChoice() {
  MidiLayoutOnly.push_back(MakeLabel(Frame1, QStringLiteral("Sound family select"), {6, 338, 200, 14}));
  for (int i = 0; i < 28; ++i) {
    // Seven buttons to a row, 67 pixels apart, rows 21 apart: button 9 is column 2, row 1, at
    // (140, 375). Captions stay empty until SetFamilyCaptions runs.
    Family[size_t(i)] = MakeButton(Frame1, QString(), {6 + (i % 7) * 67, 354 + (i / 7) * 21, 64, 18});
    connect(Family[size_t(i)], &KawButton::Click, this, [this, i] { Family_Click(i); });
  }
  EditPc = MakeButton(Frame1, QStringLiteral("PC - BANK"), {6, 440, 80, 18});
  connect(EditPc, &KawButton::Click, this, &ChannelDetailInterface::EditPc_Click);
  PCTEST[1] = MakeButton(Frame1, QStringLiteral("TEST"), {90, 440, 50, 18});

  // The frame lies over part of the two lower rows of family buttons, so it fills its background,
  // starts hidden and is raised when opened.
  FrameBank = new QFrame(Frame1);
  FrameBank->setFrameShape(QFrame::Box);
  FrameBank->setAutoFillBackground(true);
  FrameBank->setGeometry(150, 394, 326, 66);
  const char* captions[3] = {"PC", "MSB", "LSB"};
  QLineEdit** boxes[3] = {&E_PC, &E_MSB, &E_LSB};
  for (int k = 0; k < 3; ++k) {
    MakeLabel(FrameBank, QString::fromLatin1(captions[k]), {6 + 60 * k, 4, 50, 14});
    *boxes[k] = new QLineEdit(FrameBank);
    (*boxes[k])->setGeometry(6 + 60 * k, 20, 50, 20);
    (*boxes[k])->installEventFilter(this);
  }
  // textEdited fires for typing but not for setText, so the correction EntryBoxChanged writes does
  // not call it again. The setting is read at each edit, so the range, 1 to 128 or 0 to 127,
  // follows it at once.
  connect(E_PC, &QLineEdit::textEdited, this, [this] {
    const bool from1 = Settings().PCfrom1;
    EntryBoxChanged(E_PC, from1 ? 1 : 0, from1 ? 128 : 127);
  });
  connect(E_MSB, &QLineEdit::textEdited, this, [this] { EntryBoxChanged(E_MSB, 0, 127); });
  connect(E_LSB, &QLineEdit::textEdited, this, [this] { EntryBoxChanged(E_LSB, 0, 127); });
  PCTEST[0] = MakeButton(FrameBank, QStringLiteral("TEST"), {186, 20, 40, 20});
  cmdOK = MakeButton(FrameBank, QStringLiteral("OK"), {230, 20, 40, 20});
  connect(cmdOK, &KawButton::Click, this, &ChannelDetailInterface::cmdOK_Click);
  Discard = MakeButton(FrameBank, QStringLiteral("X"), {274, 20, 40, 20});
  connect(Discard, &KawButton::Click, this, &ChannelDetailInterface::Discard_Click);
  // Press and release are wired separately, so the test note lasts as long as the button is held.
  for (int k = 0; k < 2; ++k) {
    connect(PCTEST[size_t(k)], &KawButton::MouseDown, this, [this, k] { PCTEST_MouseDown(k); });
    connect(PCTEST[size_t(k)], &KawButton::MouseUp, this, [this, k] { PCTEST_MouseUp(k); });
  }
  FrameBank->hide();
}

// One caption list serves both pages: the sound editor's families start at entry 16, so EditFam[0]
// reads the same as Family[16]. Both sets of buttons must exist before this runs. Any other mode
// leaves the captions alone.
void ChannelDetailInterface::SetFamilyCaptions(int mode) {
  if (mode != 0 && mode != 1) return;
  const auto captions = FamilyCaptions(mode);
  for (size_t i = 0; i < Family.size(); ++i) Family[i]->setCaption(QString::fromStdString(captions[i]));
  for (size_t i = 0; i < EditFam.size(); ++i) EditFam[i]->setCaption(QString::fromStdString(captions[16 + i]));
}

// The channel is handed to SoundChoice before ChooseFamily builds the menu, and the menu is then
// marked with the channel's present sound. The labels are read back afterwards, so a choice shows
// here only if it was made before ShowSoundMenu returned.
void ChannelDetailInterface::Family_Click(int i) {
  const int c = SelectedChannel;
  SoundChoice().SelectedChannel = c;
  FamilyMenu menu = ChooseFamily(i);
  ChannelPanelValues v = ReadChannelPanelValues(c);
  MarkChannelSound(menu, i, v.program, v.bankMsb, v.bankLsb);
  // ShowSoundMenu is a callback that may be unset. It gets a point in window coordinates: the
  // button's right edge, 12 pixels below its top.
  if (ShowSoundMenu) {
    KawButton* b = Family[size_t(i)];
    ShowSoundMenu(menu, b->mapTo(window(), QPoint(b->width(), 12)));
  }
  // Chosen or not, the labels follow the channel and the song no longer changes its sound.
  LockChannelProgram(c);
  ShowSoundLabels(c);
  RefreshOutputAndSoundKind();
  FrameBank->hide();
  CustomSlider* volume = Sliders[size_t(ChannelSlider::Volume)];
  if (volume->isVisible()) volume->setFocus();
}

void ChannelDetailInterface::ShowSoundLabels(int c) {
  const ChannelPanelValues v = ReadChannelPanelValues(c);
  lblPc->setText(QString::fromStdString(SoundInfoText(v.program, v.bankMsb, v.bankLsb,
                                                      Settings().PCfrom1)));
  const std::string name = ChannelSoundName(c, v.program, v.bankMsb, v.bankLsb);
  // Without a name for this sound, the label keeps the text it had.
  if (!name.empty()) LabelInstrName[0]->setText(QString::fromStdString(name));
}

// Fills the boxes from the channel each time, so values left from a discarded entry do not come
// back. Programs are held 0-based: program 0 shows as 1 when PCfrom1 is set.
void ChannelDetailInterface::EditPc_Click() {
  const ChannelPanelValues v = ReadChannelPanelValues(SelectedChannel);
  E_PC->setText(QString::number(Settings().PCfrom1 ? v.program + 1 : v.program));
  E_MSB->setText(QString::number(v.bankMsb));
  E_LSB->setText(QString::number(v.bankLsb));
  FrameBank->show();
  FrameBank->raise();
  E_PC->setFocus();
}

void ChannelDetailInterface::EntryBoxChanged(QLineEdit* box, int lo, int hi) {
  const QString held = QString::number(EntryBoxValue(box->text().toStdString(), lo, hi));
  // Written only when the text differs, because setText moves the cursor to the end and would
  // disturb typing. The comparison is on text, so a leading zero counts as a difference.
  if (box->text() != held) box->setText(held);
}

// Returns true only for an arrow key that moved the focus. Focus events and everything else return
// false, even when acted on, so that the box can still handle them.
bool ChannelDetailInterface::EntryBoxEvent(QObject* watched, QEvent* event) {
  // The entry frame's three, then the sound editor's: arrows move between the first three.
  const std::array<QLineEdit*, 6> boxes{E_PC, E_MSB, E_LSB, TEXTPCG, TEXTMSB, TEXTLSB};
  const auto at = std::find(boxes.begin(), boxes.end(), watched);
  if (at == boxes.end()) return false;
  if (event->type() == QEvent::FocusIn) {
    QLineEdit* box = *at;
    // Selected after the focus change has settled, or the click's cursor would undo it.
    QTimer::singleShot(0, box, [box] { box->setSelection(0, 3); });
  } else if (event->type() == QEvent::KeyPress && at - boxes.begin() < 3) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const auto i = size_t(at - boxes.begin());
    // Right in E_MSB goes to E_LSB, but Right in E_LSB has nowhere to go and is left to the box as
    // a cursor key.
    if (key == Qt::Key_Right && i < 2) boxes[i + 1]->setFocus();
    else if (key == Qt::Key_Left && i > 0) boxes[i - 1]->setFocus();
    else return false;
    return true;
  }
  return false;
}

void ChannelDetailInterface::cmdOK_Click() {
  const int c = SelectedChannel;
  // The box may count from 1 while the sound is sent 0-based: with PCfrom1 set, an entry of 1 is
  // sent as 0.
  const int shift = Settings().PCfrom1 ? 1 : 0;
  const int msb = E_MSB->text().toInt(), lsb = E_LSB->text().toInt();
  SendEnteredSound(c, E_PC->text().toInt() - shift, msb, lsb, true);
  // The program is shown as typed, in the user's own numbering. The banks are shown as parsed, so
  // an empty bank box appears as 0.
  lblPc->setText(E_PC->text() + QStringLiteral(" , ") + QString::number(msb) + QStringLiteral(" ,") +
                 QString::number(lsb));
  FrameBank->hide();
}

void ChannelDetailInterface::Discard_Click() { FrameBank->hide(); }

// Button 0, in the entry frame, sends the typed sound before the note so that the note is heard
// with it. Button 1 plays the channel as it stands.
void ChannelDetailInterface::PCTEST_MouseDown(int index) {
  const int c = SelectedChannel;
  if (index == 0) {
    const int shift = Settings().PCfrom1 ? 1 : 0;
    SendEnteredSound(c, E_PC->text().toInt() - shift, E_MSB->text().toInt(), E_LSB->text().toInt(), false);
  }
  SendSoundTestNote(c, true);
}

void ChannelDetailInterface::PCTEST_MouseUp(int) { SendSoundTestNote(SelectedChannel, false); }

// Works in two passes: the output kind decides the device label, the modulation sliders and the
// effects frame, then the sound kind may hide some of these again. Keep that order, or the user
// sound case would be undone.
void ChannelDetailInterface::RefreshOutputAndSoundKind() {
  const int c = SelectedChannel;
  const ChannelOutputLabel out = ChannelOutputOf(c);
  LabelDevice->setText(QString::fromStdString(out.Caption));
  LabelDevice->setEnabled(out.Kind == ChannelOutputKind::Midi);
  SetBack(LabelDevice, out.Kind == ChannelOutputKind::Synth  ? kSynthDeviceBack
                       : out.Kind == ChannelOutputKind::Vsti ? kVstiDeviceBack
                                                             : kMidiDeviceBack);
  const bool synth = out.Kind == ChannelOutputKind::Synth;
  for (ChannelSlider s : {ChannelSlider::Mod, ChannelSlider::ModRate}) {
    Sliders[size_t(s)]->setVisible(!synth);
    SliderCaptions[size_t(s)]->setVisible(!synth);
  }
  Sliders[size_t(ChannelSlider::Dyn)]->show();
  SliderCaptions[size_t(ChannelSlider::Dyn)]->show();
  // The effects frame needs both a synth channel and an engine that offers effects.
  FrameMFX->setVisible(synth && SynthEngine().MfxAvailable);

  const int program = ReadChannelPanelValues(c).program;
  // Channel 10 is exempt: program 130 on channel 3 gives USER SOUND and fewer sliders, while on
  // channel 10 the sliders stay and the label reads USER KIT.
  if (UserSound(program) && c != 10) {
    // Relies on the order of ChannelSlider: everything from Timbre to the end is hidden, including
    // a slider added there later.
    for (int s = int(ChannelSlider::Timbre); s < kSliders; ++s) {
      Sliders[size_t(s)]->hide();
      SliderCaptions[size_t(s)]->hide();
    }
    FrameMFX->hide();
    LabelTipo->setText(QStringLiteral("USER SOUND"));
    return;
  }
  // Brings back sliders that an earlier user sound had hidden.
  for (ChannelSlider s : {ChannelSlider::Cutoff, ChannelSlider::Timbre, ChannelSlider::Decay, ChannelSlider::Release,
                          ChannelSlider::Attack}) {
    Sliders[size_t(s)]->show();
    SliderCaptions[size_t(s)]->show();
  }
  if (c == 10 && UserSound(program)) LabelTipo->setText(QStringLiteral("USER KIT"));
}

}  // namespace tb
