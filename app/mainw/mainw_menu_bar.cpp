// The main window's menu bar: top-level items without children, each opening a menu of one
// of the two holders just under the bar; and the window's right-click menu.
#include <QAction>
#include <QMouseEvent>
#include <QTableView>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "audio/sampler/pad_playback.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

// A right click, or any click with Ctrl held, on the song grid: its menu for the cell.
class SongGridMenuFilter : public QObject {
 public:
  SongGridMenuFilter(Mainw& main, QObject* parent) : QObject(parent), main_(main) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() != Qt::RightButton && !(mouse->modifiers() & Qt::ControlModifier)) return false;
    const QModelIndex at = main_.MSfilesgrid->indexAt(mouse->position().toPoint());
    if (at.isValid()) FilesGrid().SetCurrentCell(at.row(), at.column());
    MenuW& menus = main_.Menus();
    const QString title =
        QString::fromStdString(SongLists().GridEntries.At(FilesGrid().Row(), FilesGrid().Col()).Title).left(32);
    menus.Item("Prenota")->setText(QTx("book_a_song", "Book a Song:") + title);
    menus.Item("QuickEdit")->setText(QStringLiteral("Quick edit:") + title + QStringLiteral(" [CTRL+E] "));
    MenuHolder::Popup(menus.Menu("popOnList"), &main_, std::nullopt, std::nullopt);
    return true;
  }

 private:
  Mainw& main_;
};

}  // namespace

BrowseW& Mainw::Browse() {
  if (!browseW_) {
    browseW_ = std::make_unique<BrowseW>(*this);
    browseW_->Form_Load();
  }
  return *browseW_;
}

MenuW& Mainw::Menus() {
  if (!menuW_) {
    menuW_ = std::make_unique<MenuW>(*this);
    menuW_->Form_Load();
  }
  return *menuW_;
}

void Mainw::CreateMenuBar() {
  MenuBar = new QMenuBar(this);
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
  const auto add = [this](const char* caption, void (Mainw::*handler)()) {
    QAction* a = MenuBar->addAction(QString::fromUtf8(caption));
    if (handler) connect(a, &QAction::triggered, this, handler);
    else a->setEnabled(false);  // its command comes with the remote-support service
    return a;
  };
  mnuFile = add("File", &Mainw::mnuFile_Click);
  mnuView = add("View mode", &Mainw::mnuView_Click);
  mnuTools = add("Tools", &Mainw::mnuTools_Click);
  mnuDatabase = add("Database", &Mainw::mnuDatabase_Click);
  mnuExtra = add("Extra/Help", &Mainw::mnuExtra_Click);
  mnuDemoSong = add("DemoSongs", &Mainw::mnuDemoSong_Click);
  mnuRemoteAssTop = add("Remote Support", nullptr);
  mnuMessage = add("@", &Mainw::mnuMessage_Click);
  // Over the top of the status bar, clear of the title bar's buttons on the right.
  MenuBar->setGeometry(0, 0, MenuBar->sizeHint().width(), 21);
  MenuBar->raise();
  MSfilesgrid->viewport()->installEventFilter(new SongGridMenuFilter(*this, this));
  connect(this, &Mainw::MainMenuRequested, this, [this](const QPoint& screenAt) {
    const QPoint at = mapFromGlobal(screenAt);
    MenuHolder::Popup(Browse().Menu("popMen"), this, at.x(), at.y());
  });
}

void Mainw::SetMainMenuBarCaptions() {
  mnuFile->setText(QTx("file", "File"));
  mnuTools->setText(QTx("tools", "Tools"));
  mnuView->setText(QTx("view_mode", "View mode"));
  mnuRemoteAssTop->setText(QTx("remote_support", "Remote Support"));
  MenuBar->setGeometry(0, 0, MenuBar->sizeHint().width(), 21);
  PlaceSongLabels();
  LabelOleBook->setText(QTx("release_here_to_book_the_song", "Release HERE to book the song"));
}

void Mainw::PopupUnderBar(QMenu* menu) {
  MenuHolder::Popup(menu, this, std::nullopt, MenuBar->geometry().bottom() + 1);
}

void Mainw::mnuFile_Click() {
  Browse().PopFile_Click();
  PopupUnderBar(Browse().Menu("popFile"));
}

void Mainw::mnuView_Click() {
  SetViewMenuChecks();
  PopupUnderBar(Browse().Menu("PopVisualizzazione"));
}

void Mainw::mnuTools_Click() {
  Browse().PrepareToolsFromBar();
  PopupUnderBar(Browse().Menu("PopStrumenti"));
}

void Mainw::mnuDatabase_Click() { PopupUnderBar(Browse().Menu("OpenDB")); }
void Mainw::mnuExtra_Click() { PopupUnderBar(Menus().Menu("popExtra")); }
void Mainw::mnuDemoSong_Click() { PopupUnderBar(Menus().Menu("popDemoSongs")); }
void Mainw::mnuMessage_Click() { Notices.FrameNotifications->show(); }

void Mainw::SetViewMenuChecks() {
  BrowseW& b = Browse();
  const UiState& ui = Ui();
  // Panels that are not part of the program yet are never shown.
  const std::pair<const char*, bool> checks[] = {
      {"PopKarMon", ui.KarMonitorOpen},
      {"PopMDBar", ui.MelodyBarVisible || ui.MusicSheetShown},
      {"PopChdBar", ui.ChordFlexHeight != 0},
      {"PopChdBarMon", false},
      {"popSubtitle", Settings().scroen},
      {"popVudurUziduzu", ui.DrummerPanelShown},
      {"popWdjCtrl", ui.DjPanelShown},
      {"popSamplePlayer", SamplerVisible()},
      {"popNotePad", ui.NotepadWidth != 0},
      {"PopVisChordTranspose", ui.ChordsTranspositorVisible},
      {"PopVisMasterTone", false},
  };
  for (const auto& [name, on] : checks) MenuHolder::Check(b.Item(name), on);
}

}  // namespace tb
