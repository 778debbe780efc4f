/*
 * Holds what the karaoke monitor's renderers share: one state, one drawing surface, the row
 * rectangles, font selection and text measuring, and the choice of renderer for a mode. The font
 * selected on the surface governs later measurements, so selecting, measuring and drawing have to
 * follow in that order. ApplyMonitorWindowFont records the base size from which
 * SetMonitorFontScale works, and FitMonitorRow places rows by the rectangles that
 * ComputeMonitorLineRects fills. The song's kind and tempo are copied under EngineMutex before
 * use.
 */
#include "karaoke/monitor_drawing.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "karaoke/font_families.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/monitor_text_renderers.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Extra rows above the middle of the window for each row count.
int RowsAbove(uint8_t n) {
  switch (n) {
    case 11: return 4;
    case 9: return 3;
    case 7: return 2;
    case 5: return 1;
    default: return 0;
  }
}

QFont MonitorFont(int cellHeight, int averageWidth, bool bold, bool italic) {
  // The average width is kept at 1 or more, as rounding a small scaled size can give 0.
  return CreateKaraokeFont(Settings().KaraokeFont, cellHeight, std::max(1, averageWidth), bold, italic, false);
}

// Setting the window font's size selects it, in place of any created font.
void SetWindowFontPoints(double points) {
  KaraokeSurface& s = MonitorKaraokeSurface();
  s.SelectFittedFont(std::nullopt);
  s.SelectRendererFont(std::nullopt);
  s.SetWindowFontPoints(points);
}

SongKind CurrentSongKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

}  // namespace

MonitorRenderState& KarMonitorState() {
  // Built on first use, so it does not depend on the order in which static objects of different
  // files are initialised.
  static MonitorRenderState state;
  return state;
}
const ProgramStateReset kKarMonitorStateReset("KarMonitorState", [] { KarMonitorState().reset(); });

KaraokeSurface& MonitorKaraokeSurface() {
  static KaraokeSurface surface;
  return surface;
}
const ProgramStateReset kMonitorKaraokeSurfaceReset("MonitorKaraokeSurface", [] { MonitorKaraokeSurface().reset(); });

// Fills rectangles 1 to 5 from six row edges. For 7 rows in a height of 700, first is 7 - 2 - 3 =
// 2 and the edges are 200 to 700; rectangle 1 then runs from 160 to 300 and rectangle 5 from 560
// to 700.
void ComputeMonitorLineRects(uint8_t n) {
  const KaraokeSurface& s = MonitorKaraokeSurface();
  // A row count of 0 is treated as 1 to avoid dividing by zero.
  const double h = static_cast<double>(s.Height()) / std::max<uint8_t>(n, 1);
  const int first = n - RowsAbove(n) - 3;
  std::array<int32_t, 6> y{};
  for (int k = 0; k < 6; ++k) y[k] = RoundHalfEven(h * (first + k));
  MonitorRenderState& m = KarMonitorState();
  // Each top reaches 40 above its row's edge, so neighbouring rectangles overlap. Entry 0 is not
  // written.
  for (int k = 1; k <= 5; ++k) m.MonitorLineRects[k] = {4, y[k - 1] - 40, s.Width(), y[k]};
}

void LayoutKarMonitorArea() {
  const SongKind kind = CurrentSongKind();
  // From kDocumentSong upwards, and with CDG graphics, the area is left as it is.
  if (kind >= kDocumentSong || Ui().HasCdg) return;
  const MonitorRenderState& m = KarMonitorState();
  const KaraokeSurface& s = MonitorKaraokeSurface();
  // A banner 60 high puts the top at 70; without one it is 20.
  const int32_t top = (m.BannerFrameHeight > 0 ? m.BannerFrameHeight : 10) + 10;
  if (!m.DxViewVisible) EraseMonitorRect({0, top, s.Width(), s.Height() - 10});
}

void EraseMonitorRect(const KaraokeRect& rect) { MonitorKaraokeSurface().RedrawRect(rect); }

int32_t MonitorTextWidth(const std::string& text) { return MonitorKaraokeSurface().MeasureTextWidth(text); }

float MonitorAverageCharWidth() {
  static const std::string kSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ";
  // The sample has 26 capitals, 26 small letters and a space, 53 characters in all.
  return static_cast<float>(MonitorTextWidth(kSample)) / 53.0f;
}

