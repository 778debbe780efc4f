/*
 * Describes a set of popup menus as a flat table and builds the menu holder from it. Rows point to
 * their menu by the parent's name, and a menu's own row is added before the rows that name it. The
 * constructor hands the table to MenuHolder, binds the commands and then greys what has none;
 * Form_Load later sets the captions and the visibility for the run. Handlers find items by name
 * and index, so changing either in the table means changing the lookups as well.
 */
#include "app/mainw/menu_menu_w.h"

#include <QAction>

#include <string>

#include "songs/favourite_paths.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// One table row without its parent, which Add supplies. The defaults let a plain row stop after
// the caption. An index of -1 is used for an item that stands alone under its name. The suffix is
// kept apart from the caption and brings its own leading space, as in " [Ctrl + F]".
struct Spec {
  const char* name;
  int index;
  const char* caption;
  const char* slot = nullptr;
  const char* suffix = "";
  uint8_t flags = 0;
};

// Appends in the order given, so several calls with the same parent continue one menu. Rows with
// an empty name and the caption "-" are separators and cannot be looked up by name.
void Add(std::vector<MenuItemSpec>& v, const char* parent, std::initializer_list<Spec> items) {
  for (const Spec& s : items) v.push_back({parent, s.name, s.index, s.caption, s.slot, s.suffix, s.flags});
}

// The favourite slots 1 to 20: hidden until a favourite fills them.
void AddFavouriteSlots(std::vector<MenuItemSpec>& v, const char* parent, const char* name) {
  // Numbering starts at 1 because index 0 under the same name is the menu's own first row, added
  // by the caller ("<--" or "/").
  for (int i = 1; i <= kFavouriteSlots; ++i) v.push_back({parent, name, i, "", nullptr, "", kHidden});
}

// Adds the row that opens a menu. An empty parent makes it a menu of its own; a name nests it in a
// menu added earlier.
void Menu(std::vector<MenuItemSpec>& v, const char* parent, const char* name, const char* caption,
          const char* slot = nullptr) {
  v.push_back({parent, name, -1, caption, slot, "", kSubmenu});
}

}  // namespace

