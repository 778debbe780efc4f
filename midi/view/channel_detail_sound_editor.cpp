// The channel editor's sound editor page: the 96 user sounds in 12 families of 8, one edited,
// heard on channel 1 and stored.
#include <QMouseEvent>

#include "midi/output_router.h"
#include "midi/view/channel_detail_interface.h"
#include "midi/view/channel_detail_parts.h"
#include "sound/sound_tables.h"
#include "sound/user_sound_editor.h"

namespace tb {

using namespace channel_detail;

namespace {

// Slider6..Slider13; Slider12 (controller 78) is not on the page.
constexpr SliderSpec kEditorSliders[8] = {{"Timbre:", 0, 127, 64},  {"CutOff:", 0, 127, 64}, {"Attack :", 0, 127, 64},
                                          {"Release :", 0, 127, 64}, {"Decay:", 0, 127, 64},  {"Mod:", 0, 127, 64},
                                          {"", 0, 127, 64},          {"Mod Fq:", 0, 127, 64}};
// This slider is created and hidden rather than left out, so that indexes match the record's
// Controllers and its loaded value survives a save.
constexpr size_t kHiddenParameter = 6;

// Press and release on the test picture.
class TestPicture : public QLabel {
 public:
  TestPicture(QWidget* parent, ChannelDetailInterface& panel) : QLabel(parent), panel_(panel) {}

 protected:
  // The position is relative to the picture, which is what EditorTestNoteAt is given to choose the
  // note.
  void mousePressEvent(QMouseEvent* e) override {
    panel_.PictureTest_MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
  }
  // Qt keeps sending mouse events to the widget that was pressed, so the release arrives here even
  // if the pointer has left the picture, and the note ends.
  void mouseReleaseEvent(QMouseEvent*) override { panel_.PictureTest_MouseUp(); }

