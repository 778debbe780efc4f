/*
 * Recognises the two SysEx messages that name a second drum channel by comparing them with stored
 * byte arrays. The text form is built from the same arrays, so both lookups accept the same two
 * messages.
 */
#include "midi/second_drum_sysex.h"

#include <array>
#include <cstdio>
#include <string>

namespace tb {
namespace {

using Message = std::array<uint8_t, 11>;
constexpr Message kDrum11 = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7};
constexpr Message kDrum9 = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x19, 0x15, 0x02, 0x10, 0xF7};

bool Same(std::string_view bytes, const Message& message) {
  if (bytes.size() != message.size()) return false;
  for (size_t i = 0; i < message.size(); ++i) {
    // char may be signed, so without the cast 0xF0 could read as -16 and never match.
    if (static_cast<uint8_t>(bytes[i]) != message[i]) return false;
  }
  return true;
}

std::string AsText(const Message& message) {
  std::string text;
  for (uint8_t b : message) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", b);
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

}  // namespace

uint8_t SecondDrumChannelOf(std::string_view bytes) {
  if (Same(bytes, kDrum11)) return 11;
  if (Same(bytes, kDrum9)) return 9;
  return 0;
}

uint8_t SecondDrumChannelOfText(std::string_view text) {
  // Static, so the two texts are formatted on the first call only.
  static const std::string kText11 = AsText(kDrum11), kText9 = AsText(kDrum9);
  if (text == kText11) return 11;
  if (text == kText9) return 9;
  return 0;
}

}  // namespace tb
