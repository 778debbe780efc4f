#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/mainw/menu_holder.h"
#include "songs/favourite_paths.h"

namespace tb {

struct FlexMenuItem;

class KeyMapRows;
class Mainw;
class MixerPanel;
class SongListPanel;
class SongRoadSteps;
class StageWindows;
class WebVideoPanel;
class WindowLayout;

// The song taken in a list to be released at another place: for the F10 list the position
// taken, else the song's database ID; List 0 when nothing is taken.
struct PickedSongState {
  int32_t Id = 0;
  std::string Title;
  int32_t List = 0;
  std::string Path;  // the picked entry's file: a booking list changed since is not released into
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

// What the small choice menus record. The window that shows one clears or presets its value,
// shows the menu and reads the value once the menu has closed.
struct MenuChoiceState {
  int32_t PopupMenuChoice = 0;     // popFlexMenu, popContestMenu: the item chosen
  uint8_t MarkerMenuChoice = 100;  // popLocStruttura: the marker item; callers preset 100
  void reset() { *this = MenuChoiceState{}; }
};
MenuChoiceState& MenuChoices();

// The folder behind the fixed favourite item 0 to 6 ("Desktop" ... "Devices (HDD,USB...)").
std::string FixedFavoriteFolder(int index);

// The second holder: the song-list menu, the channel menus, Extra/Help, demo songs and the
// small choice menus.
class MenuW : public MenuHolder {
 public:
  // list and mixer: the song list and the mixer, whose menus these are; the song list's
  // commands also ask the layout, the song road, the key map's favourites and the side
  // windows, the web-video choice the web video's search.
  MenuW(Mainw& main, SongListPanel& list, MixerPanel& mixer, WindowLayout& layout, SongRoadSteps& road,
        KeyMapRows& keyRows, StageWindows& sideWindows, WebVideoPanel& webVideo);

  // Captions; the items hidden or shown for the run.
  void Form_Load();

  // Extra/Help and demo songs (app/mainw/menu_help_demo.cpp).
  void popSongDemo_Click();
  void popDemoSongs_Click();  // as the menu opens
  void popMoreSongDemo_Click();

  // The song-list menu (app/mainw/menu_song_list.cpp).
  void popOnList_Click();
  void Prenota_Click();
  void PopPick_Click();
  void PopRelease_Click();
  void PopSlfont_Click(int step);
  void PopOrderList_Click(int Index);  // 0 title A to Z, 1 Z to A
  void popAddToFav_Click(int Index);   // 0 add, 1 remove
  void PopResetSL_Click();             // no song shows as played
  // The shown list read again, the grid's cursor back where it was.
  void ReopenShownListInPlace();

  // The small choice menus (app/mainw/menu_choices.cpp).
  void popFlexItem_Click(int Index);
  void popContestItem_Click(int Index);
  void popJumpTo_Click(int Index);
  void popFavorite_Click(int Index);
  void popFavoriteFixed_Click(int Index);
  void popFavoritesF10_Click(int Index);
  // Gives the favourite slots of the list's menu their captions and pops the menu up at
  // the mouse; the choice is in ChosenFavourite once it closed.
  void ShowFavouritesMenu(FavouriteKind kind);
  // Items 1 to 20 of the grid menu exist, hidden and without captions.
  void ResetFlexItemMenu();
  // The explorer's grid menu at the mouse with the given items from 1 on; the item chosen,
  // 0 when the menu closed without a choice.
  int ShowFlexMenu(const std::vector<FlexMenuItem>& items);
  // The F10 file list's menu with Rename and Delete alone; the item chosen, 0 for none.
  int ShowF10FileMenu();
  void popAutoScrollSpeed_Click(int Index);
  void PopYouTube_Click(int Index);

  // The channel menus (app/mainw/menu_channels.cpp), which the mixer runs on its selected
  // channel; these two dress a menu as it opens.
  void PopVoiceList_Click();
  void PopMultiTrackOut_Click();
  // The output-channel menu sets the channel's output channel, or chooses the channel.
  void popChOut_Click(int Index);
  static constexpr int kSetOutputChannel = 0, kChooseChannel = -1;
  int ChannelOutMenuMode = kSetOutputChannel;

  // The database window's report menu: its grid as tab (0) or comma (1) separated text, or
  // as an HTML page (app/mainw/menu_report.cpp).
  void PopExcel_Click(int Index);
  void PopHtml_Click();

 private:
  void BindHelpCommands();
  void BindReportCommands();
  void BindChannelCommands();
  void BindSongListCommands();
  void BindChoiceCommands();
  void ReopenShownList();
  // Gives the taken song its new place in the shown custom-ordered list; false when the
  // place cannot hold it.
  bool ReleaseInSetList(const PickedSongState& p);

  Mainw& main_;
  SongListPanel& list_;
  MixerPanel& mixer_;
  WindowLayout& layout_;
  SongRoadSteps& road_;
  KeyMapRows& keyRows_;
  StageWindows& sideWindows_;
  WebVideoPanel& webVideo_;
};

}  // namespace tb
