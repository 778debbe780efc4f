/*
 * Builds the setup dialog in code, fills it from the shared window options and writes them back on
 * OK. Colours live in `colours_` and fonts in the two preview labels, so both are drafts until
 * cmdOK_Click copies them into the options, saves and applies them. The column boxes work on the
 * owner's grid model directly, and OK reads the widths back from there. The owner must outlive the
 * dialog, which keeps a reference to it.
 */
#include "songdb/view/db_setup_window.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "controls/font_dialog.h"
#include "songdb/database_controls.h"
#include "songdb/database_window_options.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"

namespace tb {
namespace {

constexpr int kShownWidth = 1050;  // twips of a column shown again

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Turns stored font settings into a QFont. The size is raised to at least 1 because Qt rejects
// point sizes of zero or less.
QFont FontOf(const std::string& name, int size, bool bold, bool italic) {
  QFont f(Q(name));
  f.setPointSize(std::max(1, size));
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w = 110) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 18);
  return l;
}

}  // namespace

DBSetupW::DBSetupW(DataBaseW& owner) : QDialog(&owner), owner_(owner) {
  setObjectName("DBSetupW");
  setWindowTitle("Database setup");
  setModal(true);
  resize(560, 400);
  Caption(this, "DATABASE", 8, 6);
  Caption(this, "Name", 8, 28, 40);
  TextName = new QLineEdit(this);
  TextName->setGeometry(52, 26, 220, 22);
  Caption(this, "PC", 280, 28, 24);
  TextPcName = new QLineEdit(this);
  TextPcName->setGeometry(306, 26, 240, 22);

  Caption(this, "Font", 8, 58, 40);
  LabelFont = Caption(this, "AaBbCc", 52, 56, 180);
  LabelFont->setFixedHeight(26);
  CmdFont = new QPushButton("...", this);
  CmdFont->setGeometry(236, 58, 30, 22);
  Caption(this, "EXPLORER", 280, 58, 80);
  ExpFont = Caption(this, "AaBbCc", 360, 56, 150);
  ExpFont->setFixedHeight(26);
  Command5 = new QPushButton("...", this);
  Command5->setGeometry(514, 58, 30, 22);

  // Grid: text colour, then the two background colours; explorer: text, background.
  Caption(this, "Font Color", 8, 88, 90);
  Caption(this, "BackGround Colors", 108, 88, 180);
  Caption(this, "Font Color", 320, 88, 90);
  Caption(this, "BackGround Color", 430, 88, 120);
  // Swatches are numbered by option, not by position, so this table puts each under its caption.
  // From left to right they stand as 1, 0, 2, 4, 3. Changing the numbering means changing
  // Form_Load, ColourPreset and cmdOK_Click as well.
  const int swatchX[] = {108, 8, 200, 430, 320};
  for (int i = 0; i < 5; ++i) {
    const int x = swatchX[i];
    Shapes[size_t(i)] = new QFrame(this);
    Shapes[size_t(i)]->setGeometry(x, 108, 50, 22);
    Shapes[size_t(i)]->setFrameShape(QFrame::Box);
    Shapes[size_t(i)]->setAutoFillBackground(true);
    ColourButtons[size_t(i)] = new QPushButton("...", this);
    ColourButtons[size_t(i)]->setGeometry(x + 54, 108, 30, 22);
    connect(ColourButtons[size_t(i)], &QPushButton::clicked, this, [this, i] {
      const QColor chosen = QColorDialog::getColor(dbw::BgrColor(colours_[size_t(i)]), this);
      // A cancelled colour dialog returns an invalid colour, and the swatch then keeps its value.
      // The options hold colours with red in the lowest byte: red 255, green 128, blue 0 becomes
      // 255 + 256 * 128 = 33023, or 0x0080FF.
      if (chosen.isValid()) SetSwatch(i, chosen.red() + 256 * chosen.green() + 65536 * chosen.blue());
    });
  }
  ButtonColShMode[0] = new QPushButton("Dark Mode", this);
  ButtonColShMode[0]->setGeometry(8, 136, 100, 22);
  ButtonColShMode[1] = new QPushButton("Light Mode", this);
  ButtonColShMode[1]->setGeometry(112, 136, 100, 22);
  for (int m = 0; m < 2; ++m) connect(ButtonColShMode[size_t(m)], &QPushButton::clicked, this, [this, m] { ColourPreset(m); });

  Caption(this, Q(DbText("Order A-> Z")), 8, 168);
  ComboOrder = new QComboBox(this);
  ComboOrder->setGeometry(120, 166, 150, 22);
  CheckDec = new QCheckBox(Q(DbText("Descending")), this);
  CheckDec->setGeometry(280, 166, 140, 22);
  // The handler hangs on clicked, which setChecked() doesn't emit, so Form_Load can set the box
  // without writing to the options.
  connect(CheckDec, &QCheckBox::clicked, this, [](bool on) { DbWindowOptions().SortDescending = on; });
  Caption(this, Q(DbText("Show / Hide field")), 8, 196, 200);
  for (int k = 0; k < 18; ++k) {
    CheckFields[size_t(k)] = new QCheckBox(this);
    // Four boxes to a row: k = 17 falls in column 1 of row 4, at x = 143, y = 312, which ends
    // above the buttons at 364.
    CheckFields[size_t(k)]->setGeometry(8 + (k % 4) * 135, 216 + (k / 4) * 24, 132, 22);
    connect(CheckFields[size_t(k)], &QCheckBox::clicked, this, [this, k](bool on) {
      // Box k belongs to grid column k + 1, and width 0 means hidden. A column shown again gets
      // the standard width, not the one it had before.
      owner_.Grid().Model().SetColWidth(k + 1, on ? kShownWidth : 0);
    });
  }
  CmdOk = new QPushButton("OK", this);
  CmdOk->setGeometry(330, 364, 70, 26);
  CmdReset = new QPushButton("Reset", this);
  CmdReset->setGeometry(404, 364, 70, 26);
  CmdAnnulla = new QPushButton("X", this);
  CmdAnnulla->setGeometry(478, 364, 70, 26);
  connect(CmdOk, &QPushButton::clicked, this, &DBSetupW::cmdOK_Click);
  connect(CmdReset, &QPushButton::clicked, this, &DBSetupW::CmdReset_Click);
  connect(CmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdFont, &QPushButton::clicked, this, [this] { ChooseFont(LabelFont); });
  connect(Command5, &QPushButton::clicked, this, [this] { ChooseFont(ExpFont); });
  // Comes last because it writes into the widgets and swatch frames created above.
  Form_Load();
}

