/*
 * Lets the user pick a field, a priority and a list, looks for repeated records and then offers
 * three ways to clean them up. Choice() gathers the widgets into a DuplicateSearch; a check that
 * finds something keeps it in `checked_` and shows the operations frame. ButtonOp_Click works on
 * that kept search, not on the present widget state. The grid belongs to the caller and must
 * outlive this window.
 */
#include "songdb/view/form_duplicati.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/set_list_moves.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

QString T(const char* english) { return QString::fromStdString(DbText(english)); }

QLabel* Label(QWidget* parent, const QString& caption, int x, int y, int w) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(x, y, w, 18);
  return label;
}

KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w) {
  auto* b = new KawButton(caption, parent);
  b->setGeometry(x, y, w, 26);
  return b;
}

}  // namespace

FormDuplicati::FormDuplicati(dbw::DatabaseGrid& grid, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), grid_(grid) {
  setWindowTitle(T("Find and show duplicate files"));
  FrameField = new QGroupBox(this);
  FrameField->setGeometry(6, 6, 150, 76);
  Label1 = Label(FrameField, T("Database field"), 8, 4, 134);
  // The captions go into the query as they stand: never translated.
  const char* const fields[] = {"File", "Title"};
  // Radio buttons exclude each other only among children of one parent. The two group boxes
  // therefore keep the field and the priority as separate choices.
  for (int i = 0; i < 2; ++i) {
    OptionField[size_t(i)] = new QRadioButton(QString::fromLatin1(fields[i]), FrameField);
    OptionField[size_t(i)]->setGeometry(8, 24 + i * 24, 130, 20);
    connect(OptionField[size_t(i)], &QRadioButton::clicked, this, [this] { OptionField_Click(); });
  }
  // setChecked() doesn't emit clicked, which matters here: OptionField_Click hides
  // FrameOperazioni, and that frame doesn't exist yet.
  OptionField[0]->setChecked(true);
  auto* order = new QGroupBox(this);
  order->setGeometry(162, 6, 212, 76);
  Label2 = Label(order, T("Priority"), 8, 4, 190);
  // Like the field names, these captions are read back by Choice() as search values, so they stay
  // untranslated and a change of wording changes the search.
  const char* const orders[] = {"ID", "Songlist", "ID desc", "Songlist desc"};
  for (int i = 0; i < 4; ++i) {
    OptionOrder[size_t(i)] = new QRadioButton(QString::fromLatin1(orders[i]), order);
    // Fills downwards, then across: ID and Songlist on the left, their descending forms beside
    // them. For i = 3 the place is x = 100, y = 48.
    OptionOrder[size_t(i)]->setGeometry(8 + (i / 2) * 92, 24 + (i % 2) * 24, 100, 20);
    connect(OptionOrder[size_t(i)], &QRadioButton::clicked, this, [this] { OptionField_Click(); });
  }
  OptionOrder[0]->setChecked(true);
  cmbFilterList = new UComboBox(this);
  cmbFilterList->setGeometry(6, 90, 368, 22);
  cmbFilterList->RedrawStop();
  // Entry 0 is the whole database, so the combo index can serve directly as the list number.
  for (const std::string& e : dbw::FilterListEntries(SongLists().SongListNames)) {
    cmbFilterList->AddItem(QString::fromStdString(e));
  }
  cmbFilterList->RedrawOn();
  cmbFilterList->setListIndex(0);
  ButtonCheck = Button(this, T("Check it out"), 6, 120, 110);
  Label3[0] = Label(this, T("Duplicate files:"), 124, 124, 120);
  LabelTotDuplicati = Label(this, QStringLiteral("0"), 248, 124, 120);
  FrameOperazioni = new QFrame(this);
  FrameOperazioni->setFrameShape(QFrame::Box);
  FrameOperazioni->setGeometry(6, 152, 368, 128);
  Label3[1] = Label(FrameOperazioni, T("Operations :"), 8, 6, 200);
  const char* const ops[] = {"Work on full path (default)", "It works on title and file name",
                             "It operates on equal titles"};
  for (int k = 0; k < 3; ++k) {
    ButtonOp[size_t(k)] = Button(FrameOperazioni, T(ops[k]), 8, 28 + k * 32, 350);
    connect(ButtonOp[size_t(k)], &KawButton::Click, this, [this, k] { ButtonOp_Click(k); });
  }
  FrameOperazioni->hide();
  CmdClose = Button(this, T("Close"), 264, 288, 110);
  resize(380, 320);
  connect(ButtonCheck, &KawButton::Click, this, [this] { ButtonCheck_Click(); });
  connect(CmdClose, &KawButton::Click, this, [this] { CmdClose_Click(); });
}

// Reads the search from the widgets. A combo with no selection gives -1, which is taken as 0, the
// whole database.
dbw::DuplicateSearch FormDuplicati::Choice() const {
  dbw::DuplicateSearch s;
  for (QRadioButton* b : OptionField) {
    if (b->isChecked()) s.field = b->text().toStdString();
  }
  for (QRadioButton* b : OptionOrder) {
    if (b->isChecked()) s.priority = b->text().toStdString();
  }
  s.list = cmbFilterList->ListIndex() < 0 ? 0 : cmbFilterList->ListIndex();
  return s;
}

void FormDuplicati::ButtonCheck_Click() {
  const dbw::DuplicateSearch s = Choice();
  // The booking list is refused before the search runs, so the grid and `checked_` stay as they
  // were.
  if (RefuseBookingList(s.list, this)) return;
  const int found = dbw::Check_Duplicati(grid_, s);
  if (found > 0) {
    // Keeps the search that filled the grid. Picking another list afterwards doesn't redirect the
    // operations.
    checked_ = s;
    LabelTotDuplicati->setText(QString::number(found));
    FrameOperazioni->setEnabled(true);
    FrameOperazioni->show();
  } else {
    DialogBox().QueryEx(this, DbText("0 Duplicates founds!"), DbText("Info"), DialogBox().OKOnly(), 0, false);
  }
}

// Offers a backup first, then asks whether to clean everything at once or case by case, and runs
// operation `k` (0 to 2) on the kept search. An answer of 1 is yes. SaveDatabase may be unset, in
// which case a yes to the backup saves nothing and the operation goes on.
void FormDuplicati::ButtonOp_Click(int k) {
  DialogBoxService& box = DialogBox();
  if (box.QueryEx(this,
                  DbText("It is recommended to back up the current database") + "\r\n" +
                      DbText("Do you want to save the current database now?"),
                  DbText("Info"), box.YesNo(), 0, false) == 1 &&
      SaveDatabase) {
    SaveDatabase();
  }
  const bool automatic =
      box.QueryEx(this,
                  DbText("Clean all Duplicates leaving only the one with higher priority active or according to the "
                         "chosen criterion? ") +
                      "\r\n" +
                      DbText(" Attention this operation is irreversible, choose NO to evaluate case by case"),
                  DbText("Info"), box.YesNo(), 0, false) == 1;
  // This window stays on top of others, so it leaves the screen during the run. The parent, not
  // this hidden window, is passed to the operation, and the callback lets Qt handle pending events
  // meanwhile.
  hide();
  dbw::Operation_Duplicati(grid_, checked_, k, automatic, [] { QApplication::processEvents(); }, parentWidget());
  show();
  // The records may have changed, so another check is needed before the next operation.
  FrameOperazioni->hide();
}

// A plain QWidget doesn't close on Esc as a QDialog does, so the key is handled here; other keys
// go to the base class.
void FormDuplicati::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace tb
