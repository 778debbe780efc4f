/*
 * Colours the songbook in a text document as the song is sung, using the character ranges recorded
 * when its RTF was built. Each tick asks the lyric model for the current line and its sung length,
 * compares them with the progress kept in Stand() and recolours only what changed. The recorded
 * positions must match the document, so splitting the line breaks into blocks keeps each character
 * where it was.
 */
#include "karaoke/songbook_stand.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/program_reset.h"
#include "karaoke/lyric_model.h"
#include "karaoke/songbook.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kLinesBelowTop = 5;

struct StandState {
  int32_t StandLastLine = -1;
  int32_t StandSungLength = -1;
  void reset() { *this = StandState{}; }
};
StandState& Stand() {
  static StandState state;
  return state;
}
const ProgramStateReset kStandReset("SongbookStand", [] { Stand().reset(); });

// Red is in the lowest byte: 0x0000FF is pure red.
QColor FromBgr(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void Colour(QTextDocument& view, int32_t start, int32_t length, int32_t bgr) {
  // characterCount() includes the document's closing paragraph separator, which must stay outside
  // the selection.
  const int end = std::max(0, view.characterCount() - 1);
  if (start < 0 || start >= end || length <= 0) return;
  QTextCursor c(&view);
  c.setPosition(start);
  c.setPosition(std::min(end, start + length), QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(FromBgr(bgr));
  // Merging sets the foreground alone, so the size and bold of the text remain.
  c.mergeCharFormat(f);
}

// Gives null for a line outside the table or one the document does not show. The pointer leads
// into the shared songbook, so it must not be kept across a new generation.
const SongbookText::Range* RangeOf(int32_t line) {
  const SongbookText& b = Songbook();
  if (line < 0 || line >= int32_t(b.LyricRanges.size()) || b.LyricRanges[size_t(line)].start < 0) return nullptr;
  return &b.LyricRanges[size_t(line)];
}

void ColourWholeLine(QTextDocument& view, int32_t line, int32_t bgr) {
  if (const SongbookText::Range* r = RangeOf(line)) Colour(view, r->start, r->length, bgr);
}

// The songbook line being sung and the length of its sung part.
std::pair<int32_t, int32_t> SungPlace() {
  std::lock_guard lock(EngineMutex());
  const KaraokeLyrics& k = Lyrics();
  if (Song().SongKind != kMidiSong) {
    return {k.AudioCurrentLine, static_cast<int32_t>(LyricLength(k.AudioSungText))};
  }
  int32_t n = k.CurrentLine;
  if (SongTextData().OwnSyncLyrics && !Chords().ChordsFromExtractor && k.WholeLineLyrics) ++n;
  // The songbook has no lines for the model's empty ones, but for a first one.
  int32_t empty = 0;
  for (int32_t i = 0; i < n; ++i) empty += k.Line(i).empty();
  n -= empty;
  if (k.Line(0).empty()) ++n;
  return {n, static_cast<int32_t>(LyricLength(k.SungText))};
}

}  // namespace

void StartSongbookStand() { Stand().reset(); }

void SplitSongbookLines(QTextDocument& view) {
  // An empty line is as high as the break that ends it: each new block takes the format of
  // the character after its break, read before anything moves.
  struct Break {
    int position;
    QTextCharFormat next;
  };
  std::vector<Break> breaks;
  QTextCursor c(&view);
  for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    for (int i = 0; i < int(text.size()); ++i) {
      if (text[i] != QChar::LineSeparator) continue;
      // charFormat() is the character's before the cursor.
      c.setPosition(block.position() + std::min(i + 2, int(text.size())));
      // For a break at index 3 in "one", break, "two", the cursor stands at 5, so the format read
      // is that of the "t".
      breaks.push_back({block.position() + i, c.charFormat()});
    }
  }
  c.beginEditBlock();
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
    c.setPosition(it->position);
    // One character goes and one block separator takes its place, so the recorded ranges still
    // fit.
    c.deleteChar();
    c.insertBlock(c.blockFormat(), it->next);
  }
  c.endEditBlock();
}

bool FollowLyricsInMusicStand(QTextDocument& view, int32_t firstVisibleLine) {
  const auto [n, sung] = SungPlace();
  StandState& s = Stand();
  const int32_t highlight = Settings().SongbookColors[3];
  if (n > s.StandLastLine) {
    s.StandLastLine = n;
    // Forces the sung part to be coloured on the new line even when its length equals that of the
    // line before.
    s.StandSungLength = -1;
    for (int32_t i : {n - 1, n}) {
      if (i == 0) Colour(view, 0, Songbook().TitleLength, highlight);
      if (i >= 1) ColourWholeLine(view, i - 1, highlight);
    }
  }
  if (sung != s.StandSungLength) {
    s.StandSungLength = sung;
    if (const SongbookText::Range* r = RangeOf(n)) Colour(view, r->start, sung, highlight);
  }
  return n * Songbook().LinesPerEntry > firstVisibleLine + kLinesBelowTop;
}

void ResetMusicStandColors(QTextDocument& view) {
  const int32_t lyrics = Settings().SongbookColors[1];
  for (int32_t line = 0; line < kSongbookLines && RangeOf(line); ++line) ColourWholeLine(view, line, lyrics);
}

// Counts separators inside blocks as well as block ends, so the answer is the same before and
// after SplitSongbookLines. A break at the position itself is not counted: it belongs to the line
// it ends.
int32_t DocumentLineAt(const QTextDocument& view, int position) {
  int32_t line = 0;
  for (QTextBlock block = view.begin(); block.isValid() && block.position() <= position; block = block.next()) {
    const QString text = block.text();
    const int upTo = std::min(int(text.size()), position - block.position());
    line += static_cast<int32_t>(text.left(upTo).count(QChar::LineSeparator));
    if (block.next().isValid() && block.next().position() <= position) ++line;
  }
  return line;
}

}  // namespace tb
