/*
 * Runs a modal font picker and turns the user's choice back into a StdFont. ShowFontDialog
 * converts the given font to a LogicalFont, builds the dialog from it, blocks in exec and reads
 * the result from the controls. While the window is open the controls hold the state: a new face
 * rebuilds the style list, and changes of face, style, size, effect or colour end in ShowSample,
 * which rereads them all. The constructor connects the signals before it sets the start values, so
 * the start passes through the same handlers as the user's clicks.
 */
#include "controls/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintDevice>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr int kFaceNameLength = 31;  // the face name field holds 32 bytes with its NUL
constexpr int kWeightRole = Qt::UserRole;
constexpr int kItalicRole = Qt::UserRole + 1;
// Used when no device is given or the resolution is not positive.
constexpr int kScreenDpi = 96;

// In the default rounding mode halves go to the even neighbour: 10.5 gives 10 and 11.5 gives 12.
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

struct NamedColour {
  const char* name;
  uint32_t bgr;
};
// Red is the low byte and blue the high one, so 0x0000FF is Red and 0xFF0000 is Blue.
constexpr NamedColour kColours[] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
};

const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A window counts with its frame. A child widget's position is relative to its parent, so its
// origin is mapped to the screen first.
QRect OwnerRect(const QWidget* owner) {
  if (owner->isWindow()) return owner->frameGeometry();
  return QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
}

}  // namespace

// Rounds twice, to whole points and then to pixels: 10.5 points at 96 dpi become 10, then 13.33,
// so the height is -13. A single rounding would give -14.
LogicalFont LogicalFontFor(const StdFont& font, int pixelsPerInch) {
  LogicalFont lf;
  lf.faceName = font.Name.left(kFaceNameLength);
  lf.charset = font.Charset;
  lf.italic = font.Italic;
  lf.weight = font.Bold ? 700 : 400;
  lf.height = -Nearest(Nearest(font.Size) * double(pixelsPerInch) / 72);
  return lf;
}

