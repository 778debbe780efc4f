#pragma once
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tb {

class BrowseW;
class MenuW;

// The window's menu bar over the left of the status bar: top-level items without children,
// each opening a menu of one of the window's two menu holders just under the bar.
class MenuBarPanel : public QObject {
  Q_OBJECT
 public:
  // browse and menus: the window's holders, loaded on their first use.
  void Create(QWidget* window, std::function<BrowseW&()> browse, std::function<MenuW&()> menus);
  // The captions in the interface language, the bar fitted to them.
  void SetMainMenuBarCaptions();
  // The View menu's checks from the panels shown.
  void SetViewMenuChecks();
  void mnuFile_Click();
  void mnuView_Click();
  void mnuTools_Click();
  void mnuDatabase_Click();
  void mnuExtra_Click();
  void mnuDemoSong_Click();
  // Where the bar ends in the window: the status bar's song labels start there.
  int RightEdge() const;
  QMenuBar* MenuBar = nullptr;
  QAction *mnuFile = nullptr, *mnuView = nullptr, *mnuTools = nullptr, *mnuDatabase = nullptr, *mnuExtra = nullptr,
          *mnuDemoSong = nullptr, *mnuRemoteAssTop = nullptr, *mnuMessage = nullptr;

 signals:
  // "@": the notices frame.
  void NoticesRequested();

 private:
  // A holder menu under the bar, at the cursor's x.
  void PopupUnderBar(QMenu* menu);
  std::function<BrowseW&()> browse_;
  std::function<MenuW&()> menus_;
};

}  // namespace tb