std::vector<MenuItemSpec> MenuWMenuItems() {
  std::vector<MenuItemSpec> v;
  Menu(v, "", "popTxtAutoScrolling", "Automatic text scrolling", "automatic_text_scrolling");
  Add(v, "popTxtAutoScrolling", {{"popAutoScrollSpeed", 0, "Off", "text_scrolling_speed_0"},
                                 {"popAutoScrollSpeed", 1, "Very slow", "text_scrolling_speed_1"},
                                 {"popAutoScrollSpeed", 2, "Slow", "text_scrolling_speed_2"},
                                 {"popAutoScrollSpeed", 3, "Fast", "text_scrolling_speed_3"},
                                 {"popAutoScrollSpeed", 4, "Very fast", "text_scrolling_speed_4"}});
  Menu(v, "", "popYoutubeMenu", "Youtube");
  Add(v, "popYoutubeMenu", {{"PopYouTube", 0, "YouTube Songs [Ctrl + Alt + Y]"},
                            {"PopYouTube", 1, "YouTube SongList [Ctrl + ALt + L]"}});
  Menu(v, "", "popFavoritesMenuF10", "FavoritesF10");
  Add(v, "popFavoritesMenuF10", {{"popFavoritesF10", 0, "<--"}});
  AddFavouriteSlots(v, "popFavoritesMenuF10", "popFavoritesF10");
  Menu(v, "", "popFlexMenu", "popFlexMenu");
  // Only item 0 is in the table. The items from 1 on are created by ResetFlexItemMenu, and
  // ShowFlexMenu fills them for the occasion.
  Add(v, "popFlexMenu", {{"popFlexItem", 0, "<--"}});
  Menu(v, "", "popContestMenu", "popContestMenu");
  // Items 1 to 5 start hidden, so a caller has to reveal those it wants, as the F10 file menu does
  // with Rename (3) and Delete (4). The index comes back as the choice, so renumbering would
  // change what callers read.
  Add(v, "popContestMenu", {{"popContestItem", 0, "<--"},
                            {"popContestItem", 1, "Copy", nullptr, "", kHidden},
                            {"popContestItem", 2, "Paste", nullptr, "", kHidden},
                            {"popContestItem", 3, "Rename", nullptr, "", kHidden},
                            {"popContestItem", 4, "Delete", nullptr, "", kHidden},
                            {"popContestItem", 5, "Save", nullptr, "", kHidden}});

  Menu(v, "", "popOnList", "popOnList");
  // Paired commands share a name and differ in index, so one handler serves both directions.
  Add(v, "popOnList", {{"Prenota", -1, "Book a Song:"},
                       {"", -1, "-"},
                       {"QuickEdit", -1, "Quick edit:"},
                       {"PopPick", -1, "Take :"},
                       {"PopRelease", -1, "Release:"},
                       {"PopOrderList", 0, "Order A-> Z", "order_a_z"},
                       {"PopOrderList", 1, "Order Z-> A", "order_z_a"},
                       {"", -1, "-"},
                       {"popAddToFav", 0, "Add to favourites", "add_to_favourites", " [Ctrl + F]"},
                       {"popAddToFav", 1, "Remove from favourites", "remove_from_favourites", " [Ctrl + R]"},
                       {"", -1, "-"},
                       {"PopIntoF10", -1, "Add to F10", "add_to_f10"},
                       {"PopDelFromF10", -1, "Delete from F10", "delete_from_f10"},
                       {"PopSvuotaF10", -1, "Empty F10", "empty_f10"},
                       {"PopShuffleF10", -1, "Shuffle randomly F10 list", "shuffle_randomly_f10_list"},
                       {"", -1, "-"},
                       {"PopLoadF10", -1, "Load List F10", "load_list_f10"},
                       {"PopSaveF10", -1, "Save List F10", "save_list_f10"},
                       {"popImportAllF10", -1, "Import into Database All F10"},
                       {"", -1, "-"},
                       {"PopSlfontP", -1, "Enlarge Font", "enlarge_font"},
                       {"PopSlfontM", -1, "Shrink Font", "shrink_font"},
                       {"PopResetSL", -1, "RESET Songlist"},
                       {"popTotalTime", -1, "Calculate total tempo of the songlist", "calculate_total_tempo_of_the_songlist"}});

  Menu(v, "", "PopMultiTrackOut", "PopMultiTrackOut");
  // The index counts from 0 and the caption from 1: index 2 is "OUT 3".
  Add(v, "PopMultiTrackOut", {{"PopMultiTrackDevice", 0, "OUT 1"},
                              {"PopMultiTrackDevice", 1, "OUT 2"},
                              {"PopMultiTrackDevice", 2, "OUT 3"},
                              {"PopMultiTrackDevice", 3, "OUT 4"}});
  Menu(v, "", "PopVoiceList", "PopVoiceList");
  Add(v, "PopVoiceList", {{"PopDettagli", -1, "Details"},
                          {"PopOnOff", -1, "On - Off"},
                          {"popSolo", -1, "Solo"},
                          {"popAll", -1, "All On"},
                          {"popLockChann", 0, "Channel blocked", "channel_blocked"},
                          {"popLockChann", 1, "Unblock all channels", "unblock_all_channels"},
                          {"", -1, "-"},
                          {"PopDrmEdit", -1, "Drum Editing"},
                          {"popSuondEdit", -1, "User Sounds Edit"},
                          {"", -1, "-"},
                          {"PopSuoundBankInfo", -1, "(PC,MSB,LSB)"},
                          {"popResetAll", -1, "Restore all tracks", "restore_all_tracks"}});
  Menu(v, "", "PopVoiceListShort", "PopVoiceListShort");
  Add(v, "PopVoiceListShort", {{"popSoloShort", -1, "Solo"},
                               {"popAllONshort", -1, "All ON"},
                               {"popNotTranspose", -1, "Channel not transposed", "channel_not_transposed"}});
  Menu(v, "", "PopMidiChOut", "PopMidiChOut");
  v.push_back({"PopMidiChOut", "popChOut", 0, "Default"});
  // Here index and caption agree: item 10 reads "10". That leaves 0 free for "Default".
  for (int i = 1; i <= 16; ++i) v.push_back({"PopMidiChOut", "popChOut", i, std::to_string(i)});

  Menu(v, "", "popExtra", "Extra/Help");
  Add(v, "popExtra", {{"popHelp", -1, "Guide", "guide", " && Video tutorial"},
                      // The sheets are the vendor's documents, not made here.
                      {"popShortCuts", -1, "Keyboard shortcuts", "keyboard_shortcuts", "", kNoCommand},
                      {"popVideoTutorial", -1, "Video Tutorial(disattivato)", nullptr, "", kHidden},
                      {"", -1, "-"},
                      {"popTamboroAndroid", -1, "Mobile Software (iOs/Android)"},
                      {"popFacebook", -1, "Tamboro on Facebook", "tamboro_on_facebook"},
                      {"", -1, "-"},
                      // The vendor's support team shares the screen through a service of its own.
                      {"popScreenSharing", -1, "Screen Sharing", "screen_sharing", "", kNoCommand}});

  Menu(v, "", "popLocStruttura", "popLocStruttura");
  v.push_back({"popLocStruttura", "popLocStrutturaTitle", -1, "To Marker:"});
  // Markers 0 to 9 use their own number as index, and the two extra rows sit far above them at 98
  // and 99. All of these stay below 100, the value callers preset in MarkerMenuChoice, so a 100
  // read after the menu closes means that nothing was chosen.
  v.push_back({"popLocStruttura", "popJumpTo", 0, "0 (10)"});
  for (int i = 1; i <= 9; ++i) v.push_back({"popLocStruttura", "popJumpTo", i, std::to_string(i)});
  v.push_back({"popLocStruttura", "popJumpTo", 98, "-"});
  v.push_back({"popLocStruttura", "popJumpTo", 99, "Delete\\Remove"});

  Menu(v, "", "PopReport", "PopReport");
  Add(v, "PopReport", {{"PopExcel", 0, "XLS"}, {"PopExcel", 1, "CSV"}, {"PopHtml", -1, "HTML"}});

  Menu(v, "", "popDemoSongs", "DemoSongs");
  // The closing separator is not left over: the submenu added next follows it in the same menu.
  Add(v, "popDemoSongs", {{"popSongDemo", -1, "Demo Songs"},
                          {"popMoreSongDemo", -1, "Demo Songs (more download)"},
                          {"", -1, "-"}});
  Menu(v, "popDemoSongs", "popMoreSongs", "Buy backing tracks", "buy_backing_tracks");
  Add(v, "popMoreSongs", {{"popMoreBasiOnline", -1, "Recisio Songs on line [Ctrl + Alt + S]", "recisio_songs_on_line_ctrl_alt"},
                          {"popMoreSongItems", 0, "Backing tracks shop", nullptr, "", kHidden}});

  Menu(v, "", "popFavoriteMenu", "Favorites");
  Add(v, "popFavoriteMenu", {{"popFavorite", 0, "/"}});
  // Added between two Add calls so that the slots land after "/" and before the separator and the
  // fixed folders. The fixed folders have a name and numbering of their own, 0 to 6, which must
  // stay in step with FixedFavoriteFolder; filling a favourite slot therefore never shifts them.
  AddFavouriteSlots(v, "popFavoriteMenu", "popFavorite");
  Add(v, "popFavoriteMenu", {{"", -1, "-"},
                             {"popFavoriteFixed", 0, "Desktop"},
                             {"popFavoriteFixed", 1, "Documents"},
                             {"popFavoriteFixed", 2, "Exported Songs"},
                             {"popFavoriteFixed", 3, "History path"},
                             {"popFavoriteFixed", 4, "User path"},
                             {"popFavoriteFixed", 5, "Tamboro document path"},
                             {"popFavoriteFixed", 6, "Devices (HDD,USB...)", nullptr, "", kHidden}});
  return v;
}