// A resolution of zero or less becomes 96, since the start size is divided by it. The charset has
// no control; it is kept for Chosen to hand back.
FontDialog::FontDialog(QWidget* owner, const LogicalFont& start, uint32_t colour, int pixelsPerInch)
    : QDialog(owner), pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : kScreenDpi), charset_(start.charset) {
  setWindowTitle(QStringLiteral("Font"));
  setModal(true);

  FontName = new QLineEdit(this);
  FontList = new QListWidget(this);
  FontList->addItems(QFontDatabase::families());
  StyleList = new QListWidget(this);
  SizeEdit = new QLineEdit(this);
  SizeList = new QListWidget(this);
  for (int size : kSizes) SizeList->addItem(QString::number(size));
  CheckStrikeout = new QCheckBox(QStringLiteral("Stri&keout"), this);
  CheckUnderline = new QCheckBox(QStringLiteral("&Underline"), this);
  ComboColour = new QComboBox(this);
  bool listed = false;
  for (const NamedColour& c : kColours) {
    ComboColour->addItem(QString::fromLatin1(c.name), c.bgr);
    listed = listed || c.bgr == (colour & 0xFFFFFF);
  }
  // A colour of the caller's own stays choosable, so that OK without a change keeps it.
  if (!listed) ComboColour->addItem(QStringLiteral("Custom"), colour);
  ComboColour->setCurrentIndex(ComboColour->findData(listed ? colour & 0xFFFFFF : colour));
  Sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
  Sample->setAlignment(Qt::AlignCenter);
  Sample->setMinimumSize(160, 50);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("&Font:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Font st&yle:"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Size:"), this), 0, 2);
  grid->addWidget(FontName, 1, 0);
  grid->addWidget(SizeEdit, 1, 2);
  grid->addWidget(FontList, 2, 0);
  grid->addWidget(StyleList, 1, 1, 2, 1);
  grid->addWidget(SizeList, 2, 2);
  auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
  auto* effectsLayout = new QVBoxLayout(effects);
  effectsLayout->addWidget(CheckStrikeout);
  effectsLayout->addWidget(CheckUnderline);
  effectsLayout->addWidget(new QLabel(QStringLiteral("&Color:"), effects));
  effectsLayout->addWidget(ComboColour);
  auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
  (new QVBoxLayout(sampleBox))->addWidget(Sample);
  auto* lower = new QHBoxLayout;
  lower->addWidget(effects);
  lower->addWidget(sampleBox, 1);
  auto* buttons = new QDialogButtonBox(this);
  CmdOK = buttons->addButton(QDialogButtonBox::Ok);
  CmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(lower);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FontList, &QListWidget::currentRowChanged, this, &FontDialog::FontList_Click);
  // textEdited fires for typing but not for setText, so the name that FontList_Click writes starts
  // no new search.
  connect(FontName, &QLineEdit::textEdited, this, &FontDialog::FontName_Change);
  connect(StyleList, &QListWidget::currentRowChanged, this, &FontDialog::ShowSample);
  // A picked size reaches the sample through SizeEdit, whose textChanged runs ShowSample; the
  // chosen size is read from that field, not from the list.
  connect(SizeList, &QListWidget::currentTextChanged, SizeEdit, &QLineEdit::setText);
  connect(SizeEdit, &QLineEdit::textChanged, this, &FontDialog::ShowSample);
  for (QCheckBox* check : {CheckStrikeout, CheckUnderline}) connect(check, &QCheckBox::toggled, this, &FontDialog::ShowSample);
  connect(ComboColour, &QComboBox::currentIndexChanged, this, &FontDialog::ShowSample);

  // Start from the given face, weight and slant at the size its height stands for; underline
  // and strike-out start off.
  const QList<QListWidgetItem*> face = FontList->findItems(start.faceName, Qt::MatchFixedString);
  // Selecting the face runs FontList_Click, which assumes 400 upright because no style is current
  // yet. The start's weight and slant therefore have to be applied after this line. An unknown
  // face falls back to the first one.
  FontList->setCurrentItem(face.isEmpty() ? FontList->item(0) : face.first());
  ShowStyles(start.weight, start.italic);
  // Reverses LogicalFontFor: 11 points at 96 dpi gave -15, and 15 * 72 / 96 = 11.25 rounds back to
  // 11. A height of zero or above starts at 10 points.
  const int points = start.height < 0 ? Nearest(-start.height * 72.0 / pixelsPerInch_) : 10;
  SizeEdit->setText(QString::number(points));
  ShowSample();
}

void FontDialog::FontList_Click() {
  const QListWidgetItem* style = StyleList->currentItem();
  if (QListWidgetItem* face = FontList->currentItem()) FontName->setText(face->text());
  // The current style's weight and slant carry over to the new face. They are read as arguments,
  // before ShowStyles clears the list and deletes the item style points to.
  ShowStyles(style ? style->data(kWeightRole).toInt() : 400, style && style->data(kItalicRole).toBool());
  ShowSample();
}

// Without a match the list stays on its face, and Chosen returns that face whatever the field
// says. An empty field matches the first face.
void FontDialog::FontName_Change() {
  // Typing a name moves the list to the first face that starts with it.
  const QString typed = FontName->text();
  for (int i = 0; i < FontList->count(); ++i) {
    if (FontList->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
      const QSignalBlocker keepTyping(FontName);
      // A changed row makes FontList_Click overwrite the field with the full face name, so the
      // typed text is put back afterwards.
      FontList->setCurrentRow(i);
      FontName->setText(typed);
      return;
    }
  }
}

// Refills the styles of the current face and selects the closest one. The list's signals are
// blocked meanwhile, so the caller has to run ShowSample afterwards.
void FontDialog::ShowStyles(int weight, bool italic) {
  const QSignalBlocker quiet(StyleList);
  StyleList->clear();
  const QString family = FontList->currentItem() ? FontList->currentItem()->text() : QString();
  int best = -1, bestDistance = 0;
  for (const QString& style : QFontDatabase::styles(family)) {
    auto* item = new QListWidgetItem(style, StyleList);
    const int w = QFontDatabase::weight(family, style);
    const bool i = QFontDatabase::italic(family, style);
    item->setData(kWeightRole, w);
    item->setData(kItalicRole, i);
    // A wrong slant costs 1000, more than any gap between weights of 100 to 900. Wanting 700
    // italic, an upright 700 scores 1000 and an italic 400 scores 300, so the italic wins. On a
    // tie the earlier style stays.
    const int distance = std::abs(w - weight) + (i == italic ? 0 : 1000);
    if (best < 0 || distance < bestDistance) {
      best = StyleList->count() - 1;
      bestDistance = distance;
    }
  }
  // A face without styles leaves best at -1: no style is current and Chosen keeps the default 400
  // upright.
  StyleList->setCurrentRow(best);
}

