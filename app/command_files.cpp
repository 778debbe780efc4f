#include "app/command_files.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "core/shell_state.h"
#include "audio/audio_song_state.h"
#include "midi/midi_events.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"
#include "core/text_helpers.h"
#include "songs/audio_song_load.h"
#include "songs/booking_list_files.h"
#include "songs/document_songs.h"
#include "songs/generic_loader.h"
#include "songs/songs_events.h"
#include "video/video_song_load.h"
#include "video/web_video.h"

namespace tb {
namespace {

bool EndsWithAny(const std::string& upper, std::initializer_list<std::string_view> tails) {
  return std::any_of(tails.begin(), tails.end(), [&upper](std::string_view tail) {
    return upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
  });
}

// Nothing follows a song opened this way: the next-song line says "STOP".
void NextSongReset() {
  BookedSong().Starting = false;
  AudioState().Preloaded = false;
  ClearBookedSong();
  CurrentSongSlot().Id = 0;
  CurrentSongSlot().Type = "   ";
  // A path alone gives the song no title: the loader names it from its file, not from the
  // song before.
  CurrentSongSlot().Title.clear();
}

// True when a loader took the file.
bool OpenByKind(CommandFileKind kind, const std::string& path, bool resetNextSong) {
  // A song takes the place of a document shown before it, as one chosen in the program does.
  const bool song = kind != CommandFileKind::Document && kind != CommandFileKind::BookingList &&
                    kind != CommandFileKind::None;
  if (song) LeaveDocumentSong();
  switch (kind) {
    case CommandFileKind::Midi:
      if (resetNextSong) NextSongReset();
      // As a file loaded from the menu: the song's entry names the file the engine took.
      LoadSongOfKind(path, UpperLastThree(path), kMidiSong);
      return true;
    case CommandFileKind::Audio: {
      if (resetNextSong) NextSongReset();
      std::string song = path;
      LoadAudioSong(song);
      return true;
    }
    case CommandFileKind::Video:
      if (resetNextSong) NextSongReset();
      video::LoadVideoSong(path, false, false);
      return true;
    case CommandFileKind::WebVideo:
      if (resetNextSong) NextSongReset();
      video::LoadWebVideoSong(path);
      return true;
    case CommandFileKind::Document:
      if (resetNextSong) NextSongReset();
      LoadSongOfKind(path, UpperLastThree(path), kDocumentSong);
      return true;
    case CommandFileKind::BookingList:
      if (resetNextSong) NextSongReset();
      ReadF10ListFile(path);
      emit songs::Events().BookingListShowRequested();
      return true;
    case CommandFileKind::None:
      return false;
  }
  return false;
}

}  // namespace

CommandFileKind KindOfCommandFile(std::string_view path, bool forwarded) {
  std::string upper(path);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  if (EndsWithAny(upper, {"MP3", "WMA", "WAV"})) return CommandFileKind::Audio;
  if (EndsWithAny(upper, {"MID", "MIDI", "KAR"})) return CommandFileKind::Midi;
  if (EndsWithAny(upper, {"YTB"})) return CommandFileKind::WebVideo;
  if (EndsWithAny(upper, {"AVI", "MP4", "MPG", "FLV", "WMV"})) return CommandFileKind::Video;
  if (!forwarded && EndsWithAny(upper, {"ZIP"})) return CommandFileKind::Audio;
  if (EndsWithAny(upper, {"F10LIST"})) return CommandFileKind::BookingList;
  if (!forwarded && EndsWithAny(upper, {"TMT"})) return CommandFileKind::Audio;
  if (EndsWithAny(upper, {"TXT", "RTF", "PDF", "JPG", "BMP", "GIF"})) return CommandFileKind::Document;
  return CommandFileKind::None;
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '"') out.push_back(c);
  }
  return out;
}

void HandleCopyData(const std::string& text) {
  const std::string path = WithoutQuotes(text);
  OpenByKind(KindOfCommandFile(path, true), path, true);
  Shell().ChordLinesPendingFlag = true;
}

void OpenCommandLineFile(const std::string& commandLine) {
  if (commandLine.empty() || commandLine == "p") return;
  const std::string path = WithoutQuotes(commandLine);
  OpenByKind(KindOfCommandFile(path, false), path, false);
}

}  // namespace tb
