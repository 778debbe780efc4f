#pragma once
#include <QFrame>

#include "songs/view/explorer_favourites.h"

class QString;

namespace tb {

class MediaExplorerCtl;
struct MediaExplorerHooks;

// One of the two panes along the media explorer's left, one shown at a time: a frame under
// its title, with the favourites row at its foot whose buttons run the pane's own favourites.
class ExplorerPane : public QFrame {
 public:
  virtual void CmdAddFav_Click() = 0;
  virtual void CmdFav_Click() = 0;
  virtual void CmdDelFav_Click() = 0;

  explorer::FavouriteButtons Fav;

 protected:
  ExplorerPane(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks, const QString& title, int titleWidth);
  // The favourites row, made after the pane's own controls so that it is drawn over them.
  void AddFavourites();

  MediaExplorerCtl& explorer_;
  const MediaExplorerHooks& hooks_;
};

}  // namespace tb
