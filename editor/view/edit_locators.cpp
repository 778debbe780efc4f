// The locator frame of the song editor: the grid and its cell editor, recording, steps,
// clearing, jumps and loops, start and end, the lock, the save buttons and the marks.
#include "editor/view/edit_locators.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

#include "controls/popup_menu.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/auto_chords.h"
#include "editor/locator_store.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_look.h"
#include "editor/view/edit_track_view.h"
#include "controls/placed_controls.h"
#include "editor/view/loc_image_w.h"
#include "midi/beats_bars.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/locator_jumps.h"

namespace tb {
namespace {

// Shows and edits the ten locators of the current song, which live in the shared Locators() state
// in slots 1 to 10. The grid's current column picks the locator that the buttons work on. A
// handler changes the state first and then calls RefreshLocatori, which writes the grid, the song
// settings and the track's marks from it, and often ShowLocatorSign, which places the sign. Typed
// cells take a longer way: a double click opens a line edit over the cell, eventFilter catches its
// keys, and StoreCellEntry checks, converts and stores the text.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Index 0 stands for no locator and shows "-"; the remainder keeps the label to one digit, so 10
// shows "0" and 7 shows "7".
QString LocatorDigit(int index) { return index == 0 ? QStringLiteral("-") : QString::number(index % 10); }

}  // namespace

// Both edit and hooks are kept as references, so they must outlive the frame. The Edit is also the
// QObject parent and deletes it.
EditLocatorFrame::EditLocatorFrame(Edit& edit, QWidget* frame, const EditHooks& hooks)
    : QObject(&edit), edit_(edit), hooks_(hooks) {
  LabelLoc = PlacedLabel(frame, {}, {6, 4, 110, 16});
  FlexLocatori = new QTableWidget(2, 10, frame);
  FlexLocatori->setGeometry(120, 4, 602, 46);
  FlexLocatori->horizontalHeader()->hide();
  FlexLocatori->verticalHeader()->hide();
  FlexLocatori->verticalHeader()->setDefaultSectionSize(21);
  // The table's own editing stays off because TextFlex is the cell editor, with its own checks
  // before a value is stored.
  FlexLocatori->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FlexLocatori->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FlexLocatori->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int c = 0; c < 10; ++c) {
    FlexLocatori->setColumnWidth(c, 60);
    // RefreshLocatori and OpenCellEditor use item() without a null test, so each cell needs its
    // item from the start.
    for (int r = 0; r < 2; ++r) FlexLocatori->setItem(r, c, new QTableWidgetItem);
  }
  // Set before currentCellChanged is connected: ShowLocatorSign would otherwise run here, while
  // LabelMisura is still null.
  FlexLocatori->setCurrentCell(0, 0);
  FlexLocatori->installEventFilter(this);
  TextFlex = new QLineEdit(frame);
  TextFlex->hide();
  TextFlex->installEventFilter(this);
  connect(FlexLocatori, &QTableWidget::cellDoubleClicked, this, [this] { FlexLocatori_DblClick(); });
  connect(FlexLocatori, &QTableWidget::currentCellChanged, this, [this] { ShowLocatorSign(); });

  for (int k = 0; k < 3; ++k) {
    LocDec[size_t(k)] = PlacedButton(frame, {}, {730 + k * 38, 4, 36, 20});
    LocInc[size_t(k)] = PlacedButton(frame, {}, {730 + k * 38, 28, 36, 20});
    connect(LocDec[size_t(k)], &KawButton::Click, this, [this, k] { LocDec_MouseDown(k); });
    connect(LocInc[size_t(k)], &KawButton::Click, this, [this, k] { LocInc_MouseDown(k); });
  }
  vbkRec = PlacedButton(frame, QStringLiteral("Rec"), {848, 4, 50, 20});
  vbkGo = PlacedButton(frame, QStringLiteral("Go"), {848, 28, 50, 20});
  CheckLockloc = PlacedButton(frame, QStringLiteral("Lock"), {902, 4, 52, 20});
  CheckLockloc->setToggle(true);
  CommandSAVE = PlacedButton(frame, {}, {902, 28, 52, 20});
  CmdDelete = PlacedButton(frame, Q(Tx("delete", "Delete")), {6, 56, 70, 20});
  CmdJump = PlacedButton(frame, Q(Tx("editor_jump", "Jump")), {6, 74, 70, 20});
  CmdLoop = PlacedButton(frame, Q(Tx("editor_loop", "Loop")), {80, 74, 70, 20});
  CmdLocMT = PlacedButton(frame, QStringLiteral("Bar/Tick"), {80, 56, 70, 20});
  CmdLocImage = PlacedButton(frame, Q(Tx("editor_details", "Details")), {730, 56, 74, 20});
  LabelStartLoc = PlacedLabel(frame, {}, {160, 58, 120, 16});
  LabelEndLoc = PlacedLabel(frame, {}, {160, 76, 120, 16});
  for (int i = 0; i <= 10; ++i) {
    labelStart[size_t(i)] = PlacedLabel(frame, LocatorDigit(i), {290 + i * 20, 58, 18, 16});
    labelEnd[size_t(i)] = PlacedLabel(frame, LocatorDigit(i), {290 + i * 20, 76, 18, 16});
    for (QLabel* l : {labelStart[size_t(i)], labelEnd[size_t(i)]}) {
      l->setAlignment(Qt::AlignCenter);
      l->installEventFilter(this);
    }
  }
  LabelMisura = PlacedLabel(frame, {}, {520, 58, 200, 16});

