#pragma once
#include <QPalette>
#include <QString>

#include <cstdint>
#include <functional>
#include <future>

class QFrame;
class QLabel;
class QRect;
class QWidget;

namespace tb::look {

// The program's dark look: the window behind the lyrics, the bars, the frames on top.
constexpr uint32_t kWindowBack = 0x000000;
constexpr uint32_t kBarBack = 0x262626;
constexpr uint32_t kFrameBack = 0x383838;
constexpr uint32_t kLineColour = 0x5A5A5A;
constexpr uint32_t kLabelText = 0xE6E6E6;
constexpr uint32_t kDimText = 0xA0A0A0;
constexpr uint32_t kNoticeText = 0x00FFFF;  // yellow

void Fill(QWidget* w, uint32_t back);
void TextColour(QWidget* w, uint32_t fore);
// One colour of a control's palette, from a BGR value; a font of so many points.
void SetColour(QWidget* w, QPalette::ColorRole role, int32_t bgr);
void SetPoints(QWidget* w, double points);
QFrame* MakeFrame(QWidget* parent, const QRect& r, uint32_t back);
// Labels take Arial's metric twin.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& r, uint32_t fore, double points,
                  bool bold = false);
// An image of the window: the interface pictures fill it once they are loaded.
QLabel* MakeImage(QWidget* parent, const QRect& r);
// The area of a panel that comes with its own part of the program.
QWidget* MakePanel(QWidget* parent, const QRect& r);
// A panel made at its first use takes the place in its parent's stacking order it would have
// had if made with the window: just above `below`, its sibling made before it.
void StackAbove(QWidget* w, QWidget* below);
// The child made last, so far, of `parent`: where a panel made later is to stand.
QWidget* LastChild(QWidget* parent);
// The fonts of the controls window shows loaded on this thread, where its paint finds them
// (fonts are kept per thread), their printable ASCII glyphs drawn.
void LoadShownControlFonts(const QWidget* window);
// Before a window's first show, what its first paint would otherwise wait for inside, holding
// the window from input: its backing store made at its size and its memory taken from the
// system, on a worker the store must outlive. The fonts of its controls are loaded after the
// show asks for the map (LoadShownControlFonts), while the window manager frames the window.
std::future<void> PrepareFirstPaint(QWidget* window);
// `then` runs on the window's thread once `window` has painted for the first time, after
// that paint: work that would hold the first paint back waits for it.
void AfterFirstPaint(QWidget* window, std::function<void()> then);
// A position worked out in fractions of a pixel, to the nearest pixel (halves to even).
int Whole(double pixels);
// One side of a control's place changed, the rest kept: the window has no layout manager.
void MoveLeft(QWidget* w, int left);
void MoveTop(QWidget* w, int top);
void SetWidth(QWidget* w, int width);
void SetHeight(QWidget* w, int height);
void PlaceAcross(QWidget* w, int left, int width);
// A panel hidden until a performer asks for it: made by `make` at its first need, hidden, in
// its stacking place above `below`.
template <typename Panel, typename Make>
Panel& MadeAtFirstNeed(Panel*& panel, QWidget* below, Make&& make) {
  if (!panel) {
    panel = make();
    panel->hide();
    StackAbove(panel, below);
  }
  return *panel;
}

}  // namespace tb::look
