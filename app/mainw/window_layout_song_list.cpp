// The song grid and its frame from the song-list settings: a band of columns along the bottom,
// or one tall column at the left or right.
#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "settings/program_settings.h"

namespace tb {

// The grid and its frame shaped first; the window's frames, which stand by them, after; the
// grid's columns and colours last.
void WindowLayout::ApplySongListLayout() {
  KeepBandListWidth();
  list_.ShapeGrid(status_.Height(), main_.FrameBottom->height());
  Dim_FINESTRE();
  list_.ColourGrid();
  const ProgramSettings& s = Settings();
  titles_.ColourForList(s.ListBG, s.orphcol);
  if (s.PushSlists) road_.PreloadSongLists();
}

}  // namespace tb