  connect(vbkRec, &KawButton::Click, this, &EditLocatorFrame::VbkRec_Click);
  // Go acts on the press, not on the finished click, and reads the selection at that moment.
  connect(vbkGo, &KawButton::MouseDown, this, [this] {
    int n = Selected();
    GotoLocator(n, false);
  });
  connect(CmdDelete, &KawButton::Click, this, &EditLocatorFrame::CmdDelete_Click);
  connect(CmdJump, &KawButton::Click, this, &EditLocatorFrame::CmdJump_Click);
  connect(CmdLoop, &KawButton::Click, this, &EditLocatorFrame::CmdLoop_Click);
  connect(CmdLocMT, &KawButton::Click, this, [this] {
    ShowRawPositions = !ShowRawPositions;
    RefreshLocatori(false);
  });
  connect(CheckLockloc, &KawButton::Click, this, [this] { SongEditor().LocatorsLocked = CheckLockloc->Value() == 1; });
  connect(CommandSAVE, &KawButton::Click, this, [] { SaveLocatorsToDatabase(); });
  connect(CmdLocImage, &KawButton::Click, this, &EditLocatorFrame::CmdLocImage_Click);
}

void EditLocatorFrame::SetUpTexts() {
  LabelLoc->setText(Q(Tx("song_markers", "Song markers")));
  LabelStartLoc->setText(Q(Tx("start_from_marker", "Start from a marker")));
  LabelEndLoc->setText(Q(Tx("end_to_marker", "End to Marker")));
  CommandSAVE->setToolTip(Q(Tx("save_markers_song", "Save markers for the song")));
  CommandSAVE->setCaption(Q(Tx("save", "Save")));
  CheckLockloc->setToolTip(Q(Tx("lock_markers", "Lock / Unlock markers")));
  CmdLocImage->setToolTip(Q(Tx("markers_details", "Markers - Details")));
  // The step buttons read their amounts from here. Until this has run the three steps are 0 and
  // the buttons move nothing.
  LocatorSteps = {30, 10, 1};
  for (size_t k = 0; k < 3; ++k) {
    LocDec[k]->setCaption(QStringLiteral("-") + QString::number(LocatorSteps[k]));
    LocInc[k]->setCaption(QStringLiteral("+") + QString::number(LocatorSteps[k]));
  }
}

void EditLocatorFrame::ShowForSong(SongKind kind, bool song) {
  // Passing true redraws without marking the locators as edited, since loading a song is no change
  // by the user.
  if (song) RefreshLocatori(true);
  else FlexLocatori->setCurrentCell(FlexLocatori->currentRow() < 0 ? 0 : FlexLocatori->currentRow(), 0);
  CmdLocMT->setVisible(kind == kMidiSong);
  for (KawButton* b : {CmdLocImage, CmdJump, CmdLoop}) b->setVisible(kind == kMidiSong || kind == kAudioSong);
  TextFlex->hide();
  // Called directly because the table sends currentCellChanged only when the cell changes, and a
  // new song often starts on the same cell.
  ShowLocatorSign();
  CheckLockloc->setValue(SongEditor().LocatorsLocked ? 1 : 0);
  for (int c = 0; c < 9; ++c) FlexLocatori->setColumnWidth(c, FlexLocatori->width() / 10);
}

// Index 0, the "-" label, is lit when no start or end locator is set. The click handlers below
// don't call this, so their choice gets its colour at the next call.
void EditLocatorFrame::ShowStartAndEnd() {
  const LocatorState& s = Locators();
  for (int i = 0; i <= 10; ++i) {
    SetTextColour(labelStart[size_t(i)], i == s.StartLocator ? QColor(6, 122, 43) : QColor(70, 70, 70));
    SetTextColour(labelEnd[size_t(i)], i == s.EndLocator ? QColor(158, 33, 33) : QColor(70, 70, 70));
  }
}

