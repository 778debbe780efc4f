/*
 * Checks which song the background player picks, when it starts and stops, and what it reports, on
 * a null audio output. The tests call the player's free functions directly, in place of timers and
 * transport buttons, then read the results from the shared state behind Backtrack(),
 * BacktrackSelIndex() and Settings(). What the player signals reaches the fixture's log as text,
 * so a song shown as found reads "Song(A,1)". Songs must be listed before a tick or load can play
 * one.
 */
#include "background/backtrack_player.h"

#include <gtest/gtest.h>

#include <set>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fixture.h"
#include "background/backtrack_list.h"
#include "platform/audioctl/audio_test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/call_log.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using audioctl::testing::WriteTones;

class BacktrackPlayer : public testing::NullOutputAudioTest {
 protected:
  void SetUp() override {
    NullOutputAudioTest::SetUp();
    BacktrackEvents& ev = BacktrackSignals();
    // With context_ as the receiver, Qt drops these connections when the fixture goes, so a later
    // signal cannot call a lambda holding a dead `this`.
    QObject::connect(&ev, &BacktrackEvents::SongShown, &context_,
                     [this](const std::string& t, bool found) { log_.Add("Song", t, found); });
    QObject::connect(&ev, &BacktrackEvents::LengthShown, &context_,
                     [this](const std::string& t) { log_.Add("Length", t); });
    QObject::connect(&ev, &BacktrackEvents::NoticeShown, &context_,
                     [this](const std::string& t) { log_.Add("Notice", t); });
    QObject::connect(&ev, &BacktrackEvents::PictureShown, &context_,
                     [this](const std::string& p) { log_.Add("Picture", p); });
    QObject::connect(&ev, &BacktrackEvents::PictureRestored, &context_, [this] { log_.Add("Restored"); });
    Backtrack().WindowLoaded = true;
  }
  // Songs of two seconds named after the letters, listed in that order, the first selected.
  void List(const std::string& names) {
    for (char c : names) {
      const std::string path = dir_.Path(std::string(1, c) + ".wav");
      WriteTones(path, {{440, 2, 0.5, 0.5}});
      AddBacktrack(path);
    }
    BacktrackSelIndex() = 0;
  }
  bool Playing() { return ctl_.Status(kBackgroundPlayer) != 3 && ctl_.Status(kBackgroundPlayer) != 0; }

  QObject context_;
  testing::CallLog log_;
};

TEST(BacktrackWaitSteps, StoredValuesSelectTheirStep) {
  // A stored wait between two steps falls to the lower one: 4999 gives "2 seconds", not the next
  // step up. Values past the last step stay on it, as 9999999 does.
  const struct {
    int32_t stored;
    const char* text;
  } cases[] = {{0, "Immediate"},           {200, "Immediate"}, {999, "Immediate"},  {1000, "1 second"},
               {1500, "1 second"},         {4999, "2 seconds"}, {60000, "1 minute"}, {90000, "1 minutes + 30 sec."},
               {120000, "2 minutes"},      {180000, "3 minutes"}, {300000, "5 minutes"}, {9999999, "5 minutes"}};
  for (const auto& c : cases) EXPECT_STREQ(WaitStepText(WaitStepOf(c.stored)), c.text) << c.stored;
  // Every step's stored value selects that step again; "Immediate" keeps a positive wait.
  for (int step = 0; step < kWaitSteps; ++step) EXPECT_EQ(WaitStepOf(WaitStepValue(step)), step);
  EXPECT_EQ(WaitStepValue(0), 200);
}

TEST_F(BacktrackPlayer, EachPausePlaysTheSelectionAndMovesItOn) {
  List("ABC");
  // The tick plays song 0 and then moves the selection to 1, so the index already points past the
  // song being heard.
  BacktrackArmTick(true);
  EXPECT_TRUE(log_.Has("Song(A,1)"));
  EXPECT_TRUE(Backtrack().Active);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(BacktrackSelIndex(), 1);
  EXPECT_TRUE(log_.Has("Notice(Background -> play:A)"));
  // A ends on its own: the selection moves on from B to C and C plays.
  BacktrackOnPlayerEnded();
  EXPECT_EQ(BacktrackSelIndex(), 2);
  EXPECT_TRUE(log_.Has("Song(C,1)"));
  // The next song wraps to the first.
  SelectNextBacktrack();
  EXPECT_EQ(BacktrackSelIndex(), 0);
}

