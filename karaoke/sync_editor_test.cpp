#include "karaoke/sync_editor.h"

#include <gtest/gtest.h>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "karaoke/sync_edit_list.h"
#include "midi/song_model.h"

namespace tb {
namespace {

TEST(RecordSyncTime, MidiTapsTakeThePlayedEventTimeAndAlwaysGrow) {
  Song().SongKind = kMidiSong;
  Song().SongEventList[4].EventTime = 960;
  Song().SongEventList[5].EventTime = 1200;
  auto& list = SyncEditList();
  struct Tap {
    int32_t playIndex, slot, expected;
  };
  // The start entry and the first unit may share a time; later ones never do.
  for (const Tap& t : {Tap{4, 0, 960}, Tap{4, 1, 960}, Tap{4, 2, 970}, Tap{5, 3, 1200}, Tap{4, 4, 1210}}) {
    Song().PlayIndex = t.playIndex;
    RecordSyncTime("la", t.slot);
    EXPECT_EQ(list.Times[t.slot], t.expected) << t.slot;
    EXPECT_EQ(list.Texts[t.slot], "la");
  }
}

TEST(RecordSyncTime, AudioAndVideoLinesMoveTheirBreakToTheNextLinesStart) {
  auto& list = SyncEditList();
  Song().SongKind = kAudioSong;
  AudioState().SongPositionMs = 1500;
  RecordSyncTime("", 0);
  RecordSyncTime("Hel", 1);
  AudioState().SongPositionMs = 1800;
  RecordSyncTime("lo\n", 2);
  EXPECT_TRUE(list.PendingLineBreak);
  Song().SongKind = kVideoSong;
  Ui().VideoPositionMs = 2400;
  RecordSyncTime("next", 3);
  EXPECT_FALSE(list.PendingLineBreak);
  EXPECT_EQ(list.Texts[1], "\nHel");
  EXPECT_EQ(list.Texts[2], "lo");
  EXPECT_EQ(list.Texts[3], "\nnext");
  EXPECT_EQ(list.Times[0], 1500);
  EXPECT_EQ(list.Times[2], 1800);
  EXPECT_EQ(list.Times[3], 2400);
}

TEST(RecordSyncTime, OtherSongKindsRecordNothing) {
  Song().SongKind = kDocumentSong;
  RecordSyncTime("la", 1);
  EXPECT_EQ(SyncEditList().Texts[1], "");
}

}  // namespace
}  // namespace tb
