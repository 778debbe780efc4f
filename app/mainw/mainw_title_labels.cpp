// What the song labels ask of the window: the quick edit, the song events window, and the
// window's pop-up menu, which the mixer's labels share.
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "controls/popup_menu.h"
#include "core/ui_state.h"

namespace tb {
namespace {

// The window's pop-up menu at the mouse: items numbered from 1 in order, a separator ("")
// taking a number too; 0 when closed without a choice.
int ShowMenuAtMouse(QWidget* owner, const QStringList& items, const std::vector<bool>& enabled) {
  PopupMenuReset();
  for (int i = 0; i < items.size(); ++i) {
    if (items[i].isEmpty()) PopupMenuAddSeparator();
    else PopupMenuAddItem(items[i], {}, false, enabled[size_t(i)], false);
  }
  return PopupMenuShow(owner);
}

}  // namespace

void WindowWiring::ConnectTitleLabels() {
  main_.PopUpChoice = [this](const QStringList& items, const std::vector<bool>& enabled) {
    return ShowMenuAtMouse(&main_, items, enabled);
  };
  QObject::connect(&main_.SongTitles, &SongTitlePanel::QuickEditRequested, &main_,
                   [&stage = main_.SideWindows](int32_t songId, bool keepShown) {
                     Ui().QuickEditSongId = songId;
                     if (!keepShown || !stage.QuickEditVisible()) stage.ShowQuickEdit();
                   });
  QObject::connect(&main_.SongTitles, &SongTitlePanel::EventsLabelClicked, &main_,
                   [this] { main_.Browse().RunBrowseCommand("popVisEvents"); });
}

}  // namespace tb
