/*
 * Edits the extra voices of 17 sound families in a grid and plays them for a test. ShowFamily
 * fills the grid from the shared sound table, and a single floating text box, TextFlex, edits the
 * current cell; TakeEdit writes its text straight into the table. Nothing is held back for OK,
 * which saves the table to disk, while Cancel reloads the file to undo the edits. The test pad and
 * the Control key send the current row's bank and program before a note on channel 1.
 */
#include "sound/view/extra_sound_w.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/output_router.h"
#include "settings/program_settings.h"
#include "sound/view/window_controls.h"

namespace tb {
namespace {

using forms::Twips;

constexpr std::array<const char*, 17> kFamilies{"DRUM KIT", "Piano",  "Chrom.", "Organ",  "Guitar", "Bass",
                                                 "Strings",  "Ensemble", "Brass", "Reed",  "Pipe",   "S.Lead",
                                                 "S.Pad",    "S.Efx",  "Ethnic", "Perc.",  "Pure Efx"};
constexpr int kRows = 127;  // entry 128 of a family has no row

// The number a text starts with, taken to the nearest whole number (halves to even); 0 for
// no number and for one beyond 32 bits.
long CellNumber(const QString& text) {
  // strtod stops at the first character that does not fit, so "12abc" gives 12, and a text without
  // a number gives 0.
  const double v = std::strtod(text.toStdString().c_str(), nullptr);
  // The range test comes before lrint, whose result is unspecified for a value that does not fit a
  // long; a text such as "1e99" gives 0.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return std::lrint(v);
}

// A cell holds a number when it starts with one.
bool HoldsNumber(const QString& text, long& value) {
  const std::string s = text.toStdString();
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // An unmoved end pointer means that no number was read. This tells a blank cell from one that
  // holds 0, which CellNumber cannot do.
  if (end == s.c_str()) return false;
  value = std::lrint(v);
  return true;
}

// Stored names have a fixed width, so the padding is taken off for display.
QString Trimmed(const std::string& name) {
  return QString::fromLatin1(name.data(), int(name.size())).trimmed();
}

}  // namespace

void ExtraSoundTestPad::mousePressEvent(QMouseEvent* e) { emit Pressed(e->pos().x(), e->pos().y()); }
void ExtraSoundTestPad::mouseReleaseEvent(QMouseEvent*) { emit Released(); }

ExtraSoundW::ExtraSoundW(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExtraSoundW"));
  setWindowTitle(QStringLiteral("Voice List Editor"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(Twips(9600), Twips(7200));
  Label2 = AddSoundLabel(this, QStringLiteral("Sound family select"), 120, 120, 2400);
  for (int f = 0; f < 17; ++f) {
    Family[size_t(f)] = AddSoundButton(this, kFamilies[size_t(f)], 120 + (f % 2) * 1260, 420 + (f / 2) * 420);
    connect(Family[size_t(f)], &KawButton::Click, this, [this, f] { ShowFamily(f); });
  }
  LabelFamily = AddSoundLabel(this, QString(), 2760, 120, 3000);
  MSFlexGridSounds = new QTableWidget(kRows, 4, this);
  MSFlexGridSounds->setGeometry(Twips(2760), Twips(420), Twips(6720), Twips(5400));
  // The table's own editor is off because TextFlex does the editing.
  MSFlexGridSounds->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < 4; ++c) MSFlexGridSounds->setColumnWidth(c, Twips(c == 0 ? 2200 : 1250));
  MSFlexGridSounds->installEventFilter(this);
  // A click opens the text box in cell mode; in row mode it just selects.
  connect(MSFlexGridSounds, &QTableWidget::cellClicked, this, [this] {
    if (MSFlexGridSounds->selectionBehavior() == QAbstractItemView::SelectItems) BeginCellEdit();
  });
  // A child of the viewport, so that the rectangle visualItemRect gives can be used as its
  // geometry unchanged.
  TextFlex = new QLineEdit(MSFlexGridSounds->viewport());
  TextFlex->hide();
  TextFlex->installEventFilter(this);
  Label35 = AddSoundLabel(this, QStringLiteral("TEST"), 120, 4300, 1000);
  Label37 = AddSoundLabel(this, QStringLiteral("[LEFT CTRL]"), 1200, 4300, 1400);
  PictureTest = new ExtraSoundTestPad(this);
  PictureTest->setGeometry(Twips(120), Twips(4600), 214, 64);
  PictureTest->setStyleSheet(QStringLiteral("background: #303848;"));
  connect(PictureTest, &ExtraSoundTestPad::Pressed, this, &ExtraSoundW::TestNoteDown);
  connect(PictureTest, &ExtraSoundTestPad::Released, this, &ExtraSoundW::TestNoteUp);
  const auto& t = InterfaceTexts();
  CmdErase = AddSoundButton(this, QStringLiteral("Clear"), 2760, 6000);
  CmdErase->setToolTip(QString::fromStdString(t.GetOr("clear_sound", "Clear sound")));
  CmdInsert = AddSoundButton(this, QStringLiteral("Insert"), 4020, 6000);
  CmdCopy = AddSoundButton(this, QStringLiteral("Copy"), 5280, 6000);
  CmdPaste = AddSoundButton(this, QStringLiteral("Paste"), 6540, 6000);
  CmdSelMode = AddSoundButton(this, QStringLiteral("Rows"), 7800, 6000);
  CommandSvuota = AddSoundButton(this, QStringLiteral("Clear all"), 120, 6000);
  CommandSvuota->setToolTip(QString::fromStdString(t.GetOr("remove_all_sounds", "Remove all sounds")));
  vbkimport = AddSoundButton(this, QStringLiteral("..Import"), 2760, 6600);
  vbkExport = AddSoundButton(this, QStringLiteral("..Export"), 4020, 6600);
  CmdOk = AddSoundButton(this, QStringLiteral("OK"), 6540, 6600);
  CmdAnnulla = AddSoundButton(this, QString(), 7800, 6600);
  connect(CmdErase, &KawButton::Click, this, &ExtraSoundW::CmdErase_Click);
  connect(CmdInsert, &KawButton::Click, this, &ExtraSoundW::CmdInsert_Click);
  connect(CmdCopy, &KawButton::Click, this, &ExtraSoundW::CmdCopy_Click);
  connect(CmdPaste, &KawButton::Click, this, &ExtraSoundW::CmdPaste_Click);
  connect(CmdSelMode, &KawButton::Click, this, &ExtraSoundW::CmdSelMode_Click);
  connect(CommandSvuota, &KawButton::Click, this, &ExtraSoundW::CommandSvuota_Click);
  connect(vbkimport, &KawButton::Click, this, [this] {
    // The import replaces the table behind the grid, so a family has to be shown again to bring
    // the cells up to date.
    ImportVoiceList();
    ShowFamily(1);
  });
  connect(vbkExport, &KawButton::Click, this, [] { ExportVoiceList(); });
  connect(CmdOk, &KawButton::Click, this, &ExtraSoundW::CmdOk_Click);
  connect(CmdAnnulla, &KawButton::Click, this, &ExtraSoundW::CmdAnnulla_Click);
  Ui().SideWindowOpenFlag = true;
  // Also creates the cell items, which the editing and test methods use without a null check.
  ShowFamily(1);
}

ExtraSoundW::~ExtraSoundW() { Ui().SideWindowOpenFlag = false; }

// Rows count from 1 as in the table. The clamp keeps the index inside a family, so a row of 0
// gives entry 1.
ExtraSound& ExtraSoundW::Entry(int row) {
  return SoundTables().ExtraSounds[size_t(CurrentFamily)][size_t(std::clamp(row, 1, 128))];
}

void ExtraSoundW::ShowFamily(int f) {
  TextFlex->hide();
  MSFlexGridSounds->clearContents();
  LabelFamily->setText(Family[size_t(std::clamp(f, 0, 16))]->Caption());
  CurrentFamily = std::clamp(f, 0, 16);
  // Entries hold programs 0 to 127; with PCfrom1 they are shown as 1 to 128, so a stored 24 reads
  // 25.
  const int shift = Settings().PCfrom1 ? 1 : 0;
  for (int r = 1; r <= kRows; ++r) {
    const ExtraSound& e = Entry(r);
    const QStringList cells = e.Empty() ? QStringList{"", "", "", ""}
                                        : QStringList{Trimmed(e.Name), QString::number(e.Program + shift),
                                                      QString::number(e.BankMsb), QString::number(e.BankLsb)};
    // Grid rows count from 0 and entries from 1, hence r - 1.
    for (int c = 0; c < 4; ++c) MSFlexGridSounds->setItem(r - 1, c, new QTableWidgetItem(cells[c]));
  }
  MSFlexGridSounds->setCurrentCell(0, 0);
  MSFlexGridSounds->setHorizontalHeaderLabels({"Instrument Name", "Program PCG", "CC# 00  MSB", "CC# 32  LSB"});
}

void ExtraSoundW::BeginCellEdit() {
  // With no current column the name column is edited.
  const int r = MSFlexGridSounds->currentRow(), c = std::max(MSFlexGridSounds->currentColumn(), 0);
  TextFlex->setGeometry(MSFlexGridSounds->visualItemRect(MSFlexGridSounds->item(r, c)));
  TextFlex->setFont(MSFlexGridSounds->font());
  TextFlex->setText(MSFlexGridSounds->item(r, c)->text());
  TextFlex->selectAll();
  TextFlex->show();
  TextFlex->setFocus();
}

// Writes the text box into the entry and cell that are current now, so it has to run before the
// current cell moves.
void ExtraSoundW::TakeEdit() {
  const int r = MSFlexGridSounds->currentRow() + 1, c = std::max(MSFlexGridSounds->currentColumn(), 0);
  ExtraSound& e = Entry(r);
  const QString text = TextFlex->text();
  QTableWidgetItem* cell = MSFlexGridSounds->item(r - 1, c);
  if (c == 0) {
    // An emptied name empties the entry; its numbers stay.
    e.Name = text.isEmpty() ? std::string() : Fixed24(text.toLatin1().toStdString());
    cell->setText(text);
    return;
  }
  const bool fromOne = c == 1 && Settings().PCfrom1;
  // With PCfrom1 a typed 0 becomes 1 and is stored as 0, and 200 becomes 128 and is stored as 127.
  // The bank columns run from 0 to 127 in either case.
  const long v = std::clamp(CellNumber(text), fromOne ? 1L : 0L, fromOne ? 128L : 127L);
  if (c == 1) e.Program = uint8_t(fromOne ? v - 1 : v);
  if (c == 2) e.BankMsb = uint8_t(v);
  if (c == 3) e.BankLsb = uint8_t(v);
  // The cell shows the number after limiting, not the text as typed.
  cell->setText(QString::number(v));
}

void ExtraSoundW::EditRow(int row) {
  // The order matters: the text belongs to the old row and must be taken before setCurrentCell
  // moves on.
  TakeEdit();
  TextFlex->hide();
  // The clamp keeps Down on the last row in that row.
  MSFlexGridSounds->setCurrentCell(std::clamp(row, 1, kRows) - 1, std::max(MSFlexGridSounds->currentColumn(), 0));
  BeginCellEdit();
}

bool ExtraSoundW::eventFilter(QObject* watched, QEvent* event) {
  // Clicking elsewhere keeps the edit too. A box already hidden has had its text dealt with, hence
  // the visibility test.
  if (watched == TextFlex && event->type() == QEvent::FocusOut && TextFlex->isVisible()) TakeEdit();
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == MSFlexGridSounds && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    BeginCellEdit();
    return true;
  }
  if (watched != TextFlex) return QDialog::eventFilter(watched, event);
  switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No discard: the text is taken over as the box goes.
      TakeEdit();
      TextFlex->hide();
      MSFlexGridSounds->setFocus();
      return true;
    case Qt::Key_Down: EditRow(CurrentRow() + 1); return true;
    // On the first row the key is swallowed without moving, and the edit stays open.
    case Qt::Key_Up:
      if (CurrentRow() > 1) EditRow(CurrentRow() - 1);
      return true;
    default: return QDialog::eventFilter(watched, event);
  }
}

