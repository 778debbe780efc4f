/*
 * Loads the same hyphenation patterns through HyphenPatterns and through hnj_hyphen_load, then
 * walks both results side by side and reports where they differ. Installed dictionaries go through
 * Load, while small texts go to Parse directly and to the library by way of a temporary file.
 * States are compared by index, so their numbering and the order of their moves must agree as well
 * as their contents. HyphenPatterns owns our tables and must outlive the comparison; the library's
 * are released by hnj_hyphen_free.
 */
#include "tools/hyphen_patterns.h"

#include <gtest/gtest.h>
#include <hyphen.h>

#include <cstring>
#include <memory>
#include <string>

#include "testing/temp_folder.h"

namespace tb::sybnew {
namespace {

using namespace std::string_literals;

struct DictionaryFree {
  void operator()(HyphenDict* d) const { hnj_hyphen_free(d); }
};
using LibraryDictionary = std::unique_ptr<HyphenDict, DictionaryFree>;

// Keeps a null string distinct from an empty one, and std::string must not be built from null.
std::string Text(const char* s) { return s ? std::string(s) : std::string("(null)"); }

// The sequences never broken, each ended by a zero.
std::string NoHyphen(const HyphenDict& d) {
  std::string all;
  const char* p = d.nohyphen;
  // nohyphenl counts the commas replaced by zeros, so there is one more sequence than it says,
  // hence <=. "NOHYPHEN ',-" gives a count of 1 and the result "',-,".
  for (int i = 0; p && i <= d.nohyphenl; ++i, p += std::strlen(p) + 1) all += std::string(p) + ",";
  return all;
}

// Every level and state of ours against libhyphen's own load of the same file.
void ExpectSameTables(const HyphenDict* ours, const HyphenDict* theirs, const std::string& name) {
  for (int level = 0; ours || theirs; ++level, ours = ours->nextlevel, theirs = theirs->nextlevel) {
    SCOPED_TRACE(name + " level " + std::to_string(level));
    // If one chain ends first, this returns before the null side is read. It leaves only this
    // function, so the caller goes on to its next file.
    ASSERT_TRUE(ours && theirs);
    EXPECT_STREQ(ours->cset, theirs->cset);
    EXPECT_EQ(ours->utf8, theirs->utf8);
    EXPECT_EQ(ours->lhmin, theirs->lhmin);
    EXPECT_EQ(ours->rhmin, theirs->rhmin);
    EXPECT_EQ(ours->clhmin, theirs->clhmin);
    EXPECT_EQ(ours->crhmin, theirs->crhmin);
    EXPECT_EQ(ours->nohyphenl, theirs->nohyphenl);
    EXPECT_EQ(NoHyphen(*ours), NoHyphen(*theirs));
    // Must stop here on a mismatch: the loop below indexes both arrays by our count.
    ASSERT_EQ(ours->num_states, theirs->num_states);
    int differing = 0;
    for (int i = 0; i < ours->num_states && differing < 5; ++i) {
      const HyphenState& a = ours->states[i];
      const HyphenState& b = theirs->states[i];
      // num_trans has to match before the moves are compared, since both lists are indexed by a's
      // count.
      bool same = Text(a.match) == Text(b.match) && Text(a.repl) == Text(b.repl) &&
                  a.fallback_state == b.fallback_state && a.num_trans == b.num_trans;
      // The place and cut are compared only where a replacement exists to use them.
      if (same && a.repl) same = a.replindex == b.replindex && a.replcut == b.replcut;
      for (int t = 0; same && t < a.num_trans; ++t)
        same = a.trans[t].ch == b.trans[t].ch && a.trans[t].new_state == b.trans[t].new_state;
      if (!same) {
        ++differing;
        ADD_FAILURE() << "state " << i << ": match " << Text(a.match) << " / " << Text(b.match) << ", repl "
                      << Text(a.repl) << " / " << Text(b.repl) << ", fallback " << a.fallback_state << " / "
                      << b.fallback_state << ", moves " << a.num_trans << " / " << b.num_trans;
      }
    }
  }
}

TEST(HyphenPatterns, BuildsLibhyphensTablesForEachInterfaceLanguage) {
  for (const char* name : {"hyph_en_US", "hyph_it_IT", "hyph_de_DE", "hyph_fr_FR", "hyph_es_ES", "hyph_pt_PT",
                           "hyph_nl_NL"}) {
    const std::string path = "/usr/share/hyphen/" + std::string(name) + ".dic";
    const auto ours = HyphenPatterns::Load(path);
    const LibraryDictionary theirs(hnj_hyphen_load(path.c_str()));
    ASSERT_TRUE(ours && theirs) << path;
    ExpectSameTables(ours->Dictionary(), theirs.get(), name);
  }
}

// The corners of the format in small files: comments of both kinds, keywords, replacements
// with and without their place, a line too long for the buffer (read in pieces), one with a
// zero byte, a pattern given twice, CR LF ends, a second level, a
// last line without its end.
TEST(HyphenPatterns, ReadsTheCornersOfTheFormatAsLibhyphenDoes) {
  // 124 characters with the line end: a buffer of 100 takes 99, then the remaining 25 as a line of
  // its own.
  const std::string longLine = "a1b" + std::string(120, 'c') + "\n";
  const struct {
    const char* name;
    // A std::string carries its length, so the zero byte inside the first text survives.
    std::string text;
  } files[] = {
      {"latin1", "ISO8859-1\n% a comment\n# a line read as a pattern\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\n"
                 "NOHYPHEN ',-\n.ab1c\nb1c\n1ba\nab1c\n\nc1f/ff=f,1,2\n" +
                     longLine + "x1y\r\nz\0y1z\nq1q\n.sch1iff/ff=f\r\n1\xE4" "1\n2b1"s},
      {"utf-8 with levels", "UTF-8\r\nCOMPOUNDLEFTHYPHENMIN 2\n1\xC3\xA4" "1\n\xC3\xB6" "1f/ff=f,2,2\n"
                            "NEXTLEVEL\nNOHYPHEN \xE2\x80\x93,',-\n1la\nl1b\nNEXTLEVEL\n1zz\n"},
      {"long character set", "ISO8859-1-and-much-more-than-twenty\n1ab1\n"},
      {"empty", ""},
  };
  testing::TempFolder folder;
  for (const auto& f : files) {
    const std::string path = folder.Write("patterns.dic", f.text);
    const auto ours = HyphenPatterns::Parse(f.text);
    const LibraryDictionary theirs(hnj_hyphen_load(path.c_str()));
    ASSERT_TRUE(ours && theirs) << f.name;
    ExpectSameTables(ours->Dictionary(), theirs.get(), f.name);
  }
}

TEST(HyphenPatterns, AMissingFileGivesNone) {
  EXPECT_FALSE(HyphenPatterns::Load("/nonexistent/hyph_xx_XX.dic"));
}

}  // namespace
}  // namespace tb::sybnew
