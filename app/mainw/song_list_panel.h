#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QSize;
class QTableView;
class QWidget;

namespace tb {

class CtrCatalogue;
class KarMonitor;
class MediaExplorerCtl;
class SearchCtl;
class ctrSlistNum;
struct CatalogueHooks;
struct MediaExplorerHooks;
namespace midi {
enum class FocusTarget;
}

// What the song list needs of the window around it.
struct SongListHooks {
  std::function<void()> listFrameShown;  // the pad window follows the list frame
  std::function<void()> padMoves;        // the pad window placed again
  std::function<KarMonitor*()> monitor;  // the audience window; null while it has none
  std::function<int()> bottomPanelTop;   // FrameBottom's top in the window
};

// The song list: the grid in FrameList and the list dispatcher behind it, with the search
// panel, the explorer and the catalogue that take the grid's place, the list's name and number
// on the bottom panel and the type-ahead box. The grid's cell last selected is kept for each
// list slot, for the life of the window.
class SongListPanel : public QObject {
  Q_OBJECT
 public:
  void Create(QWidget* window, SongListHooks hooks, MediaExplorerHooks explorer, CatalogueHooks catalogue);
  // The list's name and number entry on the bottom panel, and the grid given its model.
  void CreateListControls(QWidget* bottom);
  void ShowListNumberEntry();  // in front, once made
  bool ListNumberEntryShown() const;
  bool ListShown() const;  // FrameList
  bool GridShown() const;
  bool SearchShown() const;  // false before the search panel is made
  // The search panel hidden and the grid focused; false when the panel did not show.
  bool CloseSearch();
  void FocusGrid();
  // The explorer's index written to its file, when the explorer is made.
  void SaveExplorerIndex();
  // The type-ahead box on the bottom panel, hidden until a letter is typed on the grid.
  void CreateTypeAheadBox(QWidget* bottom);
  void ConnectSongGrid();
  void SetListFrameVisible(bool visible);
  // The keyboard to the grid or the explorer when the engine asks for one of them; false
  // when it asks for neither, or for the explorer before it is made.
  bool TakeRequestedFocus(midi::FocusTarget target);
  // The list dispatcher: the grid shows list slot Slist (0 to 45; any other number is
  // refused) with the cell last selected in it.
  void OpenSongList(uint8_t Slist);
  // Asks for the folder of a folder list, lists it, keeps it for lists 41 and 42 and opens it.
  void OpenBrws(uint8_t Slist);
  // The shown cells whose song file is missing take the colour "orphcol" (a CD+G song whose
  // ZIP is there is not missing).
  void MarkMissingFilesInView();
  // The grid a page back (-1) or forward (1): columns in the column layout, else rows;
  // outerTwips: the window's outer width.
  void PageSongGrid(int direction, int32_t outerTwips);

  // The grid's events (app/mainw/song_grid_events.cpp).
  void MSfilesgrid_DblClick();
  // keyCode: Windows virtual-key code.
  void MSfilesgrid_KeyDown(int keyCode);
  // Enter loads, space ends the typed text, printable characters search (Windows-1252 code).
  void MSfilesGrid_KeyPress(int16_t& KeyAscii);
  void MSfilesgrid_SelChange();
  void MSfilesgrid_LeaveCell();
  void MSfilesgrid_GotFocus();
  void MSfilesgrid_LostFocus();
  void MSfilesgrid_OLEDragDrop(const QStringList& files);
  // The Windows virtual-key code of a Qt key, for the keys the grid and the window look at.
  static int VirtualKey(int key);
  static bool IsArrow(int vk);

  // Search in the grid (app/mainw/song_list_search.cpp): the next entry whose title (altField:
  // second text) holds the text; false when none does.
  bool ricercaInlista(const std::string& TestoDellaRicerca, bool altField);
  // The search button: the panel shown (or focused) on the shown list, with the list frame.
  void cmdRicerca_Click();
  // Backspace opens the panel; Tab and the Ctrl letters search while it shows. True: taken.
  bool SearchPanelKey(int key, int shift);

