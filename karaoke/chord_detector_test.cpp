#include "karaoke/chord_detector.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class ChordDetector : public ::testing::Test {
 protected:
  void SetUp() override { Chords().reset(); }
  // A detector that writes its arguments one a line beside itself and runs body.
  std::string Detector(const std::string& body) {
    const std::string path = dir_.Path("TBC");
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
                        << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::vector<std::string> ArgsSeen() {
    std::ifstream in(dir_.Path("TBC.args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  tb::testing::TempFolder dir_{"tb_chords"};
};

TEST_F(ChordDetector, RecordsBecomeChordsFromOne) {
  const ChordList& c = Chords();
  EXPECT_EQ(ParseExtractedChords("0|C;1920|G;3840|Am;"), 3);
  EXPECT_THAT(std::vector<std::string>(c.ChordName.begin() + 1, c.ChordName.begin() + 4),
              ElementsAre("C", "G", "Am"));
  EXPECT_THAT(std::vector<int32_t>(c.ChordTime.begin() + 1, c.ChordTime.begin() + 5),
              ElementsAre(0, 1920, 3840, kChordEndTime));
  EXPECT_TRUE(c.HasChords);

  // Blanks and line ends inside a number, halves to even, spaces round a name, further
  // fields and whatever follows the last ";" are left out.
  EXPECT_EQ(ParseExtractedChords("\r\n 1 2.5 |  D7 |4;abc|E;tail|F"), 2);
  EXPECT_EQ(c.ChordTime[1], 12);
  EXPECT_EQ(c.ChordName[1], "D7");
  EXPECT_EQ(c.ChordTime[2], 0);
  EXPECT_EQ(c.ChordName[3], "");  // the earlier chords' names are gone
  EXPECT_EQ(c.ChordTime[3], kChordEndTime);

  EXPECT_EQ(ParseExtractedChords("0|C;broken;"), 0);
  EXPECT_FALSE(c.HasChords);
}

TEST_F(ChordDetector, RunsTheProgramWithItsArgumentsAsGiven) {
  const std::string program = Detector("printf '0|C;480|G7;'");
  const std::string song = "/songs/my $HOME \"best\" song.mid";
  EXPECT_EQ(RunChordExtractor({program, "-h", "-t", "-qz514", "-o", song}), 2);
  EXPECT_THAT(ArgsSeen(), ElementsAre("-h", "-t", "-qz514", "-o", song));
  EXPECT_EQ(Chords().ChordName[2], "G7");
}

TEST_F(ChordDetector, AMissingOrHangingDetectorLeavesTheSongWithoutChordsAndTellsOnce) {
  std::vector<std::string> notices;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &context,
                   [&](const std::string& text) { notices.push_back(text); });
  const auto giveChords = [] {
    Chords().ChordCount = 1;
    Chords().ChordName[1] = "Am";
    Chords().HasChords = true;
  };
  giveChords();
  EXPECT_EQ(RunChordExtractor({dir_.Path("absent"), "-h"}), std::nullopt);
  EXPECT_EQ(Chords().ChordName[1], "");
  EXPECT_FALSE(Chords().HasChords);
  // Looked for once: a detector put there later is not run.
  Detector("printf '0|C;'");
  std::rename(dir_.Path("TBC").c_str(), dir_.Path("absent").c_str());
  EXPECT_EQ(RunChordExtractor({dir_.Path("absent")}), std::nullopt);

  giveChords();
  const std::string program = Detector("exec sleep 30");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RunChordExtractor({program}, std::chrono::milliseconds(200)), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_FALSE(Chords().HasChords);
  EXPECT_EQ(Chords().ChordCount, 0);
  EXPECT_EQ(notices.size(), 1u);
}

// The detector is started as every console program is: what it prints counts up to the
// console-output cap, and at its time limit it is ended with what it started.
TEST_F(ChordDetector, TheDetectorRunsWithinTheConsoleLimits) {
  int64_t& cap = Settings().Limits.ConsoleOutputCap;
  const int64_t saved = cap;
  cap = 10;
  EXPECT_EQ(RunChordExtractor({Detector("printf '0|C;480|G;960|Am;'")}), 2);
  EXPECT_EQ(Chords().ChordName[2], "G");
  cap = saved;

  // Its child holds the output open after the detector itself has ended.
  const std::string program = Detector("sleep 30 &\necho $! > \"$0.child\"\nprintf '0|C;'");
  EXPECT_EQ(RunChordExtractor({program}, std::chrono::milliseconds(1000)), std::nullopt);
  std::ifstream childFile(dir_.Path("TBC.child"));
  pid_t child = 0;
  ASSERT_TRUE(childFile >> child);
  // Ended: gone, or a zombie left for whoever adopted it to reap.
  const auto ended = [child] {
    std::ifstream in("/proc/" + std::to_string(child) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ended() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  EXPECT_TRUE(ended()) << "the detector's child outlived its time limit";
}

TEST_F(ChordDetector, AnEmptyAnswerGivesNoChords) {
  EXPECT_EQ(RunChordExtractor({Detector("true")}), 0);
  EXPECT_FALSE(Chords().HasChords);
}

TEST_F(ChordDetector, DetailedRecordsFillTheDetectedTable) {
  const std::vector<DetectedChord>& t = DetectedChordTable();
  EXPECT_EQ(ParseDetectedChords("0|1|1|C;960|1|2|;1920| 2 |1|Am7 ;tail"), 3);
  EXPECT_EQ(t[0].Name, "C");
  EXPECT_EQ(t[1].Name, "?");
  EXPECT_EQ(t[1].Position, 960);
  EXPECT_EQ(t[1].MeasurePart, 2);
  EXPECT_EQ(t[2].Measure, 2);
  EXPECT_EQ(t[2].Name, "Am7 ") << "the detailed name is kept as written";
  EXPECT_EQ(t[3].Name, "");
  // A record of three fields, or one past the table's end, ends the reading; the song's
  // chords are not the detailed detection's.
  Chords().HasChords = true;
  EXPECT_EQ(ParseDetectedChords("0|1|1|C;480|1|2;"), 0);
  std::string many;
  for (int i = 0; i < kDetectedChords + 1; ++i) many += "0|1|1|C;";
  EXPECT_EQ(ParseDetectedChords(many), 0);
  EXPECT_TRUE(Chords().HasChords);
  EXPECT_EQ(ParseDetectedChords(""), 0);
}

TEST_F(ChordDetector, DetailedCommandLineAndRun) {
  testing::UseDefaultSettings();
  Settings().mticks = true;
  EXPECT_THAT(DetailedChordDetectorArguments("/p/TBC", "/s/a b.mid", true, 8, false),
              ElementsAre("/p/TBC", "-h", "-e8", "-qz514", "-t", "-m", "/s/a b.mid"));
  Settings().mticks = false;
  EXPECT_THAT(DetailedChordDetectorArguments("/p/TBC", "f.mid", false, 0, true),
              ElementsAre("/p/TBC", "-s", "-qz514", "-m", "f.mid"));
  EXPECT_EQ(RunDetailedChordExtractor({Detector("printf '0|1|1|C;480|1|2|G;'")}), 2);
  EXPECT_EQ(DetectedChordTable()[1].Name, "G");
  EXPECT_EQ(RunDetailedChordExtractor({dir_.Path("none")}), std::nullopt);
}

}  // namespace
}  // namespace tb
