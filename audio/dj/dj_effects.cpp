#include "audio/dj/dj_effects.h"

#include <array>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/dx_effects.h"
#include "platform/audioctl/audio_control.h"

namespace tb {
namespace {

constexpr float kBandWidth = 24;
constexpr std::array<float, 8> kFilterBands{100, 300, 700, 1400, 2500, 5000, 9000, 14000};
constexpr std::array<float, 6> kResonanceBands{255, 455, 755, 1155, 1855, 3995};

// Halves to the even number, as the pad's values were always rounded.
int32_t Whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int16_t CurrentDeck() { return static_cast<int16_t>(AudioState().CurrentMainPlayer); }

}  // namespace

void ResetDjEqualizer() {
  audioctl::AudioControl& ctl = Viz3od();
  for (int16_t deck : {0, 1}) {
    for (float f : kFilterBands) ctl.AddEqBand(deck, f, kBandWidth, 0);
    for (float f : kResonanceBands) ctl.AddEqBand(deck, f, kBandWidth, 0);
  }
}

ResonanceValues DjResonance(int32_t x) {
  ResonanceValues r{Whole(std::log(x / 50.0 + 1) * 500), Whole(x * 0.65), Whole(double(x) * x * 0.0005)};
  if (x > 750) {
    const double shift = x * 0.5 - 750;
    r.r0 = Whole(r.r0 - shift);
    r.r2 = Whole(shift + r.r2);
  }
  if (r.r0 > 1500) r.r0 = 1000;
  if (r.r2 > 1500) r.r2 = 1000;
  return r;
}

void ApplyDjPadEffect(int32_t y, int32_t x) {
  audioctl::AudioControl& ctl = Viz3od();
  const int16_t deck = CurrentDeck();
  const float fy = float(y);
  // Per band: the gain below the centre (Y > 0), above it (Y < 0).
  const std::array<std::array<float, 2>, 8> filter{{{-fy / 100, 0},
                                                    {-fy / 100, -fy / 500},
                                                    {-fy / 100, 0},
                                                    {-fy / 500, fy / 500},
                                                    {0, fy / 100},
                                                    {fy / 500, fy / 100},
                                                    {0, fy / 100},
                                                    {0, fy / 100}}};
  for (size_t i = 0; i < kFilterBands.size(); ++i) {
    const float gain = y > 0 ? filter[i][0] : y < 0 ? filter[i][1] : 0.0f;
    ctl.SetEqBandGain(deck, kFilterBands[i], gain);
  }
  if (x < 0) return;
  const ResonanceValues r = DjResonance(x);
  const std::array<float, 6> gains{r.r0 / 150.0f, r.r0 / 300.0f, r.r1 / 150.0f,
                                   r.r1 / 300.0f, r.r2 / 200.0f, r.r2 / 300.0f};
  for (size_t i = 0; i < kResonanceBands.size(); ++i) ctl.SetEqBandGain(deck, kResonanceBands[i], gains[i]);
}

void SetDjFlangerDepth(int32_t amount) {
  if (amount < 0) return;
  const float b = float(amount) / 15;
  SetDxFlanger(CurrentDeck(), false, b, 5 - 0.04f * b, 100 - 0.66f * b, -50, true);
}

void ResetDjFlanger(bool on) {
  for (int16_t deck : {0, 1}) SetDxFlanger(deck, on, 0, 2, 100, -50, false);
}

}  // namespace tb
