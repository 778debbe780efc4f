/*
 * Checks the conversions between Windows-1252 and UTF-8, and the counting and cutting of UTF-8
 * text by character. Most tests run a table of inputs and expected results and print the input on
 * a mismatch. Together they fix one rule for bad bytes: a malformed byte counts as one character
 * of its own and never takes a neighbour with it.
 */
#include "core/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, DecodesHighBytes) {
  struct Case { const char* bytes; const char* want; };
  // From 0xA0 up a byte equals its code point, while 0x80 to 0x9F go through a table. 0x81 has no
  // character in that table and is expected as U+0081, not as a replacement mark; the round trip
  // below depends on that.
  for (auto c : {Case{"abc", "abc"}, Case{"\x80", "\u20AC"}, Case{"\x92", "\u2019"},
                 Case{"\x9F", "\u0178"}, Case{"\xE9t\xE9", "\u00E9t\u00E9"},
                 Case{"\xA0", "\u00A0"}, Case{"\xFF", "\u00FF"}, Case{"\x81", "\u0081"}}) {
    EXPECT_EQ(tb::Cp1252ToUtf8(c.bytes), c.want) << c.bytes;
  }
  // The length is given because a plain literal would end at the zero byte.
  EXPECT_EQ(tb::Cp1252ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  // The counter is an int, since an unsigned char never reaches 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = tb::Cp1252ToUtf8(all);
  EXPECT_TRUE(tb::IsValidUtf8(utf8));
  // Characters are counted, not bytes: the upper 128 take two or three bytes each in UTF-8.
  EXPECT_EQ(tb::Utf8Length(utf8), 256u);
  EXPECT_EQ(tb::Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, EncodesAndReplacesWhatIsOutside) {
  struct Case { const char* utf8; const char* want; };
  // One character gives one "?", however many bytes it has, so the four-byte U+1F600 gives a
  // single mark, while the malformed pair C0 AF gives two. The literal is split after \x80 because
  // the 5 would otherwise be read as part of the escape.
  for (auto c : {Case{"caf\u00E9 \u20AC5", "caf\xE9 \x80" "5"}, Case{"\u0153\u2122", "\x9C\x99"},
                 Case{"\u65E5\u672C", "??"}, Case{"x\U0001F600y", "x?y"},
                 Case{"bad\xC3", "bad?"}, Case{"\xC0\xAF", "??"}, Case{"", ""}}) {
    EXPECT_EQ(tb::Utf8ToCp1252(c.utf8), c.want) << c.utf8;
  }
}

TEST(Cp1252, ValidUtf8IsStrict) {
  struct Case { const char* text; bool valid; };
  for (auto c : {Case{"", true}, Case{"plain", true}, Case{"\u00E9\u20AC\U0001F600", true},
                 Case{"\xE9", false},              // a lone 1252 letter
                 Case{"\xC3", false},              // cut short
                 Case{"\xC0\x80", false},          // overlong NUL
                 Case{"\xE0\x80\xAF", false},      // overlong "/"
                 Case{"\xED\xA0\x80", false},      // surrogate
                 Case{"\xF4\x90\x80\x80", false},  // past U+10FFFF
                 Case{"\x80", false}, Case{"\xFF", false}}) {
    EXPECT_EQ(tb::IsValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(Cp1252, DecodeTextTakesUtf8ElseWindows1252) {
  EXPECT_EQ(tb::DecodeText("\u00E9t\u00E9"), "\u00E9t\u00E9");
  // E9 announces two continuation bytes, but "t" follows, so the text is not UTF-8.
  EXPECT_EQ(tb::DecodeText("\xE9t\xE9"), "\u00E9t\u00E9");
  // The three leading bytes are the UTF-8 byte order mark, which is dropped.
  EXPECT_EQ(tb::DecodeText("\xEF\xBB\xBFhi"), "hi");
  // One invalid byte makes the whole text 1252, so a valid-looking pair is decoded as two.
  EXPECT_EQ(tb::DecodeText("\xC3\xA9 \x80"), "\u00C3\u00A9 \u20AC");
}

TEST(Cp1252, ReplaceInvalidUtf8KeepsWellFormedCharacters) {
  EXPECT_EQ(tb::ReplaceInvalidUtf8("\u00E9\U0001F600"), "\u00E9\U0001F600");
  // Only E9 is replaced; the "b" after it is no continuation byte and stays.
  EXPECT_EQ(tb::ReplaceInvalidUtf8("a\xE9" "b"), "a\uFFFDb");
  EXPECT_EQ(tb::ReplaceInvalidUtf8("\xE2\x82"), "\uFFFD\uFFFD");
  EXPECT_EQ(tb::ReplaceInvalidUtf8("\xED\xA0\x80x"), "\uFFFD\uFFFD\uFFFDx");
}

TEST(Cp1252, CutsAtCharacterBoundaries) {
  const std::string s = "a\u00E9\u20ACb";  // 1 + 2 + 3 + 1 bytes
  EXPECT_EQ(tb::Utf8Length(s), 4u);
  EXPECT_EQ(tb::Utf8Left(s, 0), "");
  EXPECT_EQ(tb::Utf8Left(s, 2), "a\u00E9");
  EXPECT_EQ(tb::Utf8Left(s, 3), "a\u00E9\u20AC");
  EXPECT_EQ(tb::Utf8Left(s, 10), s);
  struct Case { size_t bytes; const char* want; };
  // Limits of 2 and 5 bytes fall inside the second and third character, so the cut moves back to
  // the character's start, at 1 and 3 bytes.
  for (auto c : {Case{0, ""}, Case{1, "a"}, Case{2, "a"}, Case{3, "a\u00E9"}, Case{5, "a\u00E9"},
                 Case{6, "a\u00E9\u20AC"}, Case{7, "a\u00E9\u20ACb"}, Case{99, "a\u00E9\u20ACb"}}) {
    EXPECT_EQ(tb::Utf8CutToBytes(s, c.bytes), c.want) << c.bytes;
  }
  // A stray byte counts as one character and is never glued to its neighbour.
  EXPECT_EQ(tb::Utf8Length("x\xFFy"), 3u);
  EXPECT_EQ(tb::Utf8Left("\xE2\x82", 1), "\xE2");
}

}  // namespace
