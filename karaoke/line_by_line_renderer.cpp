/*
 * Paints a page of six rows around the current line, then the sung part of that line on top. The
 * page is redrawn only when the line advances or a redraw is asked for, while the sung text, the
 * marker and the start bar are updated on each tick that gets past the early returns. Widths and
 * positions from the last page redraw stay in the shared frame state and are used again by the
 * later ticks.
 */
#include "karaoke/line_by_line_renderer.h"

#include <algorithm>

#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "settings/program_settings.h"

namespace tb {

void DrawKaraokeLineByLine() {
  if (!KaraokeDrawingGate(true)) return;
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  KaraokeSurface& s = MainKaraokeSurface();
  const RendererInputs in = KaraokeRendererInputs(false, false);
  if (in.kind == kAudioSong && k.SyllableCount == 0) {
    emit karaoke::Events().HighlightChordCellRequested(false);
    return;
  }
  const int32_t c = in.line;
  const int32_t W = KaraokeAvailableWidth();
  const int m = KaraokeSlot(c);
  SelectKaraokeFont();
  const KaraokeFontRelease release;

  if (k.SlotRedraw[0] || c >= f.LastDrawnLineMark) {
    k.SlotRedraw[0] = false;
    // After a jump forward the page catches up over a few ticks, at most 3 lines a tick.
    f.LastDrawnLineMark = std::min(f.LastDrawnLineMark, c);
    // From mark 2 with c at 10 the mark goes 5, 8, 11, so three ticks redraw. The rows themselves
    // are taken from c, not from the mark.
    f.LastDrawnLineMark += std::clamp(c - f.LastDrawnLineMark + 1, 1, 3);
    SetKaraokeFontScale(true, 1.0f);
    // Row 3 is the current line. With c = 1, rows 0 and 1 would be lines -2 and -1 and are
    // skipped. All widths are measured before any row is fitted, because fitting changes the font
    // scale.
    for (int i = 0; i < 6; ++i) {
      if (c - 3 + i < 0) continue;
      f.KaraokeLineWidth[i] = s.MeasureTextWidth(k.Line(c - 3 + i));
      f.KaraokeLinePos[i] = CentredInRow(f.KaraokeRow[i], f.KaraokeLineWidth[i]);
    }
    for (int i = 0; i < 6; ++i) {
      if (c - 3 + i < 0) continue;
      const std::string text = StripAltColorMarker(k.Line(c - 3 + i), false);
      const bool fitted = f.KaraokeLineWidth[i] > W;
      if (fitted) FitKaraokeLine(f.KaraokeLineWidth[i], W, static_cast<uint8_t>(i), 1.0f, text);
      RedrawKaraokeRect(f.KaraokeRow[i]);
      DrawKaraokeStyledLine(text, f.KaraokeLinePos[i], i == 0 ? 0 : 2, i < 3 ? o.ColoreKaraoke : o.BackText);
      // Without this the next row would be drawn at the shrunken scale.
      if (fitted) SetKaraokeFontScale(true, 1.0f);
    }
  }

  SetKaraokeFontScale(true, 1.0f);
  // The sung part takes the current line's font and start.
  const bool fitted = f.KaraokeLineWidth[3] > W;
  if (fitted) FitKaraokeLine(f.KaraokeLineWidth[3], W, 3, 1.0f, k.Line(c));
  const std::string sung = StripAltColorMarker(k.SlotSungText[m], false);
  // The mask keeps the index at 0 or 1, the two entries of the colour pair.
  s.SetForeColor(o.ColoreKaraoke[f.AltColorIndex & 1]);
  s.TextOut(f.KaraokeLinePos[3].x, f.KaraokeLinePos[3].y, sung);
  MoveSingMarker(f.KaraokeLinePos[3].x, f.KaraokeLinePos[3].y, k.SlotSungText[m], false);
  if (fitted) SetKaraokeFontScale(true, 1.0f);
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, in.oneSecond, in.speed);
}

}  // namespace tb
