// The tablet panel's opener.
#include "app/mainw/tablet_opener.h"

#include <QFrame>

#include "app/mainw/mainw.h"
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

}  // namespace tb
