// The song grid and its frame from the song-list settings: a band of columns along the bottom,
// or one tall column at the left or right.
#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {

// The grid and its frame shaped first; the window's frames, which stand by them, after; the
// grid's columns and colours last.
void WindowLayout::ApplySongListLayout() {
  ProgramSettings& s = Settings();
  if (s.PosSlist == 1 && s.MainCols != 0) s.SlistWidth = forms::ToTwips(main_.SongList.GridWidth()) / s.MainCols;
  main_.SongList.ShapeGrid(main_.StatusBar.Height(), main_.FrameBottom->height());
  Dim_FINESTRE();
  main_.SongList.ColourGrid();
  main_.SongTitles.ColourForList(s.ListBG, s.orphcol);
  if (s.PushSlists) main_.Road.PreloadSongLists();
}

}  // namespace tb
