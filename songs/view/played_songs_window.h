#pragma once
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;

namespace tb {

class KawButton;
class UComboBox;

// SiaeList: the played-songs list of this run, for the royalty forms, with the log's options.
// The list and its file belong to the played-songs log; the window only shows them.
class SiaeList : public QWidget {
  Q_OBJECT
 public:
  explicit SiaeList(QWidget* parent = nullptr);

  void RefreshPlayedList();
  void CmdReset_Click();
  void CmdShell_Click();

  QPlainTextEdit* Text1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LabelFile = nullptr;
  QCheckBox* CheckTop = nullptr;
  QCheckBox* CheckNotInsert = nullptr;
  QFrame* Frame1 = nullptr;
  KawButton* CmdReset = nullptr;
  KawButton* CmdShell = nullptr;
  KawButton* CmdClose = nullptr;
  UComboBox* ComboSaveTipo = nullptr;
  QLabel* Label2 = nullptr;
  QTimer RefreshTimer;

 protected:
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool loading_ = true;
};

}  // namespace tb