// The base class gets the whole table before the body runs, so the items exist when the Bind calls
// look them up. The panels and windows are kept as references and not owned: they must outlive
// this holder.
MenuW::MenuW(Mainw& main, SongListPanel& list, MixerPanel& mixer, WindowLayout& layout, SongRoadSteps& road,
             KeyMapRows& keyRows, StageWindows& sideWindows, WebVideoPanel& webVideo)
    : MenuHolder(MenuWMenuItems()), main_(main), list_(list), mixer_(mixer), layout_(layout), road_(road),
      keyRows_(keyRows), sideWindows_(sideWindows), webVideo_(webVideo) {
  BindHelpCommands();
  BindSongListCommands();
  BindChoiceCommands();
  BindChannelCommands();
  BindReportCommands();
  // Has to follow all the Bind calls. Run earlier, it would grey items whose command had simply
  // not been bound yet.
  GreyItemsWithoutCommand();
  // A title, never a command.
  Item("popLocStrutturaTitle")->setEnabled(false);
}

// Adjusts what the table set up. Of the two PopYouTube items only index 1 stays visible, and the
// online songs item is hidden when the language code is "EN" and otherwise left alone. The devices
// folder goes the other way: the table creates it hidden and it is shown here.
void MenuW::Form_Load() {
  SetCaptions();
  Item("PopYouTube", 0)->setVisible(false);
  if (LanguageCode() == "EN") Item("popMoreBasiOnline")->setVisible(false);
  Item("popFavoriteFixed", 6)->setVisible(true);
}

}  // namespace tb
