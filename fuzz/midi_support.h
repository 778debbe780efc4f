#pragma once
// What the song import asks of its neighbours, for the harnesses that import songs: the
// karaoke engine's texts, kept as they come.
#include <string>

#include "midi/engine_interfaces.h"

namespace tb::fuzz {

class PlainKaraokeTexts : public KaraokeTexts {
 public:
  std::string MaskRightsText(const std::string& text) override { return text; }
};

inline void RegisterImportNeighbours() {
  static PlainKaraokeTexts texts;
  KaraokeTextsSlot.Set(&texts);
}

}  // namespace tb::fuzz
