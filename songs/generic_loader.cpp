#include "songs/generic_loader.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "audio/audio_song_state.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "core/zip_archive.h"
#include "karaoke/cdg_player.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"
#include "songs/audio_song_load.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/song_labels.h"
#include "songs/songs_events.h"
#include "video/video_song_load.h"
#include "video/web_video.h"

namespace tb {
namespace {

constexpr int kCatalogueMelodyChannel = 4;

// The loaded song's identity is forgotten first: the engine's loader gives it its path.
void ForgetCurrentSong(bool titleAndList) {
  SongEntry& entry = CurrentSongSlot();
  entry.Id = 0;
  entry.Type = "   ";
  if (titleAndList) {
    entry.Title.clear();
    entry.ListNumber = kNoListSlot;
  }
  BookedSong().Starting = false;
  AudioState().Preloaded = false;
}

void KeepMelodyMutedFrom(int channel) {
  if (channel > 16) throw std::out_of_range("melody channel " + std::to_string(channel));
  bool muted = false;
  if (channel >= 1) {
    std::lock_guard lock(EngineMutex());
    muted = Channels().ChannelState[static_cast<size_t>(channel)].ChannelMute;
  }
  Ui().MelodyOffRequested = muted;
}

// The path an engine is given: a WMA by its lower-case ending, a CD+G song by its MP3.
std::string EnginePath(const std::string& path, const std::string& type) {
  const std::string stem = path.substr(0, path.size() - 3);
  if (type == "WMA") return stem + "wma";
  if (type == "CDG") return stem + "mp3";
  return path;
}

}  // namespace

void StoreKeyShift(SongKind kind, int32_t keyShift) {
  if (kind == kMidiSong) {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = keyShift;
  } else if ((kind == kAudioSong || kind == kVideoSong) && AudioPlayerSideSlot.Registered()) {
    // The audio key lives with the audio mixer; before it is there no song has a key.
    AudioSide().SetAudioKey(keyShift);
  }
}

bool LoadSongOfKind(const std::string& path, const std::string& type, SongKind kind) {
  int32_t firstPage = 1;
  if (kind != kDocumentSong) LeaveDocumentSong();
  switch (kind) {
    case kMidiSong: {
      // The song's start logs the entry's file in the history, so the entry names it first;
      // a file the engine did not take leaves the entry as it was.
      SongEntry& entry = CurrentSongSlot();
      const std::string before = entry.File;
      entry.File = path;
      const bool taken = LoadSong(path, false, false);
      if (!taken) entry.File = before;
      // A MIDI song that took leaves no multitrack behind: its mixer and melody button are
      // the song's channels again.
      else AudioState().MultitrackLoaded = false;
      return taken;
    }
    case kAudioSong: {
      std::string loaded = path;
      return LoadAudioSong(loaded);
    }
    case kVideoSong: return video::LoadVideoSong(path, false, false);
    case kWebVideoSong: video::LoadWebVideoSong(path); return true;
    case kDocumentSong:
      if (type == "TXT" || type == "RTF") return LoadTextSong(path);
      if (type == "PDF") return LoadPdfSong(path, firstPage, 0, false, "");
      return LoadImageSong(path);
    default: return false;
  }
}

void LoadFileGeneric(const std::string& path, int32_t keyShift, bool keepNextLabels) {
  const std::string type = SongTypeOfPath(path);
  const SongKind kind = path.size() < 3 ? kNoSong : MediaKindOfType(type);
  // A file no engine takes changes nothing: the song that plays keeps its identity and labels.
  if (kind == kNoSong) return;
  try {
    ForgetCurrentSong(true);
    KeepMelodyMutedFrom(Settings().defMelTr);
    StoreKeyShift(kind, keyShift);
    LoadSongOfKind(EnginePath(path, type), type, kind);
    if (!keepNextLabels) ClearBookedSong();
    SetSongTypeLabel(path);
  } catch (const std::exception& e) {
    LogError({.number = 1, .description = e.what(), .source = "songs"}, "LoadFileGeneric()");
  }
}

void LoadCatalogueSong(const std::string& path) {
  const std::string type = UpperLastThree(path);
  const SongKind kind = path.size() < 3 || type == "TMT" ? kNoSong : MediaKindOfType(type);
  if (kind == kNoSong) return;
  ForgetCurrentSong(false);
  KeepMelodyMutedFrom(kCatalogueMelodyChannel);
  LoadSongOfKind(EnginePath(path, type), type, kind);
  ClearBookedSong();
  SetSongTypeLabel(path);
}

bool LoadOutsideFile(const std::string& path, std::initializer_list<std::string_view> types) {
  const std::string type = SongTypeOfPath(path);
  const bool known = path.size() >= 3 && std::find(types.begin(), types.end(), type) != types.end();
  if (!known) {
    // The booked song and the one that plays stay as they are.
    emit midi::Events().NotificationShown(
        InterfaceTexts().GetOr("kind_not_supported", "This kind of file is not a song.") + " -" + path);
    return false;
  }
  // Known by its path alone, the song takes its title from its file, not from the one before,
  // and is no entry of a list: the key kept for a booked song is not its own.
  ForgetCurrentSong(true);
  ClearBookedSong();
  LoadSongOfKind(EnginePath(path, type), type, MediaKindOfType(type));
  SetSongTypeLabel(path);
  return true;
}

bool LoadAudioMultitrack(const std::string& path) {
  const std::string type = UpperLastThree(path);
  if (type != "MP3" && type != "WAV") return false;
  ForgetCurrentSong(true);
  CurrentSongSlot().Type = "TMT";
  ClearBookedSong();
  std::string loaded = path;
  LoadAudioSong(loaded);
  emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, GetFolderName(path, false));
  SetSongTypeLabel(path);
  return true;
}

