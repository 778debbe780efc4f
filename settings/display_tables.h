#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// Key names by the key-signature byte of a MIDI file (sharps 1..7, flats 255 down to 249)
// and the mode (0 major, 1 minor, 2 a column left to its users). Every name is exactly 4
// characters; entries no one set hold four NUL characters.
class KeySignatureTable {
 public:
  KeySignatureTable() { reset(); }
  const std::string& Name(int keyByte, int mode) const { return names_.at(keyByte).at(mode); }
  std::string& Name(int keyByte, int mode) { return names_.at(keyByte).at(mode); }
  void reset();

 private:
  std::array<std::array<std::string, 3>, 256> names_;
};

KeySignatureTable& KeySignatureNames();  // the one instance

// Writes the major and minor names of the 15 keys, unless "ChrdNotate" is 100.
void InitKeySignatureNames();

// The display timer's interval for "Fps" 0..3 (50, 100, 200, 400 ms); none for other values.
std::optional<int> LedTimerIntervalFor(int fps);

// The four effect-preset lists of the main window's effect panels: echo and reverb of the
// song player, echo and reverb of the second track.
enum class EffectList { Comboefxa, ComboefxB, Comboefxc, Comboefxd };
const std::vector<std::string>& VocalEffectPresets(EffectList list);

// What these routines set on the main window; it registers itself, tests register a fake.
class MainDisplayView {
 public:
  virtual ~MainDisplayView() = default;
  virtual void SetTimerLedInterval(int milliseconds) = 0;
  virtual void ComboClear(EffectList list) = 0;
  virtual void ComboAddItem(EffectList list, const std::string& text) = 0;
  virtual void ComboSetListIndex(EffectList list, int index) = 0;
};
void SetMainDisplayView(MainDisplayView* view);

// Sets TimerLed's interval from "Fps"; other values leave it as it is.
void SetLedTimerInterval();
// Sets TimerLed's interval for a run that needs its own pace.
void SetLedTimerIntervalMs(int milliseconds);
// Empties the four lists, then fills ComboefxB, Comboefxd, Comboefxa and Comboefxc in this
// order, selecting the first entry of each.
void FillVocalEffectLists();

}  // namespace tb
