/*
 * Paints the current lyric line with its sung part over it and the next line in another row, and
 * holds the gate, input, text and count-down helpers this needs. DrawKaraokeClassic passes
 * KaraokeDrawingGate first, then takes its line and times from KaraokeRendererInputs. The base
 * text is painted on a line change or a forced redraw, while the sung part is painted on each call
 * that passes the gate. The line width and position kept in KarFrame link the two, so they must
 * last until the next line change.
 */
#include "karaoke/classic_renderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {

// The checks run in order and the first that holds decides the tick. Some of them still act before
// refusing, by switching off the chord cell highlight or clearing the area.
bool KaraokeDrawingGate(bool withDjStep) {
  const UiState& h = Ui();
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  if (h.LogoVisible) return false;
  if (h.HasCdg) {
    DrawKaraokeNoLyrics();
    return false;
  }
  if (h.SongHasLinkedPdf && (o.MediaImgMode == 0 || o.MediaImgMode == 2)) {
    k.SlotRedraw[0] = false;
    DrawKaraokeNoLyrics();
    return false;
  }
  if (withDjStep && h.DjPanelShown) return false;
  if (h.SeekBusy) return false;
  if (!h.TextFile.empty() && !o.ltxtNote && (o.txtKmon == 0 || o.txtKmon == 2)) {
    // The linked text file takes the area: it is cleared at each new line.
    SongKind kind = kNoSong;
    {
      std::lock_guard lock(EngineMutex());
      kind = Song().SongKind;
    }
    const int32_t index = kind == kMidiSong ? k.CurrentLine : kind == kAudioSong ? k.AudioCurrentLine : 0;
    KaraokeFrameState& f = KarFrame();
    if (k.SlotRedraw[0] || index >= f.LastDrawnLineMark) {
      ClearKaraokeArea();
      k.SlotRedraw[0] = false;
      f.LastDrawnLineMark = index + 1;
    }
    emit karaoke::Events().HighlightChordCellRequested(false);
    return false;
  }
  return true;
}

RendererInputs KaraokeRendererInputs(bool blink, bool labelLine) {
  RendererInputs in;
  KaraokeLyrics& k = Lyrics();
  UiState& h = Ui();
  double position = 0, ratio = 1, msPerUnit = 1;
  {
    std::lock_guard lock(EngineMutex());
    const SongModel& song = Song();
    in.kind = song.SongKind;
    position = song.SongPosition;
    ratio = song.TempoRatio;
    msPerUnit = song.msTimeBase ? 1.0 : song.InitialMsPerTick;
  }
  if (in.kind == kMidiSong) {
    in.line = k.CurrentLine;
    in.now = RoundHalfEven(position);
    in.speed = static_cast<float>(ratio);
    const float unit = static_cast<float>(msPerUnit);
    // At 2.5 ms per unit one second is 400 units; a unit of zero or less falls back to 1000
    // instead of dividing.
    in.oneSecond = unit > 0 ? static_cast<int32_t>(std::floor(1000.0f / unit)) : 1000;
  } else if (in.kind == kAudioSong) {
    // The flip happens on the call itself, so two calls in one tick with blink set would cancel
    // out.
    if (blink) h.BeatBlink = !h.BeatBlink;
    in.line = k.AudioCurrentLine;
    in.now = AudioState().SongPositionMs;
    in.speed = AudioState().TempoRatio;
    in.oneSecond = 1000;
    if (labelLine && k.SyllableCount == 0) k.SlotLineText[0] = h.LabelCurrentCaption;
  } else {
    // Other kinds, video included, keep the defaults; speed 0 then stops StepSingStartCountdown
    // from starting a bar.
    in.kind = kNoSong;
  }
  return in;
}

int32_t KaraokeAvailableWidth() { return KarFrame().KaraokeRow[1].Width(); }

void DrawKaraokeBaseLine(const std::string& text, const KaraokeTextPos& pos, int shadowDrop) {
  DrawKaraokeStyledLine(text, pos, shadowDrop, Settings().BackText);
}

