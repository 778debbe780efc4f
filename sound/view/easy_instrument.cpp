/*
 * Shows a grid of sound family buttons for the selected channel and opens the menu of the family
 * clicked. INIT sets captions and channel number before the chooser is shown; Family_Click then
 * prepares the menu through ChooseFamily, hands it to the menu view and, outside the remapping
 * window, locks the channel's program and hides. State is shared through SoundChoice, and hiding
 * clears its piano flag.
 */
#include "sound/view/easy_instrument.h"

#include "midi/channel_commands.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

using forms::Twips;

constexpr int kButtonWidth = 1050, kButtonHeight = 330, kColumns = 4;

}  // namespace

EasyInstrument::EasyInstrument(QWidget* owner, SoundMenuView& menu, std::function<void()> focusMain,
                               std::function<void()> hidden)
    : QFrame(owner), owner_(owner), menu_(menu), focusMain_(std::move(focusMain)), hidden_(std::move(hidden)) {
  setObjectName(QStringLiteral("EasyInstrument"));
  setFrameShape(QFrame::Box);
  // In twips: four columns of 1050 + 60 with margins of 120 and 60 give 4620.
  setFixedSize(Twips(120 + kColumns * (kButtonWidth + 60) + 60), Twips(3480));
  setAutoFillBackground(true);
  Label1 = new QLabel(QStringLiteral("CH."), this);
  Label1->setGeometry(Twips(120), Twips(90), Twips(400), Twips(255));
  LabelCH = new QLabel(QStringLiteral("-"), this);
  LabelCH->setGeometry(Twips(520), Twips(90), Twips(500), Twips(255));
  ButtonExit = new KawButton(this);
  ButtonExit->setCaption(QStringLiteral("Close"));
  ButtonExit->setGeometry(width() - Twips(1170), Twips(60), Twips(1050), Twips(315));
  connect(ButtonExit, &KawButton::Click, this, &EasyInstrument::ButtonExit_Click);
  auto place = [this](int i, int top) {
    Family[size_t(i)] = new KawButton(this);
    const int column = i % kColumns, row = i / kColumns;
    Family[size_t(i)]->setGeometry(Twips(120 + column * (kButtonWidth + 60)), Twips(top + row * (kButtonHeight + 45)),
                                   Twips(kButtonWidth), Twips(kButtonHeight));
    connect(Family[size_t(i)], &KawButton::Click, this, [this, i] { Family_Click(i); });
  };
  for (int i = 0; i < 16; ++i) place(i, 480);
  Label2 = new QLabel(QStringLiteral("USER"), this);
  Label2->setGeometry(Twips(120), Twips(2010), Twips(1000), Twips(255));
  // Button 16 falls in row 4, so the four rows of 375 twips above are taken off first: 780 + 4 *
  // 375 puts it at 2280, below the USER label.
  for (int i = 16; i < 28; ++i) place(i, 2280 - 4 * (kButtonHeight + 45));
  // Hidden explicitly, or a child widget would appear along with its parent.
  hide();
}

void EasyInstrument::INIT(int kind) {
  SetFamilyCaptions(kind);
  LabelCH->setText(QString::number(SoundChoice().SelectedChannel));
}

void EasyInstrument::SetFamilyCaptions(int kind) {
  // For a kind other than 0 or 1 the present captions stay.
  if (kind == 0 || kind == 1) {
    const auto captions = FamilyCaptions(kind);
    for (size_t i = 0; i < Family.size(); ++i) Family[i]->setCaption(QString::fromStdString(captions[i]));
  }
  for (KawButton* b : Family) b->hide();
  for (KawButton* b : Family) b->update();
  for (KawButton* b : Family) b->show();
}

void EasyInstrument::Family_Click(int i) {
  const FamilyMenu menu = ChooseFamily(i);
  // The point is in the owner's coordinates: the chooser's left edge, and one pixel (12 twips)
  // below the top of the clicked button.
  const QPoint at(x(), y() + Family[size_t(i)]->y() + Twips(12));
  menu_.ShowFamilyMenu(menu, owner_, at);
  // The remapping window only records the choice, and its chooser stays open.
  if (SoundChoice().RemapWindowOpen) return;
  // Chosen or not, the song's own program changes no longer replace the channel's sound.
  LockChannelProgram(SoundChoice().SelectedChannel);
  if (focusMain_) focusMain_();
  // Hiding comes after the menu has closed, because hideEvent clears PianoSoundChoice, which a
  // choice made in the menu still needs.
  hide();
}

// Closing without opening a family leaves the channel's program lock as it was.
void EasyInstrument::ButtonExit_Click() {
  hide();
  if (!SoundChoice().RemapWindowOpen && focusMain_) focusMain_();
}

void EasyInstrument::hideEvent(QHideEvent* e) {
  QFrame::hideEvent(e);
  // Cleared here rather than in the click handlers, so that each way of hiding ends the piano's
  // request.
  SoundChoice().PianoSoundChoice = false;
  if (hidden_) hidden_();
}

}  // namespace tb
