#pragma once
#include <QAbstractTableModel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "songdb/sync/catalogue_data.h"

class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace tb {

class KawButton;

// GridCat's rows: a header row and one row per catalogue row, five columns (id, title,
// artist, song rank, artist rank).
class CatalogueGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<CatalogueRow> rows);
  const std::vector<CatalogueRow>& Rows() const { return rows_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<CatalogueRow> rows_;
};

// What the panel needs of the main window, given by it.
struct CatalogueHooks {
  std::function<void()> place;            // BrowseW.Catalog_RESIZE
  std::function<int()> bottomFrameHeight;  // the main window's bottom frame
  std::function<void()> performanceView;   // BrowseW.PopPerformanceView_Click
  std::function<void()> pauseResume;       // Mainw.pause_resume
};

// The catalogue browser docked along the main window's bottom: the vendor's backing tracks
// filtered by title and artist, sorted from the grid's menu, and the shop page of a song.
class CtrCatalogue : public QWidget {
 public:
  explicit CtrCatalogue(CatalogueHooks hooks, QWidget* parent = nullptr);

  void Control_restore();
  void Control_Hide();
  void CmdHide_Click();
  bool IS_HIDDEN() const;
  void Control_search();
  void SCROLL_FLEX(int32_t rotation);
  // A key the main window's key commands hand on while the panel shows: the player's keys.
  void SIM_KEY(int KeyCode, int Shift);

  void UserControl_Show();
  void CmdRefresh_Click();
  void CmdFiltRemove_Click();
  void cmd_Font_Click(int index);
  void cmd_Download_Click();
  void cmdPreview();
  void TimerState_Timer();
  void ButtonType_Click();
  void ButtonStopDw_MouseDown();
  void PopOrder_Click(bool descending);
  void popFilterArtist_Click();
  // The right button at x in the grid: the menu column and the menu's captions; false
  // without a selected row (no menu then).
  bool GridCat_RightClick(int x);
  void GridCat_SelChange();
  void FillCatalogueGrid(const std::string& title, const std::string& artist, const CatalogueOrder& order,
                         const std::string& artistId);

  // The selected row; nullptr when there is none.
  const CatalogueRow* SelectedRow() const;
  // The shop page's address for a row.
  static std::string ShopPageUrl(const CatalogueRow& row);
  bool PreviewVideo() const { return previewVideo_; }
  int MenuColumn() const { return menuColumn_; }
  const CatalogueOrder& Order() const { return order_; }
  // The idSong of the last preview started; 0 before any.
  int32_t PreviewedSong() const { return previewedSong_; }
  QTimer TimerState;

  KawButton *LockScroll = nullptr, *CmdHide = nullptr, *CmdFiltRemove = nullptr, *cmd_Download = nullptr;
  KawButton *CmdRefresh = nullptr, *ButtonStopDw = nullptr, *ButtonExit = nullptr;
  std::array<KawButton*, 2> cmd_Font{};
  QLabel* ButtonType = nullptr;
  QLineEdit *TextSong = nullptr, *TextArtist = nullptr;
  QTableView* GridCat = nullptr;
  CatalogueGridModel* Model = nullptr;
  QMenu* PopOnClickMenu = nullptr;
  QAction *PopOrderAsc = nullptr, *PopOrderDesc = nullptr, *popFilterArtist = nullptr;
  QAction *popBuyThisSong = nullptr, *popShowAllSongs = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Build();
  void TextFilter_Change(const QLineEdit* box);
  void FocusGrid();
  void ShowType();

  CatalogueHooks hooks_;
  bool previewVideo_ = true;
  int menuColumn_ = 0;
  std::string titleFilter_, artistFilter_;
  CatalogueOrder order_;
  int32_t previewedSong_ = 0;
  uint32_t downloadColour_ = 0;
  bool blinkOn_ = false;
  bool wheelHooked_ = false;
  std::atomic<bool> stop_{false};
};

}  // namespace tb
