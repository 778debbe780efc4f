/*
 * Joins values into the field-separated lines of the remote protocol and takes a snapshot of the
 * current lyrics and chords. The page, list-name and lyric-group builders work from their
 * arguments alone, so they can be called without a song. ReadRemoteLyrics is the one that touches
 * shared song state: it holds the engine mutex, collects the lines and chords, and lets
 * PrepareRemoteLyricLines arrange them into the four screen slots.
 */
#include "remote/remote_lines.h"

#include <algorithm>
#include <mutex>

#include "core/cp1252.h"
#include "core/text_conversions.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb::remote {
namespace {

std::string Without(std::string_view text, char c) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), c), out.end());
  return out;
}

// A title or list name as an item: no "|", 32 characters, no "^".
std::string ItemText(std::string_view text) {
  // Bars go before the cut and carets after it, so a caret still uses up one of the 32 characters.
  return Without(Utf8Left(Without(text, '|'), 32), '^');
}

std::string PageLine(char flag, int listNumber, std::string_view listName, size_t count,
                     const std::string& items) {
  std::string line = "SNGL|";
  line += flag;
  line += '|' + std::to_string(listNumber) + '|' + Utf8Left(listName, 32) + '|' +
          std::to_string(count);
  return line + items;
}

}  // namespace

std::string BarsToBlanks(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '|', ' ');
  return out;
}

std::vector<std::string> BuildRemoteSongListPages(int listNumber, std::string_view listName,
                                                  const std::vector<RemoteListEntry>& entries,
                                                  size_t total) {
  std::vector<std::string> pages;
  std::string items;
  size_t onPage = 0;
  const bool several = total > kPageItems;
  for (const RemoteListEntry& entry : entries) {
    items += '|' + CleanCsvField(ItemText(entry.title), "") + '^' + entry.fileType;
    // A page is closed only when full, so a list of exactly 256 entries leaves nothing for a
    // second, empty page.
    if (++onPage < kPageItems) continue;
    const size_t p = pages.size();
    // '3' marks a lone page, '0' the first of several, '1' a middle one and '2' the last. With
    // total 600, the second page has p = 1 and 2 * 256 = 512 < 600, so it gets '1'.
    const char flag = p == 0 ? (several ? '0' : '3') : ((p + 1) * kPageItems < total ? '1' : '2');
    pages.push_back(PageLine(flag, listNumber, listName, kPageItems, items));
    items.clear();
    onPage = 0;
  }
  if (onPage > 0) {
    const char flag = !pages.empty() ? '2' : (several ? '0' : '3');
    pages.push_back(PageLine(flag, listNumber, listName, onPage, items));
  }
  return pages;
}

std::string BuildRemoteListNames(const std::vector<std::string>& names) {
  std::string line = "SNGL|9|||" + std::to_string(kRemoteSongLists);
  for (int i = 0; i < kRemoteSongLists; ++i) {
    line += '|';
    // Missing names become empty fields and names past the last list are ignored, so the number of
    // fields stays fixed.
    if (i < static_cast<int>(names.size())) line += ItemText(names[i]);
  }
  return line;
}

RemoteLyricGroup PrepareRemoteLyricLines(long b, const std::vector<std::string>& lines,
                                         const std::array<std::string, 4>& slotChords) {
  auto line = [&](long index) {
    // An index off either end gives empty text, which leaves the slots past the last lyric line
    // blank.
    return index >= 0 && index < static_cast<long>(lines.size()) ? lines[index] : std::string();
  };
  RemoteLyricGroup group;
  if (b < 0) b = 0;
  const long q = b / 4;
  const long r = b % 4;
  if (r < 3) {
    for (long j = 0; j < 4; ++j) {
      group.lines[j] = line(4 * q + j);
      if (j <= r) group.chords[j] = slotChords[j];
    }
  } else {
    group.lines = {line(4 * q + 4), line(4 * q + 5), line(4 * q + 2), line(4 * q + 3)};
    group.chords = {"", "", slotChords[2], slotChords[3]};
  }
  return group;
}

RemoteLyricsNow ReadRemoteLyrics(int audioVolume) {
  std::lock_guard lock(EngineMutex());
  RemoteLyricsNow now;
  const SongKind kind = Song().SongKind;
  now.volume = kind == kMidiSong ? int(Song().MasterMidiVolume) : audioVolume;
  const KaraokeLyrics& k = Lyrics();
  long b = 0;
  now.lyricSong = kind == kMidiSong || kind == kAudioSong;
  if (now.lyricSong) {
    b = kind == kMidiSong ? k.CurrentLine : k.AudioCurrentLine;
    now.line = k.Line(int32_t(b));
    now.nextLine = k.Line(int32_t(b + 1));
    now.sung = kind == kMidiSong ? k.SungText : k.AudioSungText;
  }
  // The chord line over each of the four screen slots, as the group places its lines.
  const ChordList& c = Chords();
  const long q = b / 4, r = b % 4;
  std::array<std::string, 4> slotChords;
  for (long j = 0; j < 4; ++j) {
    // Uses the same turn as PrepareRemoteLyricLines; the two must change together, or chords would
    // stand over the wrong lines.
    const long shown = r == 3 && j < 2 ? 4 * q + 4 + j : 4 * q + j;
    if (shown < static_cast<long>(c.ChordLineText.size())) slotChords[size_t(j)] = c.ChordLineText[size_t(shown)];
  }
  now.group = PrepareRemoteLyricLines(b, k.LyricLine, slotChords);
  for (int i = 0; i < 3; ++i) {
    // Starts one past the current chord, so a CurrentChord of -1 gives chords 0, 1 and 2.
    const int32_t p = c.CurrentChord + 1 + i;
    const std::string name = p >= 0 && p < static_cast<int32_t>(c.ChordName.size()) ? c.ChordName[size_t(p)] : "";
    now.chords[size_t(i)] = BarsToBlanks(name);
  }
  return now;
}

}  // namespace tb::remote