// Keeps the stored value and the painted frame in step. Colour changes should go through here,
// since OK saves `colours_` and never looks at the palette.
void DBSetupW::SetSwatch(int i, int32_t bgr) {
  colours_[size_t(i)] = bgr;
  QPalette pal = Shapes[size_t(i)]->palette();
  pal.setColor(QPalette::Window, dbw::BgrColor(bgr));
  Shapes[size_t(i)]->setPalette(pal);
}

void DBSetupW::Form_Load() {
  const DatabaseWindowOptions& o = DbWindowOptions();
  const dbw::DatabaseGridModel& grid = owner_.Grid().Model();
  ComboOrder->clear();
  // Column c maps to combo entry c - 1 and box c - 1. Columns 1 to 18 are offered; column 0 is
  // left out here and when OK saves the widths.
  for (int i = 1; i <= 18; ++i) {
    ComboOrder->addItem(Q(grid.Header(i)));
    CheckFields[size_t(i - 1)]->setText(Q(grid.Header(i)));
    CheckFields[size_t(i - 1)]->setChecked(grid.ColWidth(i) > 0);
  }
  TextName->setText(Q(o.DatabaseName));
  TextPcName->setText(Q(o.ComputerLabel));
  // A stored sort column outside 1 to 18 selects nothing in the combo. OK turns that index of -1
  // into sort column 0.
  ComboOrder->setCurrentIndex(o.SortColumn >= 1 && o.SortColumn <= 18 ? o.SortColumn - 1 : -1);
  for (int i = 0; i < 5; ++i) {
    SetSwatch(i, std::array{o.GridBackColor, o.GridForeColor, o.AlternateRowColor, o.ExplorerBackColor,
                            o.ExplorerForeColor}[size_t(i)]);
  }
  LabelFont->setFont(FontOf(o.GridFontName, o.GridFontSize, o.GridFontBold, o.GridFontItalic));
  ExpFont->setFont(FontOf(o.ExplorerFontName, o.ExplorerFontSize, o.ExplorerFontBold, o.ExplorerFontItalic));
  CheckDec->setChecked(o.SortDescending);
}

