/*
 * Compares the page, list-name and lyric-group builders with exact expected texts, using only data
 * made up in the tests and no song or engine state. The paging test looks at just the flag and
 * count of each page, taken out by FlagAndCount, while the cleaning test compares a whole page
 * line.
 */
#include "remote/remote_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tb::remote {
namespace {

std::vector<RemoteListEntry> Entries(size_t n) {
  std::vector<RemoteListEntry> entries;
  for (size_t i = 0; i < n; ++i) entries.push_back({"Song " + std::to_string(i), "MID"});
  return entries;
}

// The flag and the count of a page line.
std::pair<std::string, std::string> FlagAndCount(const std::string& page) {
  // Cuts the first five fields: the mark, the flag, the list number, the name and the count. This
  // works only while the list name holds no bar, since one would shift the count to a later field.
  std::vector<std::string> fields;
  size_t start = 0;
  for (int i = 0; i < 5; ++i) {
    const size_t bar = page.find('|', start);
    fields.push_back(page.substr(start, bar - start));
    start = bar + 1;
  }
  return {fields[1], fields[4]};
}

TEST(RemoteSongListPages, FlagsAndCountsFollowTheListLength) {
  // The lengths sit on both sides of the page size. 768 is three full pages, so the last one must
  // get "2" though no partly filled page follows.
  struct Case {
    size_t n;
    std::vector<std::pair<std::string, std::string>> pages;
  } cases[] = {
      {0, {}},
      {5, {{"3", "5"}}},
      {256, {{"3", "256"}}},
      {257, {{"0", "256"}, {"2", "1"}}},
      {600, {{"0", "256"}, {"1", "256"}, {"2", "88"}}},
      {768, {{"0", "256"}, {"1", "256"}, {"2", "256"}}},
  };
  for (const Case& c : cases) {
    const auto pages = BuildRemoteSongListPages(4, "Rock", Entries(c.n), c.n);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& page : pages) got.push_back(FlagAndCount(page));
    EXPECT_EQ(got, c.pages) << c.n;
  }
}

TEST(RemoteSongListPages, ItemsDropBarsAndCarets) {
  const auto pages = BuildRemoteSongListPages(
      2, "A|very long list name that goes past thirty-two",
      {{"A|B^C \"x\"", "MP3"}, {std::string(40, 'z'), "KAR"}}, 2);
  ASSERT_EQ(pages.size(), 1u);
  // The quotes around x are gone from the title too, and the cut of the list name falls just after
  // "goes ", so its blank stays.
  EXPECT_EQ(pages[0], "SNGL|3|2|A|very long list name that goes |2|ABC x^MP3|" +
                          std::string(32, 'z') + "^KAR");
}

TEST(RemoteListNames, FortyThreeCleanNames) {
  std::vector<std::string> names(43, "L");
  names[0] = "My|List^1";
  const std::string line = BuildRemoteListNames(names);
  EXPECT_EQ(line.rfind("SNGL|9|||43|MyList1|L|", 0), 0u);
  // Four bars belong to the header and one to each name; a bar left in the first name would make
  // it 48.
  EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 4 + 43);
}

TEST(RemoteLyricGroup, GroupsOfFourAndTheTurnToTheNext) {
  const std::vector<std::string> lines = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7"};
  const std::array<std::string, 4> chords = {"C", "G", "Am", "F"};
  RemoteLyricGroup g = PrepareRemoteLyricLines(1, lines, chords);
  EXPECT_EQ(g.lines, (std::array<std::string, 4>{"l0", "l1", "l2", "l3"}));
  EXPECT_EQ(g.chords, (std::array<std::string, 4>{"C", "G", "", ""}));
  // Index 3 is the turn: the upper slots move on while the lower ones keep their lines and chords.
  g = PrepareRemoteLyricLines(3, lines, chords);
  EXPECT_EQ(g.lines, (std::array<std::string, 4>{"l4", "l5", "l2", "l3"}));
  EXPECT_EQ(g.chords, (std::array<std::string, 4>{"", "", "Am", "F"}));
  g = PrepareRemoteLyricLines(7, lines, chords);
  EXPECT_EQ(g.lines, (std::array<std::string, 4>{"", "", "l6", "l7"}));
}

}  // namespace
}  // namespace tb::remote