 private:
  ChannelDetailInterface& panel_;
};

}  // namespace

void ChannelDetailInterface::BuildSoundEditor() {
  Frame3 = MakePage(this, QStringLiteral("Sound Editor"));
  MakeLabel(Frame3, QStringLiteral("USER Sounds"), {6, 20, 200, 14});
  for (int i = 0; i < 12; ++i) {
    // Six to a row: family 7 is column 1, row 1, at (84, 57).
    EditFam[size_t(i)] = MakeButton(Frame3, QString(), {6 + (i % 6) * 78, 36 + (i / 6) * 21, 74, 18});
    connect(EditFam[size_t(i)], &KawButton::Click, this, [this, i] { SelectUserFamily(i); });
  }
  for (int j = 0; j < 8; ++j) {
    USERPROG[size_t(j)] = MakeButton(Frame3, QString(), {6 + (j % 4) * 117, 84 + (j / 4) * 21, 114, 18});
    connect(USERPROG[size_t(j)], &KawButton::Click, this, [this, j] { USERPROG_Click(j); });
  }
  TextName = new QLineEdit(Frame3);
  TextName->setGeometry(6, 132, 230, 20);
  MakeLabel(Frame3, QStringLiteral("BANK"), {250, 116, 100, 14});
  const char* captions[3] = {"Program change PC", "MSB BANK CC # 0", "LSB BANK CC  #32"};
  QLineEdit** boxes[3] = {&TEXTPCG, &TEXTMSB, &TEXTLSB};
  for (int k = 0; k < 3; ++k) {
    MakeLabel(Frame3, QString::fromLatin1(captions[k]), {250, 134 + 22 * k, 110, 14});
    // The local pointer lets the lambda below capture the box itself by value rather than the
    // loop's array entry.
    QLineEdit* box = *boxes[k] = new QLineEdit(Frame3);
    box->setGeometry(364, 132 + 22 * k, 44, 20);
    box->installEventFilter(this);
    // The program is 0-based here whatever "PCfrom1" says.
    connect(box, &QLineEdit::textEdited, this, [this, box] { EntryBoxChanged(box, 0, 127); });
  }
  for (size_t k = 0; k < EditorSliders.size(); ++k) {
    // Sliders after the hidden one move up a row to close the gap: slider 7 takes row 6, at y 294.
    // The hidden slider shares row 5 with slider 5.
    const int row = int(k < kHiddenParameter ? k : k - 1);
    QLabel* caption = MakeLabel(Frame3, QString::fromLatin1(kEditorSliders[k].caption), {6, 162 + row * 22, 60, 14});
    CustomSlider* slider = EditorSliders[k] = MakeSlider(Frame3, kEditorSliders[k], {68, 162 + row * 22, 160, 16}, true);
    // A double click returns the slider to 64, its starting value.
    connect(slider, &CustomSlider::DblClick, this, [slider] { slider->setPos(64); });
    if (k == kHiddenParameter) slider->hide(), caption->hide();
  }
  MakeLabel(Frame3, QStringLiteral("TEST"), {250, 206, 40, 14});
  MakeLabel(Frame3, QStringLiteral("[LEFT CTRL]"), {296, 206, 100, 14});
  PictureTest = new TestPicture(Frame3, *this);
  PictureTest->setGeometry(250, 222, 214, 64);
  PictureTest->setAutoFillBackground(true);
  QPalette p = PictureTest->palette();
  p.setColor(QPalette::Window, QColor(20, 28, 32));
  PictureTest->setPalette(p);
  PictureTest->setCursor(Qt::PointingHandCursor);
  CmdSaveSound = MakeButton(Frame3, QStringLiteral("Save -->"), {250, 296, 70, 18});
  connect(CmdSaveSound, &KawButton::Click, this, &ChannelDetailInterface::CmdSaveSound_Click);
  cmdExp = MakeButton(Frame3, QStringLiteral("Export"), {324, 296, 70, 18});
  // Nothing from the page is passed on, so edits that have not been saved are not handed to the
  // export.
  connect(cmdExp, &KawButton::Click, this, [] { ExportUserSoundFile(); });
  VbkFlat2 = MakeButton(Frame3, QStringLiteral("Import"), {398, 296, 70, 18});
  connect(VbkFlat2, &KawButton::Click, this, &ChannelDetailInterface::VbkFlat2_Click);
}

void ChannelDetailInterface::CmdGoUser_Click() {
  ShowPage(Frame3);
  SelectFirstUserSound();
}

void ChannelDetailInterface::SelectFirstUserSound() {
  // Set before SelectUserFamily, which reopens the slot held here; a value of 0 would give index
  // -1, which USERPROG_Click ignores.
  State.editorProgram = 1;
  SelectUserFamily(0);
  USERPROG_Click(0);
}

// Repaints the whole row, so the earlier choice loses its highlight without being remembered. An
// index past the end would clear them all.
void ChannelDetailInterface::HighlightOne(KawButton* const* buttons, size_t count, size_t chosen) {
  for (size_t i = 0; i < count; ++i) buttons[i]->setFaceColor(i == chosen ? kSelectedButton : State.normalButtonColour);
}

// Changing family keeps the slot number: with slot 3 open, the new family's third sound is loaded.
// Names lie in runs of eight, so family index 2, button 3 is entry 19 after kFirstUserProgram.
void ChannelDetailInterface::SelectUserFamily(int i) {
  if (i < 0 || i > 11) return;
  const auto& names = SoundTables().SoundNameTable;
  for (int j = 0; j < 8; ++j) {
    const QString name = QString::fromStdString(names[size_t(kFirstUserProgram + 8 * i + j)]).trimmed();
    USERPROG[size_t(j)]->setCaption(name);
  }
  // Stored 1-based, and before the call below, which uses it to work out which sound to load.
  State.editorFamily = static_cast<uint8_t>(i + 1);
  USERPROG_Click(State.editorProgram - 1);
  HighlightOne(EditFam.data(), EditFam.size(), size_t(i));
}

// Loading overwrites every field of the editor, so unsaved edits to the previous sound are
// dropped, even when the same button is clicked again.
void ChannelDetailInterface::USERPROG_Click(int j) {
  if (j < 0 || j > 7) return;
  State.editorProgram = static_cast<uint8_t>(j + 1);
  HighlightOne(USERPROG.data(), USERPROG.size(), size_t(j));
  LoadUserSoundIntoEditor(UserSoundNumber(State.editorFamily, State.editorProgram));
}

void ChannelDetailInterface::LoadUserSoundIntoEditor(int n) {
  const UserSoundRecord s = UserSounds().Sounds[size_t(n)];
  TextName->setText(QString::fromStdString(s.Name));
  TEXTPCG->setText(QString::number(s.Program));
  TEXTMSB->setText(QString::number(s.BankMsb));
  TEXTLSB->setText(QString::number(s.BankLsb));
  for (size_t k = 0; k < EditorSliders.size(); ++k) EditorSliders[k]->setPos(s.Controllers[k]);
}

// Gathers the page into a record without storing it; saving and the test note both use it. The
// numbers are limited again here because text placed by setText never passes through
// EntryBoxChanged, and each must fit a byte.
UserSoundRecord ChannelDetailInterface::EditorSound() const {
  UserSoundRecord s;
  s.Name = TextName->text().toStdString();
  s.Program = static_cast<uint8_t>(EntryBoxValue(TEXTPCG->text().toStdString(), 0, 127));
  s.BankMsb = static_cast<uint8_t>(EntryBoxValue(TEXTMSB->text().toStdString(), 0, 127));
  s.BankLsb = static_cast<uint8_t>(EntryBoxValue(TEXTLSB->text().toStdString(), 0, 127));
  for (size_t k = 0; k < EditorSliders.size(); ++k) s.Controllers[k] = static_cast<uint8_t>(EditorSliders[k]->Pos());
  return s;
}

void ChannelDetailInterface::CmdSaveSound_Click() {
  StoreUserSound(UserSoundNumber(State.editorFamily, State.editorProgram), EditorSound());
  // Selecting the family again re-reads the button names and reloads the sound just stored, so the
  // page shows what is held.
  SelectUserFamily(State.editorFamily - 1);
}

// The first sound is selected whatever the import did, so the editor reloads from the current
// table.
void ChannelDetailInterface::VbkFlat2_Click() {
  ImportUserSoundFile();
  SelectFirstUserSound();
}

// The sound goes out before the note, so the edited values are heard without being saved. The note
// is remembered because the release brings no position with it.
void ChannelDetailInterface::PictureTest_MouseDown(int x, int y) {
  SendEditorSound(1, EditorSound());
  const EditorTestNote t = EditorTestNoteAt(x, y);
  State.testNote = t.Note;
  SendMidiShort(0x90, t.Note, t.Velocity, false);
}

// In MIDI a note-on with velocity 0 ends the note; 0x90 addresses channel 1, the same channel the
// press used.
void ChannelDetailInterface::PictureTest_MouseUp() { SendMidiShort(0x90, State.testNote, 0, false); }

}  // namespace tb
