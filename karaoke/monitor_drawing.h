#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "karaoke/display_frame.h"
#include "karaoke/karaoke_surface.h"

namespace tb {

// What the karaoke monitor's renderers share: the row geometry the window's layout sets,
// the rows of the last redraw, and what the window shows around the text after a tick.
struct MonitorRenderState {
  std::array<KaraokeRect, 6> MonitorLineRects{};  // rows 1 to 5; 0 is never read
  std::array<KaraokeRect, 5> MonitorRowPos{};     // left and top are where a row's text starts
  std::array<int32_t, 5> MonitorRowWidth{};
  std::array<std::string, 7> MonitorRowText{};    // as stored, marker included
  int32_t MonitorMaxTextWidth = 0;
  int32_t MonitorBaseFontSize = 40;
  bool MonitorSmallLogoFits = false;
  bool MonitorDxViewReady = false;
  bool DxViewVisible = false;
  int32_t BannerFrameHeight = 0;  // 0 without a banner picture
  int32_t MonitorLineIndex = 0;
  int32_t MonitorNextLine = 0;
  int32_t Modern4LastLine = 0;
  std::string ZoomLineText;     // the zoom mode's current line as fitted: no marker, one CR at most
  int32_t MonitorLastSlot = 0;  // the slot the lyric view's text sprite was last reset for
  // Set by the renderers for the window's controls.
  bool ImageLogoVisible = false;
  bool Logo2Visible = false;
  bool SongPicturesHidden = false;  // the video and CD+G pictures gave way to the lyrics
  SingMarkerShape circleText;

  void reset() { *this = MonitorRenderState{}; }
};

MonitorRenderState& KarMonitorState();  // the one instance
KaraokeSurface& MonitorKaraokeSurface();  // the monitor window's drawing surface

// The five row rectangles for n rows of the window's height (the layout passes 7).
void ComputeMonitorLineRects(uint8_t n);
// Erases the whole text area unless the lyric view covers it; nothing for songs that are
// not lyrics or while CD+G pictures show.
void LayoutKarMonitorArea();
void EraseMonitorRect(const KaraokeRect& rect);
// Width in the selected font; 80 characters or more count as the window's width.
int32_t MonitorTextWidth(const std::string& text);
float MonitorAverageCharWidth();
// Fits an over-wide row by "modestfont" and sets where the row starts.
void FitMonitorRow(int32_t width, int32_t maxWidth, uint8_t row, float scale, const std::string& text);
void SetMonitorFontScale(bool apply, float scale);
// The non-antialiased copy of the window font, selected while a renderer draws.
void CreateMonitorFont();
void ReleaseMonitorFont();
// The window font: "Karaoke Font" at "KarMonitorFont" points.
void ApplyMonitorWindowFont();

// A count-down time in song units as milliseconds for the bar.
int32_t SingStartBarMs(int32_t units);
// Starts the monitor's count-down bar, or hides it for 0.
void ShowMonitorSingStartBar(int32_t units);

// One display tick of the monitor in the given mode; modes without a renderer here draw
// nothing.
void DrawKarMonitor(int mode);

}  // namespace tb
