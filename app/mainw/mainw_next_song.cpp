// The main window's steps of the song road: loading the grid's selected song and booking a
// song, each followed by the keyboard handed back.
#include <QFrame>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "songs/song_road.h"

namespace tb {

void Mainw::loadFromList() {
  LoadFromList();
  if (!SongList.FrameList->isVisible()) Keys.FocusPicture1();
}

void Mainw::PrenotaSong(bool M_D_FILE, bool SkipSetFocus) {
  if (BookSong(M_D_FILE) && !SkipSetFocus) Keys.FocusPicture1();
}

}  // namespace tb
