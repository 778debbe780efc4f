// The database window's search frame and the filter frame that shows a search in force.
#include "songdb/view/database_search_frame.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"
#include "songdb/view/database_window_part.h"

namespace tb {

using namespace dbview;

// Builds the search frame over the grid and the filter frame in the side panel, and turns their
// buttons and keys into searches. The chosen option and the text go two ways: to the grid's
// Search, which filters the records, or to FindNextInGrid, which only moves the current row. The
// filter frame is not switched by the buttons but by the grid's SearchShown signal, which also
// closes the search frame.
DatabaseSearchFrame::DatabaseSearchFrame(DataBaseW& window, QWidget* sidePanel)
    : DatabaseWindowPart(window) {
  FrameFilter = new QFrame(sidePanel);
  FrameFilter->setGeometry(6, 100, 360, 26);
  Label14_4 = Label(FrameFilter, "", 0, 4, 300);
  ButtonRemoveFilter = Button(FrameFilter, "X", 304, 2, 24);
  FrameFilter->hide();

  // It lies over the grid: the rows must not show through its options.
  FrameSearch = OverGridBox(&window, 420, 110);
  FrameSearch->setObjectName("FrameSearch");
  titoloRic = new QLineEdit(FrameSearch);
  titoloRic->setGeometry(6, 6, 300, 22);
  for (int i = 0; i < 9; ++i) {
    OptionSearch[size_t(i)] = new QRadioButton(dbw::SearchOptions()[size_t(i)].caption, FrameSearch);
    // Five options to a row: option 7 is in column 2 of row 1, at x 170 and y 54.
    OptionSearch[size_t(i)]->setGeometry(6 + (i % 5) * 82, 32 + (i / 5) * 22, 80, 20);
    connect(OptionSearch[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionSearch_Click(i); });
  }
  OptionSearch[8]->setText(Q(DbText("Favorites")));
  // Checking a button in code does not emit clicked, so OptionSearch_Click does not run here.
  OptionSearch[0]->setChecked(true);
  CmdSearchFilter = Button(FrameSearch, Q(DbText("Field filter")), 6, 80, 110);
  CmdFindNext = Button(FrameSearch, ">>", 120, 80, 60);
  CMDokSrch = Button(FrameSearch, "OK", 184, 80, 60);

  connect(CmdSearchFilter, &KawButton::Click, this, &DatabaseSearchFrame::CmdSearchFilter_Click);
  connect(CmdFindNext, &KawButton::Click, this, &DatabaseSearchFrame::CmdFindNext_Click);
  connect(CMDokSrch, &KawButton::Click, FrameSearch, &QWidget::hide);
  connect(ButtonRemoveFilter, &KawButton::Click, this, &DatabaseSearchFrame::ButtonRemoveFilter_Click);
  connect(&window.Grid(), &dbw::DatabaseGrid::SearchShown, this, [this](bool on, const std::string& caption) {
    Label14_4->setText(Q(caption));
    FrameFilter->setVisible(on);
    FrameSearch->hide();
  });
}

int DatabaseSearchFrame::SearchOptionChosen() const {
  for (int i = 0; i < 9; ++i) {
    if (OptionSearch[size_t(i)]->isChecked()) return i;
  }
  return 0;
}

// An option with a fixed text puts it into the field and locks the field; the others leave the
// typed text alone.
void DatabaseSearchFrame::OptionSearch_Click(int index) {
  const char* fixed = dbw::SearchOptions()[size_t(index)].fixedText;
  if (*fixed) titoloRic->setText(fixed);
  titoloRic->setEnabled(*fixed == 0);
  CmdFindNext->setEnabled(index <= 5);
}

void DatabaseSearchFrame::CmdSearchFilter_Click() {
  const int option = SearchOptionChosen();
  // The list and type filters go back to their first entries before the search, so that it is not
  // narrowed by an earlier choice.
  window_.SidePanel().ChooseAllListsAndTypes();
  window_.Grid().Search(option, titoloRic->text().toStdString());
}

// Runs the filter search again with an empty text; the chosen option stays checked.
void DatabaseSearchFrame::ButtonRemoveFilter_Click() {
  titoloRic->clear();
  CmdSearchFilter_Click();
}

void DatabaseSearchFrame::RemoveShownFilter() {
  if (FrameFilter->isVisible()) ButtonRemoveFilter_Click();
}

void DatabaseSearchFrame::HideSearch() { FrameSearch->hide(); }

void DatabaseSearchFrame::Place(int left) { FrameSearch->move(left + 20, 120); }

void DatabaseSearchFrame::CmdFind_Click() {
  // While the frame is open, the Find button acts as find next.
  if (FrameSearch->isVisible()) {
    CmdFindNext_Click();
    return;
  }
  FrameSearch->show();
  FrameSearch->raise();
  if (titoloRic->isEnabled()) titoloRic->setFocus();
  // Put in again because ButtonRemoveFilter_Click may have cleared it while its option stayed
  // checked.
  const char* fixed = dbw::SearchOptions()[size_t(SearchOptionChosen())].fixedText;
  if (*fixed) titoloRic->setText(fixed);
  titoloRic->selectAll();
}

void DatabaseSearchFrame::CmdFindNext_Click() {
  const int option = SearchOptionChosen();
  // Options 0 to 4 look in the title and 5 in the genre. The >> button is off above 5, but a
  // second press of Find still gets here, with column 0.
  const int col = option <= 4 ? dbw::kColTitle : option == 5 ? dbw::kColGenre : 0;
  const std::string text = titoloRic->text().toStdString();
  if (text.empty()) return;
  dbw::DatabaseGridModel& m = window_.Grid().Model();
  if (const int row = window_.Grid().FindNextInGrid(text, m.Row(), col); row > 0) {
    m.SetCol(col);
    m.SetRow(row);
    m.SetTopRow(row);
    window_.FocusGrid();
    window_.Grid().MoveRowHighlight();
  }
  // Also runs when nothing was found and the row did not move.
  window_.Preview().ShowRowInPreview();
}

bool DatabaseSearchFrame::SearchKey(QObject* watched, int key) {
  if (watched != titoloRic || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)) return false;
  if (key == Qt::Key_Escape) FrameSearch->hide();
  else CmdFindNext_Click();
  return true;
}

}  // namespace tb
