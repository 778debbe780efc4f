#include "karaoke/piano_chord_diagram.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

TEST(PianoChordDiagramTest, KeyTableSpansTwoOctaves) {
  BuildPianoKeyTable();
  const auto& t = PianoKeyTable();
  EXPECT_EQ(t[0], (PianoKeyMark{3, 35}));
  EXPECT_EQ(t[1], (PianoKeyMark{8, 14}));
  EXPECT_EQ(t[11], (PianoKeyMark{63, 35}));
  EXPECT_EQ(t[12], (PianoKeyMark{73, 35}));
  EXPECT_EQ(t[23], (PianoKeyMark{133, 35}));
}

TEST(PianoChordDiagramTest, ChordsGiveTheirKeysRootFirst) {
  BuildPianoKeyTable();
  using M = std::vector<PianoKeyMark>;
  const struct {
    int index;
    M marks;
  } cases[] = {
      {0, M{{3, 35}, {23, 35}, {43, 35}}},
      {145, M{{53, 35}, {73, 35}, {93, 35}}},
      {186, M{{63, 35}, {88, 14}, {108, 14}, {128, 14}}},
      {20, M{{8, 14}, {33, 35}, {48, 14}, {18, 14}}},
      {118, M{{43, 35}, {83, 35}}},
      {3, M{{3, 35}, {18, 14}, {38, 14}}},
  };
  for (const auto& c : cases) {
    const auto got = GetPianoChordKeys(c.index);
    ASSERT_TRUE(got.has_value()) << c.index;
    EXPECT_EQ(*got, c.marks) << c.index;
  }
  for (int index : {11, 15, 192, 200, 208, -5, -16}) EXPECT_FALSE(GetPianoChordKeys(index).has_value()) << index;
}

}  // namespace
}  // namespace tb
