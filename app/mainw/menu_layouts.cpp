// The views of the main window and the commands that show or hide its panels and the
// program's other windows.
#include <QAction>
#include <QFrame>
#include <QLabel>

#include <algorithm>

#include "karaoke/view/karaoke_monitor.h"
#include "controls/window_helpers.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/dialog_box.h"
#include "core/folder_scans.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/play_stop.h"
#include "platform/scene/lyric_view.h"
#include "settings/program_settings.h"
#include "songs/playback_state.h"
#include "songs/view/media_explorer_ctl.h"
#include "songdb/view/ctr_catalogue.h"

namespace tb {
namespace {


// The views that exclude one another. SetViewChecks walks this table, so a view left out of it
// would keep its tick when another is chosen. The spelling must match the item names exactly, and
// the capital differs from entry to entry ("PopEditView" but "popVisualMixer").
constexpr const char* kViewItems[] = {"PopPerformanceView", "PopEditView", "PopExplorer",
                                      "popCatalogue",       "popVisDJ",    "popVisualMixer"};

}  // namespace

// The comparison is by text, not by pointer, so any string with the right characters will do. A
// name that matches no entry leaves all six unticked and still hides the catalogue.
void BrowseW::SetViewChecks(const char* on) {
  for (const char* item : kViewItems) Check(Item(item), std::string_view(item) == on);
  // One view along the bottom at a time: the catalogue is one of them.
  if (std::string_view(on) != "popCatalogue") list_.HideCatalogue();
}

// Naming popCatalogue in the first call is what keeps SetViewChecks from hiding the catalogue. The
// other panels are put away and the karaoke screen is reset before Control_restore brings the
// catalogue up.
void BrowseW::popCatalogue_Click() {
  SetViewChecks("popCatalogue");
  notify_.ShowNotification(QTx("online_catalog_mode", "Online catalog mode - Reading songs from online archives"));
  main_.FrameMixer->hide();
  list_.HideListFrame();
  ResetKaraokeScreen();
  list_.Catalogue().Control_restore();
}

void BrowseW::Catalog_RESIZE() {
  list_.ShowCatalogueAtFoot();
}

void BrowseW::PopPerformanceView_Click() {
  SetViewChecks("PopPerformanceView");
  notify_.ShowNotification(QTx("performance_mode_immediacy_in_live_performances", "Performance mode - Immediacy in live performances"));
  const int scaleHeight = main_.height();
  // The CDG height stops half a bottom frame short of the window's lower edge, while DxView1 gets
  // the full height. With a window 900 high and a frame of 200, the CDG height is 800. The halving
  // is in integers, so an odd frame height rounds down.
  performance_.SetCdgHeight(scaleHeight - main_.FrameBottom->height() / 2);
  DxView1().Resize(main_.width(), scaleHeight);
  webVideo_.FitBrowserHeight();
  ScanStopRequested = true;
  list_.HideExplorer();
  layout_.HideEditControl();
  // Edit view, explorer and visual mixer are recorded as off together, before the karaoke area is
  // reset and laid out, so code called from there finds the new state and not that of the view
  // just left.
  Ui().EditViewShown = false;
  Ui().MediaExplorerIsView = false;
  SongEditor().VisualMixerLayoutOn = false;
  lyric_.FocusSinkIfShown();
  ResetKaraokeScreen();
  LayoutKaraokeLines(9);
  layout_.Move_barraAccordi();
  ArrangeKaraokeArea(false);
}

// The explorer panel along the bottom of the window, the karaoke area above it.
void BrowseW::PopExplorer_Click() {
  // Tested before anything changes: during a crossfade the click leaves the ticks, the panels and
  // the flags as they were.
  if (Ui().CrossfadeRunning) return;
  SetViewChecks("PopExplorer");
  ScanStopRequested = true;
  notify_.ShowNotification(QTx("media_explorer_mode_direct_reading", "Media Explorer mode - Direct reading of files from disks"));
  layout_.HideEditControl();  // one view along the bottom at a time
  // The explorer has to be placed first, because its return value is the height left for the
  // karaoke picture: if it reports 500, SetCdgHeight gets 500.
  const int top = list_.ShowExplorerAbove(main_.FrameBottom->y());
  performance_.SetCdgHeight(top);
  Ui().EditViewShown = false;
  Ui().MediaExplorerIsView = true;
  ArrangeKaraokeArea(true);
  layout_.Move_barraAccordi();
  // Comes last so that the karaoke area and the chord bar, both placed just before, do not end up
  // over the explorer.
  list_.RaiseExplorer();
}

// Shares the editor panel with the visual mixer. VisualMixerLayoutOn tells the two apart, and
// RestoreAllGraph here stands where popVisualMixer_Click calls SoloMixer. The panel gets its place
// before the chord bar is moved, since the bar goes onto it.
void BrowseW::PopEditView_Click() {
  list_.HideExplorer();
  notify_.ShowNotification(QTx("edit_mode_file_and_text_editor", "Edit mode - File and text editor"));
  main_.FrameMixer->hide();
  SetViewChecks("PopEditView");
  SongEditor().VisualMixerLayoutOn = false;
  lower_.Editor().RestoreAllGraph();
  Ui().EditViewShown = true;
  ResetKaraokeScreen();
  ArrangeKaraokeArea(false);
  layout_.PlaceEditControl();
  layout_.Move_barraAccordi();  // onto the editor
}

void BrowseW::popVisualMixer_Click() {
  list_.HideExplorer();
  notify_.ShowNotification(QStringLiteral("Visual Mixer Mode"));
  main_.FrameMixer->hide();
  SongEditor().VisualMixerLayoutOn = true;
  // False although the same edit control is placed below: this flag stands for the edit view, not
  // for the panel being visible. Code that needs to know about the mixer must look at
  // VisualMixerLayoutOn.
  Ui().EditViewShown = false;
  SetViewChecks("popVisualMixer");
  lower_.Editor().SoloMixer();
  ResetKaraokeScreen();
  ArrangeKaraokeArea(false);
  layout_.PlaceEditControl();
  layout_.Move_barraAccordi();  // onto the editor
}

void BrowseW::popKaraokeMode_Click(int Index) {
  // The question is asked only while audio plays, since the && skips it otherwise. Any answer but
  // 1 returns with song, mode and ticks untouched.
  if (IsAudioPlaying() &&
      DialogBox().QueryEx(&main_, "Are you sure you want to continue processing? \r\n This song will be stopped",
                          "Warning!", DialogBox().YesNo(), 1, false) != 1) {
    return;
  }
  // Also reached when nothing plays, and when the mode clicked is the one already on. Index 1
  // turns the songbook mode on and any other index turns it off, so exactly one of the two items
  // is ticked afterwards.
  StopSong();
  Ui().SongbookMode = Index == 1;
  Check(Item("popKaraokeMode", 1), Ui().SongbookMode);
  Check(Item("popKaraokeMode", 0), !Ui().SongbookMode);
}

void BrowseW::KaraMon_Click() {
  audience_.ToggleKarMonitor();
  // The state is read back after the toggle and not assumed to have flipped, so both menu items
  // show what the monitor really does.
  const bool shown = audience_.MonitorShown();
  Check(Item("KaraMon"), shown);
  Check(Item("KarMon2"), shown);
}

// The grid's visibility is what the chord bar's placement shows, so the toggle keeps it there.
void BrowseW::PopChdBar_Click() {
  // Derived from the grid on screen and not by flipping the setting. If the setting is already
  // true while the grid is hidden, a click writes true again and asks for the grid, where a flip
  // would have written false.
  Settings().Mel_mode2 = !chords_.GridShown();
  layout_.Move_barraAccordi();
}

void BrowseW::PopChdBarMon_Click() {
  // Unlike the main window's chord bar, this one flips the stored setting itself and then passes
  // the new value on.
  Settings().Mel_mode3 = !Settings().Mel_mode3;
  audience_.ShowMonitorChordGrid(Settings().Mel_mode3);
}

// The toggle must come first, because the font size is fitted to the room that is left afterwards.
// The setting takes the state the toggle reports, and EditNotes runs whether the notepad was
// opened or closed.
void BrowseW::popNotePad_Click() {
  const bool shown = lower_.ToggleNotepad();
  ApplyKaraokeFontSize();  // room for a docked notepad
  Settings().notpadshow = shown;
  lower_.EditNotes();
}

// Ties menu item names to handlers. The lambdas hold this, so the object must live as long as its
// menu items can be clicked. The item index is dropped except for popKaraokeMode, whose two items
// share one handler. Where two names lead to the same command, they are bound in a loop; for the
// explorer the tick goes to PopExplorer whichever of them was clicked.
void BrowseW::BindLayoutCommands() {
  OnClick("PopPerformanceView", [this](int) { PopPerformanceView_Click(); });
  for (const char* item : {"PopExplorer", "popFileMediaExplorer"}) OnClick(item, [this](int) { PopExplorer_Click(); });
  OnClick("PopEditView", [this](int) { PopEditView_Click(); });
  OnClick("popCatalogue", [this](int) { popCatalogue_Click(); });
  OnClick("popVisualMixer", [this](int) { popVisualMixer_Click(); });
  OnClick("popKaraokeMode", [this](int i) { popKaraokeMode_Click(i); });
  OnClick("popMixer", [this](int) { mixer_.CheckMixer_Click(); });
  OnClick("PopChdBar", [this](int) { PopChdBar_Click(); });
  OnClick("PopMDBar", [this](int) { melody_.CycleMelodyBarMode(); });
  OnClick("PopChdBarMon", [this](int) { PopChdBarMon_Click(); });
  OnClick("popNotePad", [this](int) { popNotePad_Click(); });
  for (const char* item : {"PopChordTranspose", "PopVisChordTranspose"}) {
    OnClick(item, [this](int) { chords_.ShowTranspositor(); });
  }
  for (const char* item : {"PopMasterTone", "PopVisMasterTone"}) {
    OnClick(item, [this](int) { tempoKey_.ExtendedIntf_Show(); });
  }
}

}  // namespace tb
