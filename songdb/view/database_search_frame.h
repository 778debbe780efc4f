#pragma once
#include <array>

#include "songdb/view/database_part.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace tb {

class DataBaseW;
class KawButton;

// The database window's search: its frame over the grid (the text, the nine fields it is
// looked for in, the search that keeps only the matching records and the find that moves to
// the next one), and the filter frame in the side panel that shows a search in force and
// removes it.
class DatabaseSearchFrame : public DatabaseWindowPart {
 public:
  DatabaseSearchFrame(DataBaseW& window, QWidget* sidePanel);

  void OptionSearch_Click(int index);
  void CmdSearchFilter_Click();
  void ButtonRemoveFilter_Click();
  void CmdFind_Click();
  void CmdFindNext_Click();
  void HideSearch();
  // The frame over the grid, beside the side panel's left edge at left.
  void Place(int left);
  // The search in force taken off, if there is one.
  void RemoveShownFilter();
  // A key in the search text: true when the search took it.
  bool SearchKey(QObject* watched, int key);

  QFrame* FrameSearch = nullptr;
  QLineEdit* titoloRic = nullptr;
  QFrame* FrameFilter = nullptr;
  QLabel* Label14_4 = nullptr;
  KawButton* ButtonRemoveFilter = nullptr;

 private:
  int SearchOptionChosen() const;

  std::array<QRadioButton*, 9> OptionSearch{};
  KawButton *CmdSearchFilter = nullptr, *CmdFindNext = nullptr, *CMDokSrch = nullptr;
};

}  // namespace tb
