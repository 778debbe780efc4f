// The database window's side panel: the filters, the display mode, the selection, the modes and
// the tool rows.
#include "songdb/view/database_side_panel.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>

#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_list_frames.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_search_frame.h"
#include "songdb/view/database_window.h"
#include "songdb/view/database_window_part.h"
#include "songdb/view/db_setup_window.h"
#include "songdb/view/import_explorer_panel.h"
#include "songdb/view/list_imports.h"
#include "songdb/view/song_list_check_list.h"
#include "songs/song_grid.h"

namespace tb {

using namespace dbview;

// Lays out the side panel and connects its controls to the window's other parts. A choice in a
// filter box is written to the grid's Filters, and RefreshList then reads the records anew, so the
// filters must be set before that call. The grid can also set the boxes itself through
// FiltersShown; FilterEventsBlocked then keeps the two filter handlers from starting a query. The
// tool buttons mostly pass their clicks on to the record tools and the list frames, and the menus
// and the list editor are reached through functions that the window may or may not have been
// given.
DatabaseSidePanel::DatabaseSidePanel(DataBaseW& window) : QFrame(&window), window_(window) {
  setObjectName("FrameStatusDB");
  QWidget* p = this;
  Label(p, Q(DbText("Display criteria")), 6, 2, 200);
  LabelDatabase = Label(p, Q(DbText("Database - Menu")), 262, 2, 104);
  LabelDatabase->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal, so eventFilter watches the mouse release for it.
  LabelDatabase->installEventFilter(this);
  cmbFilterList = new UComboBox(p);
  cmbFilterList->setGeometry(6, 22, 220, 22);
  buttonFilterList = Button(p, "+", 230, 22, 24);
  buttonFilterList->setToggle(true);
  CmbFilterType = new UComboBox(p);
  CmbFilterType->setGeometry(6, 48, 248, 22);
  Label(p, Q(DbText("Display mode")), 6, 74, 100);
  ComboVisual = new UComboBox(p);
  ComboVisual->setGeometry(106, 74, 148, 22);

  Cmd_ALLsel = Button(p, "All", 262, 22, 50);
  Cmd_resetSel = Button(p, "None", 316, 22, 50);
  CmdVisSel = Button(p, "Show", 262, 48, 50);
  Cmd_hideSel = Button(p, "Hide", 316, 48, 50);
  cmd_selONOFF = Button(p, "Sel", 262, 74, 50);
  cmd_selONOFF->setToggle(true);
  CmdFind = Button(p, "Find", 316, 74, 50);
  OptionSelection = new QRadioButton(Q(DbText("Selection")), p);
  OptionSelection->setGeometry(374, 22, 100, 20);
  OptionSelection->setChecked(true);
  OptionEdit = new QRadioButton(Q(DbText("Edit")), p);
  OptionEdit->setGeometry(374, 46, 100, 20);
  CmdSetup = Button(p, "Setup", 374, 74, 60);
  CmdClose = Button(p, "Performance", 438, 74, 90);
  // The tool buttons in three rows right of the mode and Setup buttons, the last row after
  // Performance: every one shows beside the narrow explorer in a 1024 pixel window.
  int toolX = 482, toolY = 22;
  // Each call places a button at toolX and toolY and moves toolX on by the width plus a gap of 4:
  // ADD at 482 is 50 wide, so Del starts at 536. The order of the calls is therefore the order on
  // screen.
  auto tool = [&](const char* caption, int w, const char* tip, auto click) {
    KawButton* b = Button(p, caption, toolX, toolY, w);
    b->setToolTip(Q(DbText(tip)));
    connect(b, &KawButton::Click, this, click);
    toolX += w + 4;
    return b;
  };
  // The window's record tools must exist before this panel is built. The click handlers keep this
  // pointer, so the tools must also live as long as the buttons can be clicked. The list frames
  // and the search are looked up only at the click.
  DatabaseRecordTools* records = &window.Records();
  ADD = tool("ADD", 50, "Import songs", &DatabaseSidePanel::ADD_Click);
  Command2 = tool("Del", 40, "Delete current song / selection", [records] { records->Command2_Click(); });
  CmdSongList = tool("Lists", 50, "SongList Editor", &DatabaseSidePanel::CmdSongList_Click);
  CmdCopy = tool("Copy", 50, "Copy IN", [records] { records->COPYFILE(); });
  CmdUseName = tool("Name", 50, "Use file name as title", [records] { records->CmdUseName_Click(); });
  toolX = 482;
  toolY = 48;
  CmdChangelist = tool("Move", 50, "Move to another list", [this] { window_.ListFrames().Framespostainlista(); });
  CommandSvuota = tool("Del all", 56, "Delete all the songs shown now", [records] { records->CommandSvuota_Click(); });
  CmdReplacePerc = tool("Path", 46, "Replace part of the path / file name",
                        [this] { window_.ListFrames().CmdReplacePerc_Click(); });
  CmdShell = tool("Dir", 40, "Locate the file on the disk", [records] { records->Open_inexplorer(); });
  CommandOrph = tool("Orphans", 60, "Missing files", [records] { records->CommandOrph_Click(); });
  // The Performance button starts at 438 and is 90 wide, so it ends at 528; the third row begins
  // after the same gap of 4.
  toolX = 532;
  toolY = 74;
  CmdReport = tool("Report", 56, "Report EXCEL (all field shown) or HTML", &DatabaseSidePanel::CmdReport_Click);
  CmdDuplicati = tool("Doubles", 60, "Find and show duplicate files", [records] { records->CmdDuplicati_Click(); });
  // The x position after the last button with its gap: 532 + 60 + 64 = 656. A button added to this
  // row moves it along.
  thirdRowEnd_ = toolX;
  PopImport = new QMenu(this);
  PopNormalImport = PopImport->addAction(Q(DbText("Import songs")));
  PoplImportMultitrack = PopImport->addAction(Q(DbText("Import song 'AUDIO MULTITRACK'")));
  connect(PopNormalImport, &QAction::triggered, this, &DatabaseSidePanel::NormalImport);
  connect(PoplImportMultitrack, &QAction::triggered, this, [this] { ImportMultitrack(&window_, false); });
  LabelItemSelections = Label(p, "Double CTRL :SELECT ITEM ACTIVE", 374, 2, 220);
  LabelItemSelections->installEventFilter(this);
  LabelItemSelections->hide();

  connect(cmbFilterList, &UComboBox::Click, this, &DatabaseSidePanel::cmbFilterList_Click);
  connect(CmbFilterType, &UComboBox::Click, this, &DatabaseSidePanel::CmbFilterType_Click);
  connect(ComboVisual, &UComboBox::Click, this, &DatabaseSidePanel::ComboVisual_Click);
  connect(buttonFilterList, &KawButton::Click, this, &DatabaseSidePanel::buttonFilterList_Click);
  connect(Cmd_ALLsel, &KawButton::Click, this, &DatabaseSidePanel::Cmd_ALLsel_Click);
  connect(Cmd_resetSel, &KawButton::Click, this, &DatabaseSidePanel::Cmd_resetSel_Click);
  // Asks the window for its grid at the click, as the handlers for Hide and Find do for their
  // parts.
  connect(CmdVisSel, &KawButton::Click, this, [this] { window_.Grid().ShowOnlySelection(); });
  connect(Cmd_hideSel, &KawButton::Click, this, [this] { window_.Grid().HideSelection(); });
  connect(CmdFind, &KawButton::Click, this, [this] { window_.Search().CmdFind_Click(); });
  connect(CmdSetup, &KawButton::Click, this, &DatabaseSidePanel::CmdSetup_Click);
  connect(CmdClose, &KawButton::Click, this, &DatabaseSidePanel::CmdClose_Click);
  // Choosing either mode closes the open cell editors, so none stays open from the mode before.
  for (QRadioButton* mode : {OptionSelection, OptionEdit})
    connect(mode, &QRadioButton::clicked, this, [this] { window_.CellEditors().HideCellEditors(); });
  connect(&window.Grid(), &dbw::DatabaseGrid::FiltersShown, this, [this](int list, int type) {
    window_.State().FilterEventsBlocked = true;  // shown, not chosen: no query of their own
    cmbFilterList->setListIndex(list);
    CmbFilterType->setListIndex(type);
    window_.State().FilterEventsBlocked = false;
  });
}

void DatabaseSidePanel::FillListFilter(const std::vector<std::string>& entries) {
  // The entries' order matters: the handlers use an entry's index as the list's number, with 0 for
  // all the lists.
  FillCombo(cmbFilterList, entries);
  cmbFilterList->setListIndex(0);
}

void DatabaseSidePanel::FillTypeAndModeFilters() {
  FillCombo(CmbFilterType, dbw::TypeFilterEntries());
  CmbFilterType->setListIndex(0);
  FillCombo(ComboVisual, dbw::DisplayModeEntries());
  ComboVisual->InnerList->setCurrentIndex(-1);  // no mode chosen: no click either
  ComboVisual->setText("<select>");
}

void DatabaseSidePanel::ColourFilters(uint32_t back, uint32_t fore) {
  for (UComboBox* box : {cmbFilterList, CmbFilterType, ComboVisual}) {
    box->setBackColor(back);
    box->setforeColor(fore);
  }
}

// FilterEventsBlocked is not set here, so a Click raised by these changes runs the filter handlers
// as if the user had chosen the entries.
void DatabaseSidePanel::ChooseAllListsAndTypes() {
  cmbFilterList->setListIndex(0);
  CmbFilterType->setListIndex(0);
}

// Selection is on through either of two switches: the Sel button held down, or the item selection
// mode kept in the window's state. Turning off one does not end it while the other is on.
bool DatabaseSidePanel::SelectionMode() const {
  return cmd_selONOFF->Value() == 1 || window_.State().ItemSelectMode;
}

bool DatabaseSidePanel::EditMode() const { return OptionEdit->isChecked(); }

void DatabaseSidePanel::ShowItemSelection(bool shown) { LabelItemSelections->setVisible(shown); }

bool DatabaseSidePanel::eventFilter(QObject* watched, QEvent* e) {
  // The database menu opens with its left edge under the label's.
  if (watched == LabelDatabase && e->type() == QEvent::MouseButtonRelease) {
    if (window_.ShowDatabaseMenu)
      window_.ShowDatabaseMenu(LabelDatabase->mapToGlobal(QPoint(0, LabelDatabase->height())));
    // The release counts as handled even when no menu function is set.
    return true;
  }
  // Pressing the hint is a way out of the item selection mode: it clears the flag and hides the
  // hint.
  if (watched == LabelItemSelections && e->type() == QEvent::MouseButtonPress) {
    window_.State().ItemSelectMode = false;
    LabelItemSelections->hide();
    return true;
  }
  return false;
}

void DatabaseSidePanel::cmbFilterList_Click() {
  // Set while the grid shows its own filters in the boxes; without this check each change would
  // start another query and clear the marks.
  if (window_.State().FilterEventsBlocked) return;
  window_.State().ItemSelectMode = false;
  window_.Grid().ClearSelectionMarks();
  const int entry = cmbFilterList->ListIndex();
  // The list chosen here is where the next import goes.
  if (entry > 0 && entry != 10) RememberedImportChoices().ImportTargetList = entry;
  // A newly chosen list replaces the earlier filters: the filter on the selection ends, and the +
  // button comes up because several lists no longer apply.
  window_.State().SelectionFilterActive = false;
  buttonFilterList->setValue(0);
  // An index of -1, nothing chosen, counts as 0, all the lists.
  window_.Grid().Filters().ListEntry = std::max(0, entry);
  window_.Grid().Filters().MultiList = false;
  window_.RefreshList("");
  FocusGridAfterFilter();
}

// Leaves ListEntry and MultiList alone, so the type narrows whatever list choice is in force, one
// list or several.
void DatabaseSidePanel::CmbFilterType_Click() {
  if (window_.State().FilterEventsBlocked) return;
  window_.State().SelectionFilterActive = false;
  window_.State().ItemSelectMode = false;
  window_.Grid().ClearSelectionMarks();
  window_.Grid().Filters().TypeEntry = std::max(0, CmbFilterType->ListIndex());
  window_.RefreshList("");
  FocusGridAfterFilter();
}

void DatabaseSidePanel::buttonFilterList_Click() {
  // Painting is held back so that the steps between do not show. No branch returns early, so the
  // last line always turns it on again.
  window_.setUpdatesEnabled(false);
  if (buttonFilterList->Value() == 1) {
    // A reference into the window's state: what is written to it is kept, and the check list opens
    // with it the next time.
    std::string& set = window_.State().ListFilterSet;
    if (set.empty()) {
      const int shown = cmbFilterList->ListIndex();
      // With no earlier set, the check list starts from what the list box shows: all 40 lists as
      // "1,2,3" and so on up to 40, or just "7" when list 7 is shown.
      if (shown <= 0) {
        for (int n = 1; n <= 40; ++n) set += (n > 1 ? "," : "") + std::to_string(n);
      } else {
        set = std::to_string(shown);
      }
    }
    // Just below the button, in the window's own coordinates: no screen position is needed.
    const QPoint at = buttonFilterList->mapTo(&window_, QPoint(0, buttonFilterList->height()));
    const std::string result = SlistFilterWindow::ShowCheckList(&window_, set, at, SongLists().SongListNames);
    // An empty result or "0" is no choice: the button comes up again and the grid's filters stay
    // as they were. A starting set filled in above is still kept.
    if (!result.empty() && result != "0") {
      set = result;
      cmbFilterList->setText("<filtered>");
      window_.Grid().Filters().MultiList = true;
      window_.RefreshList("");
    } else {
      buttonFilterList->setValue(0);
    }
  } else {
    // The button was released: the handler goes back to the single list that the box's index
    // names, and clears MultiList.
    cmbFilterList_Click();
    const int entry = cmbFilterList->ListIndex();
    // The box may still read "<filtered>", so its text is written again from the index.
    cmbFilterList->setText(entry <= 0 ? Q(DbText("All song lists")) : cmbFilterList->InnerList->itemText(entry));
  }
  window_.setUpdatesEnabled(true);
}

void DatabaseSidePanel::ComboVisual_Click() {
  // The loop below sets a width for each of kGridColumns columns, so a grid with fewer than 16 is
  // left alone.
  if (window_.Grid().Model().Cols() < 16) return;
  const int mode = ComboVisual->ListIndex();
  // Only modes 0 to 2 have widths; any other index keeps the columns as they are and just
  // refreshes the list.
  if (mode >= 0 && mode <= 2) {
    const auto& widths = dbw::DisplayModeWidths(mode);
    for (int c = 0; c < dbw::kGridColumns; ++c) window_.Grid().Model().SetColWidth(c, widths[size_t(c)]);
  }
  window_.FocusGrid();
  window_.RefreshList("");
}

// The Sel button is released along with the selection, so that SelectionMode no longer sees it
// held down.
void DatabaseSidePanel::Cmd_resetSel_Click() {
  window_.Grid().ResetSelection();
  cmd_selONOFF->setValue(0);
}

void DatabaseSidePanel::CmdSetup_Click() {
  // The audience window closes first; its menu entries follow it.
  if (Ui().KarMonitorOpen && window_.MenuCommand) window_.MenuCommand("KaraMon");
  DBSetupW setup(window_);
  // Runs modally: the call returns only when the setup window closes, so the object can live on
  // the stack.
  setup.exec();
}

void DatabaseSidePanel::CmdClose_Click() {
  // Asks first; any answer but Yes leaves the window open.
  if (DialogBox().QueryEx(&window_, DbText("Return to the 'Performance' screen?"), DbText("Warning!"),
                          DialogBox().YesNo(), 0, false) == 1) {
    window_.close();
  }
}

void DatabaseSidePanel::CmdSongList_Click() {
  if (!window_.OpenSongListEditor) return;
  // The button stays hidden, with the wait cursor on, for as long as the call below runs, so it
  // cannot be clicked a second time meanwhile. Without an editor function the method has already
  // returned and nothing changes.
  CmdSongList->hide();
  window_.setCursor(Qt::WaitCursor);
  window_.OpenSongListEditor();
  CmdSongList->show();
  window_.unsetCursor();
}

void DatabaseSidePanel::CmdReport_Click() {
  // The menu is given the button's lower left corner in screen coordinates, so that it can open
  // just below it.
  if (window_.ShowReportMenu) window_.ShowReportMenu(CmdReport->mapToGlobal(QPoint(0, CmdReport->height())));
}

// Returns at once with the menu open at the mouse; the chosen entry arrives later through the
// triggered connections made in the constructor.
void DatabaseSidePanel::ADD_Click() { PopImport->popup(QCursor::pos()); }

void DatabaseSidePanel::NormalImport() { window_.Frame1->NormalImport(); }

void DatabaseSidePanel::Cmd_ALLsel_Click() { window_.Grid().SelectAll(); }

void DatabaseSidePanel::FocusGridAfterFilter() {
  // The focus moves only when the grid is shown and not held, so a filter set at another time does
  // not pull it there.
  if (window_.GridShown() && !window_.GridHeld()) window_.FocusGrid();
}

}  // namespace tb
