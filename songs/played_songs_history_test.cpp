/*
 * Checks the log, the records and the royalty list against a clock the tests move by hand. Start
 * fills the song slot and settings and logs the song the way the loaders do. A royalty line
 * appears only when the next song starts or FinishHistory runs, so most tests start one song more
 * than they check. The file tests read back what was saved.
 */
#include "songs/played_songs_history.h"

#include <filesystem>
#include <fstream>

#include "core/numbered_kinds.h"
#include "settings/program_settings.h"
#include "songs/songs_test_support.h"
#include "testing/file_bytes.h"

namespace tb::testing {
namespace {

int64_t gNow = 0;
int64_t FakeNow() { return gNow; }

class HistoryTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    // Not 0, because a start tick of 0 means that no song is being timed.
    gNow = 1000;
    SetTickCountSource(FakeNow);
    ResetRoyaltyList();
  }
  void TearDown() override {
    // The tick source is shared by the whole program, so FakeNow must not stay in it after the
    // test.
    SetTickCountSource(nullptr);
    SongLoadTest::TearDown();
  }
  // A song of the database starts.
  void Start(int32_t id, const std::string& title, const std::string& author, const std::string& singer) {
    CurrentSongSlot() = Entry(title, "/s/" + title + ".mid", "MID", id);
    CurrentSongSettings().Author = author;
    CurrentSongSettings().Interpreter = singer;
    // Three empty texts make the call read the slot and settings filled above, so these must be
    // set first.
    LogPlayedSong("", "", "");
  }
  std::string RoyaltyLines() {
    const std::string& list = PlayedSongLog().RoyaltyList;
    // substr throws when the list is shorter than the header, so a list without one fails the
    // test.
    return list.substr(std::string("Titolo,Autore,Compositore,Performer,Durata\r\n").size());
  }
};

TEST_F(HistoryTest, ASongThatRanMoreThanFiveSecondsGetsItsRoyaltyLine) {
  Start(5, "First", "Author One", "Singer");
  gNow += 4000;
  Start(6, "Quick", "Author Two", "Singer");  // the first ran 4 s: no line
  gNow += 125500;
  Start(7, "Third", "Author", "Singer");
  // 125500 ms give 125 whole seconds. "Third" has no line yet, as nothing has started after it.
  EXPECT_EQ(RoyaltyLines(), "Quick,Author Two,,Singer,125\r\n");
  // Every start is in the log and the records, the short one too.
  EXPECT_NE(History().PlayedSongsLog.find("\t - Author One\t\t\tFirst\r\n"), std::string::npos);
  EXPECT_NE(History().HistoryRecords.find("5,\"\",#FALSE#,\"First\",\"/s/First.mid\",\"MID\",0\r\n6,"),
            std::string::npos);
}

TEST_F(HistoryTest, TheAuthorFieldFallsBackOnTheInterpreter) {
  // Two characters are too few to stand in for the author, yet the performer field still shows
  // them.
  Start(5, "Short", "", "Al");
  gNow += 6000;
  Start(6, "Long", "", "Ann*Lee");
  gNow += 6000;
  Start(7, "Next", "", "");
  EXPECT_NE(History().PlayedSongsLog.find(" - No auth.\t\t\tShort"), std::string::npos);
  EXPECT_NE(History().PlayedSongsLog.find(" - Ann*Lee*\t\t\tLong"), std::string::npos);
  // "*" becomes a space and the field is trimmed.
  EXPECT_EQ(RoyaltyLines(), "Short,No auth.,,Al,6\r\nLong,Ann Lee,,Ann Lee,6\r\n");
}

TEST_F(HistoryTest, CommasAndQuotesLeaveTheRoyaltyList) {
  Start(5, "Hey, \"you\"", "Smith, J.", "Band");
  gNow += 7000;
  Start(6, "Next", "Abba", "Bee");
  // Left in, the comma would have split the title into two fields.
  EXPECT_EQ(RoyaltyLines(), "Hey you,Smith J.,,Band,7\r\n");
}

