/*
 * Draws a page of six lyric lines and paints the sung text over the lines reached so far. The page
 * itself is laid out only when a redraw is due; the sung text, the marker and the start bar are
 * updated on each call that passes the early returns. Line widths and positions come from the
 * shared frame state.
 */
#include "karaoke/six_line_music_stand_renderer.h"

#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "karaoke/music_stand_renderer.h"
#include "settings/program_settings.h"

namespace tb {
void DrawKaraokeMusicStand6() {
  if (!KaraokeDrawingGate(true)) return;
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  KaraokeSurface& s = MainKaraokeSurface();
  const int32_t W = KaraokeAvailableWidth();
  const RendererInputs in = KaraokeRendererInputs(false, false);
  if (in.kind == kAudioSong && k.SyllableCount == 0) {
    emit karaoke::Events().HighlightChordCellRequested(false);
    return;
  }
  const int slot = KaraokeSlot(in.line);
  const int32_t first = KaraokePageFirst(in.line);
  SelectKaraokeFont();
  const KaraokeFontRelease release;

  if (k.SlotRedraw[0] || in.line >= f.LastDrawnLineMark) {
    ClearKaraokeArea();
    k.SlotRedraw[0] = false;
    f.LastDrawnLineMark += 4;
    SetKaraokeFontScale(true, 1.0f);
    LayMusicStandPage(first, false);
    for (int i = 0; i < 6; ++i) DrawKaraokePageLine(k.Line(first + i), i, f.KaraokeLineWidth[i], W, i == 0 ? 0 : 2);
  }

  SetKaraokeFontScale(true, 1.0f);
  // Starting from slot 0 repaints the earlier lines of the page too, not just the current one.
  for (int i = 0; i <= slot; ++i) {
    const bool fitted = f.KaraokeLineWidth[i] > W;
    if (fitted) FitKaraokeLine(f.KaraokeLineWidth[i], W, static_cast<uint8_t>(i), 1.0f, k.Line(first + i));
    const std::string text = StripAltColorMarker(k.SlotSungText[i], false);
    s.SetForeColor(o.ColoreKaraoke[f.AltColorIndex & 1]);
    s.TextOut(f.KaraokeLinePos[i].x, f.KaraokeLinePos[i].y, text);
    // The fitted scale belongs to one line; left in place it would shrink the lines after it.
    if (fitted) SetKaraokeFontScale(true, 1.0f);
  }

  MoveSingMarker(f.KaraokeLinePos[slot].x, f.KaraokeLinePos[slot].y, k.SlotSungText[slot]);
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, in.oneSecond, in.speed);
}

}  // namespace tb