  // The splitter bar above the explorer: dragged with the left button it follows the pointer;
  // released with more than 100 pixels below it, the explorer takes the room below it. y in
  // the window's pixels.
  void PictureMediaScroll_MouseMove(int y);
  void PictureMediaScroll_MouseUp();

  // The list frame, its grid and the search panel where the list's settings put them in a
  // window of this size: at the left or right under the status bar (statusHeight high) or in
  // the bottom band; the search panel on top, just under statusRow, or at the list's foot.
  // bottomHeight: the bottom panel's, which the grid leaves free.
  void FitWindow(const QSize& window, int statusHeight, int statusRow, int bottomHeight);
  int GridWidth() const;
  qreal GridPointSize() const;  // the grid's font
  // The grid's font, scroll bars, rows and columns, and the frame's height and place, from
  // the song-list settings; then, once the window's frames stand, the columns' width and the
  // grid's colours.
  void ShapeGrid(int statusHeight, int bottomHeight);
  void ColourGrid();
  // Hidden under a view along the bottom, or as an engine asks, the pad window left where it
  // is.
  void HideListFrame();
  // The type-ahead box emptied and hidden.
  void ClearTypedText();
  // The views along the bottom: the catalogue at the window's foot, or hidden when made; the
  // explorer above bottomTop with its splitter bar, the list frame hidden (its top returned),
  // and put in front.
  void ShowCatalogueAtFoot();
  void HideCatalogue();
  int ShowExplorerAbove(int bottomTop);
  void RaiseExplorer();
  QSize ListSize() const;
  QString ListName() const;  // as the bottom panel shows it
  QFrame* FrameList = nullptr;
  QTableView* MSfilesgrid = nullptr;
  // The search panel, made hidden at its first need; SearchCtl is null before. The layout's
  // place for it is kept until then.
  tb::SearchCtl& SearchPanel();
  void PlaceSearch(const QPoint& at);
  tb::SearchCtl* SearchCtl = nullptr;
  // The media explorer, shown by the explorer layout: made at its first need.
  tb::MediaExplorerCtl& Explorer();
  tb::MediaExplorerCtl* MediaExplorer = nullptr;  // none before that
  void HideExplorer();  // one view along the bottom at a time
  QFrame* PictureMediaScroll = nullptr;
  int ExplorerHeight = 300;
  // The catalogue, shown by the catalogue layout: made at its first need.
  tb::CtrCatalogue& Catalogue();
  tb::CtrCatalogue* ctrCatalogue = nullptr;  // none before that
  QLabel* LabelSongListName = nullptr;
  ctrSlistNum* ctrSlistnum1 = nullptr;  // the song-list number entry on the bottom panel
  QLineEdit* TextRS = nullptr;          // the typed text, on the bottom panel
  std::array<int32_t, 46> SavedListRow{};
  std::array<int32_t, 46> SavedListCol{};
  bool ListOpening = false;   // an opening runs
  bool GridEdgeFlag = false;  // no key press moved the selection since the last one
  bool ArrowKeyHeld = false;  // an arrow key is down on the grid
  QTimer TypeAheadPause;      // the typed text ends one pause after its last key

 signals:
  // Enter or a double click on the grid: its selected song loads.
  void LoadRequested();
  // The selected entry's "title - second text", for the status bar.
  void EntryShown(const QString& text);
  void GridFocusChanged(bool focused);
  void FilesDropped(const QStringList& files);
  void ListNameClicked();
  // The splitter let go with room below it: the explorer is opened there.
  void ExplorerPlaced();
  // The grid's menu for its current cell, which a right or Ctrl click chose.
  void CellMenuRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool GridEvent(QObject* watched, QEvent* e);
  // The grid's current cell shown as found: the top-left visible cell, the selection in its
  // colour, the grid focused.
  void ShowFoundCell(const std::string& found);
  void MirrorOnMonitor(bool copy);
  QWidget* window_ = nullptr;
  SongListHooks hooks_;
  std::function<tb::SearchCtl*()> makeSearch_;
  QPoint searchPlace_{0, 340};
  std::function<tb::MediaExplorerCtl*()> makeExplorer_;
  std::function<tb::CtrCatalogue*()> makeCatalogue_;
};

}  // namespace tb