void DrawKaraokeStyledLine(const std::string& text, const KaraokeTextPos& pos, int shadowDrop,
                           const std::array<int32_t, 2>& colours) {
  const ProgramSettings& o = Settings();
  KaraokeSurface& s = MainKaraokeSurface();
  const QString shown = DisplayText(text);
  if (o.kStyle == 1) {
    s.SetForeColor(o.OutColorShadow);
    s.TextOut(pos.x - 2, pos.y + shadowDrop, shown);
  } else if (o.kStyle >= 2 && o.kStyle <= 5) {
    DrawOutlinedText(s, text, static_cast<float>(pos.x), static_cast<float>(pos.y), o.OutColorShadow);
  }
  // AltColorIndex comes from the last StripAltColorMarker call made with keep false, so a line
  // must be stripped before it is drawn.
  s.SetForeColor(colours[KarFrame().AltColorIndex & 1]);
  s.TextOut(pos.x, pos.y, shown);
}

QString SungPrefix(const std::string& text, const std::string& sungText) {
  const QString whole = DisplayText(text);
  // The length is counted on the converted text, not in bytes, because the cut is made there too.
  // Passing keep as true leaves AltColorIndex alone. A sung "&Ciao" takes 4 characters, "Ciao",
  // from "Ciao mondo".
  const qsizetype n = DisplayText(StripAltColorMarker(sungText, true)).size();
  return whole.left(std::min(n, whole.size()));
}

// pos must be a valid index of KaraokeLinePos with its entry filled in beforehand: FitKaraokeLine
// sets just x, and runs here just for a line wider than W.
void DrawKaraokePageLine(const std::string& stored, int pos, int32_t width, int32_t W, int shadowDrop) {
  const std::string text = StripAltColorMarker(stored, false);
  const bool fitted = width > W;
  if (fitted) FitKaraokeLine(width, W, static_cast<uint8_t>(pos), 1.0f, text);
  DrawKaraokeBaseLine(text, KarFrame().KaraokeLinePos[pos], shadowDrop);
  if (fitted) SetKaraokeFontScale(true, 1.0f);
}

KaraokeTextPos CentredInRow(const KaraokeRect& row, int32_t width) {
  return {RoundHalfEven((row.left + row.right) / 2.0 - width / 2.0), row.top};
}

int KaraokeSlot(int32_t line) { return ((line % 4) + 4) % 4; }

int32_t KaraokePageFirst(int32_t line) { return line - KaraokeSlot(line); }

namespace {
const std::string& RowOf(const std::vector<std::string>& rows, int32_t line) {
  // Static, because the caller receives a reference that must outlive the call.
  static const std::string kNone;
  return line >= 0 && line < static_cast<int32_t>(rows.size()) ? rows[line] : kNone;
}
}  // namespace

const std::string& ChordRowOf(int32_t line) { return RowOf(Chords().ChordLineText, line); }
const std::string& PlayedChordsOf(int32_t line) { return RowOf(Chords().ChordLineSung, line); }

void DrawKaraokeNoLyrics() { emit karaoke::Events().HighlightChordCellRequested(false); }

void MoveSingMarker(int32_t x, int32_t y, const std::string& sungText, bool fontModeRule) {
  const ProgramSettings& o = Settings();
  const UiState& h = Ui();
  // DrawKaraokeClassic has put the font back to normal size by the time the width is measured
  // here, so after a fitted line the marker would miss the end of the sung text.
  if (!o.BallBnc || h.SingMarkerSuspended || h.HasCdg || (fontModeRule && o.modestfont != 0)) return;
  SingMarkerShape& marker = KarFrame().circleText;
  marker.FillColor = h.BeatBlink ? o.BackText[0] : o.ColoreKaraoke[0];
  marker.Visible = false;
  marker.left = x + MainKaraokeSurface().MeasureTextWidth(sungText);
  marker.top = y - 20;
  marker.Visible = true;
}

std::optional<int32_t> StepSingStartCountdown(int32_t& index, bool& shown, int32_t now, int32_t oneSecond,
                                              float speed) {
  std::optional<int32_t> bar;
  const int32_t s = SingStartTime(std::clamp(index, 0, kMaxSyllables));
  // With a start at 5000, now at 1000, one second as 1000 and speed 2, the bar gets (5000 - 1000)
  // / 2 = 2000. shown prevents a second start for the same entry, and the test on speed avoids a
  // division by zero.
  if (s - now > oneSecond && !shown && speed != 0) {
    shown = true;
    bar = RoundHalfEven((s - now) / speed);
  }
  if (now > s && index < kMaxSyllables) {
    // The index skips the entries already behind now, so after a long gap it lands on the next one
    // not yet passed, or on kMaxSyllables.
    shown = false;
    while (index < kMaxSyllables && now > SingStartTime(index)) ++index;
    bar = 0;
  }
  return bar;
}

