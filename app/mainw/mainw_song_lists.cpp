// What the song list asks of the main window: the song it loads, the status bar's list label,
// the wheel while the grid has the keyboard and the files dropped on it; and the keyboard sink
// Picture1 that the window's controls hand the focus back to.
#include <QLabel>
#include <QTableView>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"

namespace tb {

void Mainw::ConnectSongGrid() {
  connect(&songs::Events(), &songs::SongsEvents::NoticeShown, this, [this](const std::string& text) {
    TimerNotify.stop();  // the notice stays one full period
    ShowNotification(QString::fromStdString(text));
  });
  connect(&SongList, &SongListPanel::LoadRequested, this, [this] { Road.loadFromList(); });
  connect(&SongList, &SongListPanel::EntryShown, StatusBar.LbList, &QLabel::setText);
  connect(&SongList, &SongListPanel::GridFocusChanged, this, [this](bool focused) {
    StatusBar.LbList->setVisible(focused);
    // The wheel scrolls the grid only while it has the keyboard.
    if (!focused) {
      UnhookMouseWheel();
      WheelHookedHere = false;
    } else if (Settings().slwheel && HookMouseWheel(this, this) == 0) {
      WheelHookedHere = true;
    }
  });
  connect(&SongList, &SongListPanel::FilesDropped, this, [this](const QStringList& files) {
    Drops.InsertFilesInF10(files, {"MP3", "WAV", "WMA", "MID", "KAR", "BMP", "JPG", "GIF", "MPG", "AVI", "MP4",
                                   "FLV", "TXT", "RTF", "ZIP"});
  });
  connect(&SongList, &SongListPanel::ListNameClicked, &SideWindows, &StageWindows::LabelSongListName_Click);
  connect(&SongList, &SongListPanel::ExplorerPlaced, this, [this] { Browse().PopExplorer_Click(); });
  SongList.ConnectSongGrid();
}

void Mainw::Picture1_GotFocus() {
  if (SongList.FrameList->isVisible() && Ui().SongListLocked) SongList.MSfilesgrid->setFocus();
}

void Mainw::Picture1_KeyDown(int keyCode) {
  if (SongListPanel::IsArrow(keyCode)) SongList.OpenSongList(SongLists().CurrentSlot);
}

}  // namespace tb
