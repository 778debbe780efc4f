/*
 * Draws a six-line lyric page on the main surface and colours the sung part over it. A tick that
 * reaches a new page, or finds a redraw requested, clears the area, lays out widths and positions
 * and paints the base text, preview and chord rows. Later ticks reuse that geometry from the
 * shared frame state and repaint just the reached lines, so the layout has to come before any sung
 * text. Font scale is shared state too: each step sets the scale it needs and puts it back.
 */
#include "karaoke/music_stand_renderer.h"

#include <algorithm>

#include "core/numbered_kinds.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "settings/program_settings.h"

namespace tb {

// Measures in the font selected at the time, so the caller sets the full text scale first. The
// stored widths also decide later whether a line must be narrowed.
void LayMusicStandPage(int32_t first, bool chordWidths) {
  KaraokeFrameState& f = KarFrame();
  const KaraokeSurface& s = MainKaraokeSurface();
  const KaraokeLyrics& k = Lyrics();
  for (int i = 0; i < 6; ++i) f.KaraokeLineWidth[i] = s.MeasureTextWidth(k.Line(first + i));
  if (chordWidths) {
    for (int i = 0; i < 6; ++i) {
      // A line without words has width 0 and would start at the row's centre; the chord row's
      // width lets its chords be centred instead.
      if (f.KaraokeLineWidth[i] == 0) f.KaraokeLineWidth[i] = s.MeasureTextWidth(ChordRowOf(first + i));
    }
  }
  for (int i = 0; i < 6; ++i) f.KaraokeLinePos[i] = CentredInRow(f.KaraokeRow[i], f.KaraokeLineWidth[i]);
}

void DrawKaraokeMusicStand() {
  if (!KaraokeDrawingGate(true)) return;
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  KaraokeSurface& s = MainKaraokeSurface();
  const bool withChords = o.ModalitaKaraoke == kMusicStandChordsMode;
  const int32_t W = KaraokeAvailableWidth();
  const RendererInputs in = KaraokeRendererInputs();
  const int slot = KaraokeSlot(in.line);
  const int32_t first = KaraokePageFirst(in.line);

  if ((in.kind == kMidiSong || in.kind == kAudioSong) && (k.SlotRedraw[0] || in.line >= f.LastDrawnLineMark)) {
    ClearKaraokeArea();
    k.SlotRedraw[0] = false;
    f.LastDrawnLineMark += 4;
    SetKaraokeFontScale(true, 1.0f);
    LayMusicStandPage(first, true);
    for (int i = 0; i < 4; ++i) DrawKaraokePageLine(k.Line(first + i), i, f.KaraokeLineWidth[i], W, i == 0 ? 0 : 2);
    // The preview lines: muted, plain, never in the alternate colours.
    for (int i = 4; i < 6; ++i) {
      const std::string text = StripAltColorMarker(k.Line(first + i), false);
      const bool fitted = f.KaraokeLineWidth[i] > W;
      if (fitted) FitKaraokeLine(f.KaraokeLineWidth[i], W, static_cast<uint8_t>(i), 1.0f, text);
      s.SetForeColor(o.ScLineCol);
      s.TextOut(f.KaraokeLinePos[i].x, f.KaraokeLinePos[i].y, text);
      // Without this the narrowed font would carry over to the next preview line.
      if (fitted) SetKaraokeFontScale(true, 1.0f);
    }
    SetKaraokeFontScale(true, 0.5f);
    if (withChords && Chords().HasChords) {
      s.SetForeColor(o.ChrdColBk);
      for (int i = 0; i < 6; ++i) {
        s.TextOut(f.KaraokeLinePos[i].x, f.KaraokeLinePos[i].y - kChordRise, ChordRowOf(first + i));
      }
    }
    SetKaraokeFontScale(true, 0.0f);
  }

  for (int i = 0; i <= slot; ++i) {
    const std::string text = StripAltColorMarker(k.SlotSungText[i], false);
    s.SetForeColor(o.ColoreKaraoke[f.AltColorIndex & 1]);
    SetKaraokeFontScale(true, 1.0f);
    // The whole line is fitted, so its sung part gets the line's narrowed font and start.
    const bool fitted = f.KaraokeLineWidth[i] > W;
    if (fitted) FitKaraokeLine(f.KaraokeLineWidth[i], W, static_cast<uint8_t>(i), 1.0f, k.Line(first + i));
    s.TextOut(f.KaraokeLinePos[i].x, f.KaraokeLinePos[i].y, text);
    if (fitted) SetKaraokeFontScale(true, 1.0f);
    s.SetForeColor(o.ChrdCol);
    SetKaraokeFontScale(true, 0.5f);
    const QString row = DisplayText(ChordRowOf(first + i));
    // The played chords serve only as a length: that many displayed characters of the full row are
    // coloured, so they fall on the chords already drawn. The smaller size keeps the cut within
    // the row.
    const qsizetype n = std::min(DisplayText(PlayedChordsOf(first + i)).size(), row.size());
    s.TextOut(f.KaraokeLinePos[i].x, f.KaraokeLinePos[i].y - kChordRise, row.left(n));
    ReleaseKaraokeFont();
    SetKaraokeFontScale(true, 0.0f);
    SelectKaraokeFont();
  }

  if (!withChords) MoveSingMarker(f.KaraokeLinePos[slot].x, f.KaraokeLinePos[slot].y, k.SlotSungText[slot]);
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, in.oneSecond, in.speed);
}

}  // namespace tb
