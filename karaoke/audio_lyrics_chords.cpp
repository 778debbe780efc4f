#include "karaoke/audio_lyrics_chords.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "audio/audio_song_state.h"
#include "audio/mp3_tail_blocks.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "karaoke/audio_song_lyrics.h"
#include "karaoke/chord_lines.h"
#include "karaoke/chord_notation.h"
#include "karaoke/chord_transposition.h"
#include "karaoke/linked_sync_files.h"
#include "karaoke/lrc_srt_files.h"
#include "karaoke/lyric_model.h"
#include "karaoke/network_song_copy.h"
#include "karaoke/side_sync_file.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr std::uintmax_t kLargestCopiedSong = 50000000;
constexpr int32_t kLinesBeforeLyrics3 = 5;

struct LinkedFiles {
  bool lyrics = false;
  bool chords = false;
};
LinkedFiles& Linked() {
  static LinkedFiles linked;
  return linked;
}

std::optional<std::string> LinkedFile(const std::string& songPath, const std::string& extension) {
  const std::string& store = Paths().StoreFolderPath;
  if (store.empty()) return std::nullopt;
  return FindCompanionFile(store + "/" + GetFileNameFromPath(songPath, true), extension);
}

// A linked file that cannot be read gives nothing, as a missing one does.
template <typename Reader>
void ReadLinked(Reader read, const std::string& path) {
  try {
    read(path);
  } catch (const std::system_error&) {
  }
}

std::string PathToRead(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size >= kLargestCopiedSong || !IsOnNetworkShare(path)) return path;
  return LocalCopyForReading(path);
}

bool SongHasKey() {
  const std::string& key = SongTextData().Params.SongKeyText;
  return !key.empty() && key != "-";
}

}  // namespace

bool LinkedLyricsFound() { return Linked().lyrics; }
bool LinkedChordsFound() { return Linked().chords; }

bool ApplySongChordNotation(int32_t semitones) {
  if (!SongHasKey() && !Chords().HasChords) return false;
  {
    std::lock_guard lock(EngineMutex());
    SetFileChordNotation(DetectItalianChordNotation(Chords().ChordName));
  }
  NormalizeChordNotation();
  TransposeChordList(semitones);
  return true;
}

void LoadAudioLyricsChords(const std::string& path, bool keepAsRead) {
  const ProgramSettings& o = Settings();
  const AudioSongState& a = AudioState();
  const bool readWav = !a.IsWav || o.wavkf;
  // The readers may tell of a file they cannot read, so no lock is held around them: the
  // sequencer tick does not read an audio song's lyrics.
  Chords().HasChords = false;
  LinkedFiles& linked = Linked();
  linked = {};
  if (const auto ttl = LinkedFile(path, ".ttl")) {
    linked.lyrics = true;
    ReadLinked(ReadLinkedLyricsFile, *ttl);
  }
  if (const auto tcl = LinkedFile(path, ".tcl")) {
    linked.chords = true;
    ReadLinked(ReadLinkedChordsFile, *tcl);
  }
  if (a.MultitrackFile) LoadSideSyncFile(path, Paths().TempFolderPath + "/tmt_syn.ttx");

  // The blocks inside the file come from a local copy of a network song; the files beside
  // the song (side sync, LRC, SRT) are looked for beside the song itself.
  std::string blocks = path;
  if (!a.HasCdg && readWav && !linked.lyrics && !(a.MultitrackFile && Lyrics().SyllablesTimed)) {
    blocks = PathToRead(path);
    ReadMp3SyltLyrics(blocks, keepAsRead);
    if (Lyrics().CurrentLine < kLinesBeforeLyrics3) ReadLyrics3Lyrics(blocks);
  }
  ChordList& c = Chords();
  if (!c.HasChords && !linked.chords && readWav) c.HasChords = ReadChordBlockFromFile(blocks);
  if (!c.HasChords) c.HasChords = ReadChordsBlock(blocks);
  LoadSideSyncFile(path, "");
  ReadLrcFile(path);
  ReadSrtFile(path);
  // Chords sit over the syllables they are played with: the column layout ("chnwlg") is
  // the one this program keeps.
  if (Chords().HasChords) MapChordsToSyllables();
  ApplySongChordNotation(Song().Transpose + CurrentSongParamsSlot.Get().ChordTransposition());
  if (keepAsRead || !Lyrics().SyllablesTimed) return;
  std::lock_guard lock(EngineMutex());
  if (o.mp3txt_optimize) SplitSyllableLineBreaks();
  if (o.ulcaseKar != 0) SetLyricsCase(o.ulcaseKar == 2);
}

}  // namespace tb
