#include "sampler/mp3_plus_file.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "audio/audio_song_state.h"
#include "core/cp1252.h"
#include "core/named_paths.h"
#include "karaoke/lyrics3_tag.h"
#include "karaoke/mp3_plus_tag.h"
#include "karaoke/sylt_tag.h"
#include "karaoke/sync_edit_list.h"
#include "karaoke/sync_block_edit.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"
#include "songdb/medley_sync.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

constexpr size_t kId3v1Bytes = 128;

std::string Field(const std::string& text, size_t width) {
  std::string bytes = Utf8ToCp1252(text);
  bytes.resize(width, ' ');
  return bytes;
}

// The whole work file; a trailing ID3v1 tag left out.
std::string WithoutId3v1(const std::string& path) {
  std::optional<std::string> bytes = os::ReadInputFile(path, 2 * kMp3PlusTrackMaxBytes);
  if (!bytes) throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot read the main track");
  if (bytes->size() >= kId3v1Bytes && bytes->compare(bytes->size() - kId3v1Bytes, 3, "TAG") == 0)
    bytes->resize(bytes->size() - kId3v1Bytes);
  return *bytes;
}

void Copy(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

std::string Mp3PlusId3v1Tag(const Mp3PlusFields& f) {
  std::string tag = "TAG";
  tag += Field(f.Title, 30);
  tag += Field(f.Artist, 30);
  tag += Field("Tamboro MP3+ (2 tracks)", 30);
  tag += Field(f.Year, 4);
  tag += Field(f.Comments, 30);
  tag += char(12);
  return tag;
}

std::string CreateMp3PlusFile(const std::array<std::string, 2>& tracks, const Mp3PlusFields& fields,
                              const std::string& target, const std::function<void(int)>& progress) {
  auto step = [&progress](int percent) {
    if (progress) progress(percent);
  };
  const std::string tmp = Paths().TempFolderPath;
  const std::string second = tmp + "/temp.tmp3", scratch = tmp + "/temp2.tmp3", main = tmp + "/temp1.tmp3";
  try {
    step(0);
    std::error_code ignored;
    for (const std::string& f : {second, scratch, main}) std::filesystem::remove(f, ignored);
    for (const std::string& t : tracks) {
      if (std::filesystem::file_size(t) > kMp3PlusTrackMaxBytes)
        throw std::system_error(EFBIG, std::generic_category(), t);
    }
    Copy(tracks[0], main);
    step(8);
    Copy(tracks[1], second);
    step(10);
    // Both go in without lyric and chord blocks, the main track's come back through
    // AddLyricsToMp3Plus; the secondary track goes in bare, without its locators too.
    const auto withoutLyrics = [&step](const std::string& file, int first, int then) {
      RemoveChordBlock(file);
      RemoveSyncBlock(file);
      RemoveLyrics3Tag(file);
      step(first);
      RemoveLyricsAndColorBlocks(file);
      RemoveChordsBeginBlocks(file);
      step(then);
    };
    withoutLyrics(main, 12, 18);
    withoutLyrics(second, 22, 30);
    RemoveLocatorBlock(second);
    StripId3Tags(main, false, true, scratch);
    StripId3Tags(second, false, true, scratch);
    step(40);
    const std::vector<uint8_t> tag = BuildMp3PlusTag(second);
    step(55);
    std::string bytes(tag.begin(), tag.end());
    bytes += WithoutId3v1(main);
    step(75);
    bytes += Mp3PlusId3v1Tag(fields);
    if (!os::WriteFileAtomic(target, bytes)) throw std::system_error(errno, std::generic_category(), target);
    step(100);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::string AddLyricsToMp3Plus(const std::string& target, const std::string& mainTrack,
                               const std::function<void(std::string& path)>& loadSong) {
  // Loaded as a fresh song chosen by hand: nothing booked or preloaded stands for it, no
  // database row is its own, and it does not start.
  CurrentSongSlot().Id = 0;
  AudioSongState& a = AudioState();
  a.PreloadPending = false;
  a.Preloaded = false;
  ProgramSettings& o = Settings();
  const uint8_t autostart = o.Autostart;
  o.Autostart = 0;
  SyncEditListModel& sync = SyncEditList();
  std::string failure;
  try {
    std::string song = target;
    loadSong(song);
    for (bool chords : {false, true}) {
      sync.UnattendedSyncSave = true;
      sync.ChordMode = chords;
      ImportAudioSyncRange(mainTrack, 1.0, 0, 0, kMp3PlusLyricsEndMs, false);
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  sync.ChordMode = false;
  sync.UnattendedSyncSave = false;
  o.Autostart = autostart;
  return failure;
}

}  // namespace tb
