/*
 * Paints a page of four lyric lines and then the sung text over it, on each call that passes the
 * gate. A page turn sets PreDrawPending; reaching the fourth row uses it up by drawing the next
 * page's first two lines over the upper rows. From then on the sung-text loop must leave those
 * rows alone. The font selected after the gate is released at the end.
 */
#include "karaoke/four_line_renderer.h"

#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The first row of the page keeps its shadow level; the rows below carry it 2 px lower.
void DrawPageLine(const std::string& stored, int pos, int32_t width, int32_t W, int pageRow) {
  DrawKaraokePageLine(stored, pos, width, W, pageRow == 0 ? 0 : 2);
}

}  // namespace

void DrawKaraokeModern4Lines() {
  if (!KaraokeDrawingGate(true)) return;
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  KaraokeSurface& s = MainKaraokeSurface();
  SelectKaraokeFont();
  const int32_t W = KaraokeAvailableWidth();
  const RendererInputs in = KaraokeRendererInputs();
  const int32_t line = in.line;
  const int row = KaraokeSlot(line);
  const int32_t first = KaraokePageFirst(line);

  if ((in.kind == kMidiSong || in.kind == kAudioSong) && (k.SlotRedraw[0] || line >= f.LastDrawnLineMark)) {
    if (f.FullClearPending || f.PageNeedsFullClear) {
      f.FullClearPending = f.PageNeedsFullClear = false;
      ClearKaraokeArea();
    } else {
      // The upper rows already show this page: only the lower two are erased.
      RedrawKaraokeRect(f.KaraokeRow[3]);
      RedrawKaraokeRect(f.KaraokeRow[4]);
    }
    k.SlotRedraw[0] = false;
    f.PreDrawPending = true;
    f.LastDrawnLineMark += 4;
    SetKaraokeFontScale(true, 1.0f);
    for (int i = 0; i < 4; ++i) {
      f.KaraokeLineWidth[i] = s.MeasureTextWidth(k.Line(first + i));
      // An empty line of a MIDI song stands where the line below it will begin.
      if (in.kind == kMidiSong && i > 0 && f.KaraokeLineWidth[i - 1] == 0) {
        f.KaraokeLineWidth[i - 1] = f.KaraokeLineWidth[i];
      }
    }
    // Positions wait for the whole width loop, because an empty line gets its width only when the
    // line below it is measured.
    for (int i = 0; i < 4; ++i) f.KaraokeLinePos[i] = CentredInRow(f.KaraokeRow[i + 1], f.KaraokeLineWidth[i]);
    for (int i = 0; i < 4; ++i) DrawPageLine(k.Line(first + i), i, f.KaraokeLineWidth[i], W, i);
  }

  if (row == 3 && f.PreDrawPending) {
    RedrawKaraokeRect(f.KaraokeRow[1]);
    RedrawKaraokeRect(f.KaraokeRow[2]);
    SetKaraokeFontScale(true, 1.0f);
    f.KaraokeLineWidth[4] = s.MeasureTextWidth(k.Line(first + 4));
    f.KaraokeLineWidth[5] = s.MeasureTextWidth(k.Line(first + 5));
    f.KaraokeLinePos[0] = CentredInRow(f.KaraokeRow[1], f.KaraokeLineWidth[4]);
    f.KaraokeLinePos[1] = CentredInRow(f.KaraokeRow[2], f.KaraokeLineWidth[5]);
    // Slot 0 now stands on the next page's first line; with its sung text emptied, the loop below
    // cannot paint the old line over it.
    k.SlotSungText[0].clear();
    DrawPageLine(k.Line(first + 4), 0, f.KaraokeLineWidth[4], W, 0);
    DrawPageLine(k.Line(first + 5), 1, f.KaraokeLineWidth[5], W, 1);
    f.PreDrawPending = false;
  }

  // Leaving from the fourth row, the upper rows already show the next page. After a jump from an
  // earlier row they would still hold the old one, so the whole area is cleared.
  f.PageNeedsFullClear = row != 3;

  SetKaraokeFontScale(true, 1.0f);
  for (int i = 0; i <= row; ++i) {
    // Row 1 holds the next page's second line once the look-ahead has drawn it.
    if (i == 1 && !f.PreDrawPending) continue;
    const bool fitted = f.KaraokeLineWidth[i] > W;
    if (fitted) FitKaraokeLine(f.KaraokeLineWidth[i], W, static_cast<uint8_t>(i), 1.0f, k.Line(first + i));
    const std::string sung = StripAltColorMarker(k.SlotSungText[i], false);
    s.SetForeColor(o.ColoreKaraoke[f.AltColorIndex & 1]);
    s.TextOut(f.KaraokeLinePos[i].x, f.KaraokeLinePos[i].y, sung);
    // Fitting changes the font, so the full scale is set again before the next line is painted.
    if (fitted) SetKaraokeFontScale(true, 1.0f);
  }

  MoveSingMarker(f.KaraokeLinePos[row].x, f.KaraokeLinePos[row].y, k.SlotSungText[row]);
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, in.oneSecond, in.speed);
  ReleaseKaraokeFont();
}

}  // namespace tb
