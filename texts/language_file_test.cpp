/*
 * Feeds literal file contents to ParseLanguageFile and checks both outcomes: a clean read, with
 * the pairs in file order and the escapes resolved, and a damaged one, with no pairs and an error
 * that names the place or the cause. FormatLanguageLine is checked through the parser, by writing
 * a line and reading it back. Only the missing-file test goes to the disk.
 */
#include "texts/language_file.h"

#include <gtest/gtest.h>

namespace {

using tb::FormatLanguageLine;
using tb::ParseLanguageFile;

TEST(LanguageFile, ReadsSlotsInOrderSkippingCommentsAndLineEnds) {
  // The content opens with a UTF-8 byte order mark, which must not hide the "#" behind it, and
  // mixes LF with CR LF, blanks after a closing quote and a last line without a line end.
  const auto file = ParseLanguageFile(
      "\xEF\xBB\xBF# a comment\n\nok=\"OK\"\r\ncancel=\"&Cancel\"  \n"
      "copy_finished_in=\"Copia terminata in \"\nempty=\"\"\nquoted=\"say \"hi\" \\\"x\\\"\"");
  ASSERT_TRUE(file.ok()) << file.error;
  const std::vector<std::pair<std::string, std::string>> want{
      {"ok", "OK"},
      {"cancel", "&Cancel"},
      {"copy_finished_in", "Copia terminata in "},
      {"empty", ""},
      {"quoted", "say \"hi\" \"x\""}};
  EXPECT_EQ(file.texts, want);
}

TEST(LanguageFile, EscapesRoundTrip) {
  // A backslash followed by the letter r, at the end of the fourth text, must come back as two
  // characters and not as a carriage return.
  for (const std::string& text :
       {std::string("Error saving file. \r\n Possible causes: \r\n"),
        std::string("Sheet \\ Lyrics"), std::string("Show\\Hide status bars"),
        std::string("\r\n\r\nx\ty \\r"), std::string("Français, Português, NÃO, ¡Error!")}) {
    const auto file = ParseLanguageFile(FormatLanguageLine("slot_1", text) + "\n");
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(file.texts.size(), 1u);
    EXPECT_EQ(file.texts[0].second, text);
  }
}

TEST(LanguageFile, AnyBadLineDamagesTheWholeFile) {
  struct Case {
    const char* content;
    const char* why;
  };
  for (auto c : {Case{"a=\"1\"\nb=2\n", "line 2"},               // no quotes
                 Case{"a=\"1\"\nb=\"2\n", "line 2"},             // no closing quote
                 Case{"a=\"x\\q\"\n", "line 1"},                 // unknown escape
                 Case{"a=\"x\\\"\n", "line 1"},                  // escape eats the closing quote
                 Case{"Bad-Slot=\"x\"\n", "line 1"},             // slot ids are lower_snake_case
                 Case{"=\"x\"\n", "line 1"},                     // no slot
                 Case{"a=\"1\"\nc=\"3\"\na=\"2\"\n", "line 3"},  // a slot twice
                 Case{"a=\"Yes|No\"\n", "line 1"},               // would split a button list
                 Case{"a=\"\xC3\"\n", "UTF-8"},                  // cut character
                 Case{"a=\"\xC0\xAF\"\n", "UTF-8"}}) {           // overlong form
    const auto file = ParseLanguageFile(c.content);
    EXPECT_FALSE(file.ok()) << c.content;
    EXPECT_TRUE(file.texts.empty()) << c.content;
    EXPECT_NE(file.error.find(c.why), std::string::npos) << file.error;
  }
}

TEST(LanguageFile, MissingFileIsAnError) {
  const auto file = tb::ReadLanguageFile("/nonexistent/folder/xx.lang");
  EXPECT_FALSE(file.ok());
  EXPECT_TRUE(file.texts.empty());
}

}  // namespace
