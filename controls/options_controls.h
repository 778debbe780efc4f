#pragma once
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tb {

class CustomSlider;

// The interface text whose English wording is english, in the current language; the
// English wording itself when the language file does not know it.
std::string Tx(std::string_view english);
QString QTx(std::string_view english);

// The number a text begins with: blanks, tabs and line feeds anywhere are skipped, reading
// stops at the first character that cannot continue a sign, digits, one decimal point and an
// exponent; 0 when the text begins with no number.
double LeadingNumber(std::string_view text);
double LeadingNumber(const QString& text);
// Halves go to the even neighbour; the result clamped to lo..hi.
int64_t RoundClamped(double value, int64_t lo, int64_t hi);
// The plain decimal form of a number ("7.5", "75", "-999").
QString NumberText(double value);

// BGR colours as the settings keep them.
QColor ColourOf(int32_t bgr);
int32_t BgrOf(const QColor& colour);

// A caption: an interface text by its English wording, or with Fixed a text that is the same
// in every language.
struct Caption {
  Caption(const char* english);  // implicit: captions are written as their English wording
  explicit Caption(QString fixed) : text(std::move(fixed)) {}
  QString text;
};
inline Caption Fixed(const char* text) { return Caption(QString::fromUtf8(text)); }

class NumberBox : public QLineEdit {
  Q_OBJECT
 public:
  NumberBox(QWidget* parent, double lo, double hi, QString resetText);
  // Brings the text into the range: a number inside keeps its plain form, one outside and a
  // text without a number become the nearer end.
  void Validate();
  double Value() const { return LeadingNumber(text()); }

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  double lo_, hi_;
  QString reset_;
};

class ColourSwatch : public QLabel {
  Q_OBJECT
 public:
  explicit ColourSwatch(QWidget* parent);
  void SetFill(int32_t bgr);
  int32_t Fill() const { return fill_; }

 private:
  int32_t fill_ = 0;
};

// Places the controls of a page in columns, top to bottom, each under or beside its label.
class PagePlacer {
 public:
  PagePlacer(QWidget* page, int columns);
  void Column(int index);  // continue in that column
  void Gap(int pixels = 6);
  QCheckBox* Check(const char* name, const Caption& caption, int lines = 1);
  // A list with its label above it (no label when caption is empty); editable lists take a
  // typed text.
  QComboBox* Combo(const char* name, const Caption& caption, bool editable = false);
  QLabel* Label(const char* name, const Caption& caption, int lines = 1);
  NumberBox* Number(const char* name, const Caption& caption, double lo, double hi,
                    const char* resetText);
  // A slider with its caption above and its value label to the right.
  CustomSlider* Slider(const char* name, const Caption& caption, int lo, int hi,
                       QLabel** valueLabel = nullptr);
  // A swatch with its caption to the left and a "..." button to the right.
  ColourSwatch* Swatch(const char* name, const Caption& caption, const char* buttonName, QPushButton** button);
  QPushButton* Button(const char* name, const Caption& caption, int width = 0);
  QWidget* Place(QWidget* w, int height);
  QWidget* page() const { return page_; }
  int Left() const;
  int Width() const;
  int Y() const;

 private:
  QWidget* page_;
  int columns_;
  int column_ = 0;
  int y_[4] = {};
};

}  // namespace tb
