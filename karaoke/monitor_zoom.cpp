// The monitor's "Karaoke Zoom mode": the current line across three rows, broken once when
// it is wider than the window, and a short preview of the lines to come below it.
#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/monitor_text_renderers.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr char kBreak = '\r';
// Counts only the lyric characters taken; the leading space and the three dots come on top, so the
// preview holds at most 44.
constexpr size_t kPreviewChars = 40;

// The text left-aligned from (left, top), a new line at each CR; returns the height drawn.
int DrawBrokenText(KaraokeSurface& s, int32_t left, int32_t top, const QString& text) {
  // The row spacing comes from the font selected at the moment of the call, so the font scale must
  // be set before drawing.
  const int lineHeight = QFontMetrics(s.SelectedFont()).height();
  const QStringList lines = text.split(QLatin1Char(kBreak));
  for (qsizetype i = 0; i < lines.size(); ++i) s.TextOut(left, top + static_cast<int>(i) * lineHeight, lines[i]);
  return lineHeight * static_cast<int>(lines.size());
}

}  // namespace

// The CR takes the place of a space instead of being added, so every character keeps its index and
// a count of sung characters fits the broken text as well as the stored one. If "one two" is
// already too wide, "one two three" becomes "one\rtwo three " with a trailing space. A single word
// is never broken, however wide.
std::string FitZoomLine(const std::string& text, int32_t maxWidth) {
  if (text.empty()) return {};
  std::vector<std::string> words;
  size_t from = 0;
  for (size_t at; (at = text.find(' ', from)) != std::string::npos; from = at + 1) words.push_back(text.substr(from, at - from));
  words.push_back(text.substr(from));
  if (words.size() == 1) return text;
  std::string acc;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    acc += words[i] + " ";
    // The next word is measured together with what is gathered so far, so the break falls before
    // the word that would overflow.
    if (MonitorTextWidth(acc + words[i + 1]) > maxWidth) {
      acc.back() = kBreak;
      for (size_t j = i + 1; j < words.size(); ++j) acc += words[j] + " ";
      return acc;
    }
  }
  return text;
}

// Works in two layers: the base text and preview are laid out once when a line begins, and the
// sung part is painted over the stored layout on each tick that passes the gate.
void DrawMonitorZoom() {
  if (!MonitorDrawingGate()) return;
  const RendererInputs in = KaraokeRendererInputs(false, false);
  if (in.kind != kMidiSong && in.kind != kAudioSong) return;
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  KaraokeLyrics& k = Lyrics();
  KaraokeSurface& s = MonitorKaraokeSurface();
  const int32_t line = in.line;
  const auto& r = m.MonitorLineRects;
  KaraokeRect& current = m.MonitorRowPos[0];

  // MonitorNextLine is set to line + 1, so a line already laid out is skipped until the song moves
  // on or the slot is flagged. A step back to an earlier line is therefore redrawn only through
  // the flag.
  if (k.SlotRedraw[0] || line >= m.MonitorNextLine) {
    SetMonitorFontScale(true, 1.0f);
    LayoutKarMonitorArea();
    m.MonitorNextLine = line + 1;
    // The flag is shared with the main screen's renderers, such as the music stand, which clears
    // it itself. Clearing it here while a main mode runs could cost that screen its redraw.
    if (o.ModalitaKaraoke == kNoKaraokeMode) k.SlotRedraw[0] = false;
    const std::string d = StripAltColorMarker(k.Line(line), false);
    const int32_t W = s.Width();
    m.ZoomLineText = FitZoomLine(d, W);
    const size_t cr = m.ZoomLineText.find(kBreak);
    const int32_t w = cr != std::string::npos && cr > 0
                          ? std::max(MonitorTextWidth(m.ZoomLineText.substr(0, cr)),
                                     MonitorTextWidth(m.ZoomLineText.substr(cr + 1)))
                          : MonitorTextWidth(m.ZoomLineText);
    m.MonitorRowWidth[0] = w;
    // Centred on the middle of row 2: with that row spanning 0 to 1280 and a width of 900, the
    // left edge is 640 - 450 = 190. Text still wider than the window starts at 0, so its beginning
    // stays visible.
    current = {W >= w ? RoundHalfEven((r[2].left + r[2].right) / 2.0 - w / 2.0) : 0, r[1].top, W, r[3].bottom};
    const QString shown = DisplayText(m.ZoomLineText);
    s.SetForeColor(o.OutColorShadow);
    // The shadow goes first, 3 px down and right, so that the text covers it.
    if (o.kStyle != 0) DrawBrokenText(s, current.left + 3, current.top + 3, shown);
    s.SetForeColor(o.BackText[KarFrame().AltColorIndex & 1]);
    const int h = DrawBrokenText(s, current.left, current.top, shown);
    SetMonitorFontScale(true, 1.0f);
    // Past the end of the lyric table the preview lines read empty.
    KaraokeRect& preview = m.MonitorRowPos[1];
    // The height h moves the preview down when the line is broken in two: with a row height of 80
    // and the line at 100, it starts at 280 for one row and at 360 for two.
    preview = {0, current.top + h + 100, W - 4, r[4].top + h};
    m.MonitorRowText[4] =
        " " + LyricLeft(k.Line(line + 1) + " " + k.Line(line + 2) + " " + k.Line(line + 3), kPreviewChars) + "...";
    s.SetForeColor(o.OutColorShadow);
    s.DrawTextInRect({preview.left + 3, preview.top + 3, preview.right + 3, preview.bottom}, m.MonitorRowText[4], true);
    s.SetForeColor(o.ScLineCol);
    s.DrawTextInRect(preview, m.MonitorRowText[4], true);
    SetMonitorFontScale(true, 1.0f);
  }

  // As many characters as the stored sung text holds, its marker counted.
  const size_t n = LyricLength(k.SlotSungText[KaraokeSlot(line)]);
  s.SetForeColor(o.ColoreKaraoke[KarFrame().AltColorIndex & 1]);
  // The prefix is split at the same CR and drawn from the same corner, so the colour lands on the
  // base text in the second row too. A count past the end paints the whole line.
  DrawBrokenText(s, current.left, current.top, DisplayText(m.ZoomLineText).left(static_cast<qsizetype>(n)));
  UpdateMonitorCountdown(in);
}

}  // namespace tb
