#pragma once
#include <QRect>
#include <string>

#include "songdb/view/database_part.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tb {

class DataBaseW;
class KawButton;

// The database window's info bar under the grid (the counts, the pages, the database's name)
// and its wait frame over the grid, whose STOP ends the transfers and scans under way.
class DatabaseInfoAndWait : public DatabaseWindowPart {
 public:
  explicit DatabaseInfoAndWait(DataBaseW& window);

  // The bar at its place, the wait frame a frame's height above the window's middle.
  void Place(const QRect& bar);
  void ShowSelectedCount(const std::string& text);
  // The wait frame: shown with a caption, its caption and progress changed, hidden.
  void ShowWait(const std::string& caption);
  void ShowWaitCaption(const std::string& caption);
  void ShowWaitProgress(const std::string& text);
  void HideWait();
  void CMDSTOP_Click();

  QLabel *LabeldbTOTAL = nullptr, *LabelSelezionati = nullptr, *LabelOthersInfo = nullptr;
  QFrame* FrameWait = nullptr;
  KawButton* CMDSTOP = nullptr;
  QLabel* Label13 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QFrame* FrameInfo = nullptr;
  QLabel *LabelShown = nullptr, *LabelDBAdvice = nullptr, *LabelDBName = nullptr;
  QPushButton *LabelPrev = nullptr, *LabelNext = nullptr;
  QLabel *LabelInfoWait = nullptr, *LabelWait = nullptr;
};

}  // namespace tb
