#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/numbered_kinds.h"
#include "karaoke/display_frame.h"

namespace tb {

// What a renderer works from on one tick, by song kind (MIDI, audio, or none for the others).
struct RendererInputs {
  SongKind kind = kNoSong;
  int32_t line = 0;        // the current line
  int32_t now = 0;         // the song position in its units
  float speed = 0;         // the tempo factor
  int32_t oneSecond = 1000;  // one second in position units
};

// The drawing gate every main-window renderer passes first; false when it draws nothing
// more this tick. withDjStep: nothing at all is drawn while the DJ panel is shown.
bool KaraokeDrawingGate(bool withDjStep);
// The per-kind inputs; for an audio song this also toggles the beat blink (blink) and,
// without syllables, puts the current-song label into slot 0 (labelLine).
RendererInputs KaraokeRendererInputs(bool blink = true, bool labelLine = true);
// The width every renderer has: that of KaraokeRow[1].
int32_t KaraokeAvailableWidth();
// A base line as the text style draws it: outline or shadow (shadowDrop px lower), then the
// text in the base colour of AltColorIndex.
void DrawKaraokeBaseLine(const std::string& text, const KaraokeTextPos& pos, int shadowDrop);
// The same with the text in colours[AltColorIndex].
void DrawKaraokeStyledLine(const std::string& text, const KaraokeTextPos& pos, int shadowDrop,
                           const std::array<int32_t, 2>& colours);
// The first characters of text, as many as sungText holds without its alternate-colour marker.
QString SungPrefix(const std::string& text, const std::string& sungText);
// A line of a page at text position pos: fitted when wider than W, the style's shadow
// (shadowDrop px lower), the base colour, then the unfitted font again.
void DrawKaraokePageLine(const std::string& stored, int pos, int32_t width, int32_t W, int shadowDrop);
// Where a line of that width starts, centred in the row, at the row's top.
KaraokeTextPos CentredInRow(const KaraokeRect& row, int32_t width);
// The screen slot of a line (0..3) and the first line of its page of four.
int KaraokeSlot(int32_t line);
int32_t KaraokePageFirst(int32_t line);
// A line's chord row and its played part; the empty text outside the table.
const std::string& ChordRowOf(int32_t line);
const std::string& PlayedChordsOf(int32_t line);
// Height of a chord row's top above its lyric line.
constexpr int kChordRise = 16;

void DrawKaraokeClassic();    // display mode 0
void DrawKaraokeNoLyrics();   // display mode 4, and every renderer's fallback
// fontModeRule: the marker moves only while the fonts are not fitted ("Nobody").
void MoveSingMarker(int32_t x, int32_t y, const std::string& sungText, bool fontModeRule = true);

// Whatever ends a renderer's call, its renderer font is given back.
struct KaraokeFontRelease {
  KaraokeFontRelease() = default;
  KaraokeFontRelease(const KaraokeFontRelease&) = delete;
  KaraokeFontRelease& operator=(const KaraokeFontRelease&) = delete;
  ~KaraokeFontRelease() { ReleaseKaraokeFont(); }
};
void UpdateSingStartBar(int32_t now, int32_t oneSecond, float speed);
// One display's count-down before the next sung entry: its index into the count-down table
// and whether its bar runs. The time to start the bar for, 0 to hide it, or nothing to do.
std::optional<int32_t> StepSingStartCountdown(int32_t& index, bool& shown, int32_t now, int32_t oneSecond,
                                              float speed);
// Both displays' count-downs back to the song's first sing start, their bars not running: a
// play start and every seek. Takes the engine mutex itself.
void ResetSingStartCountdowns();

}  // namespace tb
