/*
 * Compares the painted time line with stored pictures, once for lyrics and once for chords. Each
 * test fills the model, lays it out and only then grabs the view.
 */
#include "editor/view/lyric_timeline_view.h"

#include <gmock/gmock.h>

#include "cmake/reference_image.h"

namespace tb {
namespace {

class LyricTimelineViewTest : public ::testing::Test {
 protected:
  // The fixed size keeps the picture comparable; grab renders the widget without showing it.
  void ExpectPicture(const std::string& name) {
    view.resize(900, 120);
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(view.grab().toImage(), "editor/view/testdata/" + name, &why)) << why;
  }
  LyricTimeline timeline;
  // Declared after timeline because the view holds a reference to it.
  LyricTimelineView view{timeline, nullptr};
};

TEST_F(LyricTimelineViewTest, LyricsWithASelection) {
  timeline.SongLength = 60000;
  timeline.MelodyTimes = {1200, 2600, 4100, 9000};
  timeline.LoadLyrics({{"\n&Twin", 1000}, {"kle ", 1500}, {"twin", 2000}, {"kle\r", 2500}, {"lit", 4000},
                       {"tle ", 4600}, {"star", 5200}, {"later", 30000}});
  timeline.SetComparison({{"C", 1000}, {"G7", 2500}, {"Am", 4000}, {"F", 5200}});
  // Counts from 0, so the third label is the one to get the border.
  timeline.KarSelected = 2;
  timeline.SelectionMode = true;
  timeline.SelStart = 1400;
  timeline.SelEnd = 2700;
  timeline.LinePointX = 3000;
  timeline.LayoutTimeline(0, timeline.PageLength(13000));
  ExpectPicture("lyric_timeline.png");
}

TEST_F(LyricTimelineViewTest, ChordsWithASelection) {
  timeline.LoadChords({{"C", 500}, {"Am7", 1500}, {"Dm7/G", 2500}, {"G7sus4", 3500}, {"Cmaj7", 4500}});
  timeline.SetComparison({{"Hel", 500}, {"lo", 900}, {"world", 2500}});
  // No melody times and no selected label are set here, unlike in the lyrics test.
  timeline.TimelineZoom = 120;  // closer
  timeline.SelectionMode = true;
  timeline.SelStart = 2000;
  timeline.SelEnd = 9000;
  timeline.LinePointX = 6000;
  timeline.LayoutTimeline(0, timeline.PageLength(13000));
  ExpectPicture("chord_timeline.png");
}

}  // namespace
}  // namespace tb
