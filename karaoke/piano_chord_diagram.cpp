#include "karaoke/piano_chord_diagram.h"

#include <initializer_list>

namespace tb {
namespace {

std::array<PianoKeyMark, 24>& Table() {
  static std::array<PianoKeyMark, 24> table;
  return table;
}

constexpr int32_t kKeyOffset[12] = {3, 8, 13, 18, 23, 33, 38, 43, 48, 53, 58, 63};
constexpr bool kBlackKey[12] = {false, true, false, true, false, false,
                                true,  false, true, false, true, false};

const std::initializer_list<int32_t> kTones[11] = {
    {0, 4, 7}, {0, 3, 7}, {0, 4, 8}, {0, 3, 6}, {0, 4, 7, 2}, {0, 5, 7},
    {0, 7},    {0, 4, 7, 9}, {0, 4, 7, 10}, {0, 3, 7, 10}, {0, 4, 7, 11}};

}  // namespace

const std::array<PianoKeyMark, 24>& PianoKeyTable() { return Table(); }

void BuildPianoKeyTable() {
  for (int octave = 0; octave < 2; ++octave) {
    for (int key = 0; key < 12; ++key) {
      // Black keys are shorter, so their marker sits higher.
      Table()[static_cast<size_t>(octave * 12 + key)] = {octave * 70 + kKeyOffset[key], kBlackKey[key] ? 14 : 35};
    }
  }
}

std::optional<std::vector<PianoKeyMark>> GetPianoChordKeys(int32_t chordIndex) {
  const int32_t root = chordIndex / 16, chordClass = chordIndex - 16 * root;
  if (root < 0 || root > 11 || chordClass < 0 || chordClass > 10) return std::nullopt;
  std::vector<PianoKeyMark> marks;
  for (int32_t tone : kTones[chordClass]) marks.push_back(Table()[static_cast<size_t>(root + tone)]);
  return marks;
}

}  // namespace tb
