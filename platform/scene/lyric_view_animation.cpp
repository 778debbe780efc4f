// The lyric view's background animations: a placement, zooms that settle at the normal
// size, and endless pulse-and-drift movements, each with an optional fade.
#include <algorithm>
#include <cmath>

#include "platform/scene/lyric_view.h"

namespace tb {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// g must lie within 0 to 255, or its bits run into the next channel; 128 gives 0x808080.
uint32_t Grey(int g) { return static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(g); }

}  // namespace

// param1 has two meanings: a horizontal scale for types 0 to 2, and for types 3 to 6 the size at
// which PulseAndDrift turns round. param2 is the vertical scale, or in a pulse the running scale
// of both axes. Nothing is laid here; the first tick does that.
void DxView::FIRE_ANIMATION(int32_t atype, float param1, float param2, float pstep, bool Fadein, bool fadeout) {
  animX_ = animY_ = 0;
  animPhase_ = 0;
  tintRed_ = tintGreen_ = tintBlue_ = 255;
  timerAnimation_.stop();
  animType_ = atype;
  animScaleX_ = param1;
  animScaleY_ = param2;
  animStep_ = pstep;
  timerAnimation_.start();
  fadingIn_ = Fadein;
  fadingOut_ = fadeout;
}

void DxView::TimerAnimation_Timer() {
  switch (animType_) {
    case 0:
      SetBackgroundQuad(0, 0, animScaleX_, animScaleY_, kWhite, false);
      timerAnimation_.stop();
      break;
    case 1:
      animScaleX_ += animStep_;
      animScaleY_ += animStep_;
      // A growing zoom is measured by its vertical scale, a shrinking one by its horizontal scale.
      // Both are then set to exactly 1, which float steps can miss.
      if ((animStep_ > 0 && animScaleY_ >= 1) || (animStep_ <= 0 && animScaleX_ <= 1)) {
        animScaleX_ = animScaleY_ = 1;
        timerAnimation_.stop();
      }
      SetBackgroundQuad(0, 0, animScaleX_, animScaleY_, kWhite, false);
      break;
    case 2:
      animScaleY_ += animStep_;
      if ((animStep_ > 0 && animScaleY_ >= 1) || (animStep_ <= 0 && animScaleY_ <= 1)) {
        animScaleY_ = 1;
        timerAnimation_.stop();
      }
      SetBackgroundQuad(0, 0, animScaleX_, animScaleY_, kWhite, false);
      break;
    case 3: case 4: case 5: case 6:
      PulseAndDrift();
      break;
    // An unknown type leaves the timer running, so a fade can still run by itself.
    default:
      break;
  }
  // Runs last, so that a fade's grey quad replaces the one laid above.
  Fades();
}

// Swells toward 1.3, turns, drifts down and right with the tint shifting, drifts back,
// shrinks to the normal size and starts again.
void DxView::PulseAndDrift() {
  float& s = animScaleY_;
  if (s <= 1 && animPhase_ != 0) {
    animStep_ = -animStep_;
    s = 1;
    animPhase_ = 0;
  }
  if (s >= animScaleX_) {
    animStep_ = -animStep_;
    s = animScaleX_;
  }
  if (animStep_ > 0) {
    // Grows faster the further s is above 0.99: with a step of 0.05, s gains 0.0005 at 1 and
    // 0.0055 at 1.1. A start below 0.99 would shrink instead.
    if (animPhase_ == 0) s += animStep_ * (std::abs(s) - 0.99f);
    s = std::min(s, 1.3f);
  } else {
    if (animPhase_ == 0) {
      if (animY_ < 50) {
        animY_ += s / 5;
        tintRed_ -= 2, tintGreen_ -= 1, tintBlue_ -= 1;
      } else if (animX_ < 50) {
        animY_ = 50;
        animX_ += s / 5;
        tintRed_ += 2, tintGreen_ += 1, tintBlue_ += 1;
      } else {
        animX_ = 50;
        animPhase_ = 1;
      }
    }
    // Not an else branch: when one phase ends, the next begins within the same tick.
    if (animPhase_ == 1) {
      if (animY_ > 0) {
        animY_ -= s / 5;
        animX_ -= s / 5;
        tintRed_ -= 1, tintGreen_ -= 1, tintBlue_ -= 1;
      } else {
        animX_ = animY_ = 0;
        animPhase_ = 2;
      }
    }
    if (animPhase_ == 2) {
      tintRed_ += 1, tintGreen_ += 1, tintBlue_ += 1;
      // For a positive s the bracket comes to 0.1, so the size falls evenly, by 0.005 at a step of
      // -0.05.
      s += animStep_ * (std::abs(s) - (s - 0.1f));
    }
  }
  // The counters run past the ends of a byte: at s = 1.2 the way down takes 209 steps of 0.24,
  // while red, falling by 2, is used up after 128.
  for (int* c : {&tintRed_, &tintGreen_, &tintBlue_}) *c = std::clamp(*c, 0, 255);
  const bool tinted = animType_ == 4 || animType_ == 6;
  const uint32_t colour = tinted ? static_cast<uint32_t>(tintRed_) << 16 | static_cast<uint32_t>(tintGreen_) << 8 |
                                       static_cast<uint32_t>(tintBlue_)
                                 : kWhite;
  SetBackgroundQuad(animX_, animY_, s, s, colour, animType_ >= 5);
}

void DxView::Fades() {
  if (fadingIn_) {
    // Fade-in wins when both are set.
    fadingOut_ = false;
    fadeLevel_ = std::max(fadeLevel_ + animStep_, 0.0f);
    SetBackgroundQuad(animX_, animY_, animScaleY_, animScaleY_, Grey(static_cast<int>(std::nearbyint(fadeLevel_ * 255))),
                      false);
    if (fadeLevel_ >= 1) {
      fadeLevel_ = 1;
      fadingIn_ = false;
    }
  }
  if (fadingOut_) {
    fadingIn_ = false;
    fadeLevel_ = std::min(fadeLevel_ + animStep_, 1.0f);
    // Level 0 gives 256, cut to 255; level 1 gives 1, so the last grey is just short of black.
    const int g = std::min(256 - static_cast<int>(std::nearbyint(fadeLevel_ * 255)), 255);
    SetBackgroundQuad(animX_, animY_, animScaleY_, animScaleY_, Grey(g), false);
    if (fadeLevel_ >= 1) {
      fadeLevel_ = 1;
      fadingOut_ = false;
    }
  }
}

}  // namespace tb
