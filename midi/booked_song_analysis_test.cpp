/*
 * Builds small MIDI files and checks what a scan finds in them, then checks that the worker
 * answers requests in the order they were made. The tempo map sits in one track and the markers in
 * another, so marker times come out right only if tempos are merged across tracks.
 */
#include "midi/booked_song_analysis.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "midi/smf_test_support.h"
#include "testing/wait_until.h"

namespace tb::testing {
namespace {

class BookedSongTest : public SongFileTest {
protected:
  // Track 1 holds the tempo map; the markers of track 2 take its changes: 960
  // ticks at 500000 us per quarter (1000 ms), then 250000.
  std::string TwoTrackSong(const std::string &name) {
    FileBuilder b(480);
    b.Track()
        .Tempo(0, 500000)
        .Tempo(960, 250000)
        .Meta(0, 0x59, std::string("\xFD\x01", 2))
        .Meta(10, 0x59, "\x02\x00");
    b.Track().Meta(0, 0x06, "Start");
    // Marker k lies 96 * k ticks past the tempo change, which makes 50 ms a step at 250000 us per
    // quarter.
    for (int k = 1; k <= 10; ++k)
      b.Meta(960 + 96 * k, 0x06, k == 1 ? "A name longer than sixteen" : "m");
    b.Save(PathOf(name));
    return PathOf(name);
  }
};

TEST_F(BookedSongTest, MarkersTakeTheTempoOfEveryTrackAndTheFirstKeyStays) {
  const MidiFileAnalysis a = ScanMidiTracks(TwoTrackSong("a.mid"), true);
  ASSERT_TRUE(a.read);
  EXPECT_TRUE(a.keyFound);
  // 0xFD is -3 as a byte, three flats. The second signature, two sharps at tick 10, must not
  // replace it.
  EXPECT_EQ(a.keySharps, 0xFD);
  EXPECT_EQ(a.keyMinor, 1);
  EXPECT_EQ(a.markerCount, 11);        // the eleventh is counted, not kept
  EXPECT_EQ(a.markers[1].position, 1); // a marker at the start
  EXPECT_EQ(a.markers[1].name, "Start");
  EXPECT_EQ(a.markers[2].position, 1050); // 96 ticks of 0.5208 ms after 1000 ms
  EXPECT_EQ(a.markers[2].name, "A name longer th");
  // Entry 1 is "Start", so entry 10 is the marker with k = 9.
  EXPECT_EQ(a.markers[10].position, 1000 + 9 * 50);
  EXPECT_FALSE(ScanMidiTracks(TwoTrackSong("b.mid"), false).markerCount);
  EXPECT_FALSE(ScanMidiTracks(PathOf("missing.mid"), true).read);
}

TEST_F(BookedSongTest, BookingsMadeMeanwhileQueueAndComeBackInOrder) {
  // Declared before the analyser so that it outlives it: the callback writes here through a
  // reference.
  std::vector<std::string> done;
  BookedSongAnalyser analyser([&done](const MidiFileAnalysis &a) {
    done.push_back(a.path + (a.read ? "" : " unread"));
  });
  const std::string one = TwoTrackSong("one.mid"),
                    two = TwoTrackSong("two.mid");
  analyser.AnalyseMidiFile(one, true);
  // A file that cannot be read still gives a result, with read false, and keeps its place between
  // the other two.
  analyser.AnalyseMidiFile(PathOf("none.mid"), true);
  analyser.AnalyseMidiFile(two, true);
  ASSERT_TRUE(WaitUntil([&] {
    // Results are posted to this thread, so the wait itself has to process events.
    QCoreApplication::processEvents();
    return done.size() == 3;
  }));
  EXPECT_EQ(done, (std::vector<std::string>{one, PathOf("none.mid") + " unread",
                                            two}));
}

} // namespace
} // namespace tb::testing