TEST_F(BacktrackPlayer, ResumeGoesOnFromTheSampledPosition) {
  List("AB");
  Settings().Bkresume = true;
  Settings().bksk = true;
  BacktrackArmTick(true);
  // The graphs tick copies the player's position into ResumePos. The player keeps running after
  // the seek, hence "at least 1200" and not an exact match.
  ctl_.Seek(kBackgroundPlayer, 1200);
  BacktrackGraphsTick();
  const int32_t sampled = Backtrack().ResumePos;
  EXPECT_GE(sampled, 1200);
  BacktrackOnTransportStart();
  EXPECT_FALSE(Backtrack().Active);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Backtrack().ResumePos, sampled);
  BacktrackArmTick(true);
  EXPECT_EQ(BacktrackSelIndex(), 0);  // resume keeps the song
  EXPECT_GE(ctl_.Position(kBackgroundPlayer), sampled);
}

TEST_F(BacktrackPlayer, AMissingFilePlaysNothingUnlessAPictureIsSet) {
  List("A");
  // The path is changed after the song was added, so the entry keeps its title A while its file is
  // absent; the title is then shown with "! " in front.
  BacktrackList()[0].FilePath = dir_.Path("gone.wav");
  LoadBacktrack(true);
  EXPECT_TRUE(log_.Has("Song(! A,0)"));
  EXPECT_TRUE(log_.Has("Length(not found)"));
  EXPECT_FALSE(Backtrack().Active);
  EXPECT_FALSE(Playing());
  // A fixed picture still switches the mode on, with an empty list too.
  ClearBacktrackList();
  const std::string picture = dir_.Path("back.jpg");
  // The .jpg holds a short sound, not an image: the test only follows the path as far as the
  // PictureShown signal.
  WriteTones(picture, {{0, 0.01, 0, 0}});
  Settings().bkgimg2 = picture;
  LoadBacktrack(true);
  EXPECT_TRUE(Backtrack().Active);
  EXPECT_TRUE(log_.Has("Picture(" + picture + ")"));
  StopBacktrack();
  EXPECT_TRUE(log_.Has("Restored()"));
  EXPECT_FALSE(Backtrack().Active);
}

TEST_F(BacktrackPlayer, ShufflePicksNeverRepeat) {
  Settings().bkrnd = true;
  List("A");
  // With a single song the rule against repeats has to give way, so the pick stays at 0.
  for (int i = 0; i < 3; ++i) {
    SelectNextBacktrack();
    EXPECT_EQ(BacktrackSelIndex(), 0);
  }
  ClearBacktrackList();
  List("ABCD");
  std::set<int32_t> seen;
  // The first pick is compared with the last random pick, not with the selection that List has
  // just set to 0.
  int32_t last = Backtrack().LastRandom;
  // If picks fall evenly on the other three songs, a given song stays out of all 40 with a chance
  // near (2/3)^40, below one in a million.
  for (int i = 0; i < 40; ++i) {
    SelectNextBacktrack();
    EXPECT_NE(BacktrackSelIndex(), last);
    last = BacktrackSelIndex();
    seen.insert(last);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(BacktrackPlayer, TransportStopsArmOrEndTheBackground) {
  List("AB");
  Settings().bkgtimewait = 5000;
  BacktrackOnTransportStop();
  EXPECT_TRUE(BacktrackArmTimer().isActive());
  EXPECT_EQ(BacktrackArmTimer().interval(), 5000);
  // A song that started meanwhile keeps the tick from starting; an active background ends.
  BacktrackArmTick(false);
  EXPECT_FALSE(BacktrackArmTimer().isActive());
  EXPECT_FALSE(Backtrack().Active);
  LoadBacktrack(true);
  BacktrackArmTick(false);
  EXPECT_FALSE(Backtrack().Active);
  EXPECT_FALSE(Playing());
  // Stop pressed while a background song plays: it ends and no new pause is armed.
  LoadBacktrack(true);
  BacktrackOnTransportStop();
  EXPECT_FALSE(Backtrack().Active);
  EXPECT_FALSE(BacktrackArmTimer().isActive());
  // Unloaded, stops leave everything alone.
  Backtrack().WindowLoaded = false;
  // The player is idle and the timer off, as at the first stop above, which did arm it; here
  // WindowLoaded being false prevents that.
  BacktrackOnTransportStop();
  EXPECT_FALSE(BacktrackArmTimer().isActive());
}

TEST_F(BacktrackPlayer, TheNoticeCutsLongTitles) {
  const std::string title(60, 'x');
  const std::string path = dir_.Path(title + ".wav");
  WriteTones(path, {{440, 1, 0.5, 0.5}});
  AddBacktrack(path);
  BacktrackSelIndex() = 0;
  LoadBacktrack(true);
  // The limit of 48 counts the title alone, without the "Background -> play:" before it.
  EXPECT_TRUE(log_.Has("Notice(Background -> play:" + title.substr(0, 48) + ")"));
}

}  // namespace
}  // namespace tb