// The table reports column -1 when it has no current cell; that counts as the first column, so the
// result can index the grid.
int EditLocatorFrame::GetIndiceLocatore() const { return std::max(0, FlexLocatori->currentColumn()); }

// Slots in Current are counted from 1 and grid columns from 0, hence the added 1: column 9 is
// locator 10.
int EditLocatorFrame::Selected() const { return GetIndiceLocatore() + 1; }
int32_t EditLocatorFrame::SongEnd() const { return LocatorSongEnd(PlayingSongKind(), edit_.SongLengthMs()); }

QString EditLocatorFrame::LongPosition(int32_t position) const { return Q(FormatSongPosition(position, false)); }

// Redraws from the state, so callers must have made their change before the call.
void EditLocatorFrame::RefreshLocatori(bool initial) {
  const SongKind kind = PlayingSongKind();
  LocatorState& s = Locators();
  // A position above 0 is what counts as a locator here; a slot with just a name leaves
  // HasLocators false.
  bool any = false;
  for (int n = 1; n <= 10; ++n) {
    const SongLocator& l = s.Current[size_t(n)];
    const std::string text = LocatorPositionText(kind, l.Position, ShowRawPositions);
    FlexLocatori->item(0, n - 1)->setText(Q(text));
    FlexLocatori->item(1, n - 1)->setText(Q(l.Name));
    any = any || l.Position > 0;
  }
  CurrentSongSettings().HasLocators = any;
  LabelMisura->setText(LongPosition(s.Current[size_t(Selected())].Position));
  edit_.Track().ShowMarks(LocatorMarkFactor());
  emit midi::Events().RefreshLocatorButtonsRequested();
  // This flag is the reason for the parameter: a plain redraw after loading passes true and leaves
  // the flag as it was.
  if (!initial) CurrentSongSettings().LocatorsEdited = true;
}

void EditLocatorFrame::ShowLocatorSign() {
  const int32_t position = Locators().Current[size_t(Selected())].Position;
  // The sign shows from position 1 on, as 0 means an unset locator. With a mark factor of 1,
  // position 10000 gives 10000 / 250 - 3 = 37.
  edit_.Track().ShowSign(position >= 1, LocatorMarkFactor() * position / 250.0 - 3);
  if (position >= 1) LabelMisura->setText(LongPosition(position));
}

void EditLocatorFrame::SelectMark(int n) {
  // Moving the current cell also fires currentCellChanged, which moves the sign. The focus then
  // lets the Delete key reach the grid's branch in eventFilter.
  FlexLocatori->setCurrentCell(1, n - 1);
  FlexLocatori->setFocus();
}

void EditLocatorFrame::Rec_AT(int n) {
  // Without a play position nothing is recorded and locator n keeps its old value; the redraw
  // below still runs.
  if (const auto position = LocatorPlayPosition()) RecordLocator(Locators(), n, *position);
  RefreshLocatori(false);
  ShowLocatorSign();
}

void EditLocatorFrame::RecLOCATOR() {
  if (!Ui().EditViewShown) return;
  // The slot is chosen by RecAtFreeLocator, not by the grid's selection, which stays where it is.
  if (const auto position = LocatorPlayPosition()) RecAtFreeLocator(Locators(), *position);
  RefreshLocatori(false);
}

void EditLocatorFrame::VbkRec_Click() {
  Rec_AT(Selected());
  edit_.Track().TakeFocus();
}

void EditLocatorFrame::LocDec_MouseDown(int index) {
  // The index is held to 0 to 2 so that a caller from outside can't read past the steps. Index 0
  // moves the locator back by 30, with the song's end passed along as the limit.
  StepLocator(Locators(), Selected(), -LocatorSteps[size_t(std::clamp(index, 0, 2))], SongEnd());
  RefreshLocatori(false);
  ShowLocatorSign();
}

void EditLocatorFrame::LocInc_MouseDown(int index) {
  StepLocator(Locators(), Selected(), LocatorSteps[size_t(std::clamp(index, 0, 2))], SongEnd());
  RefreshLocatori(false);
  ShowLocatorSign();
}

void EditLocatorFrame::CmdDelete_Click() {
  ClearLocator(Locators(), Selected());
  RefreshLocatori(false);
  ShowLocatorSign();
  hooks_.FocusMain();
}

