#pragma once
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace tb {

// The small "please wait" window of long operations: a title, the current step and, when the
// operation can be stopped, a close button that sets AbortRequested. It does no work itself;
// ShowWaiting loads, fills, shows and unloads it.
class WaitingW : public QWidget {
  Q_OBJECT
 public:
  // The loaded window, nullptr when it is not loaded.
  static WaitingW* Loaded();
  // The loaded window, loading it first when needed.
  static WaitingW* Load();
  // Hides the window at once; it is destroyed when the event loop runs next.
  void Unload();

  void Form_Load();
  void Form_Activate();
  void CmdClose_Click();

  QLabel* TITLE = nullptr;
  QLabel* SUBTITLE = nullptr;
  QPushButton* CmdClose = nullptr;
  QFrame* Shape1 = nullptr;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit WaitingW(QWidget* parent = nullptr);
  static QPointer<WaitingW>& Instance();
};

}  // namespace tb
