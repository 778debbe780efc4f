// The monitor's "Tamboro Classic" mode: the current line large, the next one smaller below.
#include <algorithm>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/monitor_text_renderers.h"
#include "settings/program_settings.h"

namespace tb {

// The two rows are drawn only when the line changes or a redraw is asked for; the sung part is
// painted over the first row on each call that has a time base.
void DrawMonitorClassic() {
  const std::optional<RendererInputs> in = MonitorTimeBase(false);
  if (!in) return;
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  KaraokeLyrics& k = Lyrics();
  KaraokeSurface& s = MonitorKaraokeSurface();
  const int32_t line = in->line;
  const auto& r = m.MonitorLineRects;

  if (k.SlotRedraw[0] || line >= m.MonitorNextLine) {
    LayoutKarMonitorArea();
    m.MonitorNextLine = line + 1;
    if (o.ModalitaKaraoke == kNoKaraokeMode) k.SlotRedraw[0] = false;
    // Widths are measured in the selected font, so each row's scale is set before its text is
    // measured and centred.
    SetMonitorFontScale(true, 1.0f);
    m.MonitorRowText[0] = k.Line(line);
    m.MonitorRowWidth[0] = MonitorTextWidth(m.MonitorRowText[0]);
    CentreMonitorRow(0, 2, r[2].top);
    DrawMonitorRow(0, m.MonitorRowText[0], o.BackText, 1.0f);
    SetMonitorFontScale(true, o.ScLine);
    m.MonitorRowText[1] = k.Line(line + 1);
    m.MonitorRowWidth[1] = MonitorTextWidth(m.MonitorRowText[1]);
    CentreMonitorRow(1, 4, r[4].top);
    DrawMonitorRow(1, m.MonitorRowText[1], {o.ScLineCol, o.ScLineCol}, o.ScLine);
    SetMonitorFontScale(true, 1.0f);
  }

  // Only a prefix of the line's own text, so the sung part lies exactly over it.
  const std::string& sung = k.SlotSungText[KaraokeSlot(line)];
  const std::string d = StripAltColorMarker(k.Line(line), false);
  s.SetForeColor(o.ColoreKaraoke[KarFrame().AltColorIndex & 1]);
  const bool fitted = m.MonitorRowWidth[0] > m.MonitorMaxTextWidth;
  // Also sets the row's left edge, so it has to come before TextOut reads that position.
  if (fitted) FitMonitorRow(m.MonitorRowWidth[0], m.MonitorMaxTextWidth, 0, 1.0f, d);
  const QString shown = DisplayText(d);
  // Lengths are compared after conversion to display text, since byte counts of the stored strings
  // could cut at the wrong character.
  const qsizetype n = std::min<qsizetype>(DisplayText(sung).size(), shown.size());
  s.TextOut(m.MonitorRowPos[0].left, m.MonitorRowPos[0].top, shown.left(n));
  if (fitted) SetMonitorFontScale(true, 1.0f);

  // With modestfont 0 the fitting calls leave the font alone, so the sung width is measured in the
  // font just drawn with.
  if (o.BallBnc && !Ui().SingMarkerSuspended && o.modestfont == 0) {
    MoveMonitorBall(m.MonitorRowPos[0].left + MonitorTextWidth(sung), m.MonitorRowPos[0].top);
  }
  UpdateMonitorCountdown(*in);
}

}  // namespace tb
