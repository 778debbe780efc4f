#pragma once
#include <QWidget>

namespace tb {

// The main window. It grows with the main window's own work; for now it carries the title
// the second instance looks for and closes cleanly.
class Mainw : public QWidget {
  Q_OBJECT
 public:
  explicit Mainw(QWidget* parent = nullptr);

  // Every activation brings the keyboard back to the window; the first one also finishes
  // the start-up (app/mainw_activation.cpp).
  void Form_Activate();
  // The one way out of the program: asks (stdMsgBox: the system's box, else the program's
  // own), then shuts everything down and ends the event loop (app/mainw_exit.cpp).
  void ExitPrg_Click(bool stdMsgBox);
  // The support box (app/mainw_shell_commands.cpp).
  void CmdHelp_Click();

 protected:
  void changeEvent(QEvent* e) override;
  // The close request: refused, and turned into the exit command until the exit runs.
  void closeEvent(QCloseEvent* e) override;

 private:
  bool ActivatedOnce = false;
};

}  // namespace tb
