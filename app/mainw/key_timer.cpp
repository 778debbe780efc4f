// The main window's key timer: the one place where the end of a song becomes the next song,
// on the window's own thread, whichever engine or thread raised it.
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QTableView>

#include "app/key_table.h"
#include "app/mainw/key_timer.h"
#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "midi/view/channel_detail_interface.h"
#include "songdb/view/ctr_catalogue.h"
#include "karaoke/sync_edit_list.h"
#include "songdb/sync_session.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"
#include "songs/song_player.h"
#include "songs/song_road.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {
namespace {

constexpr uint8_t kQuietTicksAfterStop = 100;
constexpr int32_t kIdleTicksBeforeChecks = 25;
constexpr int kBackspace = 8, kTab = 9, kAlt = 18, kLeft = 37, kDown = 40;

}  // namespace

void KeyTimer::Create() {
  TimerKey.setInterval(20);
  QObject::connect(&TimerKey, &QTimer::timeout, &main_, [this] { TimerKey_Timer(); });
}

void KeyTimer::PanelKeys() {
  using forms::KeyHeld;
  const bool tab = KeyHeld(kTab);
  // A text being typed elsewhere keeps its keys.
  const bool elsewhere = SongEditor().TextEntryActive || SoundEditorOnShow() || Ui().SideWindowOpenFlag;
  if (Ui().MediaExplorerShown && !elsewhere) {
    if (tab && !KeyHeld(kAlt) && TabLatchArmed) {
      list_.Explorer().Search();
      TabLatchArmed = false;
    }
  } else if (Ui().CatalogueShown && !elsewhere) {
    bool arrow = false;
    for (int key = kLeft; key <= kDown; ++key) arrow = arrow || KeyHeld(key);
    if (arrow && list_.Catalogue().IS_HIDDEN()) {
      list_.Catalogue().Control_restore();
      TabLatchArmed = false;
    }
    if (tab) list_.Catalogue().Control_restore();
    if (KeyHeld(kBackspace)) {
      list_.Catalogue().Control_restore();
      list_.Catalogue().Control_search();
      TabLatchArmed = false;
    }
  }
  if (!tab) TabLatchArmed = true;
}

void KeyTimer::TimerKey_Timer() {
  if (!main_.isMinimized()) PanelKeys();
  // The end of a song waits, still raised, while a crossfade, a seek or key change, or the
  // load of the next song runs: it is taken up as soon as they are over. The end of a
  // recorded save is the save's own.
  std::atomic<bool>& ended = Song().SongEndFlag;
  if (ended && !Ui().CrossfadeRunning && !Ui().SeekBusy && !SongRoad().NextSongBusy && !RunFlags().SilentRecording) {
    ended = false;
    if (Song().SongKind == kMidiSong && SyncEditList().SyncKeysActive) {
      // A sync run ends with its song: the entries are stored rather than the next song loaded.
      StopSong();
      EndSyncSession();
    } else if (Settings().StopAllaFine) {
      StopSong();
    } else {
      PlayNextOrStop();
    }
  }

  std::atomic<bool>& quiet = TransportFlags().JustStopped;
  if (quiet) {
    if (++StopTickCount > kQuietTicksAfterStop) {
      StopTickCount = 0;
      quiet = false;
    }
  }

  // The checks wait until the cursor has rested for half a second.
  const bool moving = list_.ArrowKeyHeld || (QGuiApplication::mouseButtons() & Qt::LeftButton);
  if (!main_.isMinimized() && list_.GridShown() && Settings().slorph) {
    if (moving) {
      KeyTimerIdleTicks = 0;
    } else if (++KeyTimerIdleTicks > kIdleTicksBeforeChecks && SongLists().MissingFileCheckPending) {
      list_.MarkMissingFilesInView();
      SongLists().MissingFileCheckPending = false;
    }
  }
  if (Ui().MediaExplorerIsView && Settings().ckmedia) {
    if (moving) {
      ExplorerIdleTicks = 0;
    } else if (++ExplorerIdleTicks > kIdleTicksBeforeChecks && Ui().SongCheckRequested) {
      Ui().SongCheckRequested = false;
      list_.Explorer().MDCheck();
    }
  }

  drops_.HidePendingBookingFrame();
}

}  // namespace tb
