/*
 * Turns the timed syllables of the loaded song into a Lyrics3 tag and puts that tag into a copy of
 * the song's MP3. The text builder feeds the tag builder, the writer places the result in a
 * temporary copy that it has first cleared of older tags, and the export puts the user's dialogs
 * in front of the writer. Input comes from the shared song, lyric, path and audio state, so a song
 * must be loaded first. The removers edit the file they are given in place.
 */
#include "karaoke/lyrics3_tag.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "audio/audio_song_state.h"
#include "core/byte_file_edit.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/file_search.h"
#include "karaoke/sylt_frame.h"
#include "karaoke/sylt_tag.h"
#include "karaoke/sync_block_edit.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "platform/os/files.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConverterMark = "-Converted by Tamboro-";
constexpr std::uintmax_t kLargestSong = 100000000;
constexpr size_t kLongestTag = 64000;
constexpr size_t kLongestSpan = 32000;
constexpr size_t kShortestSpan = 20;
constexpr int kPasses = 3;

// The width is a minimum: 88 in width 6 gives 000088, while a longer number keeps all its digits.
// The buffer has room for the 20 digits of the largest 64-bit value.
std::string Digits(size_t value, int width) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
  return buffer;
}

void Check(const std::error_code& ec, const std::string& what) {
  if (ec) throw std::system_error(ec, what);
}

}  // namespace

// A negative time counts as 0. 3665000 ms are 61 minutes and 5 seconds, which gives [01:05].
std::string Lyrics3Stamp(int32_t ms) {
  const int64_t seconds = std::max<int64_t>(ms, 0) / 1000;
  return "[" + Digits(size_t((seconds / 60) % 60), 2) + ":" + Digits(size_t(seconds % 60), 2) + "]";
}

std::string BuildLyrics3Text() {
  const KaraokeLyrics& k = Lyrics();
  // The loop below also reads the slot at index count, one past the last counted syllable, so the
  // count is held below kLyricLineCount.
  const int32_t count = std::clamp(k.SyllableCount, 0, kLyricLineCount - 1);
  std::string t = count > 0 ? Lyrics3Stamp(k.SyllableMs[0]) : std::string();
  int32_t lastLine = 0;
  for (int32_t i = 0; i <= count; ++i) {
    const std::string& s = k.Syllable[size_t(i)];
    if (s.find_first_of("\r\n") != std::string::npos) {
      // A break while the text is still the bare [00:00] opens no second line; the words go on
      // behind that stamp. lastLine moves all the same, because the closing stamp is reckoned from
      // it.
      if (t != "[00:00]") {
        // A first line that holds only its stamp still shows something.
        if (t.size() < 8) t += "-";
        t += "\r" + Lyrics3Stamp(k.SyllableMs[size_t(i)]);
      }
      lastLine = k.SyllableMs[size_t(i)];
    }
    // The break is already written as CR and stamp, so its own characters are dropped; a syllable
    // with CR LF thus opens one line, not two.
    for (const char c : s) {
      if (c != '\r' && c != '\n') t += c;
    }
  }
  const bool marked = t.find(kConverterMark) != std::string::npos;
  if (!t.empty() && t.back() == ']') {
    t += marked ? "-" : kConverterMark;
  } else if (!marked) {
    t += "\r" + Lyrics3Stamp(lastLine + 5000) + kConverterMark;
  }
  return t;
}

std::string BuildLyrics3Tag() {
  const std::string t = BlockBytes(BuildLyrics3Text());
  // The LYR data once each CR is written as CR LF and one more line break ends it.
  const size_t size = t.size() + size_t(std::count(t.begin(), t.end(), '\r')) + 2;
  // For a text of 55 bytes with two CRs the size is 55 + 2 + 2 = 59, written 00059. The closing
  // number, 59 + 29 = 88, adds the 24 fixed characters in front and the 5 digits of the first
  // size. Both are right only once each CR is written as CR LF.
  return "LYRICSBEGININD0000211LYR" + Digits(size, 5) + t + "\r" + Digits(size + 29, 6) + "LYRICS200" + "TAG" +
         std::string(125, '\0');
}

