// The main window's menu bar: its items, their captions, and the holder menus they open.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

#include <utility>

#include "app/mainw/menu_bar_panel.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "sampler/pad_playback.h"
#include "controls/window_helpers.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {

// Builds the menu bar over the top of the window and opens a holder menu under it for most of its
// items. The menus belong to two other windows, reached through the browse_ and menus_ callbacks
// at the click, so creating the bar doesn't call for either. A click first brings the menu up to
// date where that is needed, then fetches it by name and hands it to PopupUnderBar. Create must
// run before the other methods, which use MenuBar unchecked.
void MenuBarPanel::Create(QWidget* window, std::function<BrowseW&()> browse, std::function<MenuW&()> menus) {
  browse_ = std::move(browse);
  menus_ = std::move(menus);
  MenuBar = new QMenuBar(window);
  // Keeps the bar inside the window on platforms that would move it to the system's own menu bar;
  // the fixed geometry and PopupUnderBar count on that.
  MenuBar->setNativeMenuBar(false);
  // The status bar's colours: light text on the dark bar.
  QPalette look = MenuBar->palette();
  look.setColor(QPalette::Window, forms::Bgr(0x262626));
  look.setColor(QPalette::Button, forms::Bgr(0x262626));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    look.setColor(QPalette::Active, role, forms::Bgr(0xE6E6E6));
    look.setColor(QPalette::Inactive, role, forms::Bgr(0xE6E6E6));
    look.setColor(QPalette::Disabled, role, forms::Bgr(0x707070));
  }
  MenuBar->setPalette(look);
  MenuBar->setAutoFillBackground(true);
  // The handlers take no arguments, so the checked flag of triggered is dropped.
  const auto add = [this](const char* caption, void (MenuBarPanel::*handler)()) {
    QAction* a = MenuBar->addAction(QString::fromUtf8(caption));
    if (handler) connect(a, &QAction::triggered, this, handler);
    else a->setEnabled(false);  // its command comes with the remote-support service
    return a;
  };
  mnuFile = add("File", &MenuBarPanel::mnuFile_Click);
  mnuView = add("View mode", &MenuBarPanel::mnuView_Click);
  mnuTools = add("Tools", &MenuBarPanel::mnuTools_Click);
  mnuDatabase = add("Database", &MenuBarPanel::mnuDatabase_Click);
  mnuExtra = add("Extra/Help", &MenuBarPanel::mnuExtra_Click);
  mnuDemoSong = add("DemoSongs", &MenuBarPanel::mnuDemoSong_Click);
  mnuRemoteAssTop = add("Remote Support", nullptr);
  mnuMessage = add("@", &MenuBarPanel::NoticesRequested);
  // Over the top of the status bar, clear of the title bar's buttons on the right.
  MenuBar->setGeometry(0, 0, MenuBar->sizeHint().width(), 21);
  MenuBar->raise();
}

// Database, Extra/Help, DemoSongs and the "@" item keep the captions given in Create.
void MenuBarPanel::SetMainMenuBarCaptions() {
  mnuFile->setText(QTx("file", "File"));
  mnuTools->setText(QTx("tools", "Tools"));
  mnuView->setText(QTx("view_mode", "View mode"));
  mnuRemoteAssTop->setText(QTx("remote_support", "Remote Support"));
  // New captions change the width the bar needs, and RightEdge() reports that width, so the bar is
  // measured again.
  MenuBar->setGeometry(0, 0, MenuBar->sizeHint().width(), 21);
}

void MenuBarPanel::PopupUnderBar(QMenu* menu) {
  // Qt's bottom() is the last row inside the rectangle: a bar at 0 with height 21 gives 20, and
  // the + 1 opens the menu at 21, just below it.
  MenuHolder::Popup(menu, MenuBar->parentWidget(), std::nullopt, MenuBar->geometry().bottom() + 1);
}

void MenuBarPanel::mnuFile_Click() {
  browse_().PopFile_Click();
  PopupUnderBar(browse_().Menu("popFile"));
}

void MenuBarPanel::mnuView_Click() {
  // The marks are worked out at each opening, so code that shows or hides a panel needn't touch
  // this menu.
  SetViewMenuChecks();
  PopupUnderBar(browse_().Menu("PopVisualizzazione"));
}

void MenuBarPanel::mnuTools_Click() {
  browse_().PrepareToolsFromBar();
  PopupUnderBar(browse_().Menu("PopStrumenti"));
}

void MenuBarPanel::mnuDatabase_Click() { PopupUnderBar(browse_().Menu("OpenDB")); }
void MenuBarPanel::mnuExtra_Click() { PopupUnderBar(menus_().Menu("popExtra")); }
void MenuBarPanel::mnuDemoSong_Click() { PopupUnderBar(menus_().Menu("popDemoSongs")); }

void MenuBarPanel::SetViewMenuChecks() {
  BrowseW& b = browse_();
  const UiState& ui = Ui();
  // One mark stands for both melody bar and sheet. Chord bar and notepad have no flag here: a
  // height or width other than 0 counts as shown. The monitor's chord bar needs both the open
  // monitor and its option.
  const std::pair<const char*, bool> checks[] = {
      {"PopKarMon", ui.KarMonitorOpen},
      {"PopMDBar", ui.MelodyBarVisible || ui.MusicSheetShown},
      {"PopChdBar", ui.ChordFlexHeight != 0},
      {"PopChdBarMon", ui.KarMonitorOpen && Settings().Mel_mode3},
      {"popSubtitle", Settings().scroen},
      {"popVudurUziduzu", ui.DrummerPanelShown},
      {"popWdjCtrl", ui.DjPanelShown},
      {"popSamplePlayer", SamplerVisible()},
      {"popNotePad", ui.NotepadWidth != 0},
      {"PopVisChordTranspose", ui.ChordsTranspositorVisible},
      {"PopVisMasterTone", ui.MasterKeyPanelVisible},
  };
  for (const auto& [name, on] : checks) MenuHolder::Check(b.Item(name), on);
}

// The first column to the right of the bar: with x 0 and width 420 it is 420, where Qt's right()
// would give 419.
int MenuBarPanel::RightEdge() const { return MenuBar->x() + MenuBar->width(); }

}  // namespace tb
