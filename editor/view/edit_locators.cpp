// The locator frame of the song editor: the grid and its cell editor, recording, steps,
// clearing, jumps and loops, start and end, the lock, the save buttons and the marks.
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

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString LocatorDigit(int index) { return index == 0 ? QStringLiteral("-") : QString::number(index % 10); }

}  // namespace

void Edit::BuildLocatorFrame() {
  FrameLoc = new QFrame(this);
  FrameLoc->setFrameShape(QFrame::Box);
  FrameLoc->setGeometry(4, 96, 960, 96);
  LabelLoc = PlacedLabel(FrameLoc, {}, {6, 4, 110, 16});
  FlexLocatori = new QTableWidget(2, 10, FrameLoc);
  FlexLocatori->setGeometry(120, 4, 602, 46);
  FlexLocatori->horizontalHeader()->hide();
  FlexLocatori->verticalHeader()->hide();
  FlexLocatori->verticalHeader()->setDefaultSectionSize(21);
  FlexLocatori->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FlexLocatori->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FlexLocatori->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int c = 0; c < 10; ++c) {
    FlexLocatori->setColumnWidth(c, 60);
    for (int r = 0; r < 2; ++r) FlexLocatori->setItem(r, c, new QTableWidgetItem);
  }
  FlexLocatori->setCurrentCell(0, 0);
  FlexLocatori->installEventFilter(this);
  TextFlex = new QLineEdit(FrameLoc);
  TextFlex->hide();
  TextFlex->installEventFilter(this);
  connect(FlexLocatori, &QTableWidget::cellDoubleClicked, this, [this] { FlexLocatori_DblClick(); });
  connect(FlexLocatori, &QTableWidget::currentCellChanged, this, [this] { ShowLocatorSign(); });

  for (int k = 0; k < 3; ++k) {
    LocDec[size_t(k)] = PlacedButton(FrameLoc, {}, {730 + k * 38, 4, 36, 20});
    LocInc[size_t(k)] = PlacedButton(FrameLoc, {}, {730 + k * 38, 28, 36, 20});
    connect(LocDec[size_t(k)], &KawButton::Click, this, [this, k] { LocDec_MouseDown(k); });
    connect(LocInc[size_t(k)], &KawButton::Click, this, [this, k] { LocInc_MouseDown(k); });
  }
  vbkRec = PlacedButton(FrameLoc, QStringLiteral("Rec"), {848, 4, 50, 20});
  vbkGo = PlacedButton(FrameLoc, QStringLiteral("Go"), {848, 28, 50, 20});
  CheckLockloc = PlacedButton(FrameLoc, QStringLiteral("Lock"), {902, 4, 52, 20});
  CheckLockloc->setToggle(true);
  CommandSAVE = PlacedButton(FrameLoc, {}, {902, 28, 52, 20});
  CmdDelete = PlacedButton(FrameLoc, Q(Tx("delete", "Delete")), {6, 56, 70, 20});
  CmdJump = PlacedButton(FrameLoc, Q(Tx("editor_jump", "Jump")), {6, 74, 70, 20});
  CmdLoop = PlacedButton(FrameLoc, Q(Tx("editor_loop", "Loop")), {80, 74, 70, 20});
  CmdLocMT = PlacedButton(FrameLoc, QStringLiteral("Bar/Tick"), {80, 56, 70, 20});
  CmdLocImage = PlacedButton(FrameLoc, Q(Tx("editor_details", "Details")), {730, 56, 74, 20});
  cmdAutoChords = PlacedButton(FrameLoc, Q(Tx("editor_auto_chords", "Auto chords")), {730, 74, 74, 20});
  LabelStartLoc = PlacedLabel(FrameLoc, {}, {160, 58, 120, 16});
  LabelEndLoc = PlacedLabel(FrameLoc, {}, {160, 76, 120, 16});
  for (int i = 0; i <= 10; ++i) {
    labelStart[size_t(i)] = PlacedLabel(FrameLoc, LocatorDigit(i), {290 + i * 20, 58, 18, 16});
    labelEnd[size_t(i)] = PlacedLabel(FrameLoc, LocatorDigit(i), {290 + i * 20, 76, 18, 16});
    for (QLabel* l : {labelStart[size_t(i)], labelEnd[size_t(i)]}) {
      l->setAlignment(Qt::AlignCenter);
      l->installEventFilter(this);
    }
  }
  LabelMisura = PlacedLabel(FrameLoc, {}, {520, 58, 200, 16});

  connect(vbkRec, &KawButton::Click, this, &Edit::VbkRec_Click);
  connect(vbkGo, &KawButton::MouseDown, this, [this] {
    int n = Selected();
    GotoLocator(n, false);
  });
  connect(CmdDelete, &KawButton::Click, this, &Edit::CmdDelete_Click);
  connect(cmdAutoChords, &KawButton::Click, this, &Edit::cmdAutoChords_Click);
  connect(CmdJump, &KawButton::Click, this, &Edit::CmdJump_Click);
  connect(CmdLoop, &KawButton::Click, this, &Edit::CmdLoop_Click);
  connect(CmdLocMT, &KawButton::Click, this, [this] {
    ShowRawPositions = !ShowRawPositions;
    RefreshLocatori(false);
  });
  connect(CheckLockloc, &KawButton::Click, this, [this] { SongEditor().LocatorsLocked = CheckLockloc->Value() == 1; });
  connect(CommandSAVE, &KawButton::Click, this, &Edit::SaveLOCATORS);
  connect(CmdLocImage, &KawButton::Click, this, &Edit::CmdLocImage_Click);
}

