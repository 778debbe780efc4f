/*
 * Toggles the karaoke monitor window: a visible one is unloaded, otherwise it is made if missing
 * and shown on the main window's screen.
 */
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "app/karaoke_monitor.h"
#include "app/mainw.h"

namespace tb {

void Mainw::ToggleKarMonitor() {
  if (KarMonitorWindow && KarMonitorWindow->isVisible()) {
    KarMonitorWindow->Unload();
    return;
  }
  if (!KarMonitorWindow) {
    // The texts go in as callbacks, so a call reads the labels as they then stand.
    KarMonitorWindow = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
        [this] { return labelTitleNext->text(); }, [this] { return LabelTitle->text(); },
        [this] { return LabelCountDown->text(); }, [this] { return isVisible(); },
        [this] { return static_cast<const QTableView*>(MSfilesgrid); }, [this] { return FrameList->isVisible(); }});
  }
  KarMonitorWindow->ShowOnScreen(screen());
}

}  // namespace tb
