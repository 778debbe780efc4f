#include "core/text_conversions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/dialog_box.h"
#include "testing/recording_dialog_box.h"

namespace {

TEST(TextConversions, LittleEndianBytesToNumber) {
  tb::testing::RecordingDialogBox boxes;
  struct Case { std::vector<uint8_t> bytes; int first, last; bool isUnsigned; double want; };
  for (const auto& c : {Case{{0x10, 0x27}, 0, 1, false, 10000},
                        Case{{0xFF, 0xFF}, 0, 1, false, -1},
                        Case{{0xFF, 0xFF}, 0, 1, true, 65535},
                        Case{{0xFF}, 0, 0, false, 255},           // one byte reads unsigned
                        Case{{9, 0xFF, 0x7F}, 1, 2, false, 32767},  // a sub-range
                        Case{{0, 0, 0, 0x80}, 0, 3, false, -2147483648.0},
                        Case{{0x00, 0x01, 0x02, 0x03, 0x04}, 0, 4, false, 17230332160.0},
                        Case{{1, 2}, 0, 5, false, 0},              // past the array
                        Case{{}, 0, 1, false, 0}}) {
    int last = c.last;
    EXPECT_EQ(tb::LittleEndianBytesToNumber(c.bytes, c.first, last, c.isUnsigned), c.want)
        << c.first << ".." << c.last;
  }
  EXPECT_TRUE(boxes.Texts().empty());

  int last = 0;  // the whole array, and the caller learns its upper bound
  EXPECT_EQ(tb::LittleEndianBytesToNumber({0x01, 0x00, 0x01}, 0, last, false), 65537);
  EXPECT_EQ(last, 2);

  last = 2;
  EXPECT_EQ(tb::LittleEndianBytesToNumber({1, 2, 3, 4}, 3, last, false), -1);
  last = 2;
  EXPECT_EQ(tb::LittleEndianBytesToNumber({1, 2, 3, 4}, -1, last, false), -1);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], "Byte conversion Error!");
  EXPECT_EQ(boxes.calls.back().buttons, tb::DialogBox().OKOnly());
}

TEST(TextConversions, BooleansAsBytes) {
  EXPECT_EQ(tb::BoolToByte(true), 1);
  EXPECT_EQ(tb::BoolToByte(false), 0);
  EXPECT_EQ(tb::BoolToByte(-1), 1);
  EXPECT_EQ(tb::BoolToByte(1), 0);  // only the stored true value counts
  EXPECT_TRUE(tb::ByteToBool(1));
  EXPECT_FALSE(tb::ByteToBool(255));
  EXPECT_FALSE(tb::ByteToBool(0));
}

TEST(TextConversions, IsInvalidHexBytes) {
  struct Case { const char* text; bool invalid; };
  for (auto c : {Case{"F0 7E 7F 09 01 F7", false}, Case{"F0 41|F7", false}, Case{"", false},
                 Case{"F0 7", false}, Case{"f0 7e", true}, Case{"F07E", true},
                 Case{"F0  7E", true}, Case{" F0", true}, Case{"F0 7G", true},
                 Case{"F0||41", true}, Case{"F0 \u00C9", true}}) {
    EXPECT_EQ(tb::IsInvalidHexBytes(c.text), c.invalid) << '"' << c.text << '"';
  }
}

TEST(TextConversions, TextCleaners) {
  EXPECT_EQ(tb::EscapeSqlQuotes("Rock'n'Roll"), "Rock''n''Roll");
  EXPECT_EQ(tb::EscapeSqlQuotes("''"), "''''");

  struct Case { const char* in; const char* want; };
  for (auto c : {Case{"\"-- Volare --\"", "Volare"}, Case{"caf\u00E9", "caf"},
                 Case{"\u00ABperch\u00E8\u00BB", "perch\u00E8"}, Case{"(\u00C0 te)", "\u00C0 te"},
                 Case{"!?.,", ""}, Case{"", ""}, Case{"  a b  ", "a b"}}) {
    EXPECT_EQ(tb::TrimToAlphanumeric(c.in), c.want) << c.in;
  }

  EXPECT_EQ(tb::SanitizeFileName("AC/DC: Live?"), "AC_DC_ Live_");
  EXPECT_EQ(tb::SanitizeFileName("a\"b\\c*d<e>f|g"), "a_b_c_d_e_f_g");

  EXPECT_EQ(tb::CleanCsvField(" \"Hey\";\r\nJude* ", ";"), "HeyJude");
  EXPECT_EQ(tb::CleanCsvField(std::string("a\0b;c", 5), ""), "ab;c");
  // Line breaks go first, so a separator they split still goes.
  EXPECT_EQ(tb::CleanCsvField("x|\n|y", "||"), "xy");

  for (auto c : {Case{"L'Amore \u00E8 (Live)", "LAmoreeLive"},
                 Case{"\u00C0\u00C8\u00C9\u00CC\u00D2\u00D9_x", "aeeioux"},
                 Case{"Ni\u00F1a \u00E1\u00FC", "Ni\u00F1a\u00E1\u00FC"}}) {
    EXPECT_EQ(tb::NormalizeForSearch(c.in), c.want) << c.in;
  }
}

TEST(TextConversions, TrimSpacesTakesTheGivenCharactersFromTheEnds) {
  using std::string_view_literals::operator""sv;
  struct Case { std::string_view text, front, back, want; };
  for (const Case& c : {Case{"  a b  ", " ", " ", "a b"}, Case{"   ", " ", " ", ""}, Case{"", " ", " ", ""},
                        Case{"\ta\t", " ", " ", "\ta\t"}, Case{" \ta \t", " \t", " \t", "a"},
                        Case{"\r x \t\r", " \t", " \t\r", "\r x"}, Case{" ab \0\0"sv, " ", " \0"sv, "ab"},
                        Case{"\0\0"sv, " ", " \0"sv, ""}}) {
    EXPECT_EQ(tb::TrimSpaces(c.text, c.front, c.back), c.want) << c.text;
    if (c.front == c.back) {
      EXPECT_EQ(tb::TrimSpaces(c.text, c.front), c.want) << c.text;
    }
  }
  EXPECT_EQ(tb::TrimSpaces("  plain "), "plain");
}

TEST(TextConversions, LongToRgbBytes) {
  uint8_t r = 0, g = 0, b = 0;
  tb::LongToRgbBytes(3368601, r, g, b);
  EXPECT_EQ(r, 153);
  EXPECT_EQ(g, 102);
  EXPECT_EQ(b, 51);
  tb::LongToRgbBytes(static_cast<int32_t>(0xFF010203), r, g, b);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 1);
}

TEST(TextConversions, MulDivIntRoundsHalfToEven) {
  struct Case { int32_t a, b, c, want; };
  for (auto c : {Case{12, 96, 72, 16}, Case{5, 1, 2, 2}, Case{7, 1, 2, 4}, Case{-5, 1, 2, -2},
                 Case{-7, 1, 2, -4}, Case{7, 1, -2, -4}, Case{10, 1, 3, 3}, Case{11, 1, 3, 4},
                 Case{-11, 1, 3, -4}, Case{2147483647, 2147483647, 2147483647, 2147483647},
                 Case{100000, 100000, 1000000, 10000}}) {
    EXPECT_EQ(tb::MulDivInt(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
  }
  EXPECT_THROW(tb::MulDivInt(1, 1, 0), std::domain_error);
  EXPECT_THROW(tb::MulDivInt(2147483647, 2, 1), std::overflow_error);
}

}  // namespace