int Edit::Selected() const { return std::max(0, FlexLocatori->currentColumn()) + 1; }
int Edit::GetIndiceLocatore() const { return Selected() - 1; }

int32_t Edit::SongEnd() const { return LocatorSongEnd(Kind(), songLengthMs_); }

QString Edit::LongPosition(int32_t position) const { return Q(FormatSongPosition(position, false)); }

void Edit::RefreshLocatori(bool initial) {
  const SongKind kind = Kind();
  LocatorState& s = Locators();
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
  track_->ShowMarks(LocatorMarkFactor());
  emit midi::Events().RefreshLocatorButtonsRequested();
  if (!initial) CurrentSongSettings().LocatorsEdited = true;
}

void Edit::ShowLocatorSign() {
  const int32_t position = Locators().Current[size_t(Selected())].Position;
  track_->ShowSign(position >= 1, LocatorMarkFactor() * position / 250.0 - 3);
  if (position >= 1) LabelMisura->setText(LongPosition(position));
}

void Edit::SelectLocatorMark(int n) {
  FlexLocatori->setCurrentCell(1, n - 1);
  FlexLocatori->setFocus();
}

void Edit::Rec_AT(int n) {
  if (const auto position = LocatorPlayPosition()) RecordLocator(Locators(), n, *position);
  RefreshLocatori(false);
  ShowLocatorSign();
}

void Edit::RecLOCATOR() {
  if (!Ui().EditViewShown) return;
  if (const auto position = LocatorPlayPosition()) RecordAtFreeLocator(Locators(), *position);
  RefreshLocatori(false);
}

void Edit::VbkRec_Click() {
  Rec_AT(Selected());
  track_->TakeFocus();
}

void Edit::LocDec_MouseDown(int index) {
  StepLocator(Locators(), Selected(), -LocatorSteps[size_t(std::clamp(index, 0, 2))], SongEnd());
  RefreshLocatori(false);
  ShowLocatorSign();
}

void Edit::LocInc_MouseDown(int index) {
  StepLocator(Locators(), Selected(), LocatorSteps[size_t(std::clamp(index, 0, 2))], SongEnd());
  RefreshLocatori(false);
  ShowLocatorSign();
}

void Edit::CmdDelete_Click() {
  ClearLocator(Locators(), Selected());
  RefreshLocatori(false);
  ShowLocatorSign();
  FocusMain();
}

void Edit::FlexLocatori_DblClick() {
  const int s = Selected();
  if (Locators().Current[size_t(s)].Position <= 0) {
    Rec_AT(s);
    return;
  }
  cellRow_ = std::max(0, FlexLocatori->currentRow());
  const bool midi = Kind() == kMidiSong;
  cellBarBeat_ = cellRow_ == 0 && midi && !ShowRawPositions;
  CellEntryRules rules;
  if (cellRow_ == 0 && !cellBarBeat_) rules = {true, double(SongEnd()), 1, true, true, 0};
  OpenCellEditor(rules);
}

void Edit::OpenCellEditor(const CellEntryRules& rules) {
  cell_ = rules;
  const QRect cell = FlexLocatori->visualItemRect(FlexLocatori->item(cellRow_, FlexLocatori->currentColumn()));
  TextFlex->setGeometry(FlexLocatori->x() + cell.x(), FlexLocatori->y() + cell.y(), cell.width(),
                        cell.height());
  TextFlex->setFont(FlexLocatori->font());
  TextFlex->setText(FlexLocatori->item(cellRow_, FlexLocatori->currentColumn())->text());
  TextFlex->selectAll();
  TextFlex->show();
  TextFlex->setFocus();
}

void Edit::CloseCellEditor(bool check) {
  if (!TextFlex->isVisible()) return;
  if (cellCancelled_) cellCancelled_ = false;
  else if (check) TextFlex->setText(Q(CheckCellEntry(cell_, TextFlex->text().toStdString())));
  TextFlex->hide();
}

