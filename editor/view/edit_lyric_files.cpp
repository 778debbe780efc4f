// The song editor's lyric and chord files: the time line saved into the song or restored from
// it, the Lyrics3 tag, a new synchronisation and the older sync's side files.
#include "editor/view/edit_lyric_files.h"

#include <QFrame>

#include <filesystem>
#include <system_error>

#include "audio/audio_song_state.h"
#include "controls/placed_controls.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "editor/timeline_save.h"
#include "editor/view/edit.h"
#include "editor/view/edit_look.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/lyrics3_tag.h"
#include "karaoke/sync_edit_list.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "songs/playback_state.h"

namespace tb {

// Writes the edited lyric and chord time line into the playing song, removes sync data from it
// again, and starts a new synchronisation. The edited text is the shared LyricTimeline passed in
// here, and the song is the one currently loaded, so no method takes a file name. ShowForSong is
// to be called after a load and ShowForTimeline when the time line changes, as they decide which
// buttons can be used. The panel owns the object, while the model and the hooks are held by
// reference and must outlive it.
EditLyricFiles::EditLyricFiles(QWidget& panel, QWidget* locatorFrame, QWidget* timelineFrame, LyricTimeline& model,
                               const EditHooks& hooks)
    : QObject(&panel), panel_(panel), model_(model), hooks_(hooks) {
  FrameKarSaves = new QFrame(timelineFrame);
  FrameKarSaves->setFrameShape(QFrame::Box);
  FrameKarSaves->setGeometry(730, 4, 220, 86);
  CommandSAVEfile = PlacedButton(FrameKarSaves, QStringLiteral("Save"), {8, 8, 96, 24});
  CmdRestore = PlacedButton(FrameKarSaves, QStringLiteral("Restore"), {112, 8, 96, 24});
  ButtonLyr3 = PlacedButton(FrameKarSaves, QStringLiteral("ID3v1"), {8, 48, 96, 24});
  connect(CommandSAVEfile, &KawButton::Click, this, &EditLyricFiles::CommandSAVEfile_Click);
  connect(CmdRestore, &KawButton::Click, this, &EditLyricFiles::CmdRestore_Click);
  // The export reports failure by throwing. It is caught here because Qt doesn't support
  // exceptions that leave a slot.
  connect(ButtonLyr3, &KawButton::Click, this, [this] {
    try {
      ExportMp3WithLyrics(panel_.window());
    } catch (const std::system_error& e) {
      DialogBox().Query(Tx("error_saving_file", "Error saving file. ") + e.what(), DialogBox().OKOnly(), "", 1);
    }
  });
  PlacedLabel(locatorFrame, QStringLiteral("New Syncro"), {810, 50, 80, 12});
  CmdSyncroT = PlacedButton(locatorFrame, QStringLiteral("T"), {810, 64, 30, 26});
  CmdSyncroA = PlacedButton(locatorFrame, QStringLiteral("A"), {842, 64, 30, 26});
  CmdDelTtl = PlacedButton(locatorFrame, QStringLiteral("Ttl"), {876, 72, 26, 18});
  CmdDelTcl = PlacedButton(locatorFrame, QStringLiteral("Tcl"), {904, 72, 26, 18});
  CmdDelTtx = PlacedButton(locatorFrame, QStringLiteral("Ttx"), {932, 72, 26, 18});
  connect(CmdSyncroT, &KawButton::Click, this, [this] { CmdSyncro_Click(false); });
  connect(CmdSyncroA, &KawButton::Click, this, [this] { CmdSyncro_Click(true); });
  const std::pair<KawButton*, const char*> sideFiles[] = {{CmdDelTtl, ".ttl"}, {CmdDelTcl, ".tcl"}, {CmdDelTtx, ".ttx"}};
  // The handler copies just the pointer to the extension. That stays valid after the local array
  // is gone, because string literals live as long as the program.
  for (const auto& side : sideFiles)
    connect(side.first, &KawButton::Click, this, [this, extension = side.second] {
      // The buttons are looked up again after the deletion, so the one for a file that is gone
      // disappears.
      DeleteLegacyCompanionFile(extension);
      ShowSideFileButtons();
    });
}

void EditLyricFiles::ShowForSong(SongKind kind) {
  ShowSideFileButtons();
  // Restoring is offered for audio and video songs; a MIDI song keeps the button disabled,
  // although its time line can be saved.
  CmdRestore->setEnabled(kind == kAudioSong || kind == kVideoSong);
}

void EditLyricFiles::ShowForTimeline(bool chords) {
  // The chord time line has no say in the lyric export, so the button keeps its last state.
  if (chords) return;
  const int32_t syllables = ReadLyricFacts().syllableCount;
  // More than one syllable is needed: with a count of 0 or 1 the export stays disabled, even for
  // an MP3.
  ButtonLyr3->setEnabled(CurrentSongSlot().Type == "MP3" && syllables > 1);
}

void EditLyricFiles::ShowSideFileButtons() {
  CmdDelTtl->setVisible(LinkedLyricsFound());
  CmdDelTcl->setVisible(LinkedChordsFound());
  const std::string& song = CurrentSongSlot().File;
  std::error_code ec;
  // An empty song name is ruled out before a path is built from it. With the error code version a
  // failed lookup doesn't throw but counts as not found, which hides the button.
  CmdDelTtx->setVisible(!song.empty() && std::filesystem::exists(StoreSideFile(song, ".ttx"), ec));
}

void EditLyricFiles::CommandSAVEfile_Click() {
  const SongKind kind = PlayingSongKind();
  if (kind != kMidiSong && kind != kAudioSong && kind != kVideoSong) return;
  // Any answer but 1 leaves the file untouched, a closed dialog included if it returns something
  // else.
  if (DialogBox().QueryEx(panel_.window(), Tx("overwrite_karaoke", "Overwrite the file's karaoke text with changes?"),
                          Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0, false) != 1)
    return;
  // Failure arrives in two ways, as a false result from the MIDI save or as an exception from
  // either save; both end in this flag and the one message below.
  bool ok = true;
  try {
    if (kind == kMidiSong) {
      ok = SaveTimelineToMidiSong(model_);
      // The song is loaded again from its file so that the player works with the saved text. After
      // a failed save the loaded song is left as it is.
      if (ok) LoadSong(CurrentSongSlot().File, false, false);
    } else {
      SaveTimelineToAudioSong(model_);
    }
  } catch (const std::system_error&) {
    ok = false;
  }
  if (!ok)
    DialogBox().QueryEx(panel_.window(),
                        Tx("error_saving_karaoke",
                           "Error saving file. \r\n Possible causes: \r\n - ??File or path read-only or protected. "
                           "\r\n - ??File in use by another program. \r\n - Write-protected disc"),
                        Tx("error_title", "Error!"), DialogBox().OKOnly(), 0, false);
}

void EditLyricFiles::CmdRestore_Click() {
  if (!AskYes(panel_.window(), "restore_file",
           "Restore the file? \r\n Any text entered by the user will be deleted \r\n If the original file originally "
           "had karaoke it will be restored \r\n If the / STORE folder contains text it \r\n will be kept Use this "
           "function to recover damaged files."))
    return;
  // Both players are closed before the song is worked on, as an open player may still hold the
  // file. Keep this order; nothing here opens them again.
  for (int16_t player : {int16_t(kSongPlayerA), int16_t(kSongPlayerB)}) Viz3od().ClosePlayer(player);
  RemoveSyncBlocksFromSong();
}

void EditLyricFiles::CmdSyncro_Click(bool chords) {
  const SongKind kind = PlayingSongKind();
  // Unlike the save, which leaves without a word for other kinds, this tells the user why nothing
  // opens.
  if (kind != kMidiSong && kind != kAudioSong && kind != kVideoSong) {
    DialogBox().QueryEx(panel_.window(), Tx("sync_not_supported", "Synchronization not supported for this type of file."),
                        Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    return;
  }
  // The hook takes no argument, so the choice between chords and text travels through this shared
  // state and must be set before the editor opens.
  SyncEditList().ChordMode = chords;
  if (hooks_.openSyncEditor) hooks_.openSyncEditor();
}

}  // namespace tb
