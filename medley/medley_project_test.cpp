#include "medley/medley_project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::medley {
namespace {

using tb::testing::ReadBytes;

class MedleyProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      MedleyTrack& t = state.MedleyTracks[size_t(i)];
      t.TrackFilePath = dir.Write("song " + std::to_string(i) + ".mp3", "x");
      t.FadeInMs = 1500 + i;
      t.FadeOutMs = 800;
      t.PartStartMs = 1000 * i;
      t.PartEndMs = i == 2 ? -1 : 9000 + i;
      t.PartLengthMs = 7000;
      t.GainPercent = 25 - 50 * i;
      t.PitchSemitones = i - 1;
      t.UndoStartMs = 5;
    }
  }
  static bool Exists(const std::string& p) { return std::filesystem::exists(p); }
  tb::testing::TempFolder dir;
  MedleyState state;
};

// What the program saves, python3's struct reads as 11 records of 2048 bytes with the
// values of the table; it loads back to the same slots, the kept ranges not being part of it.
TEST_F(MedleyProjectTest, SavedProjectReadsBackWithStructAndReloads) {
  const std::string path = dir.Path("MedleyProject1.tmpj");
  std::string error;
  ASSERT_TRUE(SaveMedleyProject(path, state, &error)) << error;
  EXPECT_EQ(ReadBytes(path).size(), 11u * 2048);
  const std::string script = dir.Write("read.py", R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
for i in range(11):
    rec = data[i * 2048:(i + 1) * 2048]
    print(repr(rec[:1024].decode().strip()), *struct.unpack('<7i', rec[1024:1052]), rec[1052:] == bytes(996))
)");
  const std::string out = dir.Path("out.txt");
  ASSERT_EQ(std::system(("python3 '" + script + "' '" + path + "' > '" + out + "'").c_str()), 0);
  std::string want;
  for (int i = 0; i < 11; ++i) {
    const MedleyTrack& t = state.MedleyTracks[size_t(i)];
    want += "'" + t.TrackFilePath + "' " + std::to_string(t.FadeInMs) + " " + std::to_string(t.FadeOutMs) + " " +
            std::to_string(t.PartStartMs) + " " + std::to_string(t.PartEndMs) + " " + std::to_string(t.PartLengthMs) +
            " " + std::to_string(t.GainPercent) + " " + std::to_string(t.PitchSemitones) + " True\n";
  }
  EXPECT_EQ(ReadBytes(out), want);

  MedleyProject p;
  ASSERT_TRUE(ReadMedleyProject(path, &p, &error));
  MedleyState loaded;
  EXPECT_TRUE(ApplyMedleyProject(p, &loaded, Exists).empty());
  for (int i = 0; i < 11; ++i) {
    MedleyTrack want = state.MedleyTracks[size_t(i)];
    want.UndoStartMs = 0;
    const MedleyTrack& got = loaded.MedleyTracks[size_t(i)];
    EXPECT_EQ(got.TrackFilePath, want.TrackFilePath);
    EXPECT_EQ(std::tie(got.FadeInMs, got.FadeOutMs, got.PartStartMs, got.PartEndMs, got.PartLengthMs, got.GainPercent,
                       got.PitchSemitones, got.UndoStartMs),
              std::tie(want.FadeInMs, want.FadeOutMs, want.PartStartMs, want.PartEndMs, want.PartLengthMs,
                       want.GainPercent, want.PitchSemitones, want.UndoStartMs));
  }
  EXPECT_FALSE(ReadMedleyProject(dir.Path("none.tmpj"), &p, &error));
  EXPECT_FALSE(error.empty());
}

// A path that does not fit its record is refused, and the project on disk stays as it was.
TEST_F(MedleyProjectTest, APathLongerThanItsRecordIsRefusedAtSave) {
  const std::string path = dir.Path("p.tmpj");
  std::string error;
  ASSERT_TRUE(SaveMedleyProject(path, state, &error));
  const std::string before = ReadBytes(path);
  state.MedleyTracks[4].TrackFilePath = "/" + std::string(1024, 'a');
  EXPECT_FALSE(SaveMedleyProject(path, state, &error));
  EXPECT_NE(error.find("track 5"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(dir.EntryCount(), 4u) << "no temporary left beside it";
  state.MedleyTracks[4].TrackFilePath = "/" + std::string(1023, 'a');
  EXPECT_TRUE(SaveMedleyProject(path, state, &error)) << "exactly 1024 bytes fit";
}

// A short file gives blank slots for the records it lacks, as a damaged record does; a song not
// found keeps its path and the slot's values, and the rest load.
TEST_F(MedleyProjectTest, ShortOrDamagedFilesGiveBlankSlotsAndAMissingSongKeepsItsSlot) {
  std::string error;
  state.MedleyTracks[1].TrackFilePath = dir.Path("gone.mp3");
  std::string bytes = *BuildMedleyProject(state, &error);
  bytes[2 * 2048 + 1024] = char(0xFF);  // slot 2: a fade-in far out of range
  bytes[2 * 2048 + 1027] = char(0x7F);
  MedleyState loaded;
  loaded.MedleyTracks[1].FadeInMs = 700;
  loaded.MedleyTracks[4].FadeInMs = 300;
  for (size_t cut : {bytes.size(), size_t(2048 + 1052), size_t(2048 + 1051), size_t(0)}) {
    SCOPED_TRACE(cut);
    const MedleyProject p = ParseMedleyProject(std::string_view(bytes).substr(0, cut));
    const std::vector<std::string> missing = ApplyMedleyProject(p, &loaded, Exists);
    EXPECT_EQ(loaded.MedleyTracks[0].TrackFilePath, cut > 1052 ? state.MedleyTracks[0].TrackFilePath : "");
    EXPECT_EQ(loaded.MedleyTracks[0].FadeInMs, 1500) << "read, or kept by a blank slot";
    EXPECT_EQ(missing, cut >= 2048 + 1052 ? std::vector<std::string>{dir.Path("gone.mp3")} : std::vector<std::string>{});
    EXPECT_EQ(loaded.MedleyTracks[1].TrackFilePath, cut >= 2048 + 1052 ? dir.Path("gone.mp3") : "");
    EXPECT_EQ(loaded.MedleyTracks[1].FadeInMs, 700);
    EXPECT_EQ(loaded.MedleyTracks[2].TrackFilePath, "");
    EXPECT_EQ(loaded.MedleyTracks[4].FadeInMs, 300);
  }
  bytes[5] = '\n';  // a control character in a path
  EXPECT_FALSE(ParseMedleyProject(bytes).records[0].has_value());
}

}  // namespace
}  // namespace tb::medley
