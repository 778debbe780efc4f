#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tb {

class DataBaseW;

// "Database setup": the grid's and the explorer's fonts and colours, the sort, the columns
// shown and the database's and computer's names. Colours and fonts take effect on OK; the
// column boxes and "Descending" act at once.
class DBSetupW : public QDialog {
  Q_OBJECT
 public:
  explicit DBSetupW(DataBaseW& owner);

  void cmdOK_Click();
  void CmdReset_Click();
  void ColourPreset(int mode);  // ButtonColShMode: 0 dark, 1 light

  QLineEdit* TextName = nullptr;
  QLineEdit* TextPcName = nullptr;
  QLabel* LabelFont = nullptr;
  QLabel* ExpFont = nullptr;
  QPushButton* CmdFont = nullptr;
  QPushButton* Command5 = nullptr;
  // The five swatches: grid back, grid fore, current row, explorer back, explorer fore.
  std::array<QFrame*, 5> Shapes{};
  std::array<QPushButton*, 5> ColourButtons{};
  std::array<QPushButton*, 2> ButtonColShMode{};
  QComboBox* ComboOrder = nullptr;
  QCheckBox* CheckDec = nullptr;
  std::array<QCheckBox*, 18> CheckFields{};
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdReset = nullptr;
  QPushButton* CmdAnnulla = nullptr;

  int32_t Swatch(int i) const { return colours_[size_t(i)]; }
  void SetSwatch(int i, int32_t bgr);

 private:
  void Form_Load();
  void ChooseFont(QLabel* preview);
  DataBaseW& owner_;
  std::array<int32_t, 5> colours_{};
};

}  // namespace tb
