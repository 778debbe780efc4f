// The lyric view's scene: where its three quads lie, the scene tick of its self-timer and
// the smooth scroll of the text by one line.
#include <cmath>
#include <stdexcept>

#include "platform/scene/lyric_view.h"

namespace tb {
namespace {

constexpr int kSceneMs = 40;
// START_TIMER sets this interval and TimerRunning_Timer divides by it to count the steps due, so
// both follow a change here.
constexpr int kScrollMs = 10;
constexpr float kLogoSize = 150;
constexpr Currency kScrollEnded = -10000;  // -1 s: the scroll came to its end

// A host size of 0 leaves the view's own units as they are.
float Ratio(float view, int control) { return control > 0 ? view / static_cast<float>(control) : 1.0f; }

}  // namespace

void DxView::TakeControlSizes() {
  viewWidth_ = static_cast<float>(controlWidth_);
  viewHeight_ = static_cast<float>(controlHeight_);
  // The scroll distance is in view pixels, the line distance below in texture pixels. A height of
  // 600 with 8 lines scrolls by 600 / 7 = 85.7, so maxLines_ must be above 1.
  scrollDistance_ = static_cast<float>(controlHeight_) / static_cast<float>(maxLines_ - 1);
  lineDistance_ = static_cast<float>(textHeight_) / static_cast<float>(maxLines_);
}

void DxView::SetSizes(float nWdh, float nHgt) {
  viewWidth_ = nWdh;
  viewHeight_ = nHgt;
}

// Corners top-left, top-right, bottom-right, bottom-left as two triangles of a list.
void DxView::LayQuad(int first, const std::array<float, 8>& c, uint32_t colour) {
  // The triangles share the diagonal from corner 0 to corner 2 and wind in opposite directions, so
  // culling by winding would drop one of them.
  const std::array<int, 6> corner{0, 1, 2, 0, 3, 2};
  const std::array<std::pair<float, float>, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  for (int i = 0; i < 6; ++i) {
    LyricVertex& v = vertices_[first + i];
    const int n = corner[i];
    v = {c[2 * n], c[2 * n + 1], 0, 0.1f, colour, uv[n].first, uv[n].second};
  }
}

void DxView::SetBackgroundQuad(float x, float y, float sx, float sy, uint32_t colour, bool widen) {
  const float W = viewWidth_, H = viewHeight_;
  // Scales about the centre: W = 400 and sx = 1.2 give w = 480 and, at x = 0, left = -40.
  const float left = x - (W * sx - W) / 2, top = y - (H * sy - H) / 2;
  const float w = W * sx, h = H * sy;
  // Widening pushes only the top corners out, with the numbers above by 480 - 400 + 40 = 120 on
  // each side, so the quad becomes a trapezoid.
  const float k = widen ? w - W - left : 0;
  LayQuad(0, {left - k, top, left + w + k, top, left + w, top + h, left, top + h}, colour);
}

void DxView::SetLogoQuad() {
  const float W = viewWidth_;
  const float top = std::floor(Ratio(viewHeight_, controlHeight_) * static_cast<float>(logoYOffset_));
  LayQuad(12, {W - kLogoSize, top, W, top, W, top + kLogoSize, W - kLogoSize, top + kLogoSize}, 0xFFFFFF);
}

void DxView::MOVE_TEXTSPRITE(float& X, float& Y, bool usercurrentXY) {
  if (!running_) return;
  // Here X and Y are outputs: the caller's values are overwritten with the sprite's position, and
  // the quad is laid again in place.
  if (usercurrentXY) {
    X = spriteX_;
    Y = spriteY_;
  }
  spriteX_ = X;
  spriteY_ = Y;
  LaySprite();
}

void DxView::MOVE_TEXTSPRITE(float X, float Y) { MOVE_TEXTSPRITE(X, Y, false); }

void DxView::LaySprite() {
  const float W = viewWidth_, H = viewHeight_, X = spriteX_, Y = spriteY_;
  const float L = std::floor(Ratio(W, controlWidth_) * static_cast<float>(leftMargin_));
  const float R = std::floor(Ratio(W, controlWidth_) * static_cast<float>(rightMargin_));
  // Opacity is a signed 16-bit value; unclamped, it could spill into the neighbouring channels.
  auto level = [](int16_t v) { return static_cast<uint32_t>(std::clamp<int>(v, 0, 255)); };
  const uint32_t colour = level(textOpacity_[0]) << 16 | level(textOpacity_[1]) << 8 | level(textOpacity_[2]);
  LayQuad(6, {X + L, Y, W + X - R, Y, W + X - R, H + Y + kSpriteOverhang, X + L, H + Y + kSpriteOverhang}, colour);
}

void DxView::SET_LEFTRIGHTTEXT(int32_t& X, int32_t& Rmargin) {
  leftMargin_ = X;
  if (Rmargin != -1) rightMargin_ = Rmargin;
  // These zeros are never used as a position: the call below replaces them with the current one,
  // so only the margins change.
  float x = 0, y = 0;
  MOVE_TEXTSPRITE(x, y, true);
}

void DxView::SET_LEFTRIGHTTEXT(int32_t& X) {
  int32_t keep = -1;
  SET_LEFTRIGHTTEXT(X, keep);
}

void DxView::SET_YLOGOOFFSET(int32_t& Y) {
  logoYOffset_ = Y;
  if (running_) SetLogoQuad();
}

void DxView::SET_TEXTOPACITY(int16_t oVal) { textOpacity_.fill(oVal); }

void DxView::AUTO_SCROLL_Y(int32_t sTime, bool Reverse, bool LockText) {
  if (!running_) return;
  if (sTime == 0 || scrollDistance_ == 0) throw std::domain_error("scroll of no time or distance");
  // A time of 1000 ms over 85.7 pixels gives 1.371. ScrollTick adds 1 to this on each tick, so the
  // text moves 2.371 pixels at a time.
  scrollStep_ = 16.0 / (static_cast<double>(sTime) / scrollDistance_);
  reverseScroll_ = Reverse;
  textLocked_ = LockText;
  START_TIMER(16);
}

// The argument is ignored; the interval is kScrollMs whatever the caller passes.
void DxView::START_TIMER(int32_t) {
  if (timerRunning_) timerRunning_->SetInterval(kScrollMs);
  scrolling_ = true;
  scrollTicks_ = 0;
}

// The order matters. OVERLAY_TEXT does nothing while the text is locked, so the lock must go
// before REFRESH, and lines stored by a directly connected slot are already in place when REFRESH
// draws.
void DxView::STOP_TIMER(Currency Seconds) {
  if (timerRunning_) timerRunning_->SetInterval(kSceneMs);
  scrolling_ = false;
  textLocked_ = false;
  emit AutoScrollTextCompleted(Seconds);
  REFRESH();
}

void DxView::ScrollTick() {
  ++scrollTicks_;
  scrollPos_ = static_cast<float>(scrollPos_ + scrollStep_ + 1);
  if (reverseScroll_) {
    MOVE_TEXTSPRITE(0, std::floor(scrollPos_ - scrollDistance_));
    if (scrollPos_ > scrollDistance_) {
      MOVE_TEXTSPRITE(0, std::nearbyint(scrollDistance_));
      STOP_TIMER(kScrollEnded);
      // Neither AUTO_SCROLL_Y nor START_TIMER clears the position, so the next scroll relies on
      // this zero.
      scrollPos_ = 0;
    }
  } else if (scrollPos_ < scrollDistance_) {
    MOVE_TEXTSPRITE(0, -scrollPos_);
  } else {
    MOVE_TEXTSPRITE(0, -scrollDistance_);
    STOP_TIMER(kScrollEnded);
    scrollPos_ = 0;
  }
}

void DxView::Calculate_Scene() {
  if (!running_) return;
  // The scroll step comes first: its completion signal may lead to new lines being stored, which
  // RedrawChangedLines then finds in the same tick.
  if (scrolling_) ScrollTick();
  RedrawChangedLines();
  if (!textLocked_) RenderFrame();
}

void DxView::TimerRunning_Timer(Currency Seconds) {
  // Seconds count from the tick that began the scroll, in tenths of a millisecond; the tick
  // about to run is one of those due.
  const int64_t due = Seconds / (10 * kScrollMs) + 1;
  while (running_ && scrolling_ && scrollTicks_ + 1 < due) ScrollTick();
  // Takes the last step due and renders once for all of them: at 650 the loop runs the steps up to
  // the 6th and this call the 7th.
  Calculate_Scene();
}

}  // namespace tb
