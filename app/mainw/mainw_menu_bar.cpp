// The main window's two menu holders, its menu bar (app/mainw/menu_bar_panel.h) and its
// right-click menus.
#include <QAction>
#include <QMouseEvent>
#include <QTableView>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songs/song_grid.h"

namespace tb {

// Makes the two menu holders on first request and connects the window's menu bar and right-click
// signals to them. The menu bar receives callbacks instead of finished holders, so a holder is
// built when something first asks for one of its menus. Each pointer is stored before Form_Load
// runs, so loading code that asks for the holder again gets the same object. Changing the captions
// also passes the bar's right edge on to the status bar.
BrowseW& Mainw::Browse() {
  if (!browseW_) {
    browseW_ = std::make_unique<BrowseW>(*this, SongList, Mixer, Layout, OuterFrame, StatusBar, LyricArea, SongTitles, Notify,
                                         Audience, Performance, ChordArea, MelodyArea, TempoKey, LowerArea, WebVideo,
                                         SideWindows, BackgroundSongs, OpenFile, KeyRows, ShellCmds, Exit, Pad);
    browseW_->Form_Load();
  }
  return *browseW_;
}

MenuW& Mainw::Menus() {
  if (!menuW_) {
    menuW_ = std::make_unique<MenuW>(*this, SongList, Mixer, Layout, Road, KeyRows, SideWindows, WebVideo);
    // Comes after the assignment: a call back into Menus() during loading finds menuW_ set and
    // does not build a second holder.
    menuW_->Form_Load();
  }
  return *menuW_;
}

void WindowWiring::CreateMenuBar() {
  main_.MainMenu.Create(&main_, [this]() -> BrowseW& { return main_.Browse(); }, [this]() -> MenuW& { return main_.Menus(); });
  QObject::connect(&main_.MainMenu, &MenuBarPanel::NoticesRequested, &main_.Notices, &NoticePanel::ImageNotify_Click);
  // The grid's menu names the song of the cell.
  QObject::connect(&main_.SongList, &SongListPanel::CellMenuRequested, &main_, [this] {
    MenuW& menus = main_.Menus();
    // A title longer than 32 characters is cut and a shorter one kept whole. Both item texts are
    // rewritten before the popup because the same items serve every cell.
    const QString title =
        QString::fromStdString(SongLists().GridEntries.At(FilesGrid().Row(), FilesGrid().Col()).Title).left(32);
    menus.Item("Prenota")->setText(QTx("book_a_song", "Book a Song:") + title);
    menus.Item("QuickEdit")->setText(QStringLiteral("Quick edit:") + title + QStringLiteral(" [CTRL+E] "));
    MenuHolder::Popup(menus.Menu("popOnList"), &main_, std::nullopt, std::nullopt);
  });
  QObject::connect(&main_, &Mainw::MainMenuRequested, &main_, [this](const QPoint& screenAt) {
    // The signal carries a screen point, while the popup is given a point measured from the
    // window.
    const QPoint at = main_.mapFromGlobal(screenAt);
    MenuHolder::Popup(main_.Browse().Menu("popMen"), &main_, at.x(), at.y());
  });
}

void Mainw::SetMainMenuBarCaptions() {
  MainMenu.SetMainMenuBarCaptions();
  // The right edge is read after the captions are set, so a width changed by the new texts is the
  // one used.
  StatusBar.PlaceSongLabels(MainMenu.MenuBar->x() + MainMenu.MenuBar->width(), OuterFrame.OuterWidthTwips());
  Drops.LabelOleBook->setText(QTx("release_here_to_book_the_song", "Release HERE to book the song"));
  WebVideo.SetCaptions();
}

}  // namespace tb
