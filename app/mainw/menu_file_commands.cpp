// The commands of the File, song-list, Tools and right-click menus that the program's
// windows serve; each forwards to the main window or to a shared routine.
#include <QAction>
#include <QFrame>
#include <QMenu>

#include <cmath>
#include <memory>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_options_host.h"
#include "app/mainw/menu_menu_w.h"
#include "audio/view/tamboro_audio_w.h"
#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/view/form_tmt_save.h"
#include "editor/view/save_form.h"
#include "karaoke/area_layout.h"
#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "controls/options_controls.h"
#include "options/options_window.h"
#include "songdb/song_state.h"
#include "songdb/youtube_start.h"
#include "songs/booking_list_files.h"
#include "songs/folder_lists.h"
#include "songs/key_level_commands.h"
#include "video/view/tamboro_tffw.h"

namespace tb {

void BrowseW::FolderList_Click(int Index) {
  if (Index == 0 || Index == 1) list_.OpenBrws(uint8_t(kFolderList1Slot + Index));
  else if (Index == 2 || Index == 3) ClearFolderList(std::to_string(Index - 1));
}

void BrowseW::popNotSiae_Click() {
  QAction* item = Item("popNotSiae");
  Check(item, !Ui().RoyaltyLogOff);
  Ui().RoyaltyLogOff = item->isChecked();
}

void BrowseW::panic_Click() {
  StopSong();
  AllSoundOff();
  MidiPanicReopen();
}

void BrowseW::popListClose_Click() {
  list_.SetListFrameVisible(false);
  emit midi::Events().MoveChordBarRequested();
  CheckKaraokeAreaFits();
}

// The main window's close request runs the exit command, which asks first.
void BrowseW::Close_Click() { main_.close(); }

void BrowseW::PopOpzioni_Click() {
  if (!optionsHost_) optionsHost_ = std::make_unique<MainwOptionsHost>(main_, notify_, pad_, titles_, shellCmds_);
  OpenOptionsWindow(*optionsHost_);
}

// The key dispatcher releases it at a function or cursor key.
void BrowseW::PopBloccaTasti_Click() {
  KeyCommands().KeyboardLocked = true;
  keyRows_.ShowKeyText("active_key_lock_press_a_function", "Active key lock - Press a Function or Cursor key to unlock");
}

void BrowseW::PopStartYtb_Click() {
  SongEntry& song = CurrentSongSlot();
  DialogBoxService& box = DialogBox();
  const std::string answer = box.InputQueryEx(
      nullptr, InterfaceTexts().GetOr("enter_the_number_of_seconds", "Enter the number of seconds (0 to cancel)"),
      "CUE/START Point", YoutubeStartOf(song.File), box.OKCancel(), 0, true);
  if (answer.empty()) return;
  const auto seconds = static_cast<int64_t>(std::floor(LeadingNumber(answer)));
  if (seconds < 0 || seconds > 3600) {
    box.Query("Number not valid , insert integer between 0 and 3600)", "OK", "", 0);
  } else if (const std::optional<std::string> address = YoutubeAddressWithStart(song.File, seconds);
             address && StoreSongAddress(song.Id, *address)) {
    song.File = *address;
  }
  const bool listShown = list_.ListShown();
  main_.Menus().ReopenShownListInPlace();
  if (!Ui().SongListLocked && !listShown) {
    list_.HideListFrame();
    lyric_.FocusSink();
    layout_.Move_barraAccordi();
  }
  CheckKaraokeAreaFits();
}

// The save dialog with what it shows of the main window; modeless in the style-part mode.
void BrowseW::SaveFile_Click() {
  SaveFormHooks hooks;
  hooks.instrumentCaption = [&mixer = mixer_](int channel) { return mixer.StripName(channel); };
  hooks.tempoCaption = [&tempoKey = tempoKey_] { return tempoKey.PlayedTempoText(); };
  hooks.keyCaption = [&tempoKey = tempoKey_] { return tempoKey.KeyText(); };
  hooks.songTitle = [&titles = titles_] { return titles.Title(); };
  hooks.mainWindowEnabled = [&main = main_](bool enabled) { main.setEnabled(enabled); };
  auto* form = new SaveForm(std::move(hooks), &main_);
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (SaveDialog().VudurUziduzuSaveMode) {
    form->show();
  } else {
    form->exec();
  }
}

// The multitrack save window, modeless beside the main window; only for a loaded multitrack.
void BrowseW::SaveMultitrack_Click() {
  if (!AudioState().MultitrackLoaded) return;
  FormTmtSaveHooks hooks;
  hooks.title = [&titles = titles_] { return titles.Title(); };
  hooks.author = [&titles = titles_] { return titles.Author(); };
  hooks.interpreter = [&titles = titles_] { return titles.Interpreter(); };
  hooks.key = [&tempoKey = tempoKey_] { return tempoKey.BookedKeyText(); };
  auto* form = new FormTmtSave(std::move(hooks), &main_);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
}

void BrowseW::BindFileCommands() {
  OnItemClick("SavingFileMenu", 0, [this] { SaveFile_Click(); });
  OnItemClick("PopSaveFile", 0, [this] { SaveFile_Click(); });
  OnItemClick("SavingFileMenu", 1, [this] { SaveMultitrack_Click(); });
  OnItemClick("PopSaveFile", 1, [this] { SaveMultitrack_Click(); });
  const auto load = [this](int) { openFile_.CmdLOADFILE_Click(); };
  OnClick("LoadFile", load);
  OnClick("popLoad", load);
  OnClick("popMenF11", [this](int i) { FolderList_Click(i); });
  OnClick("PopFolderSel", [this](int i) { FolderList_Click(i); });
  OnClick("FileLoadF10", [this](int) { LoadF10ListDialog(&main_, [this](uint8_t slot) { list_.OpenSongList(slot); }); });
  OnClick("fileSf10", [this](int) { SaveF10ListDialog(&main_); });
  OnClick("Close", [this](int) { Close_Click(); });
  const auto multitrack = [this](int) { openFile_.cmdLOADMULTIRACK_click(); };
  OnClick("popLoadMultitrack", multitrack);
  OnClick("popLoadOsAudioMultitrak", multitrack);
  OnClick("PopBloccaTasti", [this](int) { PopBloccaTasti_Click(); });
  OnClick("PopStartYtb", [this](int) { PopStartYtb_Click(); });
  OnClick("popNotSiae", [this](int) { popNotSiae_Click(); });
  OnClick("panic", [this](int) { panic_Click(); });

  // Each family's index is its list's number less the family's first.
  const auto open = [this](int offset) { return [this, offset](int i) { list_.OpenSongList(uint8_t(i + offset)); }; };
  OnClick("PopOpSonglist", open(0));
  OnClick("PopOpSonglistS", open(10));
  OnClick("PopOpSonglistC", open(20));
  OnClick("PopOpSonglistSC", open(30));
  OnClick("PopOpSonglistTemp", open(0));
  OnClick("PopOpSonglistF11", open(0));
  OnClick("PopOpSonglistF12", open(0));
  OnClick("PopALLDATABASE", [this](int) { list_.OpenSongList(kWholeDatabaseSlot); });
  OnClick("popListClose", [this](int) { popListClose_Click(); });

  OnClick("PopOpzioni", [this](int) { PopOpzioni_Click(); });
  OnClick("PopSupport", [this](int) { shellCmds_.CmdHelp_Click(); });
  OnClick("popTamboroAudio", [this](int) {
    TamboroAudioW settings(&main_);
    settings.exec();
  });
  OnClick("popTFFVideo", [this](int) {
    video::TamboroTFFW settings(&main_);
    settings.exec();
  });
}

}  // namespace tb