void EditLocatorFrame::FlexLocatori_DblClick() {
  const int s = Selected();
  // An unset locator has nothing to edit, so a double click on either of its cells records the
  // play position instead.
  if (Locators().Current[size_t(s)].Position <= 0) {
    Rec_AT(s);
    return;
  }
  cellRow_ = std::max(0, FlexLocatori->currentRow());
  const bool midi = PlayingSongKind() == kMidiSong;
  // Remembered for StoreCellEntry: the text is then a bar and beat and must be turned back into a
  // position. That holds for the position row of a MIDI song while raw positions are off.
  cellBarBeat_ = cellRow_ == 0 && midi && !ShowRawPositions;
  CellEntryRules rules;
  // A raw position gets its own entry rules, with the song's end among them. Names and bar/beat
  // texts keep the default rules.
  if (cellRow_ == 0 && !cellBarBeat_) rules = {true, double(SongEnd()), 1, true, true, 0};
  OpenCellEditor(rules);
}

void EditLocatorFrame::OpenCellEditor(const CellEntryRules& rules) {
  cell_ = rules;
  const QRect cell = FlexLocatori->visualItemRect(FlexLocatori->item(cellRow_, FlexLocatori->currentColumn()));
  // The cell's rectangle is relative to the table, while the line edit is a child of the same
  // frame as the table, so the table's own offset is added.
  TextFlex->setGeometry(FlexLocatori->x() + cell.x(), FlexLocatori->y() + cell.y(), cell.width(),
                        cell.height());
  TextFlex->setFont(FlexLocatori->font());
  TextFlex->setText(FlexLocatori->item(cellRow_, FlexLocatori->currentColumn())->text());
  TextFlex->selectAll();
  TextFlex->show();
  TextFlex->setFocus();
}

void EditLocatorFrame::CloseCellEditor(bool check) {
  // Hiding the box can itself cause a loss of focus; once it is hidden there is nothing left to
  // close.
  if (!TextFlex->isVisible()) return;
  // Escape sets the flag, and it is used up here so that it skips a single check. Leaving the box
  // tidies its text but doesn't store it: StoreCellEntry runs just for Return and Enter.
  if (cellCancelled_) cellCancelled_ = false;
  else if (check) TextFlex->setText(Q(CheckCellEntry(cell_, TextFlex->text().toStdString())));
  TextFlex->hide();
}

void EditLocatorFrame::StoreCellEntry() {
  std::string text = CheckCellEntry(cell_, TextFlex->text().toStdString());
  if (cellBarBeat_) {
    // The numerator is raised to at least 1, so the conversion never gets a bar of zero beats.
    const std::optional<int32_t> p = BarBeatPosition(text, std::max<int>(1, ReadSongSnapshot().numerator));
    // Text that gives no position closes the box and leaves the locator unchanged.
    if (!p) {
      TextFlex->hide();
      return;
    }
    // Written back as a number, so that bar/beat and raw entries share the parsing below.
    text = std::to_string(*p);
  }
  SongLocator& l = Locators().Current[size_t(Selected())];
  // Rounds to a whole position, by default with halves going to the even number: 2.5 becomes 2 and
  // 3.5 becomes 4. In the name row the text is cut to 16 bytes instead.
  if (cellRow_ == 0) l.Position = static_cast<int32_t>(std::nearbyint(LeadingNumber(text)));
  else l.Name = text.substr(0, 16);
  TextFlex->hide();
  RefreshLocatori(false);
  ShowLocatorSign();
}

bool EditLocatorFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextFlex) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        StoreCellEntry();
        // Returning true keeps the key from the line edit, which has already been hidden.
        return true;
      }
      if (key == Qt::Key_Escape) {
        cellCancelled_ = true;
        TextFlex->hide();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      CloseCellEditor(true);
    }
  } else if (watched == FlexLocatori && event->type() == QEvent::KeyPress) {
    // Every key refreshes; Delete clears the selected locator first.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) ClearLocator(Locators(), Selected());
    // The filter runs before the table handles the key. An arrow key therefore moves the selection
    // after this redraw, and currentCellChanged then updates the sign.
    RefreshLocatori(false);
    ShowLocatorSign();
  } else if (event->type() == QEvent::MouseButtonPress) {
    // One filter serves both rows of labels, so the clicked one is found by comparing pointers;
    // its index is the locator number, 0 for none.
    for (int i = 0; i <= 10; ++i) {
      if (watched == labelStart[size_t(i)]) LabelStart_Click(i);
      if (watched == labelEnd[size_t(i)]) LabelEnd_Click(i);
    }
  }
  return QObject::eventFilter(watched, event);
}

