// The one door of the performance screen's keys: the guards and the early stages in their
// order, the keyboard lock and the Esc stop, then the key map; and the keyboard sink Picture1.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "app/key_table.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/commands.h"
#include "karaoke/view/subtitles_panel.h"
#include "songdb/view/ctr_catalogue.h"
#include "core/abort_requested.h"
#include "midi/view/channel_detail_interface.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "midi/play_stop.h"
#include "settings/program_settings.h"
#include "songs/key_level_commands.h"
#include "songs/pushed_lists.h"
#include "songs/song_labels.h"
#include "songs/view/media_explorer_ctl.h"
#include "songs/view/song_list_number_entry.h"

namespace tb {
namespace {

constexpr int kEsc = 27, kF1 = 112, kF4 = 115, kF12 = 123;
constexpr int kAlt = 4, kCtrlAlt = 6, kShiftCtrl = 3;
constexpr int kPauseBreak = 19;
constexpr int kInsert = 45, kKeypadPlus = 107, kPlusKey = 187;

bool IsArrow(int key) { return key >= 37 && key <= 40; }
bool IsFunctionKey(int key) { return key >= kF1 && key <= kF12; }

// Ctrl+Alt keys run the menu host's items that open windows and layouts.
struct WindowKey {
  int key;
  const char* item;
  int index;
};
constexpr WindowKey kWindowKeys[] = {
    {'B', "popVudurUziduzu", -1}, {'D', "ApriDB", -1},        {'E', "PopEditView", -1},
    {'J', "popWdjCtrl", -1},      {'M', "PopExplorer", -1},   {'P', "PopPerformanceView", -1},
    {'R', "popMenuUs", 1},        {'S', "popCatalogue", -1},  {'T', "popTracksView", -1},
    {'V', "popVisEvents", -1},    {'W', "popTamboroDP", -1},
};

}  // namespace

void KeyMapRows::ShowKeyText(const char* slot, const char* english) {
  notify_.ShowNotification(QString::fromStdString(InterfaceTexts().GetOr(slot, english)));
}

void KeyboardSink::HandleKeyEvent(const QKeyEvent& e) {
  int16_t key = int16_t(forms::VirtualKeyCode(e));
  HandleKeyCommand(key, int16_t(forms::ShiftMaskOf(e)));
}

void KeyboardSink::HandleKeyCommand(int16_t& KeyCode, const int16_t& Shift) {
  KeyCommandState& k = KeyCommands();
  const int key = KeyCode, shift = Shift;
  // A recording takes no key but the Esc that stops it.
  if (key != kEsc && transport_.Recording()) return;
  // The song-list number entry takes its keys itself while it shows.
  if (list_.ListNumberEntryShown()) return;
  if (key == kF4 && shift == kAlt) return;
  // A syllable being typed in the song editor keeps its keys.
  if (SongEditor().TextEntryActive) return;
  const bool listShown = list_.ListShown();
  if (k.KeyboardLocked && !listShown && !IsArrow(key) && !IsFunctionKey(key)) {
    rows_.ShowKeyText("active_key_lock_press_a_function", "Active key lock - Press a Function or Cursor key to unlock");
    return;
  }
  k.KeyIdleTicks = 0;
  if (k.KeyboardLocked) {
    k.KeyboardLocked = false;
    rows_.ShowKeyText("unlocked_keyboard", "Unlocked keyboard");
  }
  if (key != kEsc) {
    k.EscArmed = false;
    k.EscPressCount = 0;
  }
  // Over the sound editor Esc closes the panel rather than stopping the song. The digits rest
  // while the panel shows at all (the digit row).
  if (key == kEsc && SoundEditorOnShow()) {
    mixer_.ChannelDetail().CmdClose_Click();
    return;
  }
  if (key == kPauseBreak) {
    RunCommand(CommandName::PauseResume);
    return;
  }
  if (shift == kCtrlAlt) {
    for (const WindowKey& row : kWindowKeys) {
      if (row.key == key) main_.Browse().RunBrowseCommand(row.item, row.index);
    }
    return;
  }
  const bool explorerOverList = Ui().MediaExplorerShown && !listShown;
  bool escStopTaken = false;
  if (key == kEsc && !Ui().ExplorerTextFocus && (Ui().SongListLocked || explorerOverList)) {
    rows_.EscStopStep(true);
    escStopTaken = true;
  }
  if ((key == kInsert || key == kKeypadPlus || key == kPlusKey) && explorerOverList && !Ui().ExplorerTextFocus)
    list_.Explorer().InserisciInF10Media();
  if (Ui().CatalogueShown) list_.Catalogue().SIM_KEY(KeyCode, Shift);
  // Typing into the subtitles: the keys are text, not commands.
  if (explorerOverList || Ui().CatalogueShown || SubtitleTextHasFocus()) return;
  rows_.RunKeyMap(KeyCode, shift, escStopTaken);
}

void KeyMapRows::EscStopStep(bool firstStage) {
  KeyCommandState& k = KeyCommands();
  if (!Settings().DBEsc) k.EscArmed = true;
  if (k.EscArmed) {
    StopSong();
    k.EscArmed = false;
  } else {
    k.EscArmed = true;
  }
  if (++k.EscPressCount >= 3) {
    k.EscPressCount = 0;
    if (firstStage) AbortRequested = true;
    ResetSongDisplay();
  }
}

void KeyMapRows::RunKeyMap(int16_t& KeyCode, int Shift, bool escStopTaken) {
  if (KeyCode >= 97 && KeyCode <= 105) KeyCode = int16_t(KeyCode - 48);
  const int key = KeyCode;
  const bool listShown = list_.ListShown();
  if (key >= '1' && key <= '9') {
    DigitKeyRow(key - '0', Shift, listShown);
    return;
  }
  if (key == '0' || key == 96) {
    DigitKeyRow(10, Shift, listShown);
    return;
  }
  if (key == 'D' && Shift == kShiftCtrl) {
    sideWindows_.ShowDeveloperConsole();
    return;
  }
  if (list_.SearchPanelKey(key, Shift)) return;
  if (!TransportKeyRow(key, Shift, escStopTaken, listShown)) PanelKeyRow(key, Shift, listShown);
}

void KeyboardSink::Picture1_GotFocus() {
  if (list_.ListShown() && Ui().SongListLocked) list_.FocusGrid();
}

void KeyboardSink::Picture1_KeyDown(int keyCode) {
  if (SongListPanel::IsArrow(keyCode)) list_.OpenSongList(SongLists().CurrentSlot);
}

}  // namespace tb
