#include "tools/syllable_split.h"

#include <gtest/gtest.h>
#include <hyphen.h>

#include <memory>
#include <string>

namespace tb::sybnew {
namespace {

struct DictionaryFree {
  void operator()(HyphenDict* d) const { hnj_hyphen_free(d); }
};
using Dictionary = std::unique_ptr<HyphenDict, DictionaryFree>;

Dictionary Load(const std::string& name) {
  return Dictionary(hnj_hyphen_load(("/usr/share/hyphen/" + name).c_str()));
}

struct Case {
  const char* dictionary;
  SplitUnit unit;
  std::string text;
  std::string expected;
};

TEST(SyllableSplit, MarksLinesWordsAndSyllables) {
  const Case cases[] = {
      {"hyph_en_US.dic", SplitUnit::Line, "Hello world\nsecond line", "Hello world\r\nsecond line\r\n"},
      {"hyph_en_US.dic", SplitUnit::Word, "Hello  big world\r\n  again", "Hello  |big |world\r\n  again\r\n"},
      {"hyph_en_US.dic", SplitUnit::Syllable, "Computer hyphenation", "Com|puter |hy|phen|ation"},
      // Capitals are hyphenated as their lowercase and kept as written; punctuation stays. The
      // English patterns keep three letters at a word's end.
      {"hyph_en_US.dic", SplitUnit::Syllable, "\"Computer,\" she", "\"Com|puter,\" |she"},
      // Accented Latin-1 letters reach the UTF-8 patterns as one letter each.
      {"hyph_it_IT.dic", SplitUnit::Syllable, "Cos\xEC pap\xE0 amore", "Co|s\xEC |pa|p\xE0 |a|mo|re"},
      {"hyph_en_US.dic", SplitUnit::Syllable, "\n\nla", "\r\n\r\nla\r\n"},
  };
  for (const auto& c : cases) {
    const auto dictionary = Load(c.dictionary);
    ASSERT_TRUE(dictionary) << c.dictionary;
    std::string expected = c.expected;
    if (!expected.ends_with("\r\n")) expected += "\r\n";
    EXPECT_EQ(SplitSyncUnits(c.text, c.unit, dictionary.get()), expected) << c.text;
  }
}

TEST(SyllableSplit, WithoutDictionaryWordsStayWhole) {
  EXPECT_EQ(SplitSyncUnits("Computer song", SplitUnit::Syllable, nullptr), "Computer |song\r\n");
  EXPECT_EQ(SplitSyncUnits("", SplitUnit::Syllable, nullptr), "");
}

}  // namespace
}  // namespace tb::sybnew
