#pragma once
#include <QDialog>

#include <array>
#include <string>

class QListWidget;
class QPushButton;

namespace tb {

// The check list of the multi-list filter: the 40 song lists, the ticked ones filtering the
// grid together. It opens just below the button that asked for it.
class SlistFilterWindow : public QDialog {
  Q_OBJECT
 public:
  SlistFilterWindow(QWidget* owner, const std::array<std::string, 51>& names);

  // Shows the list at `at` (in owner's coordinates) with the preset ticked, and gives the
  // ticked list numbers after "0" ("0,1,5") when accepted, "" when cancelled.
  static std::string ShowCheckList(QWidget* owner, const std::string& preset, QPoint at,
                                   const std::array<std::string, 51>& names);

  std::string GetCheckedListNumbers() const;
  void SetCheckedListNumbers(const std::string& list);
  void FillSongListCheckList();
  bool Cancelled() const { return cancelled_; }

  QListWidget* List1 = nullptr;
  QPushButton* Cmd_resetSel = nullptr;
  QPushButton* Cmd_ALLsel = nullptr;
  QPushButton* CMDCancel = nullptr;
  QPushButton* CMDOK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void TickAll(bool on);
  const std::array<std::string, 51>& names_;
  bool cancelled_ = false;
};

}  // namespace tb
