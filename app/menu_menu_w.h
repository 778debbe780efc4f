#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_holder.h"

namespace tb {

class Mainw;

// The song taken in a list to be released at another place: for the F10 list the position
// taken, else the song's database ID; List 0 when nothing is taken.
struct PickedSongState {
  int32_t Id = 0;
  std::string Title;
  int32_t List = 0;
  bool Taken() const { return Id != 0 || List == 10; }
};
PickedSongState& PickedSong();

// The custom-order key of a song released just before the target cell: the mean of its
// neighbours' keys, one past the previous key after the last song, one before the target's
// at the top. renumber is set when no key lies between the two neighbours any more.
struct OrderPlacement {
  double value = 0;
  bool renumber = false;
};
std::optional<OrderPlacement> OrderBetween(std::optional<double> previous, std::optional<double> target);

std::vector<MenuItemSpec> MenuWMenuItems();

// The second holder: the song-list menu, the channel menus, Extra/Help, demo songs and the
// small choice menus.
class MenuW : public MenuHolder {
 public:
  explicit MenuW(Mainw& main);

  // Captions; the items hidden or shown for the run.
  void Form_Load();

  // Extra/Help and demo songs (app/menu_help_demo.cpp).
  void popShortCuts_Click();
  void popScreenSharing_Click();
  void popSongDemo_Click();
  void popDemoSongs_Click();  // as the menu opens
  void popMoreSongDemo_Click();

  // The song-list menu (app/menu_song_list.cpp).
  void popOnList_Click();
  void Prenota_Click();
  void PopPick_Click();
  void PopRelease_Click();
  void PopSlfont_Click(int step);
  void PopOrderList_Click(int Index);  // 0 title A to Z, 1 Z to A

 private:
  void BindHelpCommands();
  void BindSongListCommands();
  void ReopenShownList();
  // Gives the taken song its new place in the shown custom-ordered list; false when the
  // place cannot hold it.
  bool ReleaseInSetList(const PickedSongState& p);

  Mainw& main_;
};

}  // namespace tb
