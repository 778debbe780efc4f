/*
 * Holds the favourites logic shared by both panes, with the kind deciding which list is used. The
 * menu callback returns nothing: it leaves its result in the shared ChosenFavourite record, which
 * is therefore reset before the menu opens and read afterwards. Changes to a list are saved at
 * once.
 */
#include "songs/view/explorer_favourites.h"

#include <QPushButton>

#include "core/dialog_box.h"
#include "songs/view/explorer_widgets.h"

namespace tb::explorer {

FavouriteButtons::FavouriteButtons(QWidget* pane)
    : CmdFav(Button(pane, "Favorites")), CmdAddFav(Button(pane, "+")), CmdDelFav(Button(pane, "-")) {}

void FavouriteButtons::ShowTips() const {
  CmdAddFav->setToolTip("Add to 'Favorites'");
  CmdDelFav->setToolTip("Remove from 'Favorites'");
  CmdFav->setToolTip("Favorites");
}

void FavouriteButtons::Place(int paneHeight) const {
  CmdFav->setGeometry(70, paneHeight - 30, 70, 24);
  CmdAddFav->setGeometry(144, paneHeight - 30, 28, 24);
  CmdDelFav->setGeometry(174, paneHeight - 30, 28, 24);
}

void PathNotFound(QWidget* parent, const std::string& path) {
  DialogBox().QueryEx(parent, "Path not found / invalid.\r\n'" + path + "'", "Info", DialogBox().OKOnly(), 0, false);
}

void AddFavourite(QWidget* parent, FavouriteKind kind, const std::string& path) {
  if (DialogBox().QueryEx(parent, "Add to 'Favorites'\r\n'" + path + "'", "Info", DialogBox().YesNo(), 0, false) != 1)
    return;
  FavouriteList& list = Favourites(kind);
  // FreeSlot gives 0 when the list is full, which works because usable slots count from 1.
  if (const int slot = list.FreeSlot()) {
    list.Put(slot, path);
  } else {
    DialogBox().QueryEx(parent, "Max number of favorite routes reached, delete a route to insert", "Info",
                        DialogBox().OKOnly(), 0, false);
  }
  SaveFavourites(kind);
}

FavouriteChoice& PickFavourite(FavouriteKind kind, const FavouritesMenu& menu) {
  FavouriteChoice& chosen = ChosenFavourite(kind);
  // Without this, a path from an earlier pick would look like a new choice when the menu is closed
  // without one.
  chosen.Path.clear();
  Favourites(kind).NumberCaptions();
  // The callback must be set, since calling an empty std::function throws.
  menu(kind);
  return chosen;
}

void RemoveFavourite(QWidget* parent, FavouriteKind kind, const FavouritesMenu& menu) {
  FavouriteChoice& chosen = ChosenFavourite(kind);
  // Reset for the same reason as the path in PickFavourite: 0 stays behind if nothing is clicked
  // and is turned down by the range check below.
  chosen.Index = 0;
  menu(kind);
  FavouriteList& list = Favourites(kind);
  if (chosen.Index < 1 || chosen.Index > kFavouriteSlots) return;
  const std::string& caption = list.Captions[static_cast<size_t>(chosen.Index)];
  if (DialogBox().QueryEx(parent, "Remove from 'Favorites'\r\n'" + caption + "'", "Info", DialogBox().YesNo(), 0,
                          false) != 1)
    return;
  list.Remove(chosen.Index);
  SaveFavourites(kind);
}

}  // namespace tb::explorer
