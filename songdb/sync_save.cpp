#include "songdb/sync_save.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/lyrics3_tag.h"
#include "karaoke/sync_block_edit.h"
#include "karaoke/sync_edit_list.h"
#include "karaoke/sylt_tag.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "platform/os/files.h"
#include "songdb/song_settings.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_state.h"
#include "songdb/tmt_archive.h"

namespace tb {

InterfaceSlot<SyncSongLoader> SyncSongLoaderSlot("SyncSongLoader");

namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kLargestInFileSong = 100000000;

std::string WorkCopy() { return Paths().TempFolderPath + "/temp.tmp3"; }

std::string WithoutBars(std::string text) {
  std::erase(text, '|');
  return text;
}

// The working copy of a song, made afresh.
void CopyToWorkCopy(const std::string& song) {
  fs::remove(WorkCopy());
  fs::copy_file(song, WorkCopy());
}

// The working copy put over target whole: target stays as it was until then.
void PutWorkCopy(const std::string& target) {
  if (!os::CopyFileAtomic(WorkCopy(), target)) throw std::system_error(errno, std::generic_category(), target);
}

bool LargeOrVideo(const std::string& song) {
  return fs::file_size(song) > kLargestInFileSong || Song().SongKind == kVideoSong;
}

struct SyncBlock {
  std::string text;
  int syllables = 0;  // the non-empty ones, in syllable mode
};

SyncBlock BuildSyncBlock() {
  const SyncEditListModel& list = SyncEditList();
  SyncBlock b;
  std::string body;
  const int32_t last = std::min(list.NextIndex, kSyncEditSlots - 1);
  for (int32_t i = 0; i <= last; ++i) {
    const std::string& text = list.Texts[static_cast<size_t>(i)];
    if (list.ChordMode && text.empty()) continue;
    if (!text.empty()) ++b.syllables;
    body += std::to_string(list.Times[static_cast<size_t>(i)]) + "|" + WithoutBars(text) + "|";
  }
  // A closing empty entry at 0 after a line's last syllable: the break is not kept before it.
  static constexpr std::string_view kClosing = "\n|0||";
  if (body.ends_with(kClosing)) body.erase(body.size() - kClosing.size(), 1);
  b.text = list.ChordMode ? "<TB5CHORD>0||" + body + "/<TB5CHORD>" : "<TB5SYNCT>" + body + "/<TB5SYNCT>";
  if (list.ChordMode) b.syllables = 0;
  return b;
}

void ReloadSong(const std::string& path) {
  SyncSongLoader& loader = SyncSongLoaderSlot.Get();
  if (Song().SongKind == kVideoSong) {
    loader.LoadVideoSong(path);
  } else {
    loader.LoadAudioSong(path);
  }
}

// A multitrack archive; the tracks of a multitrack folder are saved into as other songs.
bool Multitrack() { return AudioState().MultitrackLoaded && AudioState().MultitrackFile; }
std::string MultitrackSideFile() { return Paths().TempFolderPath + "/tmt_syn.ttx"; }
std::string MultitrackHeaderFile() { return Paths().TempFolderPath + "/_tmtheader.h"; }

// The multitrack header tells whether the archive has lyrics. False, after the message, when
// the header cannot be written.
bool MarkMultitrackLyrics(const SyncBlock& block) {
  CloseTmtTrackChannels();
  DebugMark(" TMT_Close : mCurFile.path= " + MultitrackPath());
  const std::string header = MultitrackHeaderFile();
  TmtHeader h = ReadTmtHeader(header);
  h.HasLyrics = block.syllables >= 2;
  if (!WriteTmtHeader(header, h) || !FileExists(header)) {
    DialogBox().Query("Error while saving tmtfile, missed header", DialogBox().OKOnly(), "", 0);
    return false;
  }
  return true;
}

// The archive written again with the header and member in place of theirs (the rebuild tells
// its own failure and keeps the old archive), then loaded again; traced for the lyrics.
void RepackMultitrack(const std::string& member, bool chords) {
  RebuildTmtArchive(MultitrackPath(), "", "", {MultitrackHeaderFile(), member});
  if (!chords) DebugMark(" TMT_RESAVE : mCurFile.path=" + MultitrackPath());
  SyncSongLoaderSlot.Get().LoadAudioSong(MultitrackPath());
  if (!chords) DebugMark(" CaricoMP3File : ");
}

void SaveToSideFile(const std::string& song, const SyncBlock& block, bool chords) {
  const std::string side = Multitrack() ? MultitrackSideFile() : StoreSideFile(song, ".ttx");
  if (fs::exists(side)) {
    // Both edits on a copy beside it, put in place whole: a failure between them leaves the
    // side file with its old block rather than without any.
    const std::string work = side + ".tmp";
    fs::copy_file(side, work, fs::copy_options::overwrite_existing);
    if (chords) RemoveChordBlock(work); else RemoveSyncBlock(work);
    InsertBlockBeforeId3v1(work, block.text, false);
    fs::rename(work, side);
  } else if (!os::WriteFileAtomic(side, BlockBytes(block.text))) {
    throw std::system_error(errno, std::generic_category(), side);
  }
  if (!Multitrack()) {
    ReloadSong(song);
  } else if (chords || MarkMultitrackLyrics(block)) {
    RepackMultitrack(side, chords);
  }
}

void SaveIntoFile(const std::string& song, const std::string& destination, const SyncBlock& block, bool chords) {
  CopyToWorkCopy(song);
  const std::string work = WorkCopy();
  if (chords) {
    RemoveChordBlock(work);
    InsertBlockBeforeId3v1(work, block.text, false);
  } else {
    RemoveSyncBlock(work);
    RemoveLyrics3Tag(work);
    // Under two syllables the song is left without lyrics.
    if (block.syllables >= 2) InsertBlockBeforeId3v1(work, block.text, false);
  }
  PutWorkCopy(destination);
  ReloadSong(destination);
  fs::remove(work);
  if (!chords && AsciiUpper(GetFileExtension(destination)) == "MP3" && !AudioState().SecondTrackEmbedded &&
      !InsertSyltFrame(destination, block.syllables < 2)) {
    DialogBox().Query("SYLT metatags fault!", DialogBox().OKOnly(), "", 0);
  }
  if (!Multitrack()) {
    ReloadSong(destination);
  } else if (chords || MarkMultitrackLyrics(block)) {
    RepackMultitrack(destination, chords);
  }
}

}  // namespace

