#pragma once
#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;

namespace tb {

class KawButton;
class UComboBox;

// The quick icons editor: the command, code, caption, colour and folder of each of the 16
// quick icons, edited in the program-wide table; Save writes the table and rebuilds the bar,
// and whole sets go to and come from bank files.
class FormQuickIconsEdit : public QWidget {
  Q_OBJECT
 public:
  // saved: after the table is written, the main window rebuilds its bar and lays itself out.
  explicit FormQuickIconsEdit(std::function<void()> saved, QWidget* parent = nullptr);

  void ShowQuickIconSelection(int n);
  void ImageColor_Click(int i);
  void ButtonReset_Click();
  void OK_save_Click();
  void Exit_Click();
  void vbkExport_Click();
  void vbkimport_Click();
  void CmdLoadPath_Click();

  // The colour dialog; a test replaces it. An invalid colour: closed without a choice.
  std::function<QColor(const QColor& start)> ChooseColour;

  std::array<QLabel*, 16> LabelNum{};
  std::array<QLineEdit*, 16> TextTag{};
  std::array<QFrame*, 16> ShapeIcon{};
  UComboBox* ComboFunction = nullptr;
  QLineEdit* TextDesc = nullptr;
  QLineEdit* TextLong = nullptr;
  KawButton* CmdLoadPath = nullptr;
  KawButton* CmdDeletePath = nullptr;
  KawButton* ButtonReset = nullptr;
  KawButton* OK_save = nullptr;
  KawButton* Exit = nullptr;
  KawButton* vbkExport = nullptr;
  KawButton* vbkimport = nullptr;
  QLabel* LabelSel = nullptr;

  static int SelectedIcon;  // kept from one opening to the next

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ComboFunction_Click();
  void ShowPathControls();

  std::function<void()> saved_;
  bool editorLoading_ = true;
};

}  // namespace tb
