// The small choice menus of the second menu holder: most only record the item chosen.
#include <QAction>

#include <string>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_menu_w.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

namespace {
// Records what is chosen in the small pop-up menus and hands it to the code that opened them. The
// click handlers write an index or a path into shared state, and ShowFlexMenu and ShowF10FileMenu
// clear that state, run the menu and read it back. This works only because Popup returns after the
// menu has closed and its click handler has run. Both menus use the same PopupMenuChoice, so a
// result must be read before another of them opens.
constexpr int kFlexMenuItems = 20;
}  // namespace

// The state is built on first use, so it is there even for a caller that runs while other static
// objects are still being set up.
MenuChoiceState& MenuChoices() {
  static MenuChoiceState state;
  return state;
}
// A program reset clears the object in place, so references obtained from MenuChoices() stay
// valid.
const ProgramStateReset kMenuChoicesReset("MenuChoices", [] { MenuChoices().reset(); });

// An index outside 0 to 6 gives an empty path, which popFavoriteFixed_Click then stores like any
// other.
std::string FixedFavoriteFolder(int index) {
  const NamedPaths& p = Paths();
  switch (index) {
    case 0: return os::DesktopFolder();
    case 1: return p.DocumentsPath;
    case 2: return p.ExportedSongsPath;
    case 3: return p.DocumentsPath + "/TamboroPro/HISTORY";
    case 4: return p.UserFolderPath;
    case 5: return p.DocumentsPath + "/TamboroPro";
    case 6: return "/media";  // where the desktop mounts disks and USB sticks
    default: return {};
  }
}

void MenuW::BindChoiceCommands() {
  OnClick("popFlexItem", [this](int i) { popFlexItem_Click(i); });
  OnClick("popContestItem", [this](int i) { popContestItem_Click(i); });
  OnClick("popJumpTo", [this](int i) { popJumpTo_Click(i); });
  OnClick("popFavorite", [this](int i) { popFavorite_Click(i); });
  OnClick("popFavoriteFixed", [this](int i) { popFavoriteFixed_Click(i); });
  OnClick("popFavoritesF10", [this](int i) { popFavoritesF10_Click(i); });
  OnClick("popAutoScrollSpeed", [this](int i) { popAutoScrollSpeed_Click(i); });
  OnClick("PopYouTube", [this](int i) { PopYouTube_Click(i); });
}

void MenuW::popFlexItem_Click(int Index) { MenuChoices().PopupMenuChoice = Index; }

void MenuW::popContestItem_Click(int Index) { MenuChoices().PopupMenuChoice = Index; }

void MenuW::popJumpTo_Click(int Index) { MenuChoices().MarkerMenuChoice = uint8_t(Index); }

// A favourite's caption is "F<n> |<path>": the path is what follows the first "|".
void MenuW::popFavorite_Click(int Index) {
  // Path and slot number are replaced together, so they always belong to the same favourite.
  ChosenFavourite(kFavouriteFolders) = {TextAfter(Item("popFavorite", Index)->text().toStdString(), "|"), Index};
}

// Only the path changes here; a fixed folder has no favourite slot, and the slot number keeps its
// former value.
void MenuW::popFavoriteFixed_Click(int Index) { ChosenFavourite(kFavouriteFolders).Path = FixedFavoriteFolder(Index); }

void MenuW::popFavoritesF10_Click(int Index) {
  ChosenFavourite(kFavouriteF10Lists) = {TextAfter(Item("popFavoritesF10", Index)->text().toStdString(), "|"), Index};
}

void MenuW::ShowFavouritesMenu(FavouriteKind kind) {
  const FavouriteList& list = Favourites(kind);
  const bool folders = kind == kFavouriteFolders;
  for (int i = 1; i <= kFavouriteSlots; ++i) {
    QAction* item = Item(folders ? "popFavorite" : "popFavoritesF10", i);
    // Captions are read from 1, matching the item numbers, and entry 0 is not used. A slot with an
    // empty caption is hidden, so gaps between favourites do not show.
    const std::string& caption = list.Captions[size_t(i)];
    item->setText(QString::fromStdString(caption));
    item->setVisible(!caption.empty());
  }
  Popup(Menu(folders ? "popFavoriteMenu" : "popFavoritesMenuF10"), &main_, std::nullopt, std::nullopt);
}

void MenuW::ResetFlexItemMenu() {
  for (int i = 1; i <= kFlexMenuItems; ++i) {
    // Missing items are created on the first call and reused afterwards, so repeated openings do
    // not pile up actions.
    QAction* item = Has("popFlexItem", i) ? Item("popFlexItem", i) : AddFamilyMember("popFlexItem", i, QString());
    item->setText(QString());
    // An item may have served as a separator the last time, so the flag is cleared along with the
    // text.
    item->setSeparator(false);
    item->setVisible(false);
  }
}

int MenuW::ShowFlexMenu(const std::vector<FlexMenuItem>& items) {
  ResetFlexItemMenu();
  Item("popFlexItem", 0)->setVisible(true);
  // Entry i goes to item i + 1 and the result counts from 1. Separators use up a number too: with
  // "A", "-", "B", choosing B returns 3. Entries past the twentieth are dropped.
  for (size_t i = 0; i < items.size() && i < size_t(kFlexMenuItems); ++i) {
    QAction* item = Item("popFlexItem", int(i) + 1);
    const bool separator = items[i].caption == "-";
    item->setSeparator(separator);
    item->setText(separator ? QString() : QString::fromStdString(items[i].caption));
    item->setVisible(items[i].visible);
    Enable(item, items[i].enabled);
  }
  // Closing the menu without a choice runs no click handler, so the 0 set here is what the caller
  // gets. Item 0 returns the same value.
  MenuChoices().PopupMenuChoice = 0;
  Popup(Menu("popFlexMenu"), &main_, std::nullopt, std::nullopt);
  return MenuChoices().PopupMenuChoice;
}

int MenuW::ShowF10FileMenu() {
  // Just two of the six entries are shown, so a choice returns 3 or 4, and 0 means that nothing
  // was chosen.
  for (int i = 0; i <= 5; ++i) Item("popContestItem", i)->setVisible(i == 3 || i == 4);
  MenuChoices().PopupMenuChoice = 0;
  Popup(Menu("popContestMenu"), &main_, std::nullopt, std::nullopt);
  return MenuChoices().PopupMenuChoice;
}

void MenuW::popAutoScrollSpeed_Click(int Index) {
  ProgramSettings& o = Settings();
  // The new speed is stored before the event goes out, so a listener that reads the settings finds
  // it there. Speed 0 switches the scroll timer off.
  o.scrllTxt = uint8_t(Index);
  o.SettingsChanged = true;
  if (Index != 0) emit songs::Events().AutoScrollTimerEnabled();
  else emit songs::Events().AutoScrollTimerDisabled();
}

void MenuW::PopYouTube_Click(int Index) {
  if (Index == 0) webVideo_.OpenYoutubeSearch();
  if (Index == 1) list_.OpenSongList(45);
}

}  // namespace tb
