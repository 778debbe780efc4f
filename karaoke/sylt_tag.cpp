/*
 * Builds an ID3v2.3 tag with the song's timed syllables and puts it in front of the audio.
 * InsertSyltFrame works on a copy in the temp folder: BuildSyltTag makes a fresh tag from the
 * shared lyrics, TagForSong merges its frame into the copy's own tag, StripId3Tags cuts the old
 * tag off, and the merged one is inserted at the start. The target is written last, from the
 * finished copy. BuildSyltTag also leaves the shared lyrics changed, with line breaks moved and
 * zero times raised.
 */
#include "karaoke/sylt_tag.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "audio/audio_song_state.h"
#include "core/byte_file_edit.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "karaoke/id3v2_tag.h"
#include "karaoke/sylt_frame.h"
#include "midi/lyric_chord_state.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kSignatureTime = 99'999'999;
// Everything in front of the first entry: 10 bytes of tag header, 10 of frame header, 6 fixed
// bytes of the frame, the 28-character descriptor and its terminator.
constexpr size_t kHeadBytes = 55;
constexpr uint32_t kPaddingBytes = 257;
constexpr size_t kCopyBlockBytes = 32'000;

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text. Replacing "\r" with "\r\n" would otherwise find
  // its own result again and never end.
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

// What goes in front of the audio: the song's own tag with our SYLT frame in place of its SYLT
// frames (none, for removeOnly) and every other frame kept in its order, so titles, artists and
// pictures stay. A file without a tag we can rewrite gets the fresh tag alone (none for
// removeOnly); so does a tag left without frames.
std::string TagForSong(const std::string& path, const std::string& freshTag, bool removeOnly) {
  Id3v2Tag tag = ReadId3v2Tag(path);
  // The length test also covers the fixed offsets read below.
  if (tag.MajorVersion == 0 || !tag.Refusal.empty() || freshTag.size() < kHeadBytes) return removeOnly ? std::string() : freshTag;
  // The frame's size follows the ten bytes of tag header and the four of the ID; its body starts
  // at 20. The padding is not counted in it and so stays out of the merged frame.
  const auto frameSize = size_t(uint8_t(freshTag[14])) << 24 | size_t(uint8_t(freshTag[15])) << 16 |
                         size_t(uint8_t(freshTag[16])) << 8 | size_t(uint8_t(freshTag[17]));
  Id3v2Frame ours{"SYLT", int32_t(frameSize), 0, freshTag.substr(20, frameSize)};
  std::vector<Id3v2Frame> kept;
  // Starting as placed makes removeOnly drop every SYLT frame and add none.
  bool placed = removeOnly;
  for (Id3v2Frame& f : tag.Frames) {
    if (f.Id != "SYLT") {
      kept.push_back(std::move(f));
    } else if (!placed) {
      kept.push_back(ours);
      placed = true;
    }
  }
  if (!placed) kept.push_back(std::move(ours));
  if (kept.empty()) return {};
  tag.Frames = std::move(kept);
  return Id3v2TagBytes(tag, int32_t(kPaddingBytes));
}

}  // namespace

