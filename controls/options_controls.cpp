/*
 * Builds the pages of option controls: PagePlacer creates each control, puts it at the current
 * column's next free y and moves that y down. Captions pass through Tx, which finds the slot of an
 * English wording and takes its text in the interface language. The number helpers read typed text
 * leniently and keep results in range, and NumberBox uses them to correct its entry when it loses
 * the focus. The page needs its final width before anything is placed, since positions are
 * computed once.
 */
#include "controls/options_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "core/interface_texts.h"
#include "slider/custom_slider.h"
#include "texts/language_file.h"
#include "texts/language_loading.h"

namespace tb {

namespace {

// The English table tells which slot holds a wording; read again only when the program
// folder it comes from changes. UI thread only.
const std::map<std::string, std::string, std::less<>>& SlotsByEnglish() {
  static std::map<std::string, std::string, std::less<>> wordings;
  static std::optional<std::string> readFrom;
  const std::string path = LanguageFilePathFor("EN");
  if (readFrom != path) {
    // Remembered before the read, so a file that fails to load is not tried again for the same
    // path. The table then stays empty and Tx returns the English wording.
    readFrom = path;
    wordings.clear();
    const LanguageFile file = ReadLanguageFile(path);
    if (file.ok()) {
      // emplace keeps the first entry, so a wording that several slots share belongs to the first
      // one met.
      for (const auto& [slot, text] : file.texts) wordings.emplace(text, slot);
    }
  }
  return wordings;
}

constexpr int kRow = 20;
constexpr int kPageTop = 24;
constexpr int kMargin = 10;

// A check box draws its caption on one line: a caption given more lines is broken at its
// words where a line would not fit beside the box; its own line breaks stand.
QString WrappedCaption(const QCheckBox* box, const QString& caption, int width) {
  const QStyle* style = box->style();
  const int room = width - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
  const QFontMetrics metrics(box->font());
  QStringList lines;
  for (const QString& paragraph : caption.split(QLatin1Char('\n'))) {
    if (metrics.horizontalAdvance(paragraph) <= room) {
      lines << paragraph;
      continue;
    }
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      // A single word wider than the room still gets a line to itself and is not broken. Repeated
      // spaces survive in paragraphs that fit, but are lost in wrapped ones.
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
        lines << line;
        line = word;
      } else {
        line = longer;
      }
    }
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

std::string Tx(std::string_view english) {
  const auto& wordings = SlotsByEnglish();
  const auto it = wordings.find(english);
  return it == wordings.end() ? std::string(english) : InterfaceTexts().GetOr(it->second, english);
}

QString QTx(std::string_view english) { return QString::fromStdString(Tx(english)); }

Caption::Caption(const char* english) : text(QTx(english)) {}

// Reads the number at the start of a text after dropping blanks anywhere in it: "1 2.5kg" gives
// 12.5, "-.5" gives -0.5, and "abc" gives 0.
double LeadingNumber(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
  }
  size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      number += s[i];
      digits = true;
    } else if (s[i] == '.' && !point) {
      number += s[i];
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // An exponent counts if digits follow it: "3e2" is 300, but "3e" is 3.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    size_t start = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exponent += s[j++];
    if (j > start) number += exponent;
  }
  const double v = std::strtod(number.c_str(), nullptr);
  // An overflowing number such as "1e400" becomes infinite and is returned as 0.
  return std::isfinite(v) ? v : 0;
}

double LeadingNumber(const QString& text) { return LeadingNumber(text.toStdString()); }

