// What the song list asks of the main window: the song it loads, the status bar's list label,
// the wheel while the grid has the keyboard, the files dropped on it, and the set lists read
// ahead.
#include <QLabel>
#include <QTableView>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "songs/pushed_lists.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"

namespace tb {

void Mainw::ConnectSongGrid() {
  connect(&songs::Events(), &songs::SongsEvents::NoticeShown, this, [this](const std::string& text) {
    Notify.TimerNotify.stop();  // the notice stays one full period
    Notify.ShowNotification(QString::fromStdString(text));
  });
  connect(&SongList, &SongListPanel::LoadRequested, this, &Mainw::loadFromList);
  connect(&SongList, &SongListPanel::EntryShown, StatusBar.LbList, &QLabel::setText);
  connect(&SongList, &SongListPanel::GridFocusChanged, this, [this](bool focused) {
    StatusBar.LbList->setVisible(focused);
    // The wheel scrolls the grid only while it has the keyboard.
    if (!focused) {
      UnhookMouseWheel();
      Input.WheelHookedHere = false;
    } else if (Settings().slwheel && HookMouseWheel(this, this) == 0) {
      Input.WheelHookedHere = true;
    }
  });
  connect(&SongList, &SongListPanel::FilesDropped, this, [this](const QStringList& files) {
    InsertFilesInF10(files, {"MP3", "WAV", "WMA", "MID", "KAR", "BMP", "JPG", "GIF", "MPG", "AVI", "MP4", "FLV",
                             "TXT", "RTF", "ZIP"});
  });
  connect(&SongList, &SongListPanel::ListNameClicked, &SideWindows, &StageWindows::LabelSongListName_Click);
  connect(&SongList, &SongListPanel::ExplorerPlaced, this, [this] { Browse().PopExplorer_Click(); });
  SongList.ConnectSongGrid();
}

void Mainw::PreloadSongLists() {
  class Link : public SongListPreloader {
   public:
    explicit Link(Mainw& w) : w_(w) {}
    void SetMainWindowEnabled(bool enabled) override { w_.setEnabled(enabled); }
    void ShowNotificationLabel() override { w_.LyricArea.LabelSave->show(); }
    void ShowPreloadProgress(const std::string& text, int) override {
      w_.LyricArea.LabelSave->setText(QString::fromStdString(text));
      w_.LyricArea.LabelSave->show();
      w_.LyricArea.LabelSave->repaint();
    }
    void EnableNotifyTimer() override { w_.Notify.EnableTimerNotify(); }

   private:
    Mainw& w_;
  } link(*this);
  PreloadAllSongLists(link);
}

}  // namespace tb
