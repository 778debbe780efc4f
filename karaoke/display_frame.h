#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "karaoke/karaoke_surface.h"

namespace tb {

struct SongModel;

struct KaraokeTextPos {
  int32_t x = 0, y = 0;
};

// The sing marker: a small filled circle the window draws over the text while visible.
struct SingMarkerShape {
  int32_t left = -40, top = -40, width = 20, height = 20;
  int32_t FillColor = 0;
  bool Visible = false;
};

// What every main-window renderer shares: rows, text positions, the redraw mark, the colour
// set, the font face, the sing marker.
struct KaraokeFrameState {
  std::array<KaraokeRect, 6> KaraokeRow{};
  std::array<KaraokeRect, 6> KaraokeRowShadow{};  // 3 to 5 are used
  std::array<KaraokeTextPos, 6> KaraokeLinePos{};
  std::array<int32_t, 6> KaraokeLineWidth{};
  int32_t AreaLeft = 0;           // the left edge a fitted line is placed from
  int32_t LastDrawnLineMark = 0;
  uint8_t AltColorIndex = 0;
  std::string KaraokeFaceName = "Verdana";
  SingMarkerShape circleText;
  bool SingStartShown = false;      // the count-down bar runs for SingStartIndex
  bool FullClearPending = false;    // the next four-line page clears the whole area
  bool PageNeedsFullClear = false;  // the next page turn clears the whole area
  bool PreDrawPending = false;      // the page on screen has not shown the next page yet
  int32_t LastSteppedEvent = 0;     // the display tick's last stepped event index
  // The lyric strip over a video: where the current line starts on the main and the
  // monitor strip, and one more than the line last painted there.
  int32_t StripLineX = 0, StripMonitorLineX = 0, StripLastDrawnLineMark = 0;
  int32_t ScrollSpriteSlot = 0;     // the slot the lyric view's text sprite was laid back for

  void reset() { *this = KaraokeFrameState{}; }
};

KaraokeFrameState& KarFrame();  // the one instance

// Captions of the main display modes 0..9, the monitor modes 1..7 and the text styles 0..5
// in the current language; empty outside those ranges.
std::string KaraokeModeCaption(int mode);
std::string MonitorModeCaption(int mode);
std::string TextStyleCaption(int style);

// 0 cycles the main window's display mode, -1 the karaoke monitor's; others do nothing.
void CycleKaraokeMode(int16_t target);
void ResetKaraokeScreen();
void SetKaraokeFontStep();
void NextKaraokeFontStep();
void ApplyKaraokeFontSize();
// The window font from "Karaoke Font", "FontSizeMain", "Mbld", "Mitlc" and the back colour
// from "BGcl", as applying the options sets them.
void ApplyKaraokeWindowFont();
void SetKaraokeFontScale(bool recreate, float scale);
void FitKaraokeLine(int32_t textWidth, int32_t availWidth, uint8_t pos, float scale, const std::string& text);
float AverageCharWidth();
void SelectKaraokeFont();
void ReleaseKaraokeFont();
int32_t TextExtentWidth(const KaraokeSurface& dc, const std::string& text);
void DrawOutlinedText(KaraokeSurface& target, const std::string& text, float x, float y, int32_t colour);
std::string StripAltColorMarker(const std::string& text, bool keep);
void RedrawKaraokeRect(const KaraokeRect& rect);
void ClearKaraokeArea();

// The main renderer of the current display mode and panels.
void DrawMainKaraoke();
// The last event of a MIDI song heard by now, of those the sequencer sent up to sent since
// the one stepped: the song is heard delayMs after it is played. Jumps back come at once.
int32_t HeardMidiEvent(const SongModel& song, int32_t sent, int32_t stepped, double delayMs);
// The karaoke share of the display tick: steps the MIDI song up to the event heard by now,
// advances audio and video lyrics, then draws the monitor, the video strip and the main
// renderer as the song kind and the panels ask.
void KaraokeDisplayTick();

// Nearest integer, halves to even.
int32_t RoundHalfEven(double value);

}  // namespace tb
