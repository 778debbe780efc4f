#include "karaoke/video_lyric_strip.h"

#include <cmath>
#include <mutex>

#include "core/ui_state.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kNextLineTop = 74;

void SetStripFontSize(KaraokeSurface& strip, double points) {
  const ProgramSettings& o = Settings();
  strip.SetWindowFont(o.KaraokeFont, points, o.Mbld, o.Mitlc);
}

// The current line's start on a strip: centred across it.
int32_t CentredStart(const KaraokeSurface& strip, const std::string& text) {
  return RoundHalfEven((strip.Width() - strip.TextExtentWidth(text)) / 2.0);
}

// The next line at three quarters of the strip's size, wrapped and centred below the line.
void DrawNextLine(KaraokeSurface& strip, const std::string& next, double points) {
  SetStripFontSize(strip, std::floor(0.75 * points));
  strip.SetForeColor(Settings().ScLineCol);
  strip.DrawTextInRect({0, kNextLineTop, strip.Width(), strip.Height()}, next, true);
  SetStripFontSize(strip, points);
}

}  // namespace

KaraokeSurface& MainVideoStripSurface() {
  static KaraokeSurface strip;
  return strip;
}

KaraokeSurface& MonitorVideoStripSurface() {
  static KaraokeSurface strip;
  return strip;
}

void DrawVideoLyricStrip(bool monitorOpen) {
  const UiState& h = Ui();
  const ProgramSettings& o = Settings();
  if (h.LogoVisible || h.HasCdg || h.DjPanelShown || (!h.TextFile.empty() && !o.ltxtNote) || h.SeekBusy) return;
  KaraokeLyrics& k = Lyrics();
  KaraokeFrameState& f = KarFrame();
  SongKind kind = kNoSong;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  RendererInputs in = KaraokeRendererInputs(false, false);
  if (kind == kVideoSong) {
    in.line = k.AudioCurrentLine;
    in.now = h.VideoPositionMs;
    in.speed = 1;
  }
  KaraokeSurface& strip = MainVideoStripSurface();
  KaraokeSurface& monitor = MonitorVideoStripSurface();
  const double points = o.FontSizeMain - 1;
  const double monitorPoints = h.KarMonitorFontSize - 1;
  const std::string text = StripAltColorMarker(k.Line(in.line), false);

  if (k.SlotRedraw[1] || in.line >= f.StripLastDrawnLineMark) {
    k.SlotRedraw[1] = false;
    f.StripLastDrawnLineMark = in.line + 1;
    SetStripFontSize(strip, points);
    f.StripLineX = CentredStart(strip, text);
    strip.RedrawRect({0, 0, strip.Width(), strip.Height()});
    if (o.kStyle == 1) {
      strip.SetForeColor(o.OutColorShadow);
      strip.TextOut(f.StripLineX - 2, 0, text);
    } else if (o.kStyle >= 2) {
      DrawOutlinedText(strip, text, static_cast<float>(f.StripLineX), 0, o.OutColorShadow);
    }
    strip.SetForeColor(o.BackText[f.AltColorIndex & 1]);
    strip.TextOut(f.StripLineX, 0, text);
    const std::string next = k.Line(in.line + 1);
    if (monitorOpen) {
      SetStripFontSize(monitor, monitorPoints);
      f.StripMonitorLineX = CentredStart(monitor, text);
      monitor.RedrawRect({0, 0, monitor.Width(), monitor.Height()});
      monitor.SetForeColor(o.BackText[f.AltColorIndex & 1]);
      monitor.TextOut(f.StripMonitorLineX, 0, text);
      DrawNextLine(monitor, next, monitorPoints);
    }
    DrawNextLine(strip, next, points);
  }

  // The sung part: always in the normal sung colour, also on alternate-colour lines.
  const QString sung = SungPrefix(text, k.SlotSungText[KaraokeSlot(in.line)]);
  strip.SetForeColor(o.ColoreKaraoke[0]);
  strip.TextOut(f.StripLineX, 0, sung);
  if (monitorOpen) {
    monitor.SetForeColor(o.ColoreKaraoke[0]);
    monitor.TextOut(f.StripMonitorLineX, 0, sung);
  }
  emit karaoke::Events().VideoLyricStripsDrawn();
  emit karaoke::Events().HighlightChordCellRequested(false);
  UpdateSingStartBar(in.now, kind == kMidiSong ? in.oneSecond : 1000, in.speed);
}

}  // namespace tb
