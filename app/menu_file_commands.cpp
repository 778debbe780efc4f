// The commands of the File, song-list, Tools and right-click menus that the program's
// windows serve; each forwards to the main window or to a shared routine.
#include <QAction>
#include <QFrame>
#include <QMenu>

#include <memory>

#include "app/mainw.h"
#include "app/menu_browse_w.h"
#include "app/menu_options_host.h"
#include "app/tamboro_audio_w.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "options/options_window.h"
#include "songs/booking_list_files.h"
#include "songs/folder_lists.h"

namespace tb {

// Indexes 0 and 1 open the two folder lists, 2 and 3 clear them: index 3 clears list "2". Another
// index does nothing.
void BrowseW::FolderList_Click(int Index) {
  if (Index == 0 || Index == 1) main_.OpenBrws(uint8_t(kFolderList1Slot + Index));
  else if (Index == 2 || Index == 3) ClearFolderList(std::to_string(Index - 1));
}

void BrowseW::popNotSiae_Click() {
  QAction* item = Item("popNotSiae");
  // The mark is set to the opposite of the flag and then read back into it, so a checked item
  // means the log is off.
  Check(item, !Ui().RoyaltyLogOff);
  Ui().RoyaltyLogOff = item->isChecked();
}

void BrowseW::panic_Click() {
  // Playback stops first, so that the song does not sound new notes after the silencing; the
  // reopen comes last.
  StopSong();
  AllSoundOff();
  MidiPanicReopen();
}

void BrowseW::popListClose_Click() {
  // Hidden first, so the chord bar request and the fit check already find the list gone.
  main_.SetListFrameVisible(false);
  emit midi::Events().MoveChordBarRequested();
  CheckKaraokeAreaFits();
}

// The main window's close request runs the exit command, which asks first.
void BrowseW::Close_Click() { main_.close(); }

void BrowseW::PopOpzioni_Click() {
  // Made once and kept for later openings, since the options window is given a reference to it.
  if (!optionsHost_) optionsHost_ = std::make_unique<MainwOptionsHost>(main_);
  OpenOptionsWindow(*optionsHost_);
}

void BrowseW::BindFileCommands() {
  const auto load = [this](int) { main_.CmdLOADFILE_Click(); };
  OnClick("LoadFile", load);
  OnClick("popLoad", load);
  OnClick("popMenF11", [this](int i) { FolderList_Click(i); });
  OnClick("PopFolderSel", [this](int i) { FolderList_Click(i); });
  OnClick("FileLoadF10", [this](int) { LoadF10ListDialog(&main_, [this](uint8_t slot) { main_.OpenSongList(slot); }); });
  OnClick("fileSf10", [this](int) { SaveF10ListDialog(&main_); });
  OnClick("Close", [this](int) { Close_Click(); });
  OnClick("popNotSiae", [this](int) { popNotSiae_Click(); });
  OnClick("panic", [this](int) { panic_Click(); });

  // Each family's index is its list's number less the family's first.
  const auto open = [this](int offset) { return [this, offset](int i) { main_.OpenSongList(uint8_t(i + offset)); }; };
  // The offset turns an item's index into a slot: index 3 of PopOpSonglistSC opens slot 33, while
  // the families with offset 0 pass their index unchanged.
  OnClick("PopOpSonglist", open(0));
  OnClick("PopOpSonglistS", open(10));
  OnClick("PopOpSonglistC", open(20));
  OnClick("PopOpSonglistSC", open(30));
  OnClick("PopOpSonglistTemp", open(0));
  OnClick("PopOpSonglistF11", open(0));
  OnClick("PopOpSonglistF12", open(0));
  OnClick("PopALLDATABASE", [this](int) { main_.OpenSongList(kWholeDatabaseSlot); });
  OnClick("popListClose", [this](int) { popListClose_Click(); });

  OnClick("PopOpzioni", [this](int) { PopOpzioni_Click(); });
  OnClick("PopSupport", [this](int) { main_.CmdHelp_Click(); });
  OnClick("popTamboroAudio", [this](int) {
    // The dialog lives on the stack: exec returns once it is closed, and it is destroyed as the
    // command ends.
    TamboroAudioW settings(&main_);
    settings.exec();
  });
}

}  // namespace tb
