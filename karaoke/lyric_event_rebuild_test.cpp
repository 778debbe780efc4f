#include "karaoke/lyric_event_rebuild.h"

#include "karaoke/karaoke_test_support.h"
#include "karaoke/midi_lyric_lines.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using testing::KaraokeTest;
using LyricRebuild = KaraokeTest;

// Lyric meta events with text, in list order, over count + appended events.
std::vector<std::pair<int32_t, std::string>> LyricTexts() {
  std::vector<std::pair<int32_t, std::string>> out;
  const SongModel& s = Song();
  for (int32_t i = 1; i <= s.EventCount + s.AppendedEventCount; ++i) {
    const SongEvent& e = s.SongEventList[i];
    if (e.EventStatus == 0xFF && e.EventData1 == 5 && !e.sTesto.empty()) out.emplace_back(e.EventTime, e.sTesto);
  }
  return out;
}

void SetChords(std::vector<std::pair<std::string, int32_t>> chords) {
  ChordList& c = Chords();
  c.ChordCount = static_cast<int32_t>(chords.size());
  for (size_t i = 0; i < chords.size(); ++i) {
    c.ChordName[i + 1] = chords[i].first;
    c.ChordTime[i + 1] = chords[i].second;
  }
  c.ChordTime[c.ChordCount + 1] = kChordEndTime;
  c.HasChords = c.ChordCount > 0;
}

class SyncSong : public KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Lyrics().ControllerSync = true;
    Lyrics().SyncMarksLineEnds = true;
    Lyrics().LyricLine[0] = "Hello world";
    AddLyric("old", 50);
    AddSyncValue(3, 100);
    AddSyncValue(8, 200);
    AddSyncLine(300);
    AddEvent(0x90, 60, 100, "", 400);
    SetChords({{"C", 150}, {"G", 300}});
  }
};

TEST_F(SyncSong, ControllerTimingBecomesLyricEventsWithTheChords) {
  RebuildLyricEvents();
  EXPECT_EQ(Song().EventCount, 5);
  EXPECT_EQ(Song().AppendedEventCount, 5);
  const std::vector<std::pair<int32_t, std::string>> want{
      {100, "Hel"}, {200, "lo wo"}, {200, "%C "}, {300, "rld\r"}, {300, "%G "}};
  EXPECT_EQ(LyricTexts(), want);
  for (int32_t i = 1; i < 10; ++i) EXPECT_LE(Event(i).EventTime, Event(i + 1).EventTime) << i;
}

TEST_F(SyncSong, SongbookModeLeavesTheAppendedEventsUnsorted) {
  Ui().SongbookMode = true;
  RebuildLyricEvents();
  EXPECT_EQ(Event(6).sTesto, "Hel");
  EXPECT_EQ(Event(5).EventTime, 400);
}

TEST_F(SyncSong, SongWithoutChordsGetsNoChordEvents) {
  Chords().reset();  // no list was ever closed: every chord time reads 0
  RebuildLyricEvents();
  for (const auto& [time, text] : LyricTexts()) EXPECT_NE(text[0], '%') << time;
  EXPECT_EQ(Song().AppendedEventCount, 3);
}

TEST_F(LyricRebuild, TextEventChordsBecomeChordLyricEventsAndReadBackWithTheirSpace) {
  Lyrics().ControllerSync = false;
  Lyrics().LyricsFromTextEvents = false;
  AddText("Am", 100);
  AddLyric("Sing", 100);
  AddLyric("%X", 150);
  AddText("G", 200);
  AddLyric("on", 250);
  SetChords({{"Am", 100}, {"G", 200}});
  Chords().ChordsFromTextEvents = true;
  RebuildChordAndTextEvents();
  for (int32_t i = 1; i <= Song().EventCount + Song().AppendedEventCount; ++i) {
    if (Event(i).EventData1 == 1) {
      EXPECT_TRUE(Event(i).sTesto.empty()) << i;
    }
  }
  const std::vector<std::pair<int32_t, std::string>> want{{100, "Sing"}, {100, "%Am "}, {200, "%G "}, {250, "on"}};
  EXPECT_EQ(LyricTexts(), want);

  // Saved and loaded again, the reader keeps the writer's trailing space.
  Song().EventCount += Song().AppendedEventCount;
  Song().AppendedEventCount = 0;
  for (int i = 0; i < 5; ++i) AddLyric("la/", 300 + i);
  Chords().reset();
  Settings().chrdgemscan = false;
  PrepareMidiLyrics();
  ASSERT_EQ(Chords().ChordCount, 2);
  EXPECT_EQ(Chords().ChordName[1], "Am ");
}

TEST_F(LyricRebuild, AppendingStopsAtTheLastEventSlot) {
  Song().EventCount = kEventSlots - 3;
  AppendCollectedLyricEvent("a", 1);
  AppendChordLyricEvent("C", 2);
  AppendCollectedLyricEvent("b", 3);
  EXPECT_EQ(Song().AppendedEventCount, 2);
  EXPECT_EQ(Event(kEventSlots - 1).sTesto, "%C ");
}

}  // namespace
}  // namespace tb
