// The monitor's "Music stand 4 + 1" mode: a page of four lines and a preview of the next.
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/monitor_text_renderers.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The first 30 characters of the next page's first three lines, then "...".
std::string NextPagePreview(const KaraokeLyrics& k, int32_t P) {
  const std::string joined = StripAltColorMarker(k.Line(P + 4), true) + " " + StripAltColorMarker(k.Line(P + 5), true) +
                             " " + StripAltColorMarker(k.Line(P + 6), true);
  return LyricLeft(joined, 30) + "...";
}

}  // namespace

void DrawMonitorMusicStand() {
  const std::optional<RendererInputs> in = MonitorTimeBase(true);
  if (!in) return;
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  KaraokeLyrics& k = Lyrics();
  const MonitorFontRelease release;
  const int32_t line = in->line;
  const int u = KaraokeSlot(line);
  const int32_t P = KaraokePageFirst(line);
  const auto& r = m.MonitorLineRects;

  if (k.SlotRedraw[0] || line >= m.MonitorNextLine) {
    m.MonitorNextLine = P + 4;
    LayoutKarMonitorArea();
    if (o.ModalitaKaraoke == kNoKaraokeMode) k.SlotRedraw[0] = false;
    for (int i = 0; i < 4; ++i) m.MonitorRowText[i] = k.Line(P + i);
    m.MonitorRowText[4] = NextPagePreview(k, P);
    SetMonitorFontScale(true, 1.0f);
    for (int i = 0; i < 4; ++i) {
      m.MonitorRowWidth[i] = MonitorTextWidth(m.MonitorRowText[i]);
      CentreMonitorRow(i, i + 1, r[i + 1].top);
    }
    for (int i = 0; i < 4; ++i) DrawMonitorRow(i, m.MonitorRowText[i], o.BackText, 1.0f);
    SetMonitorFontScale(true, o.ScLine);
    m.MonitorRowWidth[4] = MonitorTextWidth(m.MonitorRowText[4]);
    CentreMonitorRow(4, 5, r[5].top);
    // The preview has no marker: the row drawing keeps the colour it is given.
    DrawMonitorRow(4, m.MonitorRowText[4], {o.ScLineCol, o.ScLineCol}, o.ScLine);
    SetMonitorFontScale(true, 1.0f);
  }

  for (int i = 0; i <= u; ++i) {
    SetMonitorFontScale(true, 1.0f);
    // The page's first line, once finished, is overlaid whole.
    DrawMonitorSungOverlay(i, i == 0 && u > 0 ? m.MonitorRowText[0] : k.SlotSungText[i]);
  }
  if (o.BallBnc && !Ui().SingMarkerSuspended && o.ModalitaKaraoke != kMusicStandChordsMode && o.modestfont == 0) {
    MoveMonitorBall(m.MonitorRowPos[u].left + MonitorTextWidth(k.SlotSungText[u]), m.MonitorRowPos[u].top);
  }
  UpdateMonitorCountdown(*in);
}

}  // namespace tb
