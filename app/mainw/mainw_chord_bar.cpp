// The chord bar's place in the main window, for the view and the list.
#include <QFrame>

#include <algorithm>

#include "karaoke/view/chord_bar.h"
#include "controls/midi_sheet_ctl.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Places the chord bar by what else is on screen: the song list, the mixer, the bottom bar and the
// melody bar or sheet. The grid is laid out and its visibility set first, since its height and
// position are read afterwards; the pad and the chord helpers are called only after the move.
// Without the list the bar starts right of a shown mixer, so a window 1280 wide leaves 1280 - 251
// = 1029 for the columns.
constexpr int kMixerWidth = 251;

}  // namespace

void Mainw::Move_barraAccordi() {
  const ProgramSettings& o = Settings();
  ChordArea.LayoutChordGrid();
  ChordArea.ChordFlex->setVisible(o.Mel_mode2);
  const int h = height(), g = ChordArea.ChordFlex->height();
  const bool list = SongList.FrameList && SongList.FrameList->isVisible();
  const bool mixer = FrameMixer && FrameMixer->isVisible();
  const int bottom = FrameBottom ? FrameBottom->height() : 0;
  // The melody bar or the sheet on the bottom bar lifts the chord bar above it.
  int melody = 0;
  if (o.PosMelodybar == 0) {
    if (MelodyArea.MelodyBarPICALL && MelodyArea.MelodyBarPICALL->isVisible()) melody = MelodyArea.MelodyBarPICALL->height();
    else if (MelodyArea.MidiSheetCtl1 && MelodyArea.MidiSheetCtl1->isVisible()) melody = MelodyArea.MidiSheetCtl1->height();
  }
  int left = ChordArea.ChordFlex->x(), top = ChordArea.ChordFlex->y();
  // With the list shown, PosSlist 1 changes only the top, 0 only the left edge and the columns,
  // any other value neither.
  if (list && o.PosSlist == 1) {
    top = h - g - SongList.FrameList->height();
  } else if (list && o.PosSlist == 0) {
    left = SongList.FrameList->width();
    ChordArea.ChordFlex->ShareColumns(width() - left);
  } else if (!list) {
    left = mixer ? kMixerWidth : 0;
    ChordArea.ChordFlex->ShareColumns(width() - left);
    top = h - g - bottom - melody;
  }
  ChordArea.ChordFlex->move(left, top);
  if (ChordArea.ChordFlex->isVisible()) ChordArea.ChordFlex->raise();
  // A hidden bar is recorded with height 0, whatever height it has kept.
  Ui().ChordFlexHeight = ChordArea.ChordFlex->isVisible() ? g : 0;
  Pad.SyncPadWindow();
  ChordArea.check_ChordProgressPos();
  ChordArea.check_ChordTranspositorPos();
}

}  // namespace tb
