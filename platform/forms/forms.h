#pragma once
#include <QColor>
#include <Qt>

#include <cstdint>
#include <functional>

class QEvent;
class QMouseEvent;

namespace tb::forms {

// e as a mouse event when it is one, else nullptr: an event filter sees every kind of event,
// and a cast to the wrong kind is undefined even before a member is read.
QMouseEvent* AsMouseEvent(QEvent* e);

// Layouts are designed in twips at the classic 96-dpi screen: 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel (halves away from zero).
int Twips(int twips);
// Pixels to twips.
int ToTwips(int pixels);

// A 32-bit BGR colour value (red in the low byte) as a QColor; the high byte is ignored.
QColor Bgr(uint32_t bgr);

// The mouse buttons and the modifier keys as the form events count them, summed:
// 1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt.
int ButtonMask(Qt::MouseButtons buttons);
int ShiftMask(Qt::KeyboardModifiers modifiers);

// Lets the UI thread handle its pending events, as a long operation does between steps.
void DoEvents();

// Runs fn on the UI thread from its event loop; callable from any thread. Functions run in
// the order they were posted. Without an application object there is no UI thread to run
// them, and they are dropped.
void PostToUi(std::function<void()> fn);

}  // namespace tb::forms
