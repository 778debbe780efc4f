/*
 * Turns the settings and the interface state into calls on the main lyric view, requests through
 * karaoke::Events and numbered text messages for a sender. Nothing is kept here: every function
 * reads the shared state afresh, so settings and song flags must be in place before the call. The
 * main view is called directly, while the monitor's view is reached only by a signal.
 */
#include "karaoke/karaoke_utility.h"

#include <utility>
#include <vector>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/scrolling_karaoke.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kBoldWeight = 700;
constexpr int32_t kNormalWeight = 400;

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::optional<KaraokeAnimation> KaraokeAnimationPreset(int32_t mode, int32_t ms) {
  // The step is the duration in seconds, so 500 ms gives 0.5. Mode 0 ignores ms and keeps its
  // fixed step.
  const float seconds = static_cast<float>(ms) * 0.001f;
  switch (mode) {
    case 0: return KaraokeAnimation{0, 1.0f, 1.0f, 0.005f};
    case 1: return KaraokeAnimation{1, 0.1f, 0.1f, seconds};
    case 2: return KaraokeAnimation{1, 1.0f, 0.1f, seconds};
    case 3: return KaraokeAnimation{2, 1.0f, 0.1f, seconds};
    // Modes 4 and 5 take types 4 and 3, so a mode number can't stand in for the type.
    case 4: return KaraokeAnimation{4, 1.3f, 1.0f, seconds};
    case 5: return KaraokeAnimation{3, 1.3f, 1.0f, seconds};
    case 6: return KaraokeAnimation{5, 1.3f, 1.0f, seconds};
    case 7: return KaraokeAnimation{6, 1.3f, 1.0f, seconds};
    default: return std::nullopt;
  }
}

void FireKaraokeAnimation(DxView& view, int32_t mode, int32_t ms) {
  const std::optional<KaraokeAnimation> a = KaraokeAnimationPreset(mode, ms);
  if (a) view.FIRE_ANIMATION(a->atype, a->param1, a->param2, a->pstep, false, false);
}

void ClearDxViewLyrics() {
  const ProgramSettings& o = Settings();
  UiState& h = Ui();
  DxView& view = DxView1();
  // A linked PDF blocks the main view unless MediaImgMode is 1 or 3, and the monitor's view unless
  // it is 2 or 3. So 1 frees only the main view, 2 only the monitor's, 3 both, and another value
  // neither.
  const bool pdfOnMain = h.SongHasLinkedPdf && o.MediaImgMode != 1 && o.MediaImgMode != 3;
  if (o.ModalitaKaraoke == kScrollingKaraokeMode && !h.SongbookMode && !pdfOnMain) {
    if (!view.Visible()) SetLyricViewShown(true);
    if (o.TabletPosMode != 2) emit karaoke::Events().ShowTabletButtonRequested();
  }
  // Done in every display mode, even while the view stays hidden, so that no old line is left in
  // it when it is next shown.
  view.CLEARSCREEN(o.BGcl);
  view.ERASE_LINES();
  const bool pdfOnMonitor = h.SongHasLinkedPdf && o.MediaImgMode != 2 && o.MediaImgMode != 3;
  if (h.KarMonitorOpen && o.KaraokeMonitorMode == kMonitorScrollingMode && !pdfOnMonitor) {
    emit karaoke::Events().ClearMonitorLyricViewRequested(o.BGcl);
  }
}

void HideDxViewLyrics() {
  const ProgramSettings& o = Settings();
  DxView& view = DxView1();
  view.CLEARSCREEN(o.BGcl);
  if (o.ModalitaKaraoke == kScrollingKaraokeMode && o.dxa >= 1 && o.dxa <= 3) view.SET_BK_IMAGE("", true);
  if (view.Visible()) SetLyricViewShown(false);
}

void SendKaraokeFontToWebcam(const WebcamSender& send) {
  const ProgramSettings& o = Settings();
  const KaraokeSurface& s = MainKaraokeSurface();
  // The window font has no strike-out or underline of its own.
  const std::vector<std::pair<int, std::string>> messages = {
      {144, s.WindowFontFace()},
      {145, std::to_string(o.KarMonitorFont)},
      {146, std::to_string(s.WindowFontBold() ? kBoldWeight : kNormalWeight)},
      {147, Flag(s.WindowFontItalic())},
      {148, Flag(false)},
      {149, Flag(false)},
      {128, std::to_string(o.OutColorShadow)},
      {129, std::to_string(o.BackText[0])},
      {130, std::to_string(o.BackText[1])},
      {131, std::to_string(o.ScLineCol)},
      {132, std::to_string(o.ColoreKaraoke[0])},
      {133, std::to_string(o.ColoreKaraoke[1])},
      {160, std::to_string(o.wfps)},
      {161, Flag(o.wkaroff)},
  };
  for (const auto& [code, text] : messages) {
    if (!send(code, text)) return;
  }
}

}  // namespace tb
