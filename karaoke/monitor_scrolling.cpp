// The monitor's "Scrolling multi-line karaoke" mode on the monitor window's lyric view.
#include <algorithm>
#include <stdexcept>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/monitor_text_renderers.h"
#include "karaoke/scrolling_karaoke.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The view holds the three lines before the current one, the current one and the eight after it.
constexpr int kViewRows = 12;
constexpr int kSungRows = 3;

// Changes the view and the recorded flag together, so that the two agree.
void SetMonitorViewShown(bool shown) {
  DxViewK().SetVisible(shown);
  KarMonitorState().DxViewVisible = shown;
}

std::string Shown(const std::string& raw) { return DisplayText(raw).toStdString(); }

void DrawRows(DxView& view, const KaraokeLyrics& k, const RendererInputs& in) {
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  const int32_t line = in.line;
  // A scroll time of 0 counts as 1 ms.
  if (line >= m.MonitorNextLine) view.AUTO_SCROLL_Y(std::max(o.dxs, 1));
  if (o.ModalitaKaraoke == kNoKaraokeMode) Lyrics().SlotRedraw[0] = false;
  // Set after the scroll test above, which needs the old value. After a jump back the line is
  // below it, so a reload through slot 0 does not scroll.
  m.MonitorNextLine = line + 1;
  for (int16_t row = 0; row < kViewRows; ++row) {
    const int32_t at = line - kSungRows + row;
    std::string text = at >= 0 ? Shown(k.Line(at)) : std::string();
    view.SET_BACK_LINE(row, text);
    // Lines already passed go whole into the sung layer too. The current row's sung part is set by
    // the caller.
    if (row < kSungRows) view.SET_KAR_LINE(row, text);
  }
}

}  // namespace

// The early returns are ordered: CD+G hides the view, a logo leaves it as it is, and a linked PDF
// hides it once it is ready.
void DrawMonitorScrolling() {
  const UiState& h = Ui();
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  DxView& view = DxViewK();
  KaraokeLyrics& k = Lyrics();
  if (h.HasCdg) {
    if (view.Visible()) SetMonitorViewShown(false);
    return;
  }
  if (h.LogoVisible) return;
  if (h.SongHasLinkedPdf && o.MediaImgMode <= 1) {
    if (o.ModalitaKaraoke == kNoKaraokeMode) k.SlotRedraw[0] = false;
    if (view.Visible() && m.MonitorDxViewReady) SetMonitorViewShown(false);
    m.ImageLogoVisible = h.LogoVisible;
    return;
  }
  m.SongPicturesHidden = true;
  // A failing call on the view ends the tick quietly; the next one starts over.
  try {
    if (h.SeekBusy) return;
    const RendererInputs in = KaraokeRendererInputs(false, true);
    if (in.kind != kMidiSong && in.kind != kAudioSong) return;
    if (in.kind == kMidiSong) m.MonitorLineIndex = in.line;
    if (!view.Visible()) SetMonitorViewShown(true);
    if (k.SlotRedraw[0] || in.line >= m.MonitorNextLine) DrawRows(view, k, in);
    const int slot = KaraokeSlot(in.line);
    // A new slot means a new current line, so the sprite goes back to the origin once, not on each
    // tick.
    if (slot != m.MonitorLastSlot) {
      m.MonitorLastSlot = slot;
      view.MOVE_TEXTSPRITE(0, 0);
    }
    std::string sung = Shown(k.SlotSungText[slot]);
    // Runs even when no rows were reloaded, so the sung part can grow between line changes.
    view.SET_KAR_LINE(3, sung);
    UpdateMonitorCountdown(in);
  } catch (const std::exception&) {
  }
}

}  // namespace tb