void ResetSingStartCountdowns() {
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  k.SingStartIndex = 0;
  k.MonitorSingStartIndex = 0;
  k.MonitorSingStartShown = false;
  KarFrame().SingStartShown = false;
}

void UpdateSingStartBar(int32_t now, int32_t oneSecond, float speed) {
  if (!Settings().Mmon_bar) return;
  KaraokeLyrics& k = Lyrics();
  const std::optional<int32_t> bar =
      StepSingStartCountdown(k.SingStartIndex, KarFrame().SingStartShown, now, oneSecond, speed);
  if (bar) emit karaoke::Events().ShowSingStartBarRequested(*bar);
}

void DrawKaraokeClassic() {
  if (!KaraokeDrawingGate(true)) return;
  const ProgramSettings& o = Settings();
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  KaraokeSurface& s = MainKaraokeSurface();
  SelectKaraokeFont();
  const int32_t W = KaraokeAvailableWidth();
  const RendererInputs in = KaraokeRendererInputs();
  const int32_t line = in.line;
  if ((in.kind == kMidiSong || in.kind == kAudioSong) && (k.SlotRedraw[0] || line >= f.LastDrawnLineMark)) {
    ClearKaraokeArea();
    k.SlotRedraw[0] = false;
    f.LastDrawnLineMark = line + 1;
    SetKaraokeFontScale(true, 1.0f);
    const KaraokeRect& row2 = f.KaraokeRow[2];
    const int32_t w = s.MeasureTextWidth(k.Line(line));
    f.KaraokeLineWidth[0] = w;
    f.KaraokeLinePos[1] = {RoundHalfEven((row2.left + row2.right) / 2.0 - w / 2.0), row2.top};
    const std::string text = StripAltColorMarker(k.Line(line), false);
    if (w > W) FitKaraokeLine(w, W, 1, 1.0f, text);
    DrawKaraokeBaseLine(text, f.KaraokeLinePos[1], 0);
    // The next line: smaller, muted, with a one-pixel shadow whatever the style.
    SetKaraokeFontScale(true, o.ScLine);
    const std::string next = StripAltColorMarker(k.Line(line + 1), false);
    const int32_t w2 = s.MeasureTextWidth(next);
    f.KaraokeLineWidth[1] = w2;
    const bool nextFitted = w2 > W;
    if (nextFitted) FitKaraokeLine(w2, W, 2, o.ScLine, next);
    const bool wrap = in.kind == kAudioSong;
    s.SetForeColor(o.OutColorShadow);
    s.DrawTextInRect(f.KaraokeRowShadow[3], next, wrap);
    s.SetForeColor(o.ScLineCol);
    s.DrawTextInRect(f.KaraokeRow[3], next, wrap);
    if (in.kind == kMidiSong) {
      // SelectKaraokeFont takes its pixel size from the window font, so the scale is restored
      // between release and selection.
      ReleaseKaraokeFont();
      SetKaraokeFontScale(true, 1.0f);
      SelectKaraokeFont();
    } else if (nextFitted) {
      SetKaraokeFontScale(true, 1.0f);
    }
  }
  SetKaraokeFontScale(true, 1.0f);
  // Stripping the next line may have changed AltColorIndex; this call sets it back for the current
  // line before the sung colour is picked.
  const std::string text = StripAltColorMarker(k.Line(line), false);
  s.SetForeColor(o.ColoreKaraoke[f.AltColorIndex & 1]);
  const bool fitted = f.KaraokeLineWidth[0] > W;
  if (fitted) {
    FitKaraokeLine(f.KaraokeLineWidth[0], W, 1, 1.0f, text);
  } else {
    SetKaraokeFontScale(true, 1.0f);
  }
  const std::string& sung = k.SlotSungText[KaraokeSlot(line)];
  // Same origin and same fitting as the base line, so the sung letters cover the ones beneath
  // them.
  s.TextOut(f.KaraokeLinePos[1].x, f.KaraokeLinePos[1].y, SungPrefix(text, sung));
  if (fitted) SetKaraokeFontScale(true, 1.0f);
  MoveSingMarker(f.KaraokeLinePos[1].x, f.KaraokeLinePos[1].y, sung);
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, in.oneSecond, in.speed);
}

}  // namespace tb
