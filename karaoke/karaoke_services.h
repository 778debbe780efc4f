#pragma once
#include <cstdint>
#include <string>

#include "midi/engine_interfaces.h"

namespace tb {

// A time for the labels: seconds, or milliseconds with inMs. "mm:ss"; with inMs "m:ss:fff";
// with withHours "hhhm:ss" ("01h2:05"), with inMs too followed by ":fff". Minutes past the
// hours drop out.
std::string FormatTimeString(int32_t value, bool inMs, bool withHours);

// A text event of a MIDI file with the rights-society and publisher marks masked: a text
// that starts with "CH1".."CH9", "CH.", "CH " or "ED." becomes 13 dashes, one that starts with
// "(C)" the empty text, one that starts with "SIAE", "ENDA" or "EDIZ" four dots.
std::string MaskRightsText(const std::string& text);

// The karaoke engine's texts as the MIDI engine reaches them; the start-up registers it.
class KaraokeRightsTexts : public KaraokeTexts {
 public:
  std::string MaskRightsText(const std::string& text) override;
};

}  // namespace tb
