#pragma once
// The favourites row both panes of the media explorer carry: favourite folders in the folder
// pane, favourite F10 lists in the F10 pane.
#include <functional>
#include <string>

#include "songs/favourite_paths.h"

class QPushButton;
class QWidget;

namespace tb::explorer {

// The favourites row at a pane's foot: the menu, add and remove buttons.
struct FavouriteButtons {
  FavouriteButtons() = default;
  explicit FavouriteButtons(QWidget* pane);
  void ShowTips() const;
  void Place(int paneHeight) const;
  QPushButton *CmdFav = nullptr, *CmdAddFav = nullptr, *CmdDelFav = nullptr;
};

// Pops the favourites menu of the kind up; the choice is in ChosenFavourite when it returns.
using FavouritesMenu = std::function<void(FavouriteKind kind)>;

void PathNotFound(QWidget* parent, const std::string& path);
// Asked first, then kept in the first free slot.
void AddFavourite(QWidget* parent, FavouriteKind kind, const std::string& path);
// The path the menu's click chose, empty for none.
FavouriteChoice& PickFavourite(FavouriteKind kind, const FavouritesMenu& menu);
// The favourite the menu's click chose, removed once the user agrees.
void RemoveFavourite(QWidget* parent, FavouriteKind kind, const FavouritesMenu& menu);

}  // namespace tb::explorer
