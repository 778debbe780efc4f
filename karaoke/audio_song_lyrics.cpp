/*
 * Builds an audio song's timed syllables, lyric lines and count-down times in the shared lyric
 * model. ReadMp3SyltLyrics takes them from the SYLT frame or through LoadLinesFromSyncBlock, in
 * the order syltPry sets, and each line break moves CurrentLine on while the text after it is
 * gathered there. SplitSyllableLineBreaks works on syllables already loaded: it rearranges them
 * and their times but leaves the lines as built.
 */
#include "karaoke/audio_song_lyrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "audio/audio_song_state.h"
#include "core/cp1252.h"
#include "core/text_conversions.h"
#include "karaoke/side_sync_file.h"
#include "karaoke/sylt_frame.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kLastEntry = kLyricLineCount - 1;  // 4096

// The signatures our own SYLT writer leaves in its frames.
bool IsSignature(const std::string& s) {
  return s.find("Syncro by Tamboro X") != std::string::npos || s.find("Syncro by Tamboro 9") != std::string::npos ||
         s.find("Syncro by Tamboro  ") != std::string::npos;
}

void CrToLf(std::string& s) { std::replace(s.begin(), s.end(), '\r', '\n'); }

std::string WithoutLf(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
  return s;
}

// The character position (from 1) of the first LF.
int32_t FirstLfPosition(const std::string& s) {
  // "\nWorld" gives 1 and "x\n" gives 2; callers add the result to the line number.
  return static_cast<int32_t>(Utf8Length(std::string_view(s).substr(0, s.find('\n')))) + 1;
}

void AppendToLine(KaraokeLyrics& k, const std::string& text) {
  k.CurrentLine = std::min(k.CurrentLine, kLastEntry);
  k.LyricLine[size_t(k.CurrentLine)] += WithoutLf(text);
}

void SetSingStart(KaraokeLyrics& k, int32_t i) {
  // Takes the offset back out: a syllable moved from 1000 to 500 by an offset of -500 counts down
  // to 1000. The loops run to SyllableCount itself, hence the limit.
  if (i < kMaxSyllables) k.SingStartTimes[size_t(i)] = k.SyllableMs[size_t(i)] - Settings().OFFSETKAR;
}

}  // namespace

bool LoadLinesFromSyncBlock(const std::string& path) {
  if (!ReadSyncBlockFromFile(path)) return false;
  KaraokeLyrics& k = Lyrics();
  k.CurrentLine = 0;
  k.SyllableCount = std::min(k.SyllableCount, kMaxSyllables);
  // The block's syllables start at slot 1: the last one is at SyllableCount.
  for (int32_t i = 0; i <= k.SyllableCount; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    CrToLf(s);
    if (s.find('\n') != std::string::npos) k.CurrentLine += FirstLfPosition(s);
    AppendToLine(k, s);
    SetSingStart(k, i);
  }
  return true;
}

void ReadMp3SyltLyrics(const std::string& path, bool keepAsRead) {
  KaraokeLyrics& k = Lyrics();
  const ProgramSettings& o = Settings();
  k.AudioSungText.clear();
  if (o.syltPry == 0 && LoadLinesFromSyncBlock(path)) return;
  k.SyllablesTimed = false;
  const std::optional<SyltFrame> frame = ReadSyltFrame(path);
  EmptyTexts(k.Syllable);
  // Clearing the times as well leaves the entry after the last syllable empty at time 0, and the
  // loop below reads that entry too.
  std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
  int32_t c = 0;
  if (frame) {
    k.SyllablesTimed = true;
    const int64_t offset = o.OFFSETKAR;
    for (const SyltEntry& e : frame->entries) {
      if (c >= kMaxSyllables) break;
      int64_t t = e.timeMs;
      // A negative offset is applied only where the time stays above zero: with -500, 1000 becomes
      // 500 but 400 stays 400.
      if (t > -offset) t += offset;
      t = std::min<int64_t>(t, std::numeric_limits<int32_t>::max());
      // The first syllable past the song's end stops the reading, whatever the times after it.
      if (!keepAsRead && t > AudioState().SongLengthMs) break;
      k.Syllable[size_t(c)] = e.text;
      k.SyllableMs[size_t(c)] = static_cast<int32_t>(t);
      ++c;
    }
  }
  k.SyllableCount = c;
  if (c == 0) k.SyllablesTimed = false;
  k.CurrentLine = 0;
  int32_t highestLineStart = 0;
  for (int32_t i = 0; i <= k.SyllableCount; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    if (IsSignature(s)) s.clear();
    CrToLf(s);
    // A break late in a syllable starts the line with it.
    if (s.find('\n') != std::string::npos && s.find('\n') >= 2) s = "\n" + WithoutLf(s);
    const int32_t t = k.SyllableMs[size_t(i)];
    if (s.find('\n') != std::string::npos) {
      k.CurrentLine += FirstLfPosition(s);
      highestLineStart = std::max(highestLineStart, t);
    }
    // A syllable timed before the latest line start so far keeps its entry but adds no text to a
    // line.
    if (!frame || t >= highestLineStart) AppendToLine(k, s);
    SetSingStart(k, i);
  }
  if (o.syltPry == 1 && !k.SyllablesTimed) {
    k.AudioSungText.clear();
    LoadLinesFromSyncBlock(path);
  }
}

void SplitSyllableLineBreaks() {
  KaraokeLyrics& k = Lyrics();
  std::vector<std::string> text(kLyricLineCount);
  std::vector<int32_t> time(kLyricLineCount);
  int32_t n = 0;
  for (int32_t i = 0; i < k.SyllableCount && i < kLastEntry; ++i) {
    const std::string& s = k.Syllable[size_t(i)];
    if (!s.empty() && (s[0] == '\n' || s[0] == '\r')) {
      std::string rest = s;
      rest.erase(std::remove_if(rest.begin(), rest.end(), [](char ch) { return ch == '\r' || ch == '\n'; }), rest.end());
      text[size_t(n)] = "\n";
      time[size_t(n)] = k.SyllableMs[size_t(i)];
      text[size_t(n) + 1] = rest;
      // A first value only; the loop below places the entry between the break and the syllable
      // after it.
      time[size_t(n) + 1] = k.SyllableMs[size_t(i) + 1];
      // n never passes kLastEntry - 1, so writing entry n + 1 stays inside the vectors.
      if (n < kLastEntry - 2) n += 2;
    } else {
      text[size_t(n)] = s;
      time[size_t(n)] = k.SyllableMs[size_t(i)];
      if (n < kLastEntry - 1) ++n;
    }
  }
  for (int32_t i = 1; i + 2 <= n; ++i) {
    if (text[size_t(i)] == "\n" && text[size_t(i) + 1] != "\n") {
      const double span = double(time[size_t(i) + 2]) - double(time[size_t(i)]);
      // A break at 3000 with the following syllable at 3400 puts the line's first syllable at 3000
      // + 0.85 * 400 = 3340.
      time[size_t(i) + 1] = static_cast<int32_t>(std::nearbyint(double(time[size_t(i)]) + 0.85 * span));
    }
  }
  // Each entry keeps its own time.
  k.Syllable = std::move(text);
  k.SyllableMs = std::move(time);
  k.SyllableCount = n;
  k.CurrentLine = 0;
  // The split moved the entries, so the count-down times are set again by their new indexes.
  for (int32_t i = 0; i <= n; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    if (IsSignature(s)) s.clear();
    CrToLf(s);
    SetSingStart(k, i);
  }
}

}  // namespace tb