// The marker menu over the selection's locator: the choice 0 to 9, 99 for "Delete\Remove",
// 100 for none.
int EditLocatorFrame::MarkerMenu(const QString& title) {
  PopupMenuReset();
  PopupMenuAddItem(title, QStringLiteral("100"), false, false, true);
  // The choice 0 stands for locator 10, but it is returned as 0; turning it into a slot is left to
  // the caller.
  PopupMenuAddItem(QStringLiteral("0 (10)"), QStringLiteral("0"), false, true, false);
  for (int d = 1; d <= 9; ++d) PopupMenuAddItem(QString::number(d), QString::number(d), false, true, false);
  PopupMenuAddSeparator();
  PopupMenuAddItem(QStringLiteral("Delete\\Remove"), QStringLiteral("99"), false, true, false);
  const int32_t id = PopupMenuShow(&edit_);
  // The menu returns an item's id, so the matching item is looked up to read its tag. This must
  // come before another PopupMenuReset, which CmdLoop_Click does for its second menu.
  for (const PopupMenuItem& item : PopupMenuItems()) {
    if (id > 0 && item.Id == id) return item.Tag.toInt();
  }
  return kMarkerNoChoice;
}

void EditLocatorFrame::RecordMarkerFromMenu() {
  // The choice names the locator to record, with 0 turned into 10, whereas removing works on the
  // selected column. No choice matches neither branch.
  const int choice = MarkerMenu(QStringLiteral("REC marker:"));
  if (choice == kMarkerRemove) ClearLocator(Locators(), GetIndiceLocatore() + 1);
  else if (choice >= 0 && choice <= 9) Rec_AT(choice == 0 ? 10 : choice);
  RefreshLocatori(false);
}

void EditLocatorFrame::CmdJump_Click() {
  const int s = std::max(0, FlexLocatori->currentColumn()) + 1;
  const int choice = MarkerMenu(QString::number(s) + QLatin1Char(':') + Q(Locators().Current[size_t(s)].Name) +
                                QStringLiteral(" - ") + Q(Tx("jump_to_marker", "Jump to marker")));
  // The choice is passed on as it is, including 0 for locator 10 and the values for remove and no
  // choice, which SetLocatorJump has to tell apart.
  SetLocatorJump(Locators(), s, choice);
  RefreshLocatori(false);
}

void EditLocatorFrame::CmdLoop_Click() {
  const int s = std::max(0, FlexLocatori->currentColumn()) + 1;
  const int choice = MarkerMenu(QString::number(s) + QLatin1Char(':') + Q(Locators().Current[size_t(s)].Name) +
                                QStringLiteral(" - ") + Q(Tx("loop_to_marker", "Loop to marker")));
  // Stays -1 when no target was chosen, since the second menu is then not shown.
  int count = -1;
  if (choice >= 0 && choice <= 9) {
    PopupMenuReset();
    PopupMenuAddItem(Q(Tx("continuous_loop", "Continuous loop")), {}, false, true, false);
    for (int k = 1; k <= 8; ++k) PopupMenuAddItem(QStringLiteral("x ") + QString::number(k), {}, false, true, false);
    // The count comes from the returned id less one. A result of 0 from the menu thus gives -1,
    // the same value as when the menu was not shown.
    count = PopupMenuShow(&edit_) - 1;
  }
  SetLocatorLoop(Locators(), s, choice, count);
  RefreshLocatori(false);
}

void EditLocatorFrame::LabelStart_Click(int index) {
  Locators().StartLocator = static_cast<uint8_t>(index);
  RefreshLocatori(false);
}

void EditLocatorFrame::LabelEnd_Click(int index) {
  // A playing song is paused before its end locator changes; the start locator needs no such step.
  if (!TransportFlags().Paused && hooks_.pauseResume) hooks_.pauseResume();
  Locators().EndLocator = static_cast<uint8_t>(index);
  RefreshLocatori(false);
}

void EditLocatorFrame::CmdLocImage_Click() {
  if (CurrentSongSlot().Id != 0) {
    // A MIDI song is paused before the details window opens, while an audio song plays on. exec()
    // blocks until the window closes, so the focus returns to the main window after that.
    if (PlayingSongKind() == kMidiSong && !TransportFlags().Paused && hooks_.pauseResume) hooks_.pauseResume();
    LocImageW window(CurrentSongSlot().Id, &edit_);
    window.exec();
  }
  hooks_.FocusMain();
}

}  // namespace tb