std::string StoreSideFile(const std::string& song, const std::string& extension) {
  return Paths().StoreFolderPath + "/" + GetFileNameFromPath(song, true) + extension;
}

void SaveSyncToSongFile(const std::string& destination, int32_t countOverride) {
  SyncEditListModel& list = SyncEditList();
  // A multitrack song is its archive; its main track, unpacked in TMP, is what is played and
  // what the program's own saves write into before it is packed again.
  const std::string song = Multitrack() ? AudioState().AudioFilePath : CurrentSongSlot().File;
  if (countOverride > 0) list.NextIndex = countOverride;
  const SyncBlock block = BuildSyncBlock();
  const bool chords = list.ChordMode;
  if (LargeOrVideo(song) || (Multitrack() && !SyncEditList().UnattendedSyncSave)) {
    SaveToSideFile(song, block, chords);
  } else {
    SaveIntoFile(song, Multitrack() ? song : destination, block, chords);
  }
  if (chords && LinkedChordsFound()) DeleteLegacyCompanionFile(".tcl");
  if (!chords && LinkedLyricsFound()) DeleteLegacyCompanionFile(".ttl");
}

bool SaveLocatorsToAudioFile(const std::string& path, float factor) {
  try {
    if (LargeOrVideo(path)) return true;
    CopyToWorkCopy(path);
    std::string body;
    for (size_t n = 1; n <= 10; ++n) {
      const SongLocator& l = Locators().Current[n];
      const double position = factor != 0 ? l.Position / static_cast<double>(factor) : l.Position;
      body += std::to_string(static_cast<int64_t>(std::nearbyint(position))) + "|" + WithoutBars(l.Name) + "|";
    }
    RemoveLocatorBlock(WorkCopy());
    if (CurrentSongSettings().HasLocators) InsertBlockBeforeId3v1(WorkCopy(), "<TB5LOCAT>" + body + "/<TB5LOCAT>", false);
    PutWorkCopy(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RemoveSyncBlocksFromSong() {
  const std::string song = CurrentSongSlot().File;
  CopyToWorkCopy(song);
  RemoveSyncBlock(WorkCopy());
  RemoveChordBlock(WorkCopy());
  PutWorkCopy(song);
  ReloadSong(song);
  fs::remove(WorkCopy());
}

bool DeleteLegacyCompanionFile(const std::string& extension) {
  const std::string path =
      StoreSideFile(CurrentSongSlot().File, extension);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    DialogBox().Query("No file " + extension + " found!", DialogBox().OKOnly(), Tx("warning_title", "Warning!"), 0);
    return false;
  }
  const std::string question =
      Tx("linked_file_delete",
         "A linked file relating lyrics and/or chords has been detected, to save the changes and / or for new text "
         "insertions it is necessary to delete the file ") +
      "\r\n" + Tx("linked_file_delete_2", " Delete the file linked with the song? ") + "\r\n" + path;
  if (DialogBox().Query(question, DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0) != 1) return false;
  if (!fs::remove(path, ec)) {
    DialogBox().Query(ec.message(), DialogBox().OKOnly(), "", 0);
    return false;
  }
  return true;
}

}  // namespace tb