void FitMonitorRow(int32_t width, int32_t maxWidth, uint8_t row, float scale, const std::string& text) {
  const ProgramSettings& o = Settings();
  KaraokeSurface& s = MonitorKaraokeSurface();
  MonitorRenderState& m = KarMonitorState();
  int32_t margin = 0;
  if (o.modestfont == 1 && width > 0 && maxWidth > 0) {
    // Scales by the ratio of the widths: base 40, width 1200 and room for 800 give 26.67, rounded
    // down to 26. A narrow row would grow, so a caller that only wants shrinking compares the
    // widths first, as DrawMonitorClassic does.
    SetWindowFontPoints(std::floor(m.MonitorBaseFontSize / (static_cast<double>(width) / maxWidth)));
  } else if (o.modestfont == 2) {
    const double size = s.WindowFontPoints();
    const int height = RoundHalfEven(size * scale * 1.5);
    if (text.empty()) {
      // Without text there is nothing to measure, so the average character width is scaled by the
      // ratio instead, with 8 as the floor.
      const double c = width > 0 ? static_cast<double>(maxWidth) / width * MonitorAverageCharWidth() : 8.0;
      s.SelectFittedFont(MonitorFont(height, RoundHalfEven(scale * std::max(c, 8.0) / 1.3), o.Mbld, o.Mitlc));
    } else {
      const std::string t = StripAltColorMarker(text, true);
      const int32_t d = MonitorTextWidth(t);
      // Measured in the font selected at this moment; text that already fits keeps it.
      if (d > maxWidth && d > 0) {
        // Holds back 80 of the room. With size 40, room 880, scale 1 and a text 1600 wide, f is
        // 32000, f / d is 20 and the average character width becomes 15.
        const double f = std::round(size * (maxWidth - 80) * 10000.0) / 10000.0;
        s.SelectFittedFont(MonitorFont(height, static_cast<int>(std::floor(f / d * scale * 0.75)), o.Mbld, o.Mitlc));
      }
      // Measured again because the font may just have changed; the margin centres the text as it
      // will be drawn.
      margin = (maxWidth - MonitorTextWidth(t)) / 2;
    }
  }
  // Rows count from 0 and rectangles from 1. Modes other than 2 have no margin, so the row starts
  // at its rectangle's left edge.
  if (row < m.MonitorRowPos.size()) m.MonitorRowPos[row].left = m.MonitorLineRects[row + 1].left + margin;
}

void SetMonitorFontScale(bool apply, float scale) {
  const ProgramSettings& o = Settings();
  KaraokeSurface& s = MonitorKaraokeSurface();
  const int32_t base = KarMonitorState().MonitorBaseFontSize;
  // Mode 2 alone honours apply and scale: base 40 at scale 0.5 gives a height of 30 and an average
  // width of 15. Mode 1 goes back to the base size whatever is passed, which undoes a fit, and
  // other values leave the font alone.
  switch (o.modestfont) {
    case 2:
      s.SelectFittedFont(std::nullopt);
      if (apply) {
        s.SelectFittedFont(MonitorFont(RoundHalfEven(scale * base * 1.5), RoundHalfEven(scale * base * 0.75),
                                       s.WindowFontBold(), s.WindowFontItalic()));
      } else {
        SetWindowFontPoints(base);
      }
      break;
    case 1: SetWindowFontPoints(base); break;
    default: break;
  }
}

void CreateMonitorFont() {
  if (Settings().karAntls) return;
  KaraokeSurface& s = MonitorKaraokeSurface();
  QFont font = FontForFace(Settings().KaraokeFont);
  // Points to pixels at 96 dots per inch: 36 points become 48 pixels.
  font.setPixelSize(std::max(1, RoundHalfEven(s.WindowFontPoints() * 96.0 / 72.0)));
  font.setBold(s.WindowFontBold());
  font.setItalic(s.WindowFontItalic());
  font.setKerning(false);
  font.setStyleStrategy(QFont::NoAntialias);
  s.SelectRendererFont(font);
}

void ReleaseMonitorFont() {
  // The same test as in CreateMonitorFont, so a font is dropped only under the setting that
  // creates one.
  if (Settings().karAntls) return;
  MonitorKaraokeSurface().SelectRendererFont(std::nullopt);
}

void ApplyMonitorWindowFont() {
  const ProgramSettings& o = Settings();
  MonitorKaraokeSurface().SetWindowFont(o.KaraokeFont, o.KarMonitorFont, o.Mbld, o.Mitlc);
  // Kept in step with the window font; a stale base would make the next SetMonitorFontScale return
  // to the old size.
  KarMonitorState().MonitorBaseFontSize = o.KarMonitorFont;
}

int32_t SingStartBarMs(int32_t units) {
  double unitsPerMs = 1;
  SongKind kind = kNoSong;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
    unitsPerMs = Song().UnitsPerMs;
  }
  int32_t ms = units;
  if (Settings().mticks && kind == kMidiSong) {
    // A tempo not yet known counts as one unit per millisecond.
    if (unitsPerMs == 0) unitsPerMs = 1;
    // 960 units at 0.96 units per millisecond last 1000 ms.
    ms = RoundHalfEven(units / unitsPerMs);
  }
  // A recording plays the song that many times faster; the bar has to keep pace with it.
  const int speed = Ui().VideoCaptureSpeed;
  // At speed 4 a bar of 1000 ms is shortened to 250.
  if (RunFlags().VideoCaptureRunning.load() && speed > 1) ms = RoundHalfEven(double(ms) / speed);
  return ms;
}

void ShowMonitorSingStartBar(int32_t units) {
  // Zero is passed on as it is, without reading the song's tempo.
  emit karaoke::Events().MonitorSingStartBarRequested(units == 0 ? 0 : SingStartBarMs(units));
}

void DrawKarMonitor(int mode) {
  switch (mode) {
    case kMonitorClassicMode: DrawMonitorClassic(); break;
    case kMonitorFourLinesMode: DrawMonitorModern4Lines(); break;
    case kMonitorMusicStandMode: DrawMonitorMusicStand(); break;
    case kMonitorLineByLineMode: DrawMonitorLineByLine(); break;
    case kMonitorZoomMode: DrawMonitorZoom(); break;
    case kMonitorScrollingMode: DrawMonitorScrolling(); break;
    // An unlisted mode draws nothing and leaves the surface as it was.
    default: break;
  }
}

}  // namespace tb
