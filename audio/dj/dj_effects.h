#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// The sound of the DJ decks (players 0 and 1): equaliser bands used as filter and resonance,
// the flanger the effect pad drives.

// All fourteen bands of both decks set up with bandwidth 24 and gain 0.
void ResetDjEqualizer();
// The current deck's filter bands from the pad's Y and, for X of 0 or more, its resonance
// bands from X (both -1500..1500).
void ApplyDjPadEffect(int32_t y, int32_t x);
// The current deck's flanger from the left-hand pad amount; a negative one changes nothing.
void SetDjFlangerDepth(int32_t amount);
// Both decks' flangers at rest, switched on or off.
void ResetDjFlanger(bool on);

// The resonance values r0, r1, r2 of a pad X, whole numbers as the bands take them.
struct ResonanceValues { int32_t r0, r1, r2; };
ResonanceValues DjResonance(int32_t x);

// The decks' state: index 0 and 1 are players 0 and 1; the current deck holds the current song,
// the other one the booked next song.
struct DjDeckState {
  std::array<float, 2> DeckBpm{};  // 0: none yet
  std::array<bool, 2> DeckReverse{}, DeckAutoWah{}, DeckPhaser{};
  std::array<int32_t, 2> DeckWaveProgress{100, 100};  // percent; 100 done or given up
  std::array<bool, 2> DeckNewSong{};                   // a song finished loading while the panel showed
  double NextTempoRatio = 1.0;                         // the booked next song's tempo ratio
};
DjDeckState& DjDecks();
int16_t DjCurrentDeck();
// Reads the reverse of the current deck and the auto-wah and phaser of both back from the control.
void ReadBackDeckEffects();
// Deck switches: index 0 the current deck, 1 the other one.
void ToggleDeckAutoWah(int index);
void ToggleDeckPhaser(int index);
void ToggleDeckReverse();
// Brings the booked next song (kind 1 MIDI, 2 audio) to the current song's tempo; the text the
// next-tempo label then shows, nothing when a tempo is missing or the song is of another kind.
std::optional<std::string> SyncNextTempo(int nextKind, double nextTempoLabel);

// The X/Y effect pad in twips (0..3000 both ways, centre 1500): the marker's Left and Top,
// Hold, and the spring back to the centre at 35 twips a tick.
class DjEffectPad {
 public:
  static constexpr int32_t kRest = 1350;
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  bool Hold() const { return hold_; }
  bool Springing() const { return springing_; }
  void SetHold(bool on);
  void Press(bool rightButton, int32_t x, int32_t y);
  void Move(bool leftButtonOnly, int32_t x, int32_t y);
  void Release();
  // One tick of the spring; it stops itself at the centre.
  void SpringTick();

 private:
  void Apply(int32_t x, int32_t y);
  int32_t left_ = kRest, top_ = kRest;
  bool hold_ = false, springing_ = false;
};

}  // namespace tb
