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

void WindowWiring::ConnectSongGrid() {
  QObject::connect(&songs::Events(), &songs::SongsEvents::NoticeShown, &main_, [&notify = main_.Notify](const std::string& text) {
    notify.ShowNotificationFullPeriod(QString::fromStdString(text));
  });
  QObject::connect(&main_.SongList, &SongListPanel::LoadRequested, &main_, [&road = main_.Road] { road.loadFromList(); });
  QObject::connect(&main_.SongList, &SongListPanel::EntryShown, &main_.StatusBar, &StatusBarPanel::ShowListEntry);
  QObject::connect(&main_.SongList, &SongListPanel::GridFocusChanged, &main_.StatusBar, &StatusBarPanel::ShowListEntryLine);
  // The wheel scrolls the grid only while it has the keyboard.
  QObject::connect(&main_.SongList, &SongListPanel::GridFocusChanged, &main_,
                   [&input = main_.Input](bool focused) { input.FollowGridFocus(focused); });
  QObject::connect(&main_.SongList, &SongListPanel::FilesDropped, &main_, [&drops = main_.Drops](const QStringList& files) {
    drops.InsertFilesInF10(files, {"MP3", "WAV", "WMA", "MID", "KAR", "BMP", "JPG", "GIF", "MPG", "AVI", "MP4", "FLV",
                                   "TXT", "RTF", "ZIP"});
  });
  QObject::connect(&main_.SongList, &SongListPanel::ListNameClicked, &main_.SideWindows, &StageWindows::LabelSongListName_Click);
  QObject::connect(&main_.SongList, &SongListPanel::ExplorerPlaced, &main_, [this] { main_.Browse().PopExplorer_Click(); });
  main_.SongList.ConnectSongGrid();
}

}  // namespace tb
