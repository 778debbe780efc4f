/*
 * Decides on each tick whether the monitor may show lyrics, and supplies the steps the text modes
 * are built from, along with the four-line mode itself. A renderer first gets its time and line
 * through the gate, and redraws its rows when slot 0 or a new line asks for it. The overlay, ball
 * and count-down follow on every accepted tick. The steps share KarMonitorState: a row's text and
 * width must be stored before it is centred, and centred before it is drawn or overlaid.
 */
#include "karaoke/monitor_text_renderers.h"

#include <cmath>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "settings/program_settings.h"

namespace tb {

// Runs on every way out of a renderer, so the selected font is released on an early return as
// well.
MonitorFontRelease::~MonitorFontRelease() { ReleaseMonitorFont(); }

// The order matters because the checks also set window state. CD+G returns before anything
// changes, the logo flag is copied before it is tested, and the song pictures are hidden even when
// a seek then stops the drawing.
bool MonitorDrawingGate() {
  const UiState& h = Ui();
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  if (h.HasCdg) return false;
  m.ImageLogoVisible = h.LogoVisible;
  if (h.LogoVisible) return false;
  if (!h.TextFile.empty() && !o.ltxtNote && o.txtKmon != 2 && o.txtKmon != 3) return false;
  if (!m.Logo2Visible && m.MonitorSmallLogoFits) m.Logo2Visible = true;
  if (h.SongHasLinkedPdf && o.MediaImgMode <= 1) return false;
  m.SongPicturesHidden = true;
  return !h.SeekBusy;
}

std::optional<RendererInputs> MonitorTimeBase(bool needsSyllables) {
  if (!MonitorDrawingGate()) return std::nullopt;
  const RendererInputs in = KaraokeRendererInputs(false, false);
  if (in.kind != kMidiSong && in.kind != kAudioSong) return std::nullopt;
  if (needsSyllables && in.kind == kAudioSong && Lyrics().SyllableCount == 0) return std::nullopt;
  // Recorded after all the checks, so a refused tick leaves the line index as it was.
  KarMonitorState().MonitorLineIndex = in.line;
  return in;
}

void CentreMonitorRow(int k, int rect, int32_t y) {
  MonitorRenderState& m = KarMonitorState();
  const KaraokeRect& r = m.MonitorLineRects[rect];
  // In a rectangle from 4 to 640, a width of 300 starts at 322 - 150 = 172. A width of 700 gives
  // -28, which the fitting later replaces.
  m.MonitorRowPos[k].left = RoundHalfEven((r.left + r.right) / 2.0 - m.MonitorRowWidth[k] / 2.0);
  m.MonitorRowPos[k].top = y;
}

void DrawMonitorRow(int k, const std::string& t, const std::array<int32_t, 2>& colours, float scale,
                    const KaraokeRect* erase) {
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  KaraokeSurface& s = MonitorKaraokeSurface();
  const std::string d = StripAltColorMarker(t, false);
  // The stored width must have been measured at the scale passed in, or the wrong rows are fitted.
  const bool fitted = m.MonitorRowWidth[k] > m.MonitorMaxTextWidth;
  if (fitted) FitMonitorRow(m.MonitorRowWidth[k], m.MonitorMaxTextWidth, static_cast<uint8_t>(k), scale, d);
  if (erase) EraseMonitorRect(*erase);
  // Read after the fitting, which may move the row's start.
  const int32_t x = m.MonitorRowPos[k].left, y = m.MonitorRowPos[k].top;
  // Shadow or outline goes first, so that the text lands on top of it.
  if (o.kStyle == 1) {
    s.SetForeColor(o.OutColorShadow);
    s.TextOut(x - 2, y, d);
  } else if (o.kStyle >= 2 && o.kStyle <= 5) {
    DrawOutlinedText(s, d, static_cast<float>(x), static_cast<float>(y), o.OutColorShadow);
  }
  s.SetForeColor(colours[KarFrame().AltColorIndex & 1]);
  s.TextOut(x, y, d);
  if (fitted) SetMonitorFontScale(true, 1.0f);
}

int32_t DrawMonitorSungOverlay(int k, const std::string& sung) {
  MonitorRenderState& m = KarMonitorState();
  KaraokeSurface& s = MonitorKaraokeSurface();
  const std::string d = StripAltColorMarker(sung, false);
  s.SetForeColor(Settings().ColoreKaraoke[KarFrame().AltColorIndex & 1]);
  const bool fitted = m.MonitorRowWidth[k] > m.MonitorMaxTextWidth;
  if (fitted) {
    // Fitted by the whole row's text and not the sung part, so the overlay's letters fall on those
    // beneath.
    FitMonitorRow(m.MonitorRowWidth[k], m.MonitorMaxTextWidth, static_cast<uint8_t>(k), 1.0f, m.MonitorRowText[k]);
  }
  s.TextOut(m.MonitorRowPos[k].left, m.MonitorRowPos[k].top, d);
  // Measured before the normal font returns, so the width matches what was drawn.
  const int32_t width = MonitorTextWidth(d);
  if (fitted) SetMonitorFontScale(true, 1.0f);
  return width;
}

void MoveMonitorBall(int32_t x, int32_t y) {
  const ProgramSettings& o = Settings();
  SingMarkerShape& ball = KarMonitorState().circleText;
  ball.FillColor = Ui().BeatBlink ? o.BackText[0] : o.ColoreKaraoke[0];
  ball.left = x;
  ball.top = y - 20;
  ball.Visible = true;
}

void UpdateMonitorCountdown(const RendererInputs& in) {
  if (!Settings().Kmon_bar) return;
  KaraokeLyrics& k = Lyrics();
  const std::optional<int32_t> bar =
      StepSingStartCountdown(k.MonitorSingStartIndex, k.MonitorSingStartShown, in.now, in.oneSecond, in.speed);
  // No value means nothing changes; a value of 0 hides the bar.
  if (bar) ShowMonitorSingStartBar(*bar);
}

void DrawMonitorModern4Lines() {
  const std::optional<RendererInputs> in = MonitorTimeBase(true);
  if (!in) return;
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  KaraokeLyrics& k = Lyrics();
  const int32_t line = in->line;
  const int u = KaraokeSlot(line);
  const int32_t P = KaraokePageFirst(line);

  if (line - m.Modern4LastLine > 2 || line < m.Modern4LastLine) LayoutKarMonitorArea();
  m.Modern4LastLine = line;
  CreateMonitorFont();
  const MonitorFontRelease release;

  const auto& r = m.MonitorLineRects;
  if (k.SlotRedraw[0] || line >= m.MonitorNextLine) {
    KaraokeRect upper{r[1].left, r[1].top - 12, r[1].right, r[2].bottom - 12};
    KaraokeRect lower{r[3].left, r[3].top + 12, r[3].right, r[4].bottom + 12};
    SetMonitorFontScale(true, 1.0f);
    m.MonitorNextLine = (line / 2 + 1) * 2;
    if (o.ModalitaKaraoke == kNoKaraokeMode) k.SlotRedraw[0] = false;
    const bool firstHalf = u < 2;
    const int32_t widen = o.KarMonitorFont / 10;
    if (firstHalf) {
      for (int i = 0; i < 4; ++i) m.MonitorRowText[i] = k.Line(P + i);
      lower.bottom += widen;
      EraseMonitorRect(lower);
    } else {
      m.MonitorRowText[0] = k.Line(P + 4);
      m.MonitorRowText[1] = k.Line(P + 5);
      m.MonitorRowText[2] = k.Line(P + 2);
      m.MonitorRowText[3] = k.Line(P + 3);
      upper.bottom += widen;
      EraseMonitorRect(upper);
    }
    for (int i = 0; i < 4; ++i) m.MonitorRowWidth[i] = MonitorTextWidth(m.MonitorRowText[i]);
    const int32_t y[4] = {r[1].top - 12, r[2].top - 12, r[3].top + 12, r[4].top + 12};
    for (int i = 0; i < 4; ++i) CentreMonitorRow(i, i + 1, y[i]);
    const std::array<int32_t, 2> next{o.ScLineCol, o.ScLineCol};
    for (int i = 0; i < 4; ++i) {
      const bool current = (i < 2) == firstHalf;
      DrawMonitorRow(i, m.MonitorRowText[i], current ? o.BackText : next, 1.0f);
    }
  }

  // Covers the current half up to the current slot, so at slot 3 the finished line in slot 2 stays
  // sung.
  for (int i = u < 2 ? 0 : 2; i <= u; ++i) {
    SetMonitorFontScale(true, 1.0f);
    DrawMonitorSungOverlay(i, k.SlotSungText[i]);
  }
  if (o.BallBnc && !Ui().SingMarkerSuspended && o.ModalitaKaraoke != kMusicStandChordsMode) {
    MoveMonitorBall(m.MonitorRowPos[u].left, m.MonitorRowPos[u].top);
  }
  UpdateMonitorCountdown(*in);
}

}  // namespace tb
