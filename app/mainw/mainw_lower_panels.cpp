// The panels under the lyrics that start where the karaoke area starts: beside the mixer
// while it is shown, at the window's left edge otherwise.
#include <QFrame>
#include <QLabel>
#include <QTextEdit>

#include "app/mainw/mainw.h"

namespace tb {
namespace {

void PlaceAcross(QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); }

}  // namespace

bool Mainw::ArrangeLowerPanels(const LowerPanelPlacement& p) {
  if (p.lockUpdates) setUpdatesEnabled(false);
  PlaceAcross(Performance.ImageCDG, p.imageCdgLeft, p.imageCdgWidth);
  PlaceAcross(LeggioRTF, p.leggioLeft, p.leggioWidth);
  // The web page lies in its frame with its border outside.
  PlaceAcross(WebVideo.FrameYoutube, p.webLeft, p.webWidth);
  WebVideo.WebBrowser1->resize(p.webWidth + 4, WebVideo.WebBrowser1->height());
  if (p.lockUpdates) setUpdatesEnabled(true);
  // The keys come back to the window after the area moved.
  if (isVisible() && LyricArea.Picture1->isVisible()) LyricArea.Picture1->setFocus();
  return true;
}

}  // namespace tb
