#pragma once
#include <QObject>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tb {

class MediaExplorerCtl;

// The row above the media explorer's grid: the search box with its find and subfolder scan,
// the grid's font and move buttons, and the scan's progress or the count of marked rows.
class ExplorerSearchBar : public QObject {
 public:
  explicit ExplorerSearchBar(MediaExplorerCtl& explorer);

  void Init();
  // The row from left, room wide.
  void LayOut(int left, int room);
  std::string SearchText() const;
  // The search box takes typing from the key commands; its placeholder shows without the keys.
  bool IsSearchBox(const QWidget* w) const;
  void FollowFocus(const QWidget* now);
  // The keys to the search box, its text selected for a new search.
  void StartNewSearch();

  void UncheckScan();
  void EnableScan(bool enabled);
  // The scan and its stop are explorer mode's alone.
  void EnableScanAndStop(bool enabled);
  void ShowSearchModes();
  void ButtonSearchMode_Click();
  void CMDSTOPScan_MouseDown();
  // The grid's font: 0 shrinks it, 1 enlarges it.
  void cmdFont_Click(int index);
  // The scan's progress, drawn at once when asked; the marked rows' count in its place while
  // any are marked.
  void ShowProgress(const std::string& text, bool drawNow = false);
  void ShowMarkedCount(int n);
  std::string MarkedCountText() const;
  bool MarkedCountShown() const;

  QLineEdit* titoloRic = nullptr;
  QPushButton* Check_ScanSubDir = nullptr;
  std::array<QPushButton*, 2> ButtonSearchMode{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MediaExplorerCtl& explorer_;
  QPushButton *CmdFindNext = nullptr, *CmdStopScan = nullptr;
  std::array<QPushButton*, 2> cmdFont{}, ButtonMove{};
  QLabel *LabelAnalize = nullptr, *LabelCountSelect = nullptr;
};

}  // namespace tb
