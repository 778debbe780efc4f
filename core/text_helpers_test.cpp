#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(TextHelpers, UrlEncodeEscapesAllButLettersAndDigits) {
  struct Case { const char* text; bool plus; const char* want; };
  for (auto c : {Case{"a b", true, "a+b"}, Case{"a b", false, "a%20b"},
                 Case{"\u00E9", false, "%E9"}, Case{"\n", false, "%0A"},
                 Case{"Az09-_.~", false, "Az09%2D%5F%2E%7E"},
                 Case{"\u20AC", false, "%80"},       // by its Windows-1252 byte
                 Case{"\u65E5", false, "%3F"},       // outside 1252: "?"
                 Case{"", true, ""}}) {
    EXPECT_EQ(tb::UrlEncode(c.text, c.plus), c.want) << c.text;
  }
}

TEST(TextHelpers, SeparatorsAndTags) {
  struct Tag { const char* text; const char* start; const char* end; const char* want; };
  for (auto c : {Tag{"x#NI1abc\ry", "#NI1", "\r", "abc"}, Tag{"x#NI1abc", "#NI1", "\r", ""},
                 Tag{"xabc\ry", "#NI1", "\r", ""}, Tag{"<b></b>", "<b>", "</b>", ""},
                 Tag{"[a][b]", "[", "]", "a"},
                 Tag{"#NI1abc1", "#NI1", "1", ""}}) {  // the end tag begins inside the start tag
    EXPECT_EQ(tb::ExtractTaggedSection(c.text, c.start, c.end), c.want) << c.text;
  }

  EXPECT_EQ(tb::TextAfter("abc", "|"), "abc");
  EXPECT_EQ(tb::TextAfter("a|b|c", "|"), "b|c");
  EXPECT_EQ(tb::TextAfter("a|", "|"), "");
  EXPECT_EQ(tb::TextAfterLast("a|b|c", "|"), "c");
  EXPECT_EQ(tb::TextAfterLast("abc", "|"), "abc");
  EXPECT_EQ(tb::TextAfter("1\u00B72", "\u00B7"), "2");  // one character, two bytes

  std::string path = "/Music/Rock/";
  EXPECT_EQ(tb::GetLastFolderName(path), "Rock");
  EXPECT_EQ(path, "/Music/Rock");
  path = "Rock";
  EXPECT_EQ(tb::GetLastFolderName(path), "Rock");
  path = "/Music//";  // only one trailing "/" goes
  EXPECT_EQ(tb::GetLastFolderName(path), "");
  EXPECT_EQ(path, "/Music/");
}

TEST(TextHelpers, AsciiCase) {
  // Accented letters keep their bytes: a UTF-8 "é" is never half changed.
  EXPECT_EQ(tb::AsciiUpper("song.mid \u00E9az{}@[`"), "SONG.MID \u00E9AZ{}@[`");
  EXPECT_EQ(tb::AsciiLower("SONG.MID \u00C9AZ{}@[`"), "song.mid \u00C9az{}@[`");
  EXPECT_TRUE(tb::EqualIgnoringAsciiCase("a.Tevn", "A.tEVN"));
  EXPECT_FALSE(tb::EqualIgnoringAsciiCase("\u00E9", "\u00C9"));
  EXPECT_FALSE(tb::EqualIgnoringAsciiCase("maj", "maj7"));
  EXPECT_EQ(tb::UpperLastThree("/m/loop.mgv"), "MGV");
  EXPECT_EQ(tb::UpperLastThree("gi"), "GI");
  EXPECT_EQ(tb::UpperLastThree(""), "");
}

TEST(TextHelpers, MaskAndRemoveLetters) {
  EXPECT_EQ(tb::MaskAccentedLetters("Perch\u00E9 l'amore"), "Perch? l?amore");
  EXPECT_EQ(tb::MaskAccentedLetters("Plain text 1-2"), "Plain text 1-2");
  EXPECT_EQ(tb::MaskAccentedLetters("\u0160\u00FD\u0192\u00FF\u00F1"), "?????");
  EXPECT_EQ(tb::MaskAccentedLetters("\u00D7\u00F7\u0152\u00AA"), "\u00D7\u00F7\u0152\u00AA");

  // Codes 192-255 include the multiplication and division signs; Œ (140) and ª (170) stay,
  // and so does a character that 1252 lacks.
  EXPECT_EQ(tb::RemoveLetters("Ab 12, \u00C0\u00FF\u00D7\u00F7 \u0152\u00AA\u65E5!"),
            " 12,  \u0152\u00AA\u65E5!");
}

TEST(TextHelpers, RandomStringsDrawFromTheAlphabet) {
  EXPECT_EQ(tb::RandomLetterDigitString(0), "");
  EXPECT_EQ(tb::RandomAlnumString(-3), "");
  for (auto draw : {&tb::RandomLetterDigitString, &tb::RandomAlnumString}) {
    const std::string s = draw(20000);
    ASSERT_EQ(s.size(), 20000u);
    const std::set<char> seen(s.begin(), s.end());
    EXPECT_EQ(seen.size(), 62u);  // every one of the 62 characters, nothing else
    for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  }
}

TEST(TextHelpers, RandomIntNoRepeat) {
  tb::ResetRandomIntNoRepeat();
  EXPECT_NE(tb::RandomIntNoRepeat(0, 1), 0);  // the start-up "previous" is 0
  for (int i = 0; i < 20; ++i) EXPECT_EQ(tb::RandomIntNoRepeat(5, 5), 5);
  int last = tb::RandomIntNoRepeat(1, 2);
  for (int i = 0; i < 50; ++i) {
    const int next = tb::RandomIntNoRepeat(1, 2);
    EXPECT_EQ(next, 3 - last);
    last = next;
  }
  EXPECT_EQ(tb::RandomIntNoRepeat(4, 3), 0);
  EXPECT_EQ(tb::RandomIntNoRepeat(1, 2), 3 - last);  // the empty range left "previous" alone
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int v = tb::RandomIntNoRepeat(-3, 3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  const int32_t wide = tb::RandomIntNoRepeat(INT32_MIN, INT32_MAX);  // the widest range
  EXPECT_NE(tb::RandomIntNoRepeat(INT32_MIN, INT32_MAX), wide);
}

TEST(TextHelpers, StyleSwitchesRoundTrip) {
  using S = tb::VudurUziduzuSwitches;
  EXPECT_EQ(tb::PackVudurUziduzuFlags(S{false, 1, false}), 1);
  EXPECT_EQ(tb::PackVudurUziduzuFlags(S{true, 2, true}), 15);
  EXPECT_EQ(tb::PackVudurUziduzuFlags(S{false, 2, false}), 5);
  for (int b = 0; b < 256; ++b) {
    const S s = tb::UnpackVudurUziduzuFlags(static_cast<uint8_t>(b));
    EXPECT_EQ(tb::PackVudurUziduzuFlags(s), (b & 14) | 1) << b;
  }
}

TEST(TextHelpers, ColoursAndSizes) {
  uint8_t r = 0, g = 0, b = 0;
  tb::SplitRgbColor(0x336699, r, g, b);
  EXPECT_EQ(r, 0x99);
  EXPECT_EQ(g, 0x66);
  EXPECT_EQ(b, 0x33);
  tb::SplitRgbColor(16777215, r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
}

}  // namespace
