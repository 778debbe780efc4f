/*
 * Edits the sound remap as text: LoadRemapCells turns the shared remap table into four arrays of
 * cells, ShowRemapGrid draws the current page from them, and CmdOk_Click parses them back into the
 * table and saves it. A chosen or typed sound travels through SoundChoice(), from where a
 * repeating timer moves it into the current cell. A program of 255 means no sound in the table and
 * nothing picked in SoundChoice(). The test sends its MIDI messages from the selected cell's shown
 * text.
 */
#include "sound/view/form_sound_remapping.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>

#include <cmath>
#include <cstdlib>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "midi/output_router.h"
#include "sound/sound_file_dialogs.h"
#include "sound/sound_remap.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds.h"
#include "sound/view/window_controls.h"

namespace tb {
namespace {

using forms::Twips;

constexpr const char* kRemapFilter = "Tamboro User Remap  (*.tmap)|*.tmap";
constexpr std::array<uint8_t, 5> kDrumTestNotes{36, 38, 40, 45, 49};
constexpr uint8_t kMelodicTestNote = 66;
constexpr int kDrumNoteMs = 200;
constexpr int kLargestTyped = 192;

std::string Texts(const char* slot, const char* english) { return InterfaceTexts().GetOr(slot, english); }

// The number a text starts with, blanks ignored, taken to the nearest whole number (halves to
// even); 0 when it starts with none.
long Value(const std::string& text) { return std::lrint(std::strtod(text.c_str(), nullptr)); }

// "p-m" as two numbers within 0..largest; false for any other shape.
bool SplitSound(const std::string& text, int largest, int& program, int& msb) {
  // A minus sign counts as a separator too: 12-3 gives 12 and 3, while -5-3 has three parts and is
  // refused. On failure program and msb keep their old values.
  const QStringList parts = QString::fromStdString(text).split('-');
  if (parts.size() != 2) return false;
  const long p = Value(parts[0].toStdString()), m = Value(parts[1].toStdString());
  if (p < 0 || p > largest || m < 0 || m > largest) return false;
  program = int(p);
  msb = int(m);
  return true;
}

// 255 stands for no sound, and the bank is then left out: (255, 3) gives -, (12, 3) gives 12-3.
std::string CellOf(uint8_t program, uint8_t msb) {
  return program == 255 ? "-" : std::to_string(program) + "-" + std::to_string(msb);
}

}  // namespace

bool FormSoundRemapping::DrumPage = false;

FormSoundRemapping::FormSoundRemapping(SoundMenuView& menu, std::function<void()> createMainChooser, QWidget* parent)
    : QDialog(parent), createMainChooser_(std::move(createMainChooser)) {
  setObjectName(QStringLiteral("FormSoundRemapping"));
  setWindowTitle(QStringLiteral("Tamboro Sound Remapping"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(Twips(8400), Twips(6600));
  FlexRemap = new QTableWidget(128, 2, this);
  FlexRemap->setGeometry(Twips(120), Twips(600), Twips(8160), Twips(5160));
  FlexRemap->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FlexRemap->setSelectionMode(QAbstractItemView::SingleSelection);
  FlexRemap->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  FlexRemap->setContextMenuPolicy(Qt::CustomContextMenu);
  FlexRemap->installEventFilter(this);
  ButtonInstrumental = AddSoundButton(this, QStringLiteral("Instruments Mode"), 120, 120);
  ButtonDrumKit = AddSoundButton(this, QStringLiteral("Drumkits Mode"), 1800, 120);
  for (KawButton* b : {ButtonInstrumental, ButtonDrumKit}) b->setFixedWidth(Twips(1560));
  PCTEST = AddSoundButton(this, QStringLiteral("TEST"), 3600, 120);
  Label37 = AddSoundLabel(this, QStringLiteral("[LEFT CTRL]"), 4860, 200, 1300);
  ButtonReinit = AddSoundButton(this, QStringLiteral("Restore"), 120, 5940);
  ButtonImport = AddSoundButton(this, QStringLiteral("Import"), 1440, 5940);
  ButtonExport = AddSoundButton(this, QStringLiteral("Export"), 2760, 5940);
  CmdOk = AddSoundButton(this, QStringLiteral("OK"), 7080, 5940);

  popRemapMenu = new QMenu(this);
  popSelectSound = popRemapMenu->addAction(QStringLiteral("Select Sound"));
  popInsertSound = popRemapMenu->addAction(QStringLiteral("Insert (PC,MSB)"));
  popDeleteSound = popRemapMenu->addAction(QStringLiteral("Empty Cell"));
  // No handler is connected: choosing it just closes the menu.
  popClose = popRemapMenu->addAction(QStringLiteral("<--"));
  connect(popSelectSound, &QAction::triggered, this, [this] { SelectSound(QCursor::pos()); });
  connect(popInsertSound, &QAction::triggered, this, &FormSoundRemapping::InsertSound);
  connect(popDeleteSound, &QAction::triggered, this, &FormSoundRemapping::ClearCell);
  // The signal's point is relative to the viewport, not to the table with its headers, so it is
  // mapped through the viewport.
  connect(FlexRemap, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popRemapMenu->popup(FlexRemap->viewport()->mapToGlobal(at)); });
  connect(FlexRemap, &QTableWidget::cellDoubleClicked, this, [this] { popRemapMenu->popup(QCursor::pos()); });
  connect(ButtonDrumKit, &KawButton::Click, this, [this] { SwitchPage(true); });
  connect(ButtonInstrumental, &KawButton::Click, this, [this] { SwitchPage(false); });
  connect(PCTEST, &KawButton::MouseDown, this, [this] { StartTest(); });
  connect(PCTEST, &KawButton::MouseUp, this, [this] { TestNotesOff(); });
  connect(ButtonReinit, &KawButton::Click, this, &FormSoundRemapping::Restore);
  connect(CmdOk, &KawButton::Click, this, &FormSoundRemapping::CmdOk_Click);
  connect(ButtonImport, &KawButton::Click, this, &FormSoundRemapping::ImportRemap);
  connect(ButtonExport, &KawButton::Click, this, &FormSoundRemapping::ExportRemap);
  TimerWaitPicked.setInterval(100);
  connect(&TimerWaitPicked, &QTimer::timeout, this, &FormSoundRemapping::DeliverPicked);
  testNotes.setSingleShot(true);
  connect(&testNotes, &QTimer::timeout, this, &FormSoundRemapping::PlayNextDrumNote);
  EasyInstrument1 = new EasyInstrument(this, menu);
  LoadSequence();
}

FormSoundRemapping::~FormSoundRemapping() {
  SoundChoice().RemapWindowOpen = false;
  TimerWaitPicked.stop();
  TestNotesOff();
}

// Runs at opening and after an import. It rereads the whole table, so edits held only in the cells
// are replaced.
void FormSoundRemapping::LoadSequence() {
  SoundChoice().RemapWindowOpen = true;
  FlexRemap->setHorizontalHeaderLabels(
      {QString::fromStdString(Texts("initial_patch_program", "Initial Patch/Program")),
       QString::fromStdString(Texts("to_patch_program", " -> to Patch/Program"))});
  ButtonDrumKit->setValue(DrumPage ? 1 : 0);
  ButtonInstrumental->setValue(DrumPage ? 0 : 1);
  SoundChoice().SelectedChannel = DrumPage ? 10 : 1;
  LoadRemapCells();
  ShowRemapGrid();
  FlexRemap->setCurrentCell(0, 0);
  popDeleteSound->setText(QString::fromStdString(Texts("clear_sound", "Clear sound")));
}

// Returns the stored text itself, so assigning to it edits the current page. DeliverPicked and
// ClearCell pass the grid's current row plus 1; with no current row that is 0, which the clamp
// turns into row 1.
std::string& FormSoundRemapping::Cell(int row, int column) {
  auto& cells = DrumPage ? (column == 0 ? DrumFromCells : DrumToCells) : (column == 0 ? InstrFromCells : InstrToCells);
  return cells[size_t(std::clamp(row, 1, 128) - 1)];
}

// Both pages are loaded together, so SwitchPage only has to redraw, and unsaved edits on the
// hidden page survive.
void FormSoundRemapping::LoadRemapCells() {
  const SoundRemapTable& t = SoundRemap();
  for (int k = 0; k < 128; ++k) {
    const SoundRemapEntry i = t.Instrument(k), d = t.Drum(k);
    InstrFromCells[size_t(k)] = CellOf(i.FromProgram, i.FromBankMsb);
    InstrToCells[size_t(k)] = CellOf(i.ToProgram, i.ToBankMsb);
    DrumFromCells[size_t(k)] = CellOf(d.FromProgram, d.FromBankMsb);
    DrumToCells[size_t(k)] = CellOf(d.ToProgram, d.ToBankMsb);
  }
}

void FormSoundRemapping::ShowRemapGrid() {
  FlexRemap->setUpdatesEnabled(false);
  for (int r = 1; r <= 128; ++r)
    for (int c = 0; c < 2; ++c) {
      const std::string& text = Cell(r, c);
      std::string shown = text + "  ";
      int program = 0, msb = 0;
      // The test for - comes first because SplitSound would accept it, as two empty parts that
      // both read as 0. A nonzero bank is looked up by program and bank; bank 0 takes the name
      // straight from the page's table, so 5-0 shows its entry 5.
      if (text != "-" && SplitSound(text, 255, program, msb))
        shown += msb != 0 ? GetInstrumentName(program, uint8_t(msb), 0, DrumPage)
                          : (DrumPage ? SoundTables().DrumKitNameTable : SoundTables().SoundNameTable)[size_t(program)];
      auto* item = FlexRemap->item(r - 1, c);
      if (!item) FlexRemap->setItem(r - 1, c, item = new QTableWidgetItem);
      item->setText(QString::fromStdString(shown));
    }
  FlexRemap->setUpdatesEnabled(true);
}

void FormSoundRemapping::SwitchPage(bool drums) {
  EasyInstrument1->hide();
  SoundChoice().SelectedChannel = drums ? 10 : 1;
  ButtonDrumKit->setValue(drums ? 1 : 0);
  ButtonInstrumental->setValue(drums ? 0 : 1);
  DrumPage = drums;
  ShowRemapGrid();
}

void FormSoundRemapping::SelectSound(const QPoint& globalAt) {
  QPoint at = mapFromGlobal(globalAt);
  at.setX(std::min(at.x(), width() - EasyInstrument1->width()));
  at.setY(std::min(at.y(), height() - EasyInstrument1->height()));
  EasyInstrument1->move(at);
  if (createMainChooser_) createMainChooser_();
  EasyInstrument1->show();
  EasyInstrument1->raise();
  EasyInstrument1->INIT(DrumPage ? 1 : 0);
  // Forgets an earlier pick before the timer starts, or it would land in the cell at the first
  // tick.
  SoundChoice().PickedProgram = SoundChoice().PickedBankMsb = 255;
  TimerWaitPicked.start();
}

void FormSoundRemapping::InsertSound() {
  EasyInstrument1->hide();
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  const std::string answer = DialogBox().InputQueryEx(this, "Insert value in the format [pcg-msb]",
                                                      "Insterting patch location", "0-0", DialogBox().OKCancel(), 0, false);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (answer.empty()) return;
  int program = 0, msb = 0;
  if (!SplitSound(answer, kLargestTyped, program, msb)) {
    DialogBox().QueryEx(this, "Error Inserting format", "Insert your values in format [pcg-msb]", DialogBox().OKOnly(),
                        0, false);
    return;
  }
  // The typed sound takes the same way as a picked one, through DeliverPicked. Its limit of 192
  // keeps it from being taken for the 255 that means none.
  SoundChoice().PickedProgram = program;
  SoundChoice().PickedBankMsb = msb;
  TimerWaitPicked.start();
}

// Called at every tick while the timer runs. The pick goes to the cell that is current at that
// moment, and resetting it to 255 afterwards keeps the next tick from writing it again. Only the
// cell text changes here; the table waits for OK.
void FormSoundRemapping::DeliverPicked() {
  SoundChoiceState& s = SoundChoice();
  if (s.PickedProgram == 255) return;
  const int row = FlexRemap->currentRow() + 1, column = std::max(FlexRemap->currentColumn(), 0);
  Cell(row, column) = std::to_string(s.PickedProgram) + "-" + std::to_string(s.PickedBankMsb);
  ShowRemapGrid();
  s.PickedProgram = s.PickedBankMsb = 255;
}

// Unlike a pick, this changes the table at once as well as the cell: CmdOk_Click skips cells
// holding -, so the old sound would otherwise remain in the table. Only the program of the chosen
// side becomes 255; its bank and the other side stay.
void FormSoundRemapping::ClearCell() {
  const int row = FlexRemap->currentRow() + 1, column = std::max(FlexRemap->currentColumn(), 0);
  Cell(row, column) = "-";
  SoundRemapTable& t = SoundRemap();
  const int k = std::clamp(row, 1, 128) - 1;
  SoundRemapEntry e = DrumPage ? t.Drum(k) : t.Instrument(k);
  (column == 0 ? e.FromProgram : e.ToProgram) = 255;
  if (DrumPage)
    t.SetDrum(k, e);
  else
    t.SetInstrument(k, e);
  ShowRemapGrid();
}

void FormSoundRemapping::Restore() {
  if (DialogBox().QueryEx(this, Texts("delete_all_sounds", "Delete all sounds?"), Texts("warning_title", "Warning!"),
                          DialogBox().YesNo(), 0, false) != 1)
    return;
  for (auto* cells : {&InstrFromCells, &InstrToCells, &DrumFromCells, &DrumToCells}) cells->fill("-");
  // The table is reset together with the cells for the same reason as in ClearCell: OK writes
  // nothing for a -.
  ResetSoundRemap();
  ShowRemapGrid();
}

void FormSoundRemapping::CmdOk_Click() {
  SoundRemapTable& t = SoundRemap();
  auto put = [](const std::string& cell, uint8_t& program, uint8_t& msb) {
    // A cell of one character is -, and its table entry is left as it stands. For 12-3 the program
    // becomes 12 and the bank 3; a missing part counts as 0 and larger numbers stop at 255.
    if (cell.size() <= 1) return;
    const QStringList parts = QString::fromStdString(cell).split('-');
    program = uint8_t(std::clamp(Value(parts.value(0).toStdString()), 0L, 255L));
    msb = uint8_t(std::clamp(Value(parts.value(1).toStdString()), 0L, 255L));
  };
  for (int drum = 0; drum < 2; ++drum)
    for (int k = 0; k < 128; ++k) {
      // e is a copy, so the changed entry has to be put back with SetDrum or SetInstrument.
      SoundRemapEntry e = drum ? t.Drum(k) : t.Instrument(k);
      put((drum ? DrumFromCells : InstrFromCells)[size_t(k)], e.FromProgram, e.FromBankMsb);
      put((drum ? DrumToCells : InstrToCells)[size_t(k)], e.ToProgram, e.ToBankMsb);
      if (drum)
        t.SetDrum(k, e);
      else
        t.SetInstrument(k, e);
    }
  SaveSoundRemap(Paths().SoundRemapPath);
  accept();
}

void FormSoundRemapping::StartTest() {
  testNotes.stop();
  const int channel = DrumPage ? 10 : 1;
  SoundChoice().SelectedChannel = channel;
  const QTableWidgetItem* item = FlexRemap->currentItem();
  int program = 0, msb = 0;
  if (!item || !SplitSound(item->text().toStdString(), kLargestTyped, program, msb)) return;
  const uint8_t control = uint8_t(0xB0 + channel - 1);
  if (program >= kFirstUserProgram) {
    SendUserSound(channel, program - 127);
  } else {
    // Controller 121 resets the channel's controllers but by MIDI convention not the sound
    // controllers 71 to 78, so these are set to their middle value, 64. Bank select (0 and 32)
    // must come before the program change, which is what puts the bank into effect.
    SendMidiShort(control, 121, 0, false);
    for (uint8_t controller : {71, 74, 73, 72, 75, 77, 78, 76}) SendMidiShort(control, controller, 64, false);
    SendMidiShort(control, 0, uint8_t(msb), false);
    SendMidiShort(control, 32, 0, false);
    SendMidiShort(uint8_t(0xC0 + channel - 1), uint8_t(program), 0, false);
  }
  if (DrumPage) {
    nextDrumNote_ = 0;
    PlayNextDrumNote();
  } else {
    SendMidiShort(0x90, kMelodicTestNote, 120, false);
  }
}

// Plays one note and sets the timer for the next, so the five fall at about 0, 200, 400, 600 and
// 800 ms. The tick after the last finds the index at 5 and starts nothing more.
void FormSoundRemapping::PlayNextDrumNote() {
  if (nextDrumNote_ >= kDrumTestNotes.size()) return;
  SendMidiShort(0x99, kDrumTestNotes[nextDrumNote_++], 120, false);
  testNotes.start(kDrumNoteMs);
}

void FormSoundRemapping::TestNotesOff() {
  testNotes.stop();
  // With the index at the end of the list, a late tick plays nothing.
  nextDrumNote_ = kDrumTestNotes.size();
  // A note-on with velocity 0 counts as note-off; all five drum notes get one, played or not.
  if (DrumPage)
    for (uint8_t note : kDrumTestNotes) SendMidiShort(0x99, note, 0, false);
  else
    SendMidiShort(0x90, kMelodicTestNote, 0, false);
}

void FormSoundRemapping::ImportRemap() {
  const auto path = ChooseSoundImportFile(Paths().UserFolderPath + "/MyMap", kRemapFilter);
  if (!path || !LoadSoundRemap(*path)) {
    DialogBox().QueryEx(this, Texts("invalid_file", "* - Invalid file"), Texts("warning_title", "Warning!"),
                        DialogBox().OKOnly(), 0, false);
    return;
  }
  // Rereads the cells, or OK would write the old ones over the imported table.
  LoadSequence();
}

void FormSoundRemapping::ExportRemap() {
  const auto path = ChooseSoundExportFile(Paths().UserFolderPath + "/MyRemap", kRemapFilter, ".tmap");
  if (path && SaveSoundRemap(*path))
    DialogBox().QueryEx(this, Texts("file_saved_successfully", "File saved successfully."), Texts("info_title", "Info"),
                        DialogBox().OKOnly(), 0, false);
}

void FormSoundRemapping::CloseQuery() {
  if (DialogBox().QueryEx(this, Texts("close", "Close") + " ?", Texts("info_title", "Info"), DialogBox().YesNo(), 0,
                          false) == 1)
    reject();
}

void FormSoundRemapping::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Handled here because QDialog would close on Escape without asking.
    CloseQuery();
  } else if (e->key() == Qt::Key_Control && !testKeyHeld_) {
    StartTest();
    // Key repeat sends more presses while Ctrl is held; the flag keeps them from restarting the
    // test.
    testKeyHeld_ = true;
  } else {
    QDialog::keyPressEvent(e);
  }
}

// Releasing any key ends the test, not only Ctrl. The releases that key repeat makes are skipped,
// since clearing the flag on them would let the next press start the test again.
void FormSoundRemapping::keyReleaseEvent(QKeyEvent* e) {
  if (!e->isAutoRepeat()) {
    TestNotesOff();
    testKeyHeld_ = false;
  }
  QDialog::keyReleaseEvent(e);
}

bool FormSoundRemapping::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FlexRemap && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    ClearCell();
    // Returning true keeps the table from handling the Delete key as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tb