void Edit::StoreCellEntry() {
  std::string text = CheckCellEntry(cell_, TextFlex->text().toStdString());
  if (cellBarBeat_) {
    const std::optional<int32_t> p = BarBeatPosition(text, std::max<int>(1, ReadSongSnapshot().numerator));
    if (!p) {
      TextFlex->hide();
      return;
    }
    text = std::to_string(*p);
  }
  SongLocator& l = Locators().Current[size_t(Selected())];
  if (cellRow_ == 0) l.Position = static_cast<int32_t>(std::nearbyint(LeadingNumber(text)));
  else l.Name = text.substr(0, 16);
  TextFlex->hide();
  RefreshLocatori(false);
  ShowLocatorSign();
}

bool Edit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextKarPart) return TextKarPart_Event(event);
  if (watched == TextFlex) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        StoreCellEntry();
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
    RefreshLocatori(false);
    ShowLocatorSign();
  } else if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i <= 10; ++i) {
      if (watched == labelStart[size_t(i)]) LabelStart_Click(i);
      if (watched == labelEnd[size_t(i)]) LabelEnd_Click(i);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The marker menu over the selection's locator: the choice 0 to 9, 99 for "Delete\Remove",
// 100 for none.
int Edit::MarkerMenu(const QString& title) {
  PopupMenuReset();
  PopupMenuAddItem(title, QStringLiteral("100"), false, false, true);
  PopupMenuAddItem(QStringLiteral("0 (10)"), QStringLiteral("0"), false, true, false);
  for (int d = 1; d <= 9; ++d) PopupMenuAddItem(QString::number(d), QString::number(d), false, true, false);
  PopupMenuAddSeparator();
  PopupMenuAddItem(QStringLiteral("Delete\\Remove"), QStringLiteral("99"), false, true, false);
  const int32_t id = PopupMenuShow(this);
  for (const PopupMenuItem& item : PopupMenuItems()) {
    if (id > 0 && item.Id == id) return item.Tag.toInt();
  }
  return kMarkerNoChoice;
}

void Edit::RecordMarkerFromMenu() {
  const int choice = MarkerMenu(QStringLiteral("REC marker:"));
  if (choice == kMarkerRemove) ClearLocator(Locators(), Selected());
  else if (choice >= 0 && choice <= 9) Rec_AT(choice == 0 ? 10 : choice);
  RefreshLocatori(false);
}

void Edit::CmdJump_Click() {
  const int s = std::max(0, FlexLocatori->currentColumn()) + 1;
  const int choice = MarkerMenu(QString::number(s) + QLatin1Char(':') + Q(Locators().Current[size_t(s)].Name) +
                                QStringLiteral(" - ") + Q(Tx("jump_to_marker", "Jump to marker")));
  SetLocatorJump(Locators(), s, choice);
  RefreshLocatori(false);
}

void Edit::CmdLoop_Click() {
  const int s = std::max(0, FlexLocatori->currentColumn()) + 1;
  const int choice = MarkerMenu(QString::number(s) + QLatin1Char(':') + Q(Locators().Current[size_t(s)].Name) +
                                QStringLiteral(" - ") + Q(Tx("loop_to_marker", "Loop to marker")));
  int count = -1;
  if (choice >= 0 && choice <= 9) {
    PopupMenuReset();
    PopupMenuAddItem(Q(Tx("continuous_loop", "Continuous loop")), {}, false, true, false);
    for (int k = 1; k <= 8; ++k) PopupMenuAddItem(QStringLiteral("x ") + QString::number(k), {}, false, true, false);
    count = PopupMenuShow(this) - 1;
  }
  SetLocatorLoop(Locators(), s, choice, count);
  RefreshLocatori(false);
}

void Edit::LabelStart_Click(int index) {
  Locators().StartLocator = static_cast<uint8_t>(index);
  RefreshLocatori(false);
}

void Edit::LabelEnd_Click(int index) {
  if (!TransportFlags().Paused && hooks_.pauseResume) hooks_.pauseResume();
  Locators().EndLocator = static_cast<uint8_t>(index);
  RefreshLocatori(false);
}

void Edit::SaveLOCATORS() { SaveLocatorsToDatabase(); }

void Edit::SaveLOCATORS_Fisically() { SaveLocatorsToSongFile(); }

void Edit::CmdLocImage_Click() {
  if (CurrentSongSlot().Id != 0) {
    if (Kind() == kMidiSong && !TransportFlags().Paused && hooks_.pauseResume) hooks_.pauseResume();
    LocImageW window(CurrentSongSlot().Id, this);
    window.exec();
  }
  FocusMain();
}

void Edit::cmdAutoChords_Click() {
  const std::string title = Tx("auto_chords_midi", "Auto-Extraction Chords from Midifile");
  if (DialogBox().QueryEx(window(), Tx("auto_chords_replace", "NB Chords will be replaced with auto chords. Are you sure?"),
                          title, DialogBox().YesNo(), 0, false) != 1)
    return;
  if (!RunAutoChords())
    DialogBox().QueryEx(window(), Tx("chord_detector_failed", "File or command not found"), title,
                        DialogBox().OKOnly(), 0, false);
}

}  // namespace tb
