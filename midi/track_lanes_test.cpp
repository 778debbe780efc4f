/*
 * Checks the lane builder on small songs made by hand: lanes by channel, the note limit, the other
 * song kinds and the fallbacks of the time scale. The fixture appends events to its own song and
 * makes inputs with 2 ms per tick. An expected MIDI width is therefore the last event's time
 * doubled and divided by 250.
 */
#include "midi/track_lanes.h"

#include <gtest/gtest.h>

#include "midi/song_model.h"

namespace tb {
namespace {

class TrackLanesTest : public ::testing::Test {
 protected:
  void Add(uint8_t status, uint8_t d1, uint8_t d2, int32_t time) {
    // The count goes up first, so it is also the index of the newest event. Nothing here grows the
    // list, which must already have the slot.
    song_.SongEventList[size_t(++song_.EventCount)] = {status, d1, d2, time, 0, {}, {}, 0};
  }
  static TrackLaneInput Input(SongKind kind, int32_t lengthMs) {
    TrackLaneInput in;
    in.kind = kind;
    in.averageMsPerTick = 2.0;
    in.lengthMs = lengthMs;
    return in;
  }
  LanePrograms Programs(int32_t program) {
    LanePrograms p;
    p.program.fill(program);
    return p;
  }
  SongModel song_;
  TrackLaneInput midi_ = Input(kMidiSong, 0);
};

TEST_F(TrackLanesTest, MidiLanesByChannel) {
  Add(0xB1, 0, 8, 0);     // bank of channel 2
  Add(0xC1, 33, 0, 0);    // its program: family 4
  Add(0xC1, 90, 0, 10);   // a later program change leaves it alone
  Add(0x91, 60, 90, 0);   // a note at 0 is collected but gets no tick
  Add(0x91, 60, 0, 100);  // velocity 0 starts no note
  Add(0x91, 62, 80, 500);
  Add(0x99, 36, 80, 500);
  Add(0x92, 60, 80, 500);
  // Channel 1 gets no note from this, but as the last event it sets the length: 30000 ticks are
  // 60000 ms, and 60000 / 250 is the width 240 below.
  Add(0x80, 60, 0, 30000);
  // 255 is above 127, so all channels start without a program: channel 2 takes 33 from the song,
  // channel 3 finds none and stays grey.
  const LanePrograms before = Programs(255);
  const TrackLanes t = BuildTrackLanes(song_, before, midi_);
  EXPECT_EQ(t.timelineLengthMs, 60000);
  EXPECT_EQ(t.lanes[0].caption, "1 : -");
  EXPECT_EQ(t.lanes[0].width, 35);
  EXPECT_FALSE(t.lanes[0].hasNotes);
  EXPECT_EQ(t.lanes[1].colour, LaneColourTable()[4]);
  EXPECT_EQ(t.lanes[1].noteStarts, (std::vector<int32_t>{0, 500}));
  EXPECT_EQ(t.lanes[1].width, 240);
  EXPECT_EQ(t.lanes[9].colour, 0xBA0000u) << "drums are red";
  EXPECT_EQ(t.lanes[2].colour, 0x404040u) << "no program: grey";
  EXPECT_EQ(t.lanes[16].caption, "-");
  EXPECT_EQ(before.program[2], 255) << "the caller's copy is not changed";
}

TEST_F(TrackLanesTest, NotesBeyondTheLimitAreLeftOut) {
  // 99 more notes than the lane keeps.
  for (int i = 1; i <= 4100; ++i) Add(0x90, 60, 90, i);
  EXPECT_EQ(BuildTrackLanes(song_, Programs(0), midi_).lanes[0].noteStarts.size(), 4001u);
}

TEST_F(TrackLanesTest, AudioVideoAndOtherSongs) {
  TrackLaneInput multi = Input(kAudioSong, 100000);
  multi.multitrack = true;
  multi.trackFiles = {"drums.wav", "bass.wav"};
  multi.secondAudio = true;
  multi.secondLengthMs = 50000;
  TrackLanes t = BuildTrackLanes(song_, Programs(0), multi);
  EXPECT_EQ(t.lanes[0].caption, "1drums.wav");
  EXPECT_EQ(t.lanes[0].width, 400);
  EXPECT_EQ(t.lanes[16].caption, "2nd Audio");
  EXPECT_EQ(t.secondAudioLane, 16);
  // Only two files are given, so the third lane stays empty.
  EXPECT_EQ(t.lanes[2].caption, "-");

  TrackLaneInput single = Input(kAudioSong, 8000);
  single.secondLengthMs = 4000;
  // secondAudio stays false, as it would take lane 15 from the MIDI song.
  single.secondMidi = true;
  single.secondMidiName = "b.mid";
  t = BuildTrackLanes(song_, Programs(0), single);
  EXPECT_EQ(t.lanes[16].caption, "Audio");
  EXPECT_EQ(t.mainAudioLane, 16);
  EXPECT_EQ(t.lanes[15].caption, "2nd Midi : b.mid");
  EXPECT_EQ(t.lanes[15].width, 16);

  t = BuildTrackLanes(song_, Programs(0), Input(kVideoSong, 2500));
  EXPECT_EQ(t.lanes[16].caption, "Video");
  EXPECT_EQ(t.lanes[16].width, 10);

  // A kind with no branch of its own, so all lanes are reset.
  t = BuildTrackLanes(song_, Programs(0), Input(kDocumentSong, 0));
  for (const TrackLane& l : t.lanes) EXPECT_EQ(l.caption, "-");
}

TEST_F(TrackLanesTest, MillisecondSongsAndBadTempoUseOneMsPerUnit) {
  Add(0x90, 60, 90, 1000);
  TrackLaneInput ms = midi_;
  // The times are now milliseconds, so the average of 2.0 is not applied and 1000 stays 1000.
  ms.mticks = false;
  EXPECT_EQ(BuildTrackLanes(song_, Programs(0), ms).timelineLengthMs, 1000);
  ms.mticks = true;
  ms.averageMsPerTick = 0;
  EXPECT_EQ(BuildTrackLanes(song_, Programs(0), ms).msPerUnit, 1.0);
  // 1000 units at 2 ms are 2000 ms, and 2000 / 250 is 8.
  EXPECT_EQ(LaneX(1000, 2.0), 8);
}

}  // namespace
}  // namespace tb
