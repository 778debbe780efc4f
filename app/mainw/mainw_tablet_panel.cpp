// What the tablet panel asks of the window, the panel's opener, and the window's mouse wheel over
// the song grid.
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <mutex>

#include "controls/window_effects.h"
#include "app/mainw/mainw.h"
#include "core/numbered_kinds.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/music_stand.h"
#include "songs/song_grid.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/view/media_explorer_ctl.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"

namespace tb {
namespace {

// The song grid as the scroll routines move it: a row or a column at a time, never past its
// last one.
class GridScroll : public ScrollableText, public SidewaysScrollable {
 public:
  int32_t ThumbPosition() override { return FilesGrid().TopRow(); }
  void SetRedraw(bool on) override { FilesGrid().SetRedraw(on); }
  void Scroll(int code, int32_t) override {
    SongGridModel& g = FilesGrid();
    if (code == 0) g.SetTopRow(std::max(0, g.TopRow() - 1));
    if (code == 1) g.SetTopRow(std::min(std::max(0, g.Rows() - 1), g.TopRow() + 1));
  }
  void Refresh() override {}
  void ScrollSideways(int code) override {
    SongGridModel& g = FilesGrid();
    if (code == 0) g.SetLeftCol(std::max(0, g.LeftCol() - 1));
    if (code == 1) g.SetLeftCol(std::min(std::max(0, g.Cols() - 1), g.LeftCol() + 1));
  }
};

SongKind PlayingKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

}  // namespace

void WindowWiring::ConnectTabletPanel() {
  QObject::connect(&main_.Tablet, &TabletPanel::KeySent, &main_, [this](int key, int shift) {
    int16_t code = int16_t(key);
    main_.HandleKeyCommand(code, int16_t(shift));
  });
  QObject::connect(&main_.Tablet, &TabletPanel::LoadFromListRequested, &main_, [this] { main_.Road.loadFromList(); });
  QObject::connect(&main_.Tablet, &TabletPanel::PlayOrPauseRequested, &main_, [this] { TabletPlayOrPause(); });
  QObject::connect(&main_.Tablet, &TabletPanel::PageRequested, &main_,
                   [this](int direction) { main_.SongList.PageSongGrid(direction, main_.OuterFrame.OuterWidthTwips()); });
  QObject::connect(&main_.Tablet, &TabletPanel::MixRequested, &main_, [this] {
    bool manual = false;
    main_.Mixing.Mix_now(manual);
  });
  QObject::connect(&main_.Tablet, &TabletPanel::ButtonDone, &main_, [this] { TabletButtonDone(); });
  QObject::connect(&main_.Tablet, &TabletPanel::Closed, &main_.Pad, &PadWindowPanel::SyncPadWindow);
}

// Whatever a tablet button did, the keyboard goes back to the window and a self-hiding
// panel waits its three seconds again.
void WindowWiring::TabletButtonDone() {
  main_.FocusPicture1();
  if (Settings().hideT) main_.TimerNotify.setInterval(3000);
}

void Mainw::CommandTablet_Click() {
  Pad.LoadPadWindow();
  Tablet.FrameTablet->show();
  Tablet.FrameTablet->raise();
  Tablet.Tslist_SetColor();
  Tablet.Tslist_SetNames();
  // The notice timer's tick hides the panel again.
  if (Settings().hideT) EnableTimerNotify();
  if (SongList.FrameList->isVisible()) Layout.Move_barraAccordi();
}

void WindowWiring::TabletPlayOrPause() {
  switch (PlayingKind()) {
    case kVideoSong: {
      const int32_t status = Viz3od().Status(int16_t(AudioState().CurrentMainPlayer));
      status != audioctl::kNoFile && status != audioctl::kStopped ? main_.Transport.pause_resume() : main_.Transport.vbkPLAY_Click();
      break;
    }
    case kAudioSong: TransportFlags().JustStopped ? main_.Transport.vbkPLAY_Click() : main_.Transport.pause_resume(); break;
    case kMidiSong:
      PlaybackTimerRunning() || TransportFlags().Paused ? main_.Transport.pause_resume() : main_.Transport.vbkPLAY_Click();
      break;
    default: break;
  }
}

void Mainw::MouseWheel(int32_t, int32_t Rotation, int32_t, int32_t) {
  if (Ui().MediaExplorerIsView) {
    SongList.MediaExplorer->SCROLL_FLEX(Rotation);
    return;
  }
  if (Ui().CatalogueShown) {
    SongList.ctrCatalogue->SCROLL_FLEX(Rotation);
    return;
  }
  if (!SongList.MSfilesgrid->isVisible() || Rotation == 0) return;
  GridScroll grid;
  switch (Settings().PosSlist) {
    case 1: ScrollGridSideways(grid, Rotation < 0 ? 1 : 0, 1); break;
    case 0:
    case 2: ScrollTextControl(grid, Rotation < 0 ? 1 : 0, 5, false); break;
    default: break;
  }
}

}  // namespace tb
