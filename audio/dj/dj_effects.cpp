/*
 * Turns positions on the DJ pad into equaliser gains and flanger values, switches the deck effects
 * and matches the booked song's tempo. Pad events and spring ticks move the marker, then pass its
 * offset from the centre to ApplyDjPadEffect and SetDjFlangerDepth, which act on the current deck.
 * ResetDjEqualizer adds the bands whose gains the pad then sets. The toggles decide by the flags
 * in DjDecks, which they don't change themselves: ReadBackDeckEffects refreshes them from the
 * control.
 */
#include "audio/dj/dj_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/dx_effects.h"
#include "core/program_reset.h"
#include "platform/audioctl/audio_control.h"

namespace tb {
namespace {

constexpr float kBandWidth = 24;
constexpr std::array<float, 8> kFilterBands{100, 300, 700, 1400, 2500, 5000, 9000, 14000};
constexpr std::array<float, 6> kResonanceBands{255, 455, 755, 1155, 1855, 3995};

// Halves to the even number, as the pad's values were always rounded.
int32_t Whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int16_t CurrentDeck() { return DjCurrentDeck(); }
int16_t DeckOf(int index) { return static_cast<int16_t>(index == 0 ? CurrentDeck() : 1 - CurrentDeck()); }

// The marker's corner lies 150 up and left of the pointer, so the centre 1500 puts it at kRest,
// 1350.
constexpr int32_t kPadCentre = 1500, kPadMax = 3000, kMarkerOffset = 150, kSpringStep = 35;

const ProgramStateReset decksReset("dj_decks", [] { DjDecks() = DjDeckState{}; });

}  // namespace

DjDeckState& DjDecks() {
  static DjDeckState state;
  return state;
}

// The mask keeps the result at 0 or 1, as the two-element deck arrays need.
int16_t DjCurrentDeck() { return static_cast<int16_t>(AudioState().CurrentMainPlayer & 1); }

void ReadBackDeckEffects() {
  audioctl::AudioControl& ctl = Viz3od();
  DjDeckState& d = DjDecks();
  // The other deck's reverse flag keeps its last value.
  d.DeckReverse[size_t(CurrentDeck())] = ctl.ReverseState(CurrentDeck()) != 0;
  for (int16_t deck : {0, 1}) {
    d.DeckAutoWah[size_t(deck)] = ctl.Effects().AutoWahState(deck) == 1;
    d.DeckPhaser[size_t(deck)] = ctl.Effects().PhaserState(deck) == 1;
  }
}

void ToggleDeckAutoWah(int index) {
  const int16_t deck = DeckOf(index);
  audioctl::DeckEffects& fx = Viz3od().Effects();
  if (DjDecks().DeckAutoWah[size_t(deck)]) fx.AutoWahOff(deck);
  else fx.AutoWahOn(deck, 255, 0.3f, 0.7f, 0.5f, 2.0f, 4.3f, 50.0f, 1);
}

void ToggleDeckPhaser(int index) {
  const int16_t deck = DeckOf(index);
  audioctl::DeckEffects& fx = Viz3od().Effects();
  if (DjDecks().DeckPhaser[size_t(deck)]) fx.PhaserOff(deck);
  else fx.PhaserOn(deck, 255, 0.5f, 0.5f, 0.0f, 1.0f, 7.0f, 100.0f, 1);
}

void ToggleDeckReverse() {
  Viz3od().SetReverse(CurrentDeck(), DjDecks().DeckReverse[size_t(CurrentDeck())] ? 0 : 1);
}

std::optional<std::string> SyncNextTempo(int nextKind, double nextTempoLabel) {
  DjDeckState& d = DjDecks();
  const float current = d.DeckBpm[size_t(CurrentDeck())], next = d.DeckBpm[size_t(1 - CurrentDeck())];
  // Both tempos must be known, which also rules out a division by zero; on refusal NextTempoRatio
  // stays as it was.
  if ((nextKind != 1 && nextKind != 2) || current <= 0 || next <= 0) return std::nullopt;
  if (nextKind == 1) {
    d.NextTempoRatio = double(current) / next;
    return std::to_string(Whole(nextTempoLabel * d.NextTempoRatio));
  }
  // At a tempo ratio of 0.9, with 120 BPM now and 100 next, this gives 1.08, shown as "108%". The
  // label passed in counts only for MIDI.
  d.NextTempoRatio = double(AudioState().TempoRatio) * current / next;
  return std::to_string(Whole(d.NextTempoRatio * 100)) + "%";
}

void DjEffectPad::SetHold(bool on) {
  hold_ = on;
  springing_ = !on;
}

void DjEffectPad::Apply(int32_t x, int32_t y) {
  // The two calls get opposite signs of x and each ignores a negative one, so the right half
  // drives the resonance and the left half the flanger. At the centre both get 0.
  ApplyDjPadEffect(y - kPadCentre, x - kPadCentre);
  SetDjFlangerDepth(kPadCentre - x);
}

void DjEffectPad::Press(bool rightButton, int32_t x, int32_t y) {
  springing_ = false;
  if (rightButton) {
    // A right click toggles Hold; without Hold the marker springs back from where it is.
    SetHold(!hold_);
    return;
  }
  Apply(x, y);
  left_ = x - kMarkerOffset;
  top_ = y - kMarkerOffset;
}

void DjEffectPad::Move(bool leftButtonOnly, int32_t x, int32_t y) {
  x = std::clamp(x, 0, kPadMax);
  y = std::clamp(y, 0, kPadMax);
  if (!leftButtonOnly) return;
  left_ = x - kMarkerOffset;
  top_ = y - kMarkerOffset;
  Apply(x, y);
}

void DjEffectPad::Release() {
  if (!hold_) springing_ = true;
}

void DjEffectPad::SpringTick() {
  // Both axes must be within 35 twips of rest. An axis that arrives first may waver inside that
  // range until the other gets there. From -150 the way is 1500: 42 ticks leave 30, and the 43rd
  // snaps to rest.
  if (top_ > kRest - kSpringStep && top_ < kRest + kSpringStep && left_ > kRest - kSpringStep &&
      left_ < kRest + kSpringStep) {
    springing_ = false;
    top_ = left_ = kRest;
  }
  const auto step = [](int32_t& v) {
    if (v < kRest) v += kSpringStep;
    else if (v > kRest) v -= kSpringStep;
  };
  step(top_);
  step(left_);
  // Also runs on the tick that snaps to rest, with offsets of 0, so the sound ends neutral too.
  ApplyDjPadEffect(top_ - kRest, left_ - kRest);
  SetDjFlangerDepth(kRest - left_);
}

void ResetDjEqualizer() {
  audioctl::AudioControl& ctl = Viz3od();
  for (int16_t deck : {0, 1}) {
    for (float f : kFilterBands) ctl.AddEqBand(deck, f, kBandWidth, 0);
    for (float f : kResonanceBands) ctl.AddEqBand(deck, f, kBandWidth, 0);
  }
}

ResonanceValues DjResonance(int32_t x) {
  // The logarithm needs x above -50; ApplyDjPadEffect returns before this call when x is negative.
  ResonanceValues r{Whole(std::log(x / 50.0 + 1) * 500), Whole(x * 0.65), Whole(double(x) * x * 0.0005)};
  if (x > 750) {
    // Runs from -374.5 at x = 751 to 0 at 1500, raising r0 and lowering r2 by less and less.
    const double shift = x * 0.5 - 750;
    r.r0 = Whole(r.r0 - shift);
    r.r2 = Whole(shift + r.r2);
  }
  // A value over 1500 falls back to 1000, not to 1500. Up to x = 1500, r2 reaches 1125 at most, so
  // there only r0 meets its limit.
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
  // At y = 1500 the 100 band gets -15 and the 5000 band +3; at y = -1500 the 9000 band gets -15. A
  // y of 0 sets all eight to 0.
  for (size_t i = 0; i < kFilterBands.size(); ++i) {
    const float gain = y > 0 ? filter[i][0] : y < 0 ? filter[i][1] : 0.0f;
    ctl.SetEqBandGain(deck, kFilterBands[i], gain);
  }
  // The resonance bands keep their last gains here; x = 0 is what brings them to 0.
  if (x < 0) return;
  const ResonanceValues r = DjResonance(x);
  // Each value feeds two neighbouring bands, the upper one more weakly: r0 = 1000 gives 6.67 and
  // 3.33.
  const std::array<float, 6> gains{r.r0 / 150.0f, r.r0 / 300.0f, r.r1 / 150.0f,
                                   r.r1 / 300.0f, r.r2 / 200.0f, r.r2 / 300.0f};
  for (size_t i = 0; i < kResonanceBands.size(); ++i) ctl.SetEqBandGain(deck, kResonanceBands[i], gains[i]);
}

void SetDjFlangerDepth(int32_t amount) {
  if (amount < 0) return;
  // 1500 at the pad's left edge becomes 100, giving a delay of 1 and a depth of 34; 0 gives 5 and
  // 100.
  const float b = float(amount) / 15;
  SetDxFlanger(CurrentDeck(), false, b, 5 - 0.04f * b, 100 - 0.66f * b, -50, true);
}

void ResetDjFlanger(bool on) {
  for (int16_t deck : {0, 1}) SetDxFlanger(deck, on, 0, 2, 100, -50, false);
}

}  // namespace tb
