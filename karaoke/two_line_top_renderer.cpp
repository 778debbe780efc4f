#include "karaoke/two_line_top_renderer.h"

#include <algorithm>

#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

void DrawLine(const std::string& stored, int pos, int32_t W) {
  DrawKaraokePageLine(stored, pos, KarFrame().KaraokeLineWidth[pos], W, 0);
}

}  // namespace

void DrawKaraokeTwoLinesTop(bool karaokeVariant) {
  if (!KaraokeDrawingGate(false)) return;
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  KaraokeSurface& s = MainKaraokeSurface();
  const bool chords = !karaokeVariant && Chords().HasChords;
  SelectKaraokeFont();
  const int32_t W = KaraokeAvailableWidth();
  const RendererInputs in = KaraokeRendererInputs();
  const int32_t line = in.line;

  if ((in.kind == kMidiSong || in.kind == kAudioSong) && (k.SlotRedraw[0] || line >= f.LastDrawnLineMark)) {
    // Each old line goes from 16 px above its left end, its chord line with it.
    const KaraokeTextPos old0 = f.KaraokeLinePos[0], old1 = f.KaraokeLinePos[1];
    RedrawKaraokeRect({old0.x, old0.y - kChordRise, f.KaraokeRow[1].right, f.KaraokeRow[1].bottom});
    RedrawKaraokeRect({old1.x, old1.y - kChordRise, f.KaraokeRow[2].right, f.KaraokeRow[2].bottom});
    k.SlotRedraw[0] = false;
    f.LastDrawnLineMark = line + 1;
    SetKaraokeFontScale(true, 1.0f);
    f.KaraokeLineWidth[0] = s.MeasureTextWidth(k.Line(line));
    f.KaraokeLineWidth[1] = s.MeasureTextWidth(k.Line(line + 1));
    if (!karaokeVariant) {
      // An empty lyric line is centred on its chords.
      if (f.KaraokeLineWidth[0] == 0) f.KaraokeLineWidth[0] = s.MeasureTextWidth(ChordRowOf(line));
      if (f.KaraokeLineWidth[1] == 0) f.KaraokeLineWidth[1] = s.MeasureTextWidth(ChordRowOf(line + 1));
    }
    const double centre = (f.KaraokeRow[0].left + f.KaraokeRow[0].right) / 2.0;
    f.KaraokeLinePos[0] = {RoundHalfEven(centre - f.KaraokeLineWidth[0] / 2.0), f.KaraokeRow[0].top};
    f.KaraokeLinePos[1] = {RoundHalfEven(centre - f.KaraokeLineWidth[1] / 2.0), f.KaraokeRow[1].top};
    DrawLine(k.Line(line), 0, W);
    DrawLine(k.Line(line + 1), 1, W);
    SetKaraokeFontScale(true, 0.5f);
    if (chords) {
      s.SetForeColor(o.ChrdColBk);
      s.TextOut(f.KaraokeLinePos[0].x, f.KaraokeLinePos[0].y - kChordRise, ChordRowOf(line));
      s.TextOut(f.KaraokeLinePos[1].x, f.KaraokeLinePos[1].y - kChordRise, ChordRowOf(line + 1));
    }
    if (in.kind == kAudioSong) {
      ReleaseKaraokeFont();
      SetKaraokeFontScale(true, 1.0f);
      SelectKaraokeFont();
    } else {
      SetKaraokeFontScale(true, 1.0f);
    }
  }

  const std::string text = StripAltColorMarker(k.Line(line), false);
  s.SetForeColor(o.ColoreKaraoke[f.AltColorIndex & 1]);
  const bool fitted = f.KaraokeLineWidth[0] > W;
  if (fitted) {
    FitKaraokeLine(f.KaraokeLineWidth[0], W, 0, 1.0f, text);
  } else {
    SetKaraokeFontScale(true, 1.0f);
  }
  const std::string& sung = k.SlotSungText[KaraokeSlot(line)];
  s.TextOut(f.KaraokeLinePos[0].x, f.KaraokeLinePos[0].y, SungPrefix(text, sung));
  if (fitted) SetKaraokeFontScale(true, 1.0f);
  if (chords) {
    SetKaraokeFontScale(true, 0.5f);
    const QString row = DisplayText(ChordRowOf(line));
    const qsizetype m = std::min(DisplayText(PlayedChordsOf(line)).size(), row.size());
    s.SetForeColor(o.ChrdCol);
    s.TextOut(f.KaraokeLinePos[0].x, f.KaraokeLinePos[0].y - kChordRise, row.left(m));
    ReleaseKaraokeFont();
    SetKaraokeFontScale(true, 1.0f);
    SelectKaraokeFont();
  }
  MoveSingMarker(f.KaraokeLinePos[0].x, f.KaraokeLinePos[0].y, sung);
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, in.oneSecond, in.speed);
  ReleaseKaraokeFont();
}

}  // namespace tb
