#pragma once
#include <QDialog>
#include <QRect>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPaintDevice;
class QPushButton;

namespace tb {

// A font as windows and controls carry it.
struct StdFont {
  QString Name;
  double Size = 8.25;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  uint8_t Charset = 0;
};

// The font the dialog starts from and gives back: a height in pixels (negative: the character
// height) for a device of a given resolution, a weight of 100..900 and the face name.
struct LogicalFont {
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charset = 0;
  QString faceName;  // at most 31 characters
};

// The dialog's start for font on a device of pixelsPerInch: the size rounded to whole points,
// underline and strike-out always off.
LogicalFont LogicalFontFor(const StdFont& font, int pixelsPerInch);

// The font-selection window: face, style, size, strike-out, underline and colour, with a
// sample. At its first show it centres itself over the rectangle it is given.
class FontDialog : public QDialog {
  Q_OBJECT
 public:
  FontDialog(QWidget* owner, const LogicalFont& start, uint32_t colour, int pixelsPerInch);

  // Screen rectangle whose centre the dialog's centre takes when it first shows.
  void CentreOver(const QRect& reference) { reference_ = reference; }

  LogicalFont Chosen() const;
  // The chosen size in tenths of a point.
  int PointSizeTenths() const;
  uint32_t ChosenColour() const;

  QLineEdit* FontName = nullptr;
  QListWidget* FontList = nullptr;
  QListWidget* StyleList = nullptr;
  QLineEdit* SizeEdit = nullptr;
  QListWidget* SizeList = nullptr;
  QCheckBox* CheckStrikeout = nullptr;
  QCheckBox* CheckUnderline = nullptr;
  QComboBox* ComboColour = nullptr;
  QLabel* Sample = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdCancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FontList_Click();
  void FontName_Change();
  void ShowStyles(int weight, bool italic);
  void ShowSample();
  double ChosenPoints() const;

  int pixelsPerInch_;
  uint8_t charset_;
  QRect reference_;
  bool placed_ = false;
};

// Shows the font dialog for owner, starting from font and colour. placement -1 centres it over
// the owner window, any other value on the primary screen; dc's vertical resolution turns
// points into pixels. Returns the chosen font and writes the chosen colour, or returns font
// unchanged, colour untouched, when the user cancels.
StdFont ShowFontDialog(QWidget* owner, const StdFont& font, uint32_t& colour, int16_t placement,
                       const QPaintDevice* dc);

}  // namespace tb
