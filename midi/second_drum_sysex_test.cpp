/*
 * Runs two matching messages, a different one and a truncated one through the byte and the text
 * lookup, and expects the same channel from both.
 */
#include "midi/second_drum_sysex.h"

#include <gtest/gtest.h>

#include <string>

namespace tb {
namespace {

TEST(SecondDrumSysEx, BothFormsNameTheSameTwoMessages) {
  struct Case { std::string bytes, text; uint8_t channel; };
  // The lengths are passed because the third message has a zero byte inside, where a string built
  // from the bare literal would end.
  for (const Case& c : {
           Case{std::string("\xF0\x41\x10\x42\x12\x40\x1A\x15\x02\x0F\xF7", 11), "F0 41 10 42 12 40 1A 15 02 0F F7", 11},
           Case{std::string("\xF0\x41\x10\x42\x12\x40\x19\x15\x02\x10\xF7", 11), "F0 41 10 42 12 40 19 15 02 10 F7", 9},
           Case{std::string("\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7", 11), "F0 41 10 42 12 40 00 7F 00 41 F7", 0},
           Case{std::string("\xF0\x41\x10\x42\x12\x40\x1A\x15\x02\x0F", 10), "F0 41 10 42 12 40 1A 15 02 0F", 0},
       }) {
    EXPECT_EQ(SecondDrumChannelOf(c.bytes), c.channel) << c.text;
    EXPECT_EQ(SecondDrumChannelOfText(c.text), c.channel) << c.text;
  }
  // The list's text is taken as written: other spellings are other messages.
  EXPECT_EQ(SecondDrumChannelOfText("f0 41 10 42 12 40 1a 15 02 0f f7"), 0);
  // Byte values of one digit do not match either, as the comparison is by exact text.
  EXPECT_EQ(SecondDrumChannelOfText("F0 41 10 42 12 40 1A 15 2 F F7"), 0);
}

}  // namespace
}  // namespace tb