// Copies by value, so later edits of the row do not change what Paste inserts.
void ExtraSoundW::CmdCopy_Click() { CopiedSound = Entry(CurrentRow()); }

void ExtraSoundW::CmdPaste_Click() {
  Entry(CurrentRow()) = CopiedSound;
  ShowFamily(CurrentFamily);
}

void ExtraSoundW::CmdErase_Click() {
  if (CurrentRow() < 1) return;
  Entry(CurrentRow()) = ExtraSound{};
  ShowFamily(CurrentFamily);
}

void ExtraSoundW::CmdInsert_Click() {
  const int at = CurrentRow();
  if (at < 1) return;
  const int shift = Settings().PCfrom1 ? 1 : 0;
  // The grid serves as the copy of the old order: its cells are not redrawn until the end, so
  // entries can be overwritten going up. With at = 3, rows 1 and 2 stay in place, entry 3 becomes
  // the new one, and from there source lags by one, so a sound in row 3 goes to entry 4.
  int source = 0;
  for (int i = 1; i <= kRows; ++i) {
    if (i == at) {
      Entry(i) = {Fixed24(""), 0, 0, 0};
      continue;
    }
    ++source;
    const auto cell = [&](int c) { return MSFlexGridSounds->item(source - 1, c)->text(); };
    if (cell(0).isEmpty()) continue;
    // The cells show the program with the PCfrom1 shift, so it is taken off again before storing.
    Entry(i) = {Fixed24(cell(0).toLatin1().toStdString()), uint8_t(CellNumber(cell(1)) - shift),
                uint8_t(CellNumber(cell(2))), uint8_t(CellNumber(cell(3)))};
  }
  ShowFamily(CurrentFamily);
}