TEST_F(HistoryTest, ASongOutsideTheDatabaseIsRecordedByItsFile) {
  // With Id 0 and no title or type, the record takes both from the file's name, while the log and
  // the royalty line take the caption.
  CurrentSongSlot() = Entry("", "/music/Blue Moon.kar", "", 0);
  Ui().LabelTitleCaption = "Blue Moon (karaoke)";
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
    Song().Transpose = -2;
  }
  // This name reaches the royalty line only; the log says "No auth." for a song with Id 0.
  CurrentSongSettings().Author = "Someone";
  LogPlayedSong("", "", "");
  EXPECT_NE(History().PlayedSongsLog.find(" - No auth.\t\t\tBlue Moon (karaoke)\r\n"), std::string::npos);
  EXPECT_EQ(History().HistoryRecords, "0,\"\",#TRUE#,\"Blue Moon\",\"/music/Blue Moon.kar\",\"KAR\",-2");
  EXPECT_EQ(PlayedSongLog().PendingRoyaltyLine, "Blue Moon (karaoke),Someone,,,");
}

TEST_F(HistoryTest, TheBackgroundPlayerGivesItsOwnTexts) {
  EXPECT_EQ(LogPlayedSong("Intro, Theme", "", "DJ"), "No auth.");
  EXPECT_EQ(PlayedSongLog().PendingRoyaltyLine, "Intro Theme,No auth.,,DJ,");
  // A song given by its texts leaves no record.
  EXPECT_EQ(History().HistoryRecords, "");
}

TEST_F(HistoryTest, FilesAreWrittenAfterEverySongOrAtExit) {
  Start(5, "One", "Abba", "Bee");
  EXPECT_FALSE(std::filesystem::exists(Paths().HistoryCsvPath));
  Settings().Siaesavetipo = 1;
  gNow += 9000;
  Start(6, "Two", "Abba", "Bee");
  // The saved file ends in one CR LF more than the list in memory.
  EXPECT_EQ(tb::testing::ReadBytes(Paths().HistoryCsvPath), PlayedSongLog().RoyaltyList + "\r\n");
  EXPECT_TRUE(std::filesystem::exists(Paths().HistoryTextPath));
  EXPECT_TRUE(std::filesystem::exists(Paths().HistoryListPath));
  // The song that plays at exit has its line too.
  gNow += 61000;
  // No song follows "Two", so this call has to close its line: 61000 ms, 61 s.
  FinishHistory();
  EXPECT_NE(tb::testing::ReadBytes(Paths().HistoryCsvPath).find("Two,Abba,,Bee,61\r\n"), std::string::npos);
}

TEST_F(HistoryTest, AFileThatCannotBeWrittenIsToldAndWrittenAgainLater) {
  const std::string wanted = Paths().HistoryCsvPath;
  // The folder does not exist, so this one save fails; the single message expected below shows
  // that the other two files went through.
  Paths().HistoryCsvPath = dir.Path("missing/run.csv");
  Start(5, "One", "Abba", "Bee");
  gNow += 8000;
  Start(6, "Two", "Abba", "Bee");
  FlushHistoryFiles();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Error!|File access error.\r\nCannot save : " +
                                                     Paths().HistoryCsvPath}));
  Paths().HistoryCsvPath = wanted;
  // The list was kept after the failed save, so the line of "One" still reaches the file.
  FlushHistoryFiles();
  EXPECT_NE(tb::testing::ReadBytes(wanted).find("One,Abba,,Bee,8\r\n"), std::string::npos);
}

TEST_F(HistoryTest, TheSongThatPlaysAtAResetEndsInTheNewList) {
  Start(5, "Old", "Abba", "Bee");
  gNow += 30000;
  Start(6, "Playing", "Abba", "Bee");
  // The line of "Old" goes with the old list. The tick and pending line of "Playing" stay, so 20 s
  // later its line opens the new one.
  ResetRoyaltyList();
  EXPECT_EQ(History().HistoryRecords, "");
  gNow += 20000;
  Start(7, "After", "Abba", "Bee");
  EXPECT_EQ(RoyaltyLines(), "Playing,Abba,,Bee,20\r\n");
  // Searching backwards from position 0 can match only at the very start of the log.
  EXPECT_EQ(History().PlayedSongsLog.rfind("------------SIAE LIST  (Date)", 0), 0u);
}

}  // namespace
}  // namespace tb::testing
