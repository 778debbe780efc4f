// The search panel's search in the shown list: the next entry whose title (or second text)
// holds the searched text becomes the grid's top-left cell; and the search button.
#include <QFrame>
#include <QLineEdit>

#include <algorithm>
#include <utility>

#include "app/mainw/song_list_panel.h"
#include "core/ui_state.h"
#include "songs/grid_finders.h"
#include "songs/song_grid.h"
#include "songs/view/search_ctl.h"

namespace tb {

// Finds entries in the shown list and routes the keys that open or drive the search panel. A
// search starts from the grid's current cell, so repeating it after a hit, which moves that cell,
// goes on through the list.
bool SongListPanel::ricercaInlista(const std::string& TestoDellaRicerca, bool altField) {
  SongGridModel& grid = FilesGrid();
  const std::string found = FindNextInFileGridByText(TestoDellaRicerca, grid.Col(), grid.Row(), true, altField);
  if (found.empty()) {
    // A failed search leaves the cell and the frame as they are and only renews the selection
    // colour, with negative colours taken as 0.
    grid.SetBackColorSel(std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0));
    return false;
  }
  SetListFrameVisible(true);
  ShowFoundCell(found);
  return true;
}

void SongListPanel::cmdRicerca_Click() {
  const uint8_t slot = SongLists().CurrentSlot;
  // Slot 0 means no list has been opened, so there is nothing to search.
  if (slot == 0) return;
  tb::SearchCtl& search = SearchPanel();
  if (search.isVisible()) search.Text1->setFocus();
  else search.show();
  SetListFrameVisible(true);
  hooks_.padMoves();
  search.setSongList(slot);
}

bool SongListPanel::SearchPanelKey(int key, int shift) {
  constexpr int kBackspace = 8, kTab = 9, kCtrl = 2;
  const bool shown = SearchCtl && SearchCtl->isVisible();
  // Backspace opens the panel only while it is hidden; once it shows, the key is left to others.
  if (key == kBackspace && shift == 0 && !shown && Ui().ChannelDetailWidth == 0) {
    cmdRicerca_Click();
    return true;
  }
  if (!shown) return false;
  if (key == kTab && shift == 0) {
    SearchCtl->Search(SearchCtl::kInList);
    if (FrameList->isVisible()) FilesGrid().SetFocus();
    return true;
  }
  // Exactly Ctrl: with Shift or Alt held as well, the key is not taken.
  if (shift != kCtrl) return false;
  static constexpr std::pair<char, SearchCtl::Method> kLetters[] = {
      {'A', SearchCtl::kAll}, {'B', SearchCtl::kTempo},       {'C', SearchCtl::kAuthor}, {'D', SearchCtl::kId},
      {'F', SearchCtl::kFavourite}, {'G', SearchCtl::kGenre}, {'I', SearchCtl::kInterpreter}, {'T', SearchCtl::kTitle}};
  for (auto [letter, method] : kLetters) {
    if (key == letter) {
      SearchCtl->Search(method);
      return true;
    }
  }
  return false;
}

}  // namespace tb