std::string ZipCdgPath() { return Paths().TempFolderPath + "/temp_cdg.cdg"; }

void LoadCdgZip(const std::string& archive, std::string& audioEntry, std::string& cdgEntry) {
  cZipArchive zip;
  if (!zip.OpenArchive(archive)) throw std::runtime_error("the archive cannot be opened: " + zip.LastError());
  auto nameOf = [&zip](int32_t i) {
    const std::vector<ZipField> field = zip.FileInfo(i, 0);
    return field.empty() ? std::string() : std::get<std::string>(field[0]);
  };
  const int32_t count = zip.FileCount();
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = nameOf(i);
    const std::string type = UpperLastThree(name);
    // Folder entries are the only ones the WAV rule leaves out.
    const bool folder = name.ends_with('/');
    if (type == "MP3" || (type == "WAV" && !folder)) {
      audioEntry = name;
      break;
    }
  }
  if (audioEntry.size() < 4) return;
  const std::string wanted = AsciiLower(audioEntry.substr(0, audioEntry.size() - 3) + "cdg");
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = nameOf(i);
    if (AsciiLower(name) != wanted) continue;
    cdgEntry = name;
    emit songs::Events().CdgFileCloseRequested();
    // The data goes to the one fixed name of the work folder: the entry's name makes no path.
    try {
      std::error_code ec;
      std::filesystem::remove(ZipCdgPath(), ec);
      ZipBytes data;
      zip.MemoryLimit = int64_t(karaoke::kLargestCdgBytes);  // the player reads no more
      if (!zip.Extract(&data, i)) throw std::system_error(std::make_error_code(std::errc::io_error));
      SaveByteArrayToFile(ZipCdgPath(), data);
    } catch (const std::system_error& e) {
      emit midi::Events().NotificationShown("Error loading zip file # " + std::to_string(e.code().value()) + "%");
    }
    break;
  }
}

void CloseCurrentSong() {
  StopSong();
  songs::SongsEvents& ev = songs::Events();
  emit ev.BacktrackWindowUnloadRequested();
  for (SongEntry* entry : {&CurrentSongSlot(), &NextSongSlot()}) {
    entry->Id = 0;
    entry->Title.clear();
    entry->File.clear();
  }
  {
    std::lock_guard lock(EngineMutex());
    Song().EventCount = 0;
  }
  emit ev.SidePanelsHideRequested();
}

}  // namespace tb
