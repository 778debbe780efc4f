/*
 * Builds the frame and title that the left panes share, and ties the favourites buttons to
 * handlers a derived pane supplies.
 */
#include "songs/view/explorer_pane.h"

#include <QLabel>
#include <QPushButton>

#include "songs/view/media_explorer_ctl.h"

namespace tb {

ExplorerPane::ExplorerPane(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks, const QString& title,
                           int titleWidth)
    : QFrame(&explorer), explorer_(explorer), hooks_(hooks) {
  setFrameShape(QFrame::StyledPanel);
  (new QLabel(title, this))->setGeometry(6, 2, titleWidth, 18);
}

// The lambdas call the virtual handlers at click time, so the derived pane's own versions run.
void ExplorerPane::AddFavourites() {
  Fav = explorer::FavouriteButtons(this);
  connect(Fav.CmdAddFav, &QPushButton::clicked, this, [this] { CmdAddFav_Click(); });
  connect(Fav.CmdFav, &QPushButton::clicked, this, [this] { CmdFav_Click(); });
  connect(Fav.CmdDelFav, &QPushButton::clicked, this, [this] { CmdDelFav_Click(); });
}

}  // namespace tb
