#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sound/piano/combi.h"

namespace tb {

// The organ layout of a COMBI: parts 0-8 the nine drawbars (16' to 1'), part 9 the
// percussion. A drawbar at position d (0 in, 8 full) is part volume 5 d.
struct OrganRegistration {
  std::string Name;
  std::array<uint8_t, 9> Drawbars{};  // 16' first
};

// The 43 named registrations of the "Drawbars Presets" list, numbered 1-43 in this order.
const std::vector<OrganRegistration>& FillOrganRegistrations();

constexpr int DrawbarVolume(int position) { return 5 * position; }
constexpr int DrawbarPosition(int volume) { return volume / 5; }

// Percussion types 0-3 (shown 1-4) from part 9's bank MSB and transposition; nothing for
// another pair.
std::optional<int> PercussionType(const Combi& c);
void SetPercussionType(Combi& c, int type);
// The reverb send of part i (0-8 drawbars, 9 percussion) for organ reverb r and spread k
// (-15..15): the spread tilts the send over the drawbars around the middle one.
int OrganPartReverb(int part, int reverb, int spread);

// The organ controls, on CurrentCombi, the channel state and the parts' channels (direct):
// a drawbar (i 0-8: slider value 8 - position) or the percussion level (i 9: 100 - volume).
void SetDrawbarSlider(int i, int sliderValue);
// Registration r (1-43) onto the nine drawbars; the percussion part is not touched.
void ApplyOrganRegistration(int r);
void SetOrganChorus(int value);
void SetOrganReverb(int value, int spread);
// Attack (CC 73) and release (CC 72) of the drawbar parts, in the channel state only.
void SetOrganAttack(int value);
void SetOrganRelease(int value);

}  // namespace tb
