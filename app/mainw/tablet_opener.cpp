// The tablet panel's opener.
#include "app/mainw/tablet_opener.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "app/mainw/window_look.h"
#include "settings/program_settings.h"

namespace tb {

void TabletOpener::CommandTablet_Click() {
  main_.Pad.LoadPadWindow();
  TabletPanel& tablet = main_.Tablet;
  tablet.FrameTablet->show();
  tablet.FrameTablet->raise();
  tablet.Tslist_SetColor();
  tablet.Tslist_SetNames();
  // The notice timer's tick hides the panel again.
  if (Settings().hideT) main_.Notify.EnableTimerNotify();
  if (main_.SongList.FrameList->isVisible()) main_.Layout.Move_barraAccordi();
}

void TabletOpener::PlaceAtSide(int32_t mode, int width) {
  if (mode >= 0 && mode <= 2) {
    look::MoveLeft(ImageTablet, mode == 0 ? width - ImageTablet->width() : 0);
    ImageTablet->setVisible(mode != 2);
  }
  look::MoveLeft(CommandTablet, ImageTablet->x());
}

void TabletOpener::ShowButton(bool shown) { CommandTablet->setVisible(shown); }

void TabletOpener::ShowButtonInFront() {
  CommandTablet->show();
  CommandTablet->raise();
}

}  // namespace tb
