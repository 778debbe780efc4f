#include "tools/chord_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "midi/smf_file_builder.h"

namespace tb::tbc {
namespace {

constexpr int kMeasure = 1920;  // 4/4 at 480 ticks per quarter

// One measure per chord: the chord's notes held on channel 1, a melody note on channel 4 and
// a drum hit on channel 10 that must not count.
std::string WriteSong(const std::vector<std::vector<int>>& chords, const std::string& name) {
  testing::FileBuilder b;
  b.Track().Tempo(0, 500000).Meta(0, 0x58, std::string("\x04\x02\x18\x08", 4));
  int64_t at = 0;
  for (const auto& keys : chords) {
    for (int key : keys) b.Add(at, 0x90, key, 90);
    b.Add(at, 0x93, 73, 100).Add(at, 0x99, 42, 100);  // a C# melody note and a hi-hat
    b.Add(at + 10, 0x89, 42, 0).Add(at + 240, 0x83, 73, 0);
    for (int key : keys) b.Add(at + kMeasure - 10, 0x80, key, 0);
    at += kMeasure;
  }
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  b.Save(path);
  return path;
}

const std::vector<std::vector<int>> kSong = {{48, 60, 64, 67}, {57, 60, 64, 69}, {53, 60, 65, 69}, {43, 59, 62, 65, 67}};

TEST(ChordAnalysis, FindsTheTriadsAndTheSeventhOfEachMeasure) {
  const auto song = ReadSongNotes(WriteSong(kSong, "tbc_song1.mid"));
  ASSERT_TRUE(song);
  DetectOptions ticks;
  ticks.Ticks = true;
  ticks.ExcludedChannels = 1 << 3;
  EXPECT_EQ(FormatRecords(DetectChords(*song, ticks), false), "0|C;1920|Am;3840|F;5760|G7;");
  DetectOptions ms = ticks;
  ms.Ticks = false;
  ms.Detailed = true;
  ms.TwoPerMeasure = true;
  EXPECT_EQ(FormatRecords(DetectChords(*song, ms), true), "0|1|1|C;2000|2|1|Am;4000|3|1|F;6000|4|1|G7;");
}

TEST(ChordAnalysis, TemplatesNameEachChordKind) {
  struct Case { std::initializer_list<int> classes; bool simplified; const char* name; };
  for (const Case& c : {Case{{0, 4, 7}, false, "C"}, {{9, 0, 4}, false, "Am"}, {{7, 11, 2, 5}, false, "G7"},
                        {{2, 5, 9, 0}, false, "Dm7"}, {{5, 9, 0, 4}, false, "Fmaj7"}, {{11, 2, 5}, false, "Bdim"},
                        {{0, 4, 8}, false, "Caug"}, {{7, 0, 2}, false, "Gsus4"}, {{2, 5, 9, 0}, true, "Dm"}, {{7, 11, 2, 5}, true, "G7"},
                        {{}, false, ""}}) {
    std::array<double, 12> weights{};
    for (int k : c.classes) weights[k] = 1;
    if (c.classes.size() > 0) weights[*c.classes.begin()] = 2;  // the bass, doubled
    EXPECT_EQ(NameChord(weights, c.simplified), c.name) << c.name;
  }
}

TEST(ChordAnalysis, AMelodyNoteOfTheChordKeepsItAndAnUnreadableFileIsRefused) {
  // The melody note C# belongs to the A major triad under it.
  const auto song = ReadSongNotes(WriteSong({{57, 61, 64}}, "tbc_song2.mid"));
  ASSERT_TRUE(song);
  DetectOptions o;
  o.Ticks = true;
  EXPECT_EQ(FormatRecords(DetectChords(*song, o), false), "0|A;");
  EXPECT_FALSE(ReadSongNotes((std::filesystem::temp_directory_path() / "tbc_missing.mid").string()));
}

}  // namespace
}  // namespace tb::tbc
