// The main window's steps of the song road: loading the grid's selected song and booking a
// song, each followed by the keyboard handed back; and the set lists read ahead.
#include <QFrame>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "app/mainw/song_road_steps.h"
#include "core/ui_state.h"
#include "songs/pushed_lists.h"
#include "songs/song_road.h"

namespace tb {

void SongRoadSteps::loadFromList() {
  LoadFromList();
  if (!list_.ListShown()) lyric_.KeysBack();
}

void SongRoadSteps::PrenotaSong(bool M_D_FILE, bool SkipSetFocus) {
  if (BookSong(M_D_FILE) && !SkipSetFocus) lyric_.KeysBack();
}

void SongRoadSteps::PreloadSongLists() {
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
  } link(main_);
  PreloadAllSongLists(link);
}

}  // namespace tb
