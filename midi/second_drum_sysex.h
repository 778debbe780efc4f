#pragma once
#include <cstdint>
#include <string_view>

namespace tb {

// The two GS messages that make part 11 or part 9 a second drum part, kept once as bytes.
// The channel a SysEx makes the second drum channel: 11, 9, or 0 for any other message.
// bytes: one byte per character, F0 to F7.
uint8_t SecondDrumChannelOf(std::string_view bytes);
// The same for a message written as text, as the start-up SysEx list holds it: upper-case
// byte values of two digits separated by one blank ("F0 41 10 42 12 40 1A 15 02 0F F7").
uint8_t SecondDrumChannelOfText(std::string_view text);

}  // namespace tb
