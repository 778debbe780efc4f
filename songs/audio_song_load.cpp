#include "songs/audio_song_load.h"

#include <mutex>
#include <stdexcept>

#include "audio/audio_song_state.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "songdb/song_state.h"
#include "songs/generic_loader.h"

namespace tb {
namespace {

void Notice(const std::string& text) { emit midi::Events().NotificationShown(text); }

void NotPlayableYet(const std::string& path) {
  Notice(InterfaceTexts().GetOr("kind_not_playable", "This kind of song cannot be played yet.") + " -" + path);
}

}  // namespace

void LoadAudioSong(const std::string& path) {
  const std::string type = UpperLastThree(path);
  if (type == "TMT") return NotPlayableYet(path);
  if (!FileExists(path)) return Notice(InterfaceTexts().GetOr("not_found", "Not found.") + " -" + path);
  AudioSongState& audio = AudioState();
  const int16_t player = audio.CurrentMainPlayer == kSongPlayerA ? kSongPlayerB : kSongPlayerA;
  std::string audioEntry, cdgEntry;
  int32_t result = audioctl::AudioControl::kLoadFailed;
  if (type == "ZIP") {
    try {
      LoadCdgZip(path, audioEntry, cdgEntry);
    } catch (const std::exception&) {
      audioEntry.clear();
    }
    if (!audioEntry.empty()) result = Viz3od().LoadZipEntry(player, path, "", audioEntry, 0);
  } else {
    result = Viz3od().Load(player, path);
  }
  if (result == audioctl::AudioControl::kLoadFailed) {
    return Notice(InterfaceTexts().GetOr("file_unreadable", "The file cannot be read.") + " -" + path);
  }
  StopSong();
  LoadState().StopAfterSong = Ui().ListStopsAfterSong || Ui().DjPanelShown;
  audio.CurrentMainPlayer = static_cast<uint8_t>(player);
  audio.AudioFilePath = path;
  audio.IsZip = type == "ZIP";
  audio.ZipAudioEntry = audioEntry;
  audio.ZipCdgEntry = cdgEntry;
  audio.IsWav = type == "WAV";
  audio.IsAgv = type == "AGV" || CurrentSongSlot().Type == "AGV";
  audio.MultitrackFile = false;
  audio.SongLengthMs = Viz3od().Length(player);
  // The CD+G pictures of the song: the archive's entry, or the file of the same name.
  Ui().HasCdg = audio.IsZip ? !cdgEntry.empty()
                            : FindCompanionFile(path.substr(0, path.size() - 3), "cdg").has_value();
  CurrentSongSlot().File = path;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
  }
  const std::string title = CurrentSongSlot().Title.empty() ? GetFileNameFromPath(path, false)
                                                            : CurrentSongSlot().Title;
  emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, title);
}

void LoadVideoSong(const std::string& path) { NotPlayableYet(path); }

}  // namespace tb
