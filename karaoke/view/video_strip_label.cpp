/*
 * Matches a drawing surface to a label, resizing only when the dimensions differ, and later turns
 * the drawn image into the label's pixmap, a conversion that is skipped while the label is hidden.
 */
#include "karaoke/view/video_strip_label.h"

#include <QLabel>
#include <QPixmap>

#include "karaoke/karaoke_surface.h"

namespace tb {
namespace {

constexpr int32_t kStripGroundBgr = 12 + 12 * 256 + 12 * 65536;  // RGB(12, 12, 12)

}  // namespace

void FitVideoStrip(const QLabel& label, KaraokeSurface& strip) {
  strip.SetBackColor(kStripGroundBgr);
  if (strip.Width() != label.width() || strip.Height() != label.height()) strip.Resize(label.width(), label.height());
}

void ShowVideoStrip(QLabel& label, const KaraokeSurface& strip) {
  if (label.isVisible()) label.setPixmap(QPixmap::fromImage(strip.Image()));
}

}  // namespace tb