std::string LongToBigEndianBytes(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Seven bits to a byte, the top bit clear: 300 becomes 0, 0, 2, 44. Only 28 bits fit, higher ones
// are lost.
std::string LongToSyncsafeBytes(uint32_t value) {
  return {char(value >> 21 & 127), char(value >> 14 & 127), char(value >> 7 & 127), char(value & 127)};
}

std::string BuildSyltTag() {
  KaraokeLyrics& k = Lyrics();
  // The entry at SyllableCount itself is included, so the cap is the last valid index.
  const int32_t last = std::min(k.SyllableCount, kLyricLineCount - 1);
  for (int32_t i = 0; i <= last; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    s = ReplaceAll(ReplaceAll(s, "\n", "\r"), "\r", "\r\n");
  }
  bool pendingBreak = false;
  for (int32_t i = 0; i <= last; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    if (s.empty()) continue;
    // A syllable that is only a line break is emptied, and its break goes to the front of the next
    // one with text: "la", break, "lu" ends as "la", "", "\nlu". Several such syllables in a row
    // leave one break.
    if (s == "\r\n") {
      s.clear();
      pendingBreak = true;
    } else if (pendingBreak) {
      s = "\r\n" + ReplaceAll(s, "\r\n", "");
      pendingBreak = false;
    }
  }
  std::string entries;
  for (int32_t i = 0; i <= last; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    s = ReplaceAll(s, "\r\n", "\n");
    if (s.empty()) continue;
    int32_t& t = k.SyllableMs[size_t(i)];
    if (t == 0) t = 1;
    entries += Utf8ToCp1252(s) + '\0' + LongToBigEndianBytes(t);
  }
  if (!entries.empty() && entries[0] == '\n') entries.erase(0, 1);
  // Added even when there are no syllables, so the frame then holds this line alone. Its time,
  // almost 28 hours, puts it after the lyrics of a song.
  if (!Settings().SyncSignatureOff) entries += "\nSyncro by Tamboro  " + std::string(1, '\0') + LongToBigEndianBytes(kSignatureTime);
  // The room after the frame is the tag's padding: inside the frame it would be a torn entry
  // for which other readers refuse the whole frame.
  const std::string padding(kPaddingBytes, '\0');
  // With 7 bytes of entries the frame size is 42 and the tag size 7 + 45 + 257 = 309; neither
  // counts its own ten-byte header. Zero bytes are added as counted strings, because a literal
  // would end at them.
  const auto e = static_cast<uint32_t>(entries.size());
  std::string tag = "ID3" + std::string{3, 0, 0} + LongToSyncsafeBytes(e + 45 + kPaddingBytes) + "SYLT" +
                    LongToBigEndianBytes(int32_t(e + 35)) + std::string(2, '\0') + std::string(1, '\0') + "XXX" +
                    std::string{2, 1} + "Converted from Tamboro vX.00" + std::string(1, '\0');
  // The sizes above assume a fixed head, so a descriptor of another length gives no tag at all
  // rather than a wrong one.
  return tag.size() == kHeadBytes ? tag + entries + padding : std::string();
}

bool StripId3Tags(const std::string& path, bool removeId3v1, bool removeId3v2, const std::string& workPath) {
  if (!removeId3v1 && !removeId3v2) return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto size = int64_t(fs::file_size(path, ec));
  if (ec) return false;
  // 1-based, and 0 when no audio was found, in which case the file is left as it is.
  const int64_t keepFrom = removeId3v2 ? FindAudioStart(path) : 1;
  if (keepFrom < 1) return false;
  // For 1000 bytes with audio from 301 and an ID3v1 tag, 1000 - 301 + 1 - 128 = 572 bytes are
  // kept.
  const int64_t keep = size - keepFrom + 1 - (removeId3v1 && HasId3v1Tag(path) ? 128 : 0);
  if (keep <= 0) return false;
  {
    // Both streams live in this block only, so they are closed before the rename. Until then the
    // original is only read, and a failed copy leaves it whole.
    os::InputFile song(path);
    std::istream& in = song.stream();
    std::ofstream out(workPath, std::ios::binary | std::ios::trunc);
    if (!in.seekg(keepFrom - 1) || !out) return false;
    std::vector<char> block(kCopyBlockBytes);
    for (int64_t left = keep; left > 0;) {
      const auto n = std::streamsize(std::min<int64_t>(left, int64_t(kCopyBlockBytes)));
      if (!in.read(block.data(), n) || !out.write(block.data(), n)) return false;
      left -= n;
    }
    if (!out.flush()) return false;
  }
  fs::rename(workPath, path, ec);
  if (ec) {  // a work file on another file system
    ec.clear();
    fs::copy_file(workPath, path, fs::copy_options::overwrite_existing, ec);
    std::error_code ignored;
    fs::remove(workPath, ignored);
  }
  return !ec;
}

bool InsertSyltFrame(const std::string& targetPath, bool removeOnly) {
  namespace fs = std::filesystem;
  const std::string work = Paths().TempFolderPath + "/temp.tmp3";
  const std::string stripWork = Paths().TempFolderPath + "/temp2.tmp3";
  const std::string& song = AudioState().AudioFilePath;
  const bool done = [&] {
    std::error_code ec;
    // copy_file without an overwrite option fails on an existing file, so a leftover has to go
    // first. Removing a file that is not there is no error.
    fs::remove(work, ec);
    if (ec || !fs::copy_file(song, work, ec) || ec) return false;
    const std::string tag = BuildSyltTag();
    if (Ui().MainWindowLoaded) {  // no player may hold the song open while it is rewritten
      Viz3od().ClosePlayer(kSongPlayerA);
      Viz3od().ClosePlayer(kSongPlayerB);
    }
    // Must come before the strip, which takes away the very tag whose other frames are kept here.
    const std::string head = TagForSong(work, tag, removeOnly);
    if (!StripId3Tags(work, false, true, stripWork)) return false;
    if (!head.empty() && !InsertBytesInFile(work, std::vector<uint8_t>(head.begin(), head.end()), 1)) return false;
    // The target, whichever file it is, is replaced only by the finished copy.
    fs::copy_file(work, targetPath, fs::copy_options::overwrite_existing, ec);
    return !ec;
  }();
  if (!done) {
    DialogBox().QueryEx(nullptr, "Error access file, cannot insert ID3v2 Sylt frame",
                        InterfaceTexts().GetOr("error_title", "Error!"), DialogBox().OKOnly(), 0, false);
  }
  return done;
}

}  // namespace tb