double FontDialog::ChosenPoints() const {
  bool ok = false;
  const double points = SizeEdit->text().toDouble(&ok);
  return ok && points > 0 ? points : 10;
}

LogicalFont FontDialog::Chosen() const {
  LogicalFont lf;
  if (const QListWidgetItem* face = FontList->currentItem()) lf.faceName = face->text().left(kFaceNameLength);
  if (const QListWidgetItem* style = StyleList->currentItem()) {
    lf.weight = style->data(kWeightRole).toInt();
    lf.italic = style->data(kItalicRole).toBool();
  }
  lf.underline = CheckUnderline->isChecked();
  lf.strikeOut = CheckStrikeout->isChecked();
  lf.charset = charset_;
  // Rounds once, unlike LogicalFontFor: 11.5 points at 96 dpi are 15.33 pixels, so -15.
  lf.height = -Nearest(ChosenPoints() * pixelsPerInch_ / 72);
  return lf;
}

// Works from the typed points because pixels lose detail: 11.5 gives 115, while 15 pixels at 96
// dpi stand for 11.25.
int FontDialog::PointSizeTenths() const { return Nearest(ChosenPoints() * 10); }

uint32_t FontDialog::ChosenColour() const { return ComboColour->currentData().toUInt(); }

void FontDialog::ShowSample() {
  const LogicalFont lf = Chosen();
  QFont font(lf.faceName);
  font.setPointSizeF(ChosenPoints());
  font.setWeight(static_cast<QFont::Weight>(lf.weight));
  font.setItalic(lf.italic);
  font.setUnderline(lf.underline);
  font.setStrikeOut(lf.strikeOut);
  Sample->setFont(font);
  QPalette palette = Sample->palette();
  palette.setColor(QPalette::WindowText, forms::Bgr(ChosenColour()));
  Sample->setPalette(palette);
}

void FontDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Placing happens at the first show only, so a later show does not undo a move by the user.
  if (placed_ || reference_.isNull()) return;
  // Centred to the pixel, also over an owner partly off the screen: it is not pulled back in.
  placed_ = true;
  const QRect mine = frameGeometry();
  // With an owner at -300 of width 500 and a dialog 400 wide, the left edge is -300 + 250 - 200 =
  // -250.
  move(Nearest(reference_.left() + reference_.width() / 2.0 - mine.width() / 2.0),
       Nearest(reference_.top() + reference_.height() / 2.0 - mine.height() / 2.0));
}

StdFont ShowFontDialog(QWidget* owner, const StdFont& font, uint32_t& colour, int16_t placement,
                       const QPaintDevice* dc) {
  const int dpi = dc ? dc->logicalDpiY() : kScreenDpi;
  FontDialog dialog(owner, LogicalFontFor(font, dpi), colour, dpi);
  if (placement == -1 && owner) {
    dialog.CentreOver(OwnerRect(owner));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    dialog.CentreOver(screen->geometry());
  }
  if (dialog.exec() != QDialog::Accepted) return font;
  const LogicalFont lf = dialog.Chosen();
  StdFont chosen;
  // Any weight above regular counts as bold, so a style of 500 comes back as Bold and would start
  // at 700 next time.
  chosen.Bold = lf.weight > 400;
  chosen.Italic = lf.italic;
  chosen.Strikethrough = lf.strikeOut;
  chosen.Underline = lf.underline;
  chosen.Size = dialog.PointSizeTenths() / 10.0;
  chosen.Charset = lf.charset;
  colour = dialog.ChosenColour();
  chosen.Name = lf.faceName;
  return chosen;
}

}  // namespace tb