void WriteMp3WithLyrics3Tag(const std::string& destination) {
  const std::string song = AudioState().AudioFilePath;
  const std::string work = Paths().TempFolderPath + "/temp.tmp3";
  std::error_code ec;
  fs::remove(work, ec);
  fs::copy_file(song, work, fs::copy_options::overwrite_existing, ec);
  Check(ec, "cannot copy " + song);
  const std::uintmax_t size = fs::file_size(song, ec);
  Check(ec, "cannot read " + song);
  if (size > kLargestSong || Song().SongKind == kVideoSong) return;
  const std::string tag = BuildLyrics3Tag();
  // A false result counts as an error only when FindAudioStart still gives a non-zero offset.
  if (!StripId3Tags(work, false, true, Paths().TempFolderPath + "/temp2.tmp3") && FindAudioStart(work) != 0)
    throw std::system_error(std::make_error_code(std::errc::io_error), "cannot rewrite " + work);
  // The older Lyrics3 tag has to go before the new one is put in: RemoveLyrics3Tag cuts the first
  // tag it finds, so afterwards it could take the new one.
  RemoveSyncBlock(work);
  RemoveChordBlock(work);
  RemoveLyrics3Tag(work);
  if (HasId3v1Tag(work)) {
    // The song's own ID3v1 tag stays last, where its readers look for it: the Lyrics3 tag goes
    // in front of it, without the blank one.
    InsertBlockBeforeId3v1(work, WithCrLf(tag.substr(0, tag.size() - 128)), false);
  } else {
    std::string text = tag;
    AppendTextToFile(work, text);
  }
  // The destination is replaced by a whole copy only.
  if (!os::CopyFileAtomic(work, destination)) Check(std::error_code(errno, std::generic_category()), "cannot write " + destination);
}

void ExportMp3WithLyrics(void* owner) {
  const InterfaceTextTable& t = InterfaceTexts();
  const std::string title = t.GetOr("warning_title", "Warning!");
  auto tell = [&](const std::string& text) { DialogBox().QueryEx(owner, text, title, DialogBox().OKOnly(), 0, false); };
  const AudioSongState& a = AudioState();
  if (a.IsZip) {
    tell(t.GetOr("cannot_save_or_modify_in_zip", "Cannot save or modify in ZIP file, please unzip before"));
    return;
  }
  int32_t syllables;
  SongKind kind;
  {
    // The lock covers just these two reads; held through the dialogs below, it would block the
    // engine until the user answers.
    std::lock_guard lock(EngineMutex());
    syllables = Lyrics().SyllableCount;
    kind = Song().SongKind;
  }
  if (kind != kAudioSong || UpperLastThree(a.AudioFilePath) != "MP3" || syllables <= 1) {
    tell(t.GetOr("allowed_only_for_mp3_lyrics", "This is allowed only for mp3+lyrics files"));
    return;
  }
  tell(t.GetOr("lyrics3_export_note",
               "An audio file containing the karaoke-text will be saved in Lyrics3 format that can be read by older "
               "devices.\nLyrics will be displayed in line by line format. If chords or other metatags are included, "
               "these will not saved."));
  const std::string proposed = Paths().ExportedSongsPath + "/" + SanitizeFileName(Ui().LabelTitleCaption) + ".mp3";
  const std::optional<std::string> chosen =
      FileDialogSlot.Get().ShowSaveDialog(owner, proposed, "File MP3  (*.mp3)|*.mp3");
  if (!chosen) return;
  if (FileExists(*chosen) &&
      DialogBox().Query(t.GetOr("file_already_exists_overwrite_the_file", "File already exists, overwrite the file?"),
                        DialogBox().YesNo(), title, 0) != 1)
    return;
  WriteMp3WithLyrics3Tag(*chosen);
}

void RemoveLyrics3Tag(const std::string& path) {
  const std::string bytes = ReadSearchable(path);
  const size_t s = FindPattern(bytes, "LYRICSBEGIN", 0);
  if (s == 0) return;
  // The tag ends with its own end marker, "LYRICS200" (version 2) or "LYRICSEND" (version 1).
  // What follows it (the ID3v1 tag, blocks of our own) stays; a tag without an end marker is
  // one whose end cannot be told, and stays too.
  const size_t v2 = FindPattern(bytes, "LYRICS200", s);
  const size_t v1 = FindPattern(bytes, "LYRICSEND", s);
  // A position of 0 means not found. With both markers present the nearer one ends the tag, so the
  // cut does not run on into a later one. Both are 9 characters long, hence the 9 in the length.
  const size_t end = v2 == 0 ? v1 : v1 == 0 ? v2 : std::min(v1, v2);
  if (end == 0) return;
  const size_t length = end + 9 - s;
  if (length < kShortestSpan || length > kLongestTag) return;
  if (!DeleteBytesFromFile(path, static_cast<int32_t>(s), static_cast<int32_t>(length)))
    throw std::system_error(std::make_error_code(std::errc::io_error), "cannot cut " + path);
}

void RemoveLyricsAndColorBlocks(const std::string& path) {
  for (int pass = 0; pass < kPasses; ++pass) {
    RemoveMarkedSpan(path, "LYRICSBEGIN", "LYRICS200", kLongestSpan);
    RemoveMarkedSpan(path, "COLORSBEGININD0000211LYR", "COLORS200", kLongestSpan);
  }
}

// A pass cuts at most one span, so of four spans in a row the last one stays.
void RemoveChordsBeginBlocks(const std::string& path) {
  for (int pass = 0; pass < kPasses; ++pass) RemoveMarkedSpan(path, "CHORDSBEGIN", "CHORDS200", kLongestSpan);
}

}  // namespace tb
