#include "app/command_files.h"

#include "core/shell_state.h"
#include "audio/audio_song_state.h"
#include "midi/midi_events.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "songs/booking_list_files.h"
#include "songs/document_state.h"
#include "songs/generic_loader.h"
#include "songs/song_labels.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// Nothing follows a song opened this way: the next-song line says "STOP".
void NextSongReset() {
  BookedSong().Starting = false;
  AudioState().Preloaded = false;
  ClearBookedSong();
  CurrentSongSlot().Id = 0;
  CurrentSongSlot().Type = "   ";
  // A path alone gives the song no title: the loader names it from its file, not from the
  // song before; nor a list, whose booked songs keep a key of their own.
  CurrentSongSlot().Title.clear();
  CurrentSongSlot().ListNumber = kNoListSlot;
}

void OpenByKind(SongKind kind, const std::string& path, bool resetNextSong) {
  if (kind == kNoSong) return;
  if (resetNextSong) {
    NextSongReset();
    // Not a row of the explorer: no key of the song before follows it there.
    StoreKeyShift(kind, 0);
  }
  // As a file loaded from the menu: the song's entry names the file the engine took.
  LoadSongOfKind(path, UpperLastThree(path), kind);
  // A file that is not there is told by its loader; the song that plays keeps its type.
  if (FileExists(path)) SetSongTypeLabel(path);
}

void OpenBookingList(const std::string& path, bool resetNextSong) {
  if (resetNextSong) NextSongReset();
  ReadF10ListFile(path);
  emit songs::Events().BookingListShowRequested();
}

// A booking list file, else the song its type names; a path forwarded by a second start
// resets the next song.
void OpenCommandFile(const std::string& path, bool forwarded) {
  if (IsBookingListFile(path)) OpenBookingList(path, forwarded);
  else OpenByKind(KindOfCommandFile(path, forwarded), path, forwarded);
}

}  // namespace

SongKind KindOfCommandFile(std::string_view path, bool forwarded) {
  const std::string type = SongTypeOfPath(std::string(path));
  if (type == "CDG" || type == "MGV" || type == "AGV" || (forwarded && (type == "ZIP" || type == "TMT"))) return kNoSong;
  return MediaKindOfType(type);
}

bool IsBookingListFile(std::string_view path) {
  constexpr std::string_view kEnd = "F10LIST";
  return path.size() >= kEnd.size() && AsciiUpper(path.substr(path.size() - kEnd.size())) == kEnd;
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '"') out.push_back(c);
  }
  return out;
}

std::string CommandFilePath(const std::string& text) { return FileExists(text) ? text : WithoutQuotes(text); }

void HandleCopyData(const std::string& text) {
  const std::string path = CommandFilePath(text);
  OpenCommandFile(path, true);
  Shell().ChordLinesPendingFlag = true;
}

bool CommandLineOpensFile(const std::string& commandLine) { return !commandLine.empty() && commandLine != "p"; }

void OpenCommandLineFile(const std::string& commandLine) {
  if (!CommandLineOpensFile(commandLine)) return;
  OpenCommandFile(CommandFilePath(commandLine), false);
}

}  // namespace tb
