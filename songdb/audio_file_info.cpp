#include "songdb/audio_file_info.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "core/named_paths.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/sylt_frame.h"
#include "platform/archive/archive.h"
#include "platform/archive/safe_paths.h"
#include "platform/audioctl/media_decoder.h"
#include "settings/program_settings.h"
#include "songdb/mp3_file_tags.h"
#include "songdb/mp3_tags_read_ahead.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_file_info.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;

namespace fs = std::filesystem;

// The number at the start of the frame's first four characters, to the nearest whole number,
// a half to the even neighbour.
int TempoOf(const std::string& frame) {
  const std::string head = Utf8Left(frame, 4);
  char* end = nullptr;
  const double value = std::strtod(head.c_str(), &end);
  if (end == head.c_str() || !std::isfinite(value)) return 0;
  std::fesetround(FE_TONEAREST);
  return static_cast<int>(std::nearbyint(value));
}

// The header entry only, by its own name wherever the archive keeps it; its unpacked path, or
// "" when there is none or it cannot be unpacked.
std::string UnpackHeader(const std::string& archivePath, const std::string& folder) {
  archive::Archive zip;
  if (!zip.Open(archivePath, Settings().MultitrackArchivePassword)) throw std::runtime_error(zip.LastError());
  for (int32_t i = 0; i < zip.Count(); ++i) {
    bool isFolder = false;
    const std::string name = zip.Name(i, &isFolder);
    if (isFolder || strcasecmp(GetFileNameFromPath(name, true).c_str(), "_tmtheader.h") != 0) continue;
    if (zip.Extract(name, Settings().MultitrackArchivePassword, folder) != 0) throw std::runtime_error(zip.LastError());
    return folder + "/" + archive::CleanEntryName(name);
  }
  return {};
}

// The texts a song's row takes from the file's tags, and whether it plays.
struct RowTags {
  bool loaded = true;
  bool hasKeyFrames = false;  // the file starts with an ID3v2 tag: the key and tempo are read
  std::string title, artist, composer, genre, key, tempo;
};

RowTags OwnTags(const Mp3FileTags& own) {
  RowTags tags{true, own.id3v2, own.title, own.artist, own.composer, own.genre, {}, {}};
  if (own.id3v2) {
    tags.key = own.key;
    tags.tempo = own.tempo;
  }
  return tags;
}

// own: what our reader found in an MP3, whose tag start it has read already.
RowTags FfmpegTags(const std::string& path, const Mp3FileTags* own) {
  audioctl::MediaDecoder decoder;
  RowTags tags;
  tags.loaded = decoder.OpenTags(path);
  tags.artist = decoder.Tag("artist");
  tags.title = decoder.Tag("title");
  tags.composer = decoder.Tag("composer");
  tags.genre = decoder.Tag("genre");
  tags.hasKeyFrames = own ? own->id3v2 : !ReadId3v2TagBytes(path).empty();
  if (tags.hasKeyFrames) {
    tags.key = decoder.Tag("TKEY");
    tags.tempo = decoder.Tag("TBPM");
  }
  return tags;
}

}  // namespace

AudioCompanions FindAudioCompanions(const std::string& path, std::chrono::steady_clock::time_point lookedSince) {
  static CompanionFileIndex index;  // shared by the import's readers ahead: it locks itself
  if (path.size() <= 4) return {};
  const auto found = index.FindEach(path.substr(0, path.size() - 4), {".cdg", ".lrc", ".srt"}, lookedSince);
  return {found[0].has_value(), found[1].has_value() || found[2].has_value()};
}

void ReadAudioFileInfo(const std::string& path, const AudioReadOptions& options, bool fromExternal) {
  SongFileInfoRecord& info = SongFileInfo();
  info.key = "-   ";
  const std::string e3 = UpperLastThree(path);
  const bool mp3 = e3 == "MP3";
  // MP3s are read by our own reader; FFmpeg reads the other kinds, and an MP3 only where our
  // reader has no answer.
  std::optional<Mp3ReadAhead> ahead = mp3 && options.readAhead ? options.readAhead->Take(path) : std::nullopt;
  const Mp3FileTags own = ahead ? std::move(ahead->tags) : mp3 ? ReadMp3FileTags(path) : Mp3FileTags{};
  RowTags tags;
  if (!options.quickImport || options.forceTags) tags = own.answered ? OwnTags(own) : FfmpegTags(path, mp3 ? &own : nullptr);
  if (tags.hasKeyFrames) {
    info.key = Utf8Left(tags.key, 4);
    info.key.append(4 - Utf8Length(info.key), ' ');
  }
  const int tempo = TempoOf(tags.tempo);
  const auto lyricsKind = [&] {
    if (!own.opened) return GetAudioLyricsKind(path);
    return ahead ? GetAudioLyricsKind(path, own.marks, ahead->storeLyrics) : GetAudioLyricsKind(path, own.marks);
  };
  const AudioCompanions companions = ahead ? ahead->companions : FindAudioCompanions(path);
  bool cdgSong = false;
  if (companions.cdg) {
    info[E::kKaraoke] = "Y";
    info[E::kType] = "CDG";
    cdgSong = true;
  }
  info[E::kTempo] = tempo >= 1 && tempo <= 319 ? std::to_string(tempo) : "";
  if (e3 == "WAV" || e3 == "WMA") {
    info[E::kKaraoke] = lyricsKind() != 0 ? "Y" : "N";
    info[E::kType] = e3;
  }
  if (companions.lyrics) info[E::kKaraoke] = "Y";
  if (info[E::kKaraoke] != "Y" && !cdgSong) info[E::kKaraoke] = lyricsKind() != 0 ? "Y" : "N";
  if (!fromExternal && mp3 && own.secondTrack) info[E::kExtras] = "+";
  if (tags.loaded) info[E::kStatus] = "ok";
  info[E::kTitle] = tags.title;
  info[E::kInterpreter] = tags.artist;
  info[E::kAuthor] = tags.composer;
  info[E::kGenre] = tags.genre;
}

void ReadVideoFileInfo() {
  SongFileInfoRecord& info = SongFileInfo();
  info[E::kStatus] = "ok";
  info[E::kKaraoke] = "N";
  info[E::kTempo].clear();
}

void ReadMultitrackFileInfo(const std::string& path) {
  SongFileInfoRecord& info = SongFileInfo();
  try {
    const std::string folder = Paths().TempFolderPath + "/tmtmp";
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::remove(folder + "/_tmtheader.h", ec);
    const std::string header = UnpackHeader(path, folder);
    const TmtHeader h = header.empty() ? TmtHeader{} : ReadTmtHeader(header);
    info[E::kKaraoke] = h.HasLyrics ? "Y" : "N";
    info[E::kTempo].clear();
    if (const std::string t = TmtText(h.Title); !t.empty()) info[E::kTitle] = t;
    info[E::kInterpreter] = TmtText(h.Interpreter);
    info[E::kAuthor] = TmtText(h.Author);
    info[E::kGenre] = TmtText(h.GenreNote);
    info.multitrackValue = h.NoTransposeMask;
    info[E::kStatus] = !h.MainTrack.empty() && h.MainTrack[0] != '\0' ? "ok" : "ko";
  } catch (const std::exception&) {
    info[E::kStatus] = "ko";
    ImportReports().AddInvalid(path);
  }
}

}  // namespace tb
