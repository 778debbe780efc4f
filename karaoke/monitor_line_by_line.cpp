// The monitor's "Line by Line (5 rows)" mode: two sung lines, the current one, two to come.
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/monitor_text_renderers.h"
#include "settings/program_settings.h"

namespace tb {

void DrawMonitorLineByLine() {
  const std::optional<RendererInputs> in = MonitorTimeBase(true);
  if (!in) return;
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  KaraokeLyrics& k = Lyrics();
  const MonitorFontRelease release;
  const int32_t line = in->line;
  const auto& r = m.MonitorLineRects;

  if (k.SlotRedraw[0] || line >= m.MonitorNextLine) {
    if (m.MonitorNextLine > line) m.MonitorNextLine = line;
    // After a jump forward the next redraw line catches up three lines a tick.
    m.MonitorNextLine += line > m.MonitorNextLine + 1 ? 3 : line > m.MonitorNextLine ? 2 : 1;
    if (o.ModalitaKaraoke == kNoKaraokeMode) k.SlotRedraw[0] = false;
    for (int i = 0; i < 5; ++i) m.MonitorRowText[i] = line + i - 2 >= 0 ? k.Line(line + i - 2) : std::string();
    SetMonitorFontScale(true, 1.0f);
    for (int i = 0; i < 5; ++i) {
      m.MonitorRowWidth[i] = MonitorTextWidth(m.MonitorRowText[i]);
      CentreMonitorRow(i, i + 1, r[i + 1].top);
    }
    for (int i = 0; i < 5; ++i) DrawMonitorRow(i, m.MonitorRowText[i], i < 2 ? o.ColoreKaraoke : o.BackText, 1.0f, &r[i + 1]);
  }

  SetMonitorFontScale(true, 1.0f);
  const int32_t sungWidth = DrawMonitorSungOverlay(2, k.SlotSungText[KaraokeSlot(line)]);
  if (o.BallBnc && !Ui().SingMarkerSuspended) {
    MoveMonitorBall(m.MonitorRowPos[2].left + sungWidth, m.MonitorRowPos[2].top);
  }
  UpdateMonitorCountdown(*in);
}

}  // namespace tb
