#pragma once
#include <QFrame>

#include <string>

class QLabel;
class QPushButton;

namespace tb {

class MediaExplorerCtl;
struct MediaExplorerHooks;

// The row below the media explorer's grid: the mode switch, what is done with the grid's rows
// (import, book, into the F10 list, play next), the auto-booking and multiselection switches,
// the count of rows and the current row's path.
class ExplorerActionBar : public QFrame {
 public:
  ExplorerActionBar(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks);

  void Init();
  void ShowModeCaption(bool f10Mode);
  void EnableModeSwitch(bool enabled);
  bool ModeSwitchEnabled() const;
  void EnableAddToF10(bool enabled);
  void ShowAutoNext();
  bool MultiSelect() const;
  void EndMultiSelect();
  void ShowTotal(int rows);
  void ShowPath(const std::string& path);
  void cmdPrenota_Click();
  void cmdPlayNext_Click();

  QPushButton* ButtonOpenF10 = nullptr;
  QLabel *LabelTotal = nullptr, *LabelPerc = nullptr;
  QPushButton* cmd_selONOFF = nullptr;

 private:
  MediaExplorerCtl& explorer_;
  const MediaExplorerHooks& hooks_;
  QPushButton *Discard = nullptr, *CmdImport = nullptr, *cmdPrenota = nullptr, *ButtonToF10 = nullptr,
              *cmdPlayNext = nullptr, *cmdAuto = nullptr;
};

}  // namespace tb