void ExtraSoundW::CommandSvuota_Click() {
  const auto& t = InterfaceTexts();
  // An answer other than 1 leaves the table alone. The file on disk is unchanged until OK.
  if (DialogBox().Query(t.GetOr("delete_all_sounds", "Delete all sounds?"), DialogBox().YesNo(),
                        t.GetOr("warning_title", "Warning!"), 0) != 1)
    return;
  SoundTables().ExtraSounds = std::vector<SoundFamily>(17);
  ShowFamily(CurrentFamily);
}

void ExtraSoundW::CmdSelMode_Click() {
  // Switches between single cells and whole rows. An open text box is put away, since row mode
  // does not edit on a click.
  const bool free = MSFlexGridSounds->selectionBehavior() == QAbstractItemView::SelectItems;
  MSFlexGridSounds->setSelectionBehavior(free ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  TextFlex->hide();
}

void ExtraSoundW::CmdOk_Click() {
  // The edits are in the table already, so writing the file is all that is left to do.
  SaveExtraSounds(ExtraSoundsFilePath());
  accept();
}

// Edits went directly into the shared table, so cancelling means reading the saved list back over
// them.
void ExtraSoundW::CmdAnnulla_Click() {
  // Without a list on disk the table goes back to what a missing list gives: nothing.
  if (!LoadExtraSounds(ExtraSoundsFilePath()) && !FileExistsByAttributes(ExtraSoundsFilePath()))
    SoundTables().ExtraSounds = std::vector<SoundFamily>(17);
  reject();
}

void ExtraSoundW::SendTestSound(int channel) {
  OpenMidiOutputs();
  const int r = MSFlexGridSounds->currentRow();
  long msb = 0, lsb = 0;
  // Control change is 176 on channel 1, hence 175 + channel; likewise 191 + channel gives program
  // change, 192 on channel 1.
  const uint8_t control = uint8_t(175 + channel);
  // A blank MSB cell ends the test sound here with nothing sent, and a blank LSB cell ends it
  // before the program change.
  if (!HoldsNumber(MSFlexGridSounds->item(r, 2)->text(), msb)) return;
  SendMidiShort(control, 0, uint8_t(std::clamp(msb, 0L, 127L)), false);
  if (!HoldsNumber(MSFlexGridSounds->item(r, 3)->text(), lsb)) return;
  SendMidiShort(control, 32, uint8_t(std::clamp(lsb, 0L, 127L)), false);
  // The program goes last because a bank select takes effect with the next program change. It is
  // read from the entry, which is free of the PCfrom1 shift.
  SendMidiShort(uint8_t(191 + channel), Entry(r + 1).Program, 0, false);
}

void ExtraSoundW::TestNoteDown(int x, int y) {
  SendTestSound(1);
  // Across the 214 pixel pad the note runs from 40 at the left edge to 87 at x = 213. Down its 64
  // pixels the velocity runs from 30 to 124. The note is kept so that the release ends the same
  // one.
  TestNote = int(std::lrint(x * 0.22 + 40));
  const int velocity = int(std::lrint(y * 1.5 + 30));
  SendMidiShort(144, uint8_t(std::clamp(TestNote, 0, 127)), uint8_t(std::clamp(velocity, 1, 127)), false);
}

// A note-on with velocity 0 counts as a note-off in MIDI.
void ExtraSoundW::TestNoteUp() { SendMidiShort(144, uint8_t(std::clamp(TestNote, 0, 127)), 0, false); }

void ExtraSoundW::keyPressEvent(QKeyEvent* e) {
  // A held key repeats its press event; ctrlHeld_ keeps the repeats from striking the note again.
  if (e->key() == Qt::Key_Control && !ctrlHeld_) {
    ctrlHeld_ = true;
    SendTestSound(1);
    TestNote = 64;
    SendMidiShort(144, 64, 110, false);
    return;
  }
  QDialog::keyPressEvent(e);
}

void ExtraSoundW::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeat also produces release events while the key is still down, and these must not cut
  // the note short.
  if (!e->isAutoRepeat()) {
    TestNoteUp();
    ctrlHeld_ = false;
  }
  QDialog::keyReleaseEvent(e);
}

}  // namespace tb