int64_t RoundClamped(double value, int64_t lo, int64_t hi) {
  const double r = std::nearbyint(value);  // the default rounding mode takes halves to even
  // Written as a negation so that NaN, which fails any comparison, ends up at lo.
  if (!(r >= double(lo))) return lo;
  if (r > double(hi)) return hi;
  return int64_t(r);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
QString NumberText(double value) { return QString::number(value, 'g', 15); }

// Red sits in the lowest byte, so 255 is pure red. BgrOf is the inverse: red 255 with green 128
// gives 33023.
QColor ColourOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

int32_t BgrOf(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

NumberBox::NumberBox(QWidget* parent, double lo, double hi, QString resetText)
    : QLineEdit(parent), lo_(lo), hi_(hi), reset_(std::move(resetText)) {}

void NumberBox::Validate() {
  const double v = Value();
  // lo_ must not exceed hi_, as std::clamp requires. The text is rewritten even when the value was
  // in range.
  setText(NumberText(std::clamp(v, lo_, hi_)));
}

void NumberBox::focusOutEvent(QFocusEvent* e) {
  // Comes before the base class, which may emit editingFinished, so that its receivers see the
  // corrected text.
  Validate();
  QLineEdit::focusOutEvent(e);
}

void NumberBox::mouseDoubleClickEvent(QMouseEvent*) { setText(reset_); }

ColourSwatch::ColourSwatch(QWidget* parent) : QLabel(parent) {
  // Without this the Window colour chosen in SetFill would not be painted.
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  SetFill(0);
}

void ColourSwatch::SetFill(int32_t bgr) {
  fill_ = bgr;
  QPalette p = palette();
  p.setColor(QPalette::Window, ColourOf(bgr));
  setPalette(p);
}

PagePlacer::PagePlacer(QWidget* page, int columns) : page_(page), columns_(columns) {
  std::fill(std::begin(y_), std::end(y_), kPageTop);
}

void PagePlacer::Column(int index) { column_ = index; }
void PagePlacer::Gap(int pixels) { y_[column_] += pixels; }

// A page 430 wide with two columns gives (430 - 10) / 2 - 10 = 200, with left edges at 10 and 220.
int PagePlacer::Width() const { return (page_->width() - kMargin) / columns_ - kMargin; }
int PagePlacer::Left() const { return kMargin + column_ * (Width() + kMargin); }
int PagePlacer::Y() const { return y_[column_]; }

QWidget* PagePlacer::Place(QWidget* w, int height) {
  w->setGeometry(Left(), y_[column_], Width(), height);
  y_[column_] += height + 1;
  return w;
}

QCheckBox* PagePlacer::Check(const char* name, const Caption& caption, int lines) {
  auto* c = new QCheckBox(page_);
  c->setObjectName(QString::fromLatin1(name));
  c->setText(lines > 1 ? WrappedCaption(c, caption.text, Width()) : caption.text);
  // The height follows the given line count, 34 for two lines, not the lines the wrapping
  // produced, so the caller must allow enough.
  Place(c, kRow + (lines - 1) * 14);
  return c;
}

QLabel* PagePlacer::Label(const char* name, const Caption& caption, int lines) {
  auto* l = new QLabel(caption.text, page_);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(lines > 1);
  Place(l, 15 * lines);
  return l;
}

QComboBox* PagePlacer::Combo(const char* name, const Caption& caption, bool editable) {
  if (!caption.text.isEmpty()) Label("", caption);
  auto* c = new QComboBox(page_);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(editable);
  // Text typed into an editable box is not added to its list.
  c->setInsertPolicy(QComboBox::NoInsert);
  Place(c, kRow);
  return c;
}

NumberBox* PagePlacer::Number(const char* name, const Caption& caption, double lo, double hi,
                              const char* resetText) {
  auto* l = new QLabel(caption.text, page_);
  l->setTextFormat(Qt::PlainText);
  const int w = Width();
  // Label and box share one row: in a column 200 wide the label takes 130 and the box the last 64.
  l->setGeometry(Left(), y_[column_], w - 70, kRow);
  auto* box = new NumberBox(page_, lo, hi, QString::fromLatin1(resetText));
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(Left() + w - 64, y_[column_], 64, kRow);
  y_[column_] += kRow + 1;
  return box;
}

CustomSlider* PagePlacer::Slider(const char* name, const Caption& caption, int lo, int hi,
                                 QLabel** valueLabel) {
  if (!caption.text.isEmpty()) Label("", caption);
  auto* s = new CustomSlider(page_);
  s->setObjectName(QString::fromLatin1(name));
  s->setOrientation(sldHorizontal);
  // When the caller asks for a value label, the slider hides its own value. The label starts empty
  // and the caller has to fill it.
  s->setShowValue(valueLabel ? sldNone : sldAlways);
  s->setMin(lo);
  s->setMax(hi);
  const int w = Width();
  s->setGeometry(Left(), y_[column_], valueLabel ? w - 56 : w, kRow);
  if (valueLabel) {
    *valueLabel = new QLabel(page_);
    (*valueLabel)->setGeometry(Left() + w - 50, y_[column_], 50, kRow);
  }
  y_[column_] += kRow + 1;
  return s;
}

// Both the swatch and its button are handed out, so button must not be null.
ColourSwatch* PagePlacer::Swatch(const char* name, const Caption& caption, const char* buttonName,
                                 QPushButton** button) {
  const int w = Width();
  auto* l = new QLabel(caption.text, page_);
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(Left(), y_[column_], w - 90, kRow);
  auto* s = new ColourSwatch(page_);
  s->setObjectName(QString::fromLatin1(name));
  s->setGeometry(Left() + w - 86, y_[column_] + 2, 50, kRow - 4);
  *button = new QPushButton(QStringLiteral("..."), page_);
  (*button)->setObjectName(QString::fromLatin1(buttonName));
  (*button)->setGeometry(Left() + w - 30, y_[column_], 30, kRow);
  y_[column_] += kRow + 1;
  return s;
}

QPushButton* PagePlacer::Button(const char* name, const Caption& caption, int width) {
  auto* b = new QPushButton(caption.text, page_);
  b->setObjectName(QString::fromLatin1(name));
  // A width of 0 means the full column width.
  b->setGeometry(Left(), y_[column_], width ? width : Width(), kRow + 2);
  y_[column_] += kRow + 3;
  return b;
}

}  // namespace tb
