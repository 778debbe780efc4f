#pragma once
#include <QRect>

#include <cstdint>

namespace tb {

class Mainw;
class StatusBarPanel;

// The window's outer frame: a start framed or full screen, its geometry counted with the
// window manager's border.
class WindowFrame {
 public:
  // status: the title bar, whose size button shows how the window stands.
  WindowFrame(Mainw& main, StatusBarPanel& status) : main_(main), status_(status) {}

  // A start in a window of its own rather than full screen: the frame back, the title bar's
  // size button showing the windowed picture, at geometry.
  void StartWindowed(const QRect& geometry);
  // The window with its frame filling outer, as a window's size counts with its border and
  // title bar: inside the frame once the window manager has told it, until then at outer
  // and fitted when the frame becomes known.
  void SetOuterGeometry(const QRect& outer);
  // The rectangle still pending fitted, once the frame is known; the window's moves and
  // resizes call it.
  void FitOuterGeometry();
  // The window's outer width in twips, border included.
  int32_t OuterWidthTwips() const;

 private:
  // The outer rectangle still to be fitted once the window's frame is known.
  QRect outerGeometryPending_;
  Mainw& main_;
  StatusBarPanel& status_;
};

}  // namespace tb
