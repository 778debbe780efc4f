#pragma once
#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tb {

// The result of the information dialog: the show routine sets it to the initial state, the
// window to the check box's state when it unloads.
inline bool DialogChecked = false;

// A small modal window for an information text that the user confirms (a service's terms):
// a title, one or two lines or a long text, a link, a check box and one button whose caption
// follows the check box. The window is made anew for every use.
class FormDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FormDialog(QWidget* owner = nullptr);

  std::array<QLabel*, 2> LabelInfo{};  // the subtitle; the second line of the short layout
  QPlainTextEdit* TextCont = nullptr;  // the long text of the long layout
  QLabel* LabelLink = nullptr;
  QLabel* LabelLinkUrl = nullptr;  // the address the link opens; never shown
  QCheckBox* Check1 = nullptr;
  QPushButton* CommandOK = nullptr;

  void Form_Load();
  void Form_Activate();
  void Check1_Click();
  void CommandOK_Click();
  void Form_KeyDown(int keyCode);  // Windows key codes: 27 Esc, 13 Enter
  void LabelLink_Click();
  void Form_Unload();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowButtonCaption();
  void Unload();
  bool unloaded_ = false;
};

// Fills the information dialog and shows it modally over owner (the active window when
// nullptr): the short layout puts text under the subtitle, the long one in a large text box.
// A check box that starts ticked is hidden. Gives the check box's state when the window
// closed (false after Esc).
bool ShowFormDialog(const std::string& caption, const std::string& subtitle,
                    const std::string& text, const std::string& linkCaption,
                    const std::string& linkAddress, const std::string& checkCaption,
                    bool longLayout, bool initiallyChecked, QWidget* owner = nullptr);

}  // namespace tb
