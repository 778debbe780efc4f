/*
 * Finishes a lyric or chord sync session: asks where the result should go, has it written and
 * clears the edit list. EndSyncSession is the entry point and branches on the song kind; MIDI
 * songs are written through their events and loaded again, audio and video songs go through
 * SaveSyncToSongFile. Write errors on either road travel as exceptions to the one catch there,
 * which tells the performer and leaves the entries in the list.
 */
#include "songdb/sync_session.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/midi_sync_events.h"
#include "karaoke/sync_edit_list.h"
#include "karaoke/sync_editor.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "songdb/song_favourites.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"

namespace tb {
namespace {

std::string InfoTitle() { return Tx("info_title", "Info"); }
std::string WarningTitle() { return Tx("warning_title", "Warning!"); }

// Only the answer 1 counts as yes; whatever else the dialog returns is taken as a no.
bool Asked(const std::string& question, const std::string& title) {
  return DialogBox().Query(question, DialogBox().YesNo(), title, 0) == 1;
}

void WriteMidi(const std::string& path) {
  // The chords loaded with the song would otherwise go back into the events.
  Chords().ChordCount = 0;
  // The false result is turned into an exception so that the second try in SaveToChosenFile and
  // the message in EndSyncSession work for MIDI as they do for audio.
  if (!WriteSyncToMidiEvents(path, 0, false)) throw std::runtime_error("The file cannot be written: " + path);
}

void MarkIfItHasLyrics(bool midi) {
  const SongEntry& song = CurrentSongSlot();
  if (song.Id == 0) return;
  // The kind is read from the file on disk, so this has to run after the write, not before it.
  if ((midi ? GetMidiLyricsKind(song.File) : GetAudioLyricsKind(song.File)) > 0) MarkSongKaraoke(song.Id);
}

// The save-dialog road: a new file chosen, an existing one written only after its question.
// An error sends the write back once; a second one is the caller's to report.
template <typename Write>
void SaveToChosenFile(const std::string& proposed, const std::string& filter, Write write) {
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowSaveDialog(nullptr, proposed, filter);
  if (!chosen) return;
  if (FileExists(*chosen) &&
      !Asked(Tx("file_exists_overwrite", "File already exists, overwrite the file?"), WarningTitle())) {
    return;
  }
  try {
    write(*chosen);
  } catch (const std::exception&) {
    write(*chosen);
  }
}

// Either answer ends with the stored song loaded again. Only an overwrite can mark the song as
// karaoke, since a copy leaves its own file unchanged.
void EndMidiSession() {
  const std::string path = CurrentSongSlot().File;
  const std::string question = Tx("sync_midi_done", "MIDI synchronization complete. ") + "\r\n" +
                               Tx("sync_midi_done_2", " Overwrite the midi file? (choose NO to save to another location)");
  if (Asked(question, InfoTitle())) {
    WriteMidi(path);
    MarkIfItHasLyrics(true);
  } else {
    SaveToChosenFile(Paths().ExportedSongsPath + "/" + Ui().LabelTitleCaption + ".mid", "Midi file  (*.mid)|*.mid",
                     [](const std::string& chosen) {
                       WriteMidi(chosen);
                     });
  }
  // The song in memory is the stored one again.
  LoadSong(path, false, false);
}

// True when the window stays visible: an unattended save.
bool EndAudioSession() {
  audioctl::AudioControl& players = Viz3od();
  // The players are closed before the questions and before any write, because SaveSyncToSongFile
  // needs the song file released to put the new one over it.
  players.ClosePlayer(kSongPlayerA);
  players.ClosePlayer(kSongPlayerB);
  if (AudioState().SecondTrackLoaded) players.ClosePlayer(kSecondTrackPlayer);
  SyncEditListModel& list = SyncEditList();
  const std::string path = CurrentSongSlot().File;
  if (list.UnattendedSyncSave) {
    // The start entry is set to 0 whatever time the recording gave it: a slot 0 at 37 would
    // otherwise open the block with "37||" instead of "0||".
    list.Times[0] = 0;
    SaveSyncToSongFile(path, 0);
    // Cleared only after the save, which reads the flag itself to choose between an archive's main
    // track and its side file.
    list.UnattendedSyncSave = false;
    return true;
  }
  const std::string question =
      Tx("sync_audio_done", "Lyrics or chord sync completed. ") + "\r\n" +
      Tx("sync_audio_done_2", " Save text in file? (choose NO to save a copy of the file with the text included from mp3 only)");
  const bool intoSong = Asked(question, InfoTitle());
  // For videos and multitrack songs a no changes nothing: their text goes to their own side file
  // or archive, so no copy is offered.
  if (intoSong || Song().SongKind == kVideoSong || AudioState().MultitrackLoaded) {
    list.Times[0] = 0;
    // Hidden ahead of the archive's repacking and reload; EndSyncSession sends the same request
    // again at the end.
    if (AudioState().MultitrackLoaded) emit karaoke::Events().SyncWindowHideRequested();
    SaveSyncToSongFile(path, 0);
    MarkIfItHasLyrics(false);
    return false;
  }
  // Anything that does not end in WAV is proposed as an mp3.
  const bool wav = UpperLastThree(path) == "WAV";
  const std::string extension = wav ? "wav" : "mp3";
  SaveToChosenFile(Paths().ExportedSongsPath + "/" + Ui().LabelTitleCaption + "." + extension,
                   wav ? "File AUDIO  (*.WAV)|*.wav" : "File AUDIO  (*.MP3)|*.mp3",
                   [](const std::string& chosen) { SaveSyncToSongFile(chosen, 0); });
  return false;
}

}  // namespace

std::string SaveFailureText() {
  return Tx("sync_save_error", "Error saving file. ") + "\r\n" + Tx("sync_save_error_2", " Possible causes: ") + "\r\n" +
         Tx("sync_save_error_3", " - ??File or path read-only or protected. ") + "\r\n" +
         Tx("sync_save_error_4", " - ??File in use by another program. ") + "\r\n" +
         Tx("sync_save_error_5", " - Write-protected disc");
}

void EndSyncSession() {
  SyncEditListModel& list = SyncEditList();
  list.RecordedLength = 0;
  // An unattended save leaves the buttons as they are unless it fails; the catch resets them in
  // either case.
  if (!list.UnattendedSyncSave) ResetSyncWindowButtons();
  bool keepWindow = false;
  try {
    switch (Song().SongKind) {
      case kMidiSong:
        EndMidiSession();
        break;
      case kAudioSong:
      case kVideoSong:
        keepWindow = EndAudioSession();
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    list.RecordedLength = 0;
    ResetSyncWindowButtons();
    DialogBox().Query(SaveFailureText() + "\r\n" + e.what(), DialogBox().OKOnly(), WarningTitle(), 0);
    // Returning here skips the clean-up below, so the entries stay in the list and the sync keys
    // stay as they were.
    return;
  }
  // Emptied only after the save, which builds its block from these entries. Song kinds that save
  // nothing reach this point too.
  list.EmptyEntries();
  if (!keepWindow) emit karaoke::Events().SyncWindowHideRequested();
  list.SyncKeysActive = false;
}

}  // namespace tb