// Starts the font dialog from the preview label's font and puts the choice back on that label,
// which is where cmdOK_Click reads it. An empty name means nothing was chosen. Sizes are rounded
// to whole points and held to 28 at most: 11.6 gives 12, and 40 gives 28.
void DBSetupW::ChooseFont(QLabel* preview) {
  const QFont f = preview->font();
  StdFont start{f.family(), double(f.pointSize()), f.bold(), f.italic()};
  uint32_t colour = 0;
  const StdFont chosen = ShowFontDialog(this, start, colour, -1, this);
  if (chosen.Name.isEmpty()) return;
  preview->setFont(FontOf(chosen.Name.toStdString(), std::min(28, int(std::lround(chosen.Size))), chosen.Bold,
                          chosen.Italic));
}

// Presets change the three grid swatches and leave the explorer's 3 and 4 alone. Values are in BGR
// order: 0x474638 is red 0x38, green 0x46, blue 0x47. Nothing reaches the options before OK.
void DBSetupW::ColourPreset(int mode) {
  SetSwatch(0, mode == 0 ? 0x242424 : 0xFFFFFF);
  SetSwatch(2, mode == 0 ? 0x474638 : 0xE0E0E0);
  SetSwatch(1, mode == 0 ? 0xF9FFFF : 0x000000);
}

void DBSetupW::cmdOK_Click() {
  DatabaseWindowOptions& o = DbWindowOptions();
  o.DatabaseName = TextName->text().toStdString();
  o.SortColumn = ComboOrder->currentIndex() + 1;
  o.GridBackColor = colours_[0];
  o.GridForeColor = colours_[1];
  o.AlternateRowColor = colours_[2];
  o.ExplorerBackColor = colours_[3];
  o.ExplorerForeColor = colours_[4];
  const QFont g = LabelFont->font(), e = ExpFont->font();
  o.GridFontSize = g.pointSize();
  o.GridFontName = g.family().toStdString();
  o.GridFontBold = g.bold();
  o.GridFontItalic = g.italic();
  o.ExplorerFontSize = e.pointSize();
  o.ExplorerFontName = e.family().toStdString();
  o.ExplorerFontBold = e.bold();
  o.ExplorerFontItalic = e.italic();
  o.ComputerLabel = TextPcName->text().toStdString();
  // Widths come from the model, so columns resized in the grid are saved along with those switched
  // by the boxes.
  for (int c = 1; c <= 18; ++c) o.ColumnWidths[size_t(c)] = owner_.Grid().Model().ColWidth(c);
  // The options must be complete by now, as saving and applying take no arguments and work on the
  // shared options.
  dbw::DBSalvaOpzioni();
  dbw::ApplyDBOpzioni();
  owner_.SidePanel().Cmd_resetSel_Click();
  accept();
}

void DBSetupW::CmdReset_Click() {
  // The current database name is copied first and handed to the defaults call. What was typed or
  // picked in the dialog isn't read here, and the dialog closes without refilling its widgets.
  std::string name = DbWindowOptions().DatabaseName;
  dbw::DBOpzioniDefault(name);
  dbw::DBSalvaOpzioni();
  dbw::ApplyDBOpzioni();
  accept();
}

}  // namespace tb
