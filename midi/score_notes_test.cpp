/*
 * Checks the note list, the duration table and the octave shift, with a Python library as
 * independent reader of the same song files. The fixture's SetUp writes three songs and their
 * expected notes; SheetNotes then loads one through the importer into list_, which
 * QuantizeSheetNotes changes in place and Notes reads out as tuples. The last three tests need no
 * song files.
 */
#include "midi/score_notes.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <tuple>

#include "midi/sheet_quantiser.h"
#include "midi/smf_import.h"
#include "midi/smf_test_support.h"

namespace tb::testing {
namespace {

// Three songs on channel 2 at PPQN 480 in 4/4: a played melody a little off the beat, one
// pitch struck again while it still sounds, and a played run of eighth-note triplets. mido
// writes them and reads their notes back as the oracle, pairing each note-off with the
// oldest sounding note of its pitch.
constexpr const char* kSheetSongs = R"PY(
import sys, mido
from mido import MidiFile, MidiTrack, Message
out = sys.argv[1]

def song(name, notes):
    f = MidiFile(type=0, ticks_per_beat=480)
    t = MidiTrack(); f.tracks.append(t)
    ev = []
    for start, length, pitch in notes:
        ev.append((start, 1, Message('note_on', channel=1, note=pitch, velocity=90)))
        ev.append((start + length, 0, Message('note_off', channel=1, note=pitch, velocity=0)))
    ev.sort(key=lambda e: (e[0], e[1]))
    now = 0
    for at, _, m in ev:
        t.append(m.copy(time=at - now)); now = at
    f.save(out + '/' + name + '.mid')
    # The oracle: what mido reads back.
    open_notes, read, now = {}, [], 0
    for m in MidiFile(out + '/' + name + '.mid').tracks[0]:
        now += m.time
        if m.type == 'note_on' and m.velocity > 0:
            read.append([now, 0, m.note]); open_notes.setdefault(m.note, []).append(len(read) - 1)
        elif m.type in ('note_on', 'note_off') and open_notes.get(m.note):
            k = open_notes[m.note].pop(0); read[k][1] = now - read[k][0]
    with open(out + '/' + name + '.txt', 'w') as o:
        for s, l, p in read: o.write('%d %d %d\n' % (s, l, p))

song('straight', [(1925, 230, 60), (2165, 250, 62), (2395, 470, 64), (2885, 480, 65),
                  (3365, 950, 67), (4325, 700, 69), (5054, 250, 71), (5285, 700, 72)])
song('overlap', [(960, 960, 64), (1200, 240, 64), (1440, 960, 64), (2880, 480, 67)])
song('triplets', [(1920 + 160 * i + (3 if i % 2 else -2), 150, 60 + i % 5) for i in range(12)])
)PY";

using Note = std::tuple<int32_t, int32_t, int>;  // start, length, pitch

class SheetNotesTest : public SongFileTest {
 protected:
  void SetUp() override {
    SongFileTest::SetUp();
    const std::string script = PathOf("make.py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python runs it.
    std::ofstream(script) << kSheetSongs;
    // A fatal failure here keeps the test body from running, so a missing mido shows as this one
    // message rather than as wrong note lists.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + dir_.path() + "'").c_str()), 0)
        << "python3-mido is needed for the fixtures";
  }
  // Loads a fixture and returns the notes of channel 2 as the sheet collects them.
  std::vector<Note> SheetNotes(const std::string& name) {
    MidiFileControl control;
    // Held over both the load and the collecting, since BuildSheetNoteList reads the shared song
    // and expects its caller to hold the mutex.
    std::lock_guard lock(EngineMutex());
    EXPECT_TRUE(ReadSongFile(control, PathOf(name + ".mid")));
    const int32_t n = BuildSheetNoteList(Song(), 2, list_);
    return Notes(n);
  }
  // Copies the first n slots, so the result stays as it is when list_ is loaded again or
  // quantised.
  std::vector<Note> Notes(int32_t n) const {
    std::vector<Note> out;
    for (int32_t i = 0; i < n; ++i) out.emplace_back(list_.start[size_t(i)], list_.length[size_t(i)], list_.note[size_t(i)]);
    return out;
  }
  // Reads start, length and pitch until a read fails; a missing file gives an empty list, which
  // cannot equal a filled one.
  std::vector<Note> MidoNotes(const std::string& name) {
    std::ifstream in(PathOf(name + ".txt"));
    std::vector<Note> out;
    int32_t s = 0, l = 0;
    int p = 0;
    while (in >> s >> l >> p) out.emplace_back(s, l, p);
    return out;
  }

  // Filled by SheetNotes and altered by the quantiser, so Notes gives the values of whichever ran
  // last.
  SheetNoteList list_;
};

TEST_F(SheetNotesTest, TheNoteListEqualsWhatMidoReads) {
  for (const char* name : {"straight", "overlap", "triplets"}) {
    SCOPED_TRACE(name);
    const std::vector<Note> got = SheetNotes(name);
    EXPECT_EQ(got, MidoNotes(name));
    EXPECT_EQ(list_.start[got.size()], 0) << "the slot after the last note stays empty";
  }
}

// One pitch struck again while it sounds: each note-off ends the oldest open note, so none
// keeps length 0 and none is measured twice.
TEST_F(SheetNotesTest, OverlappingNotesOfOnePitchEndInOrder) {
  // The note-offs of pitch 64 come at 1440, 1920 and 2400, which gives 1440 - 960 = 480, 1920 -
  // 1200 = 720 and 2400 - 1440 = 960.
  EXPECT_THAT(SheetNotes("overlap"),
              ::testing::ElementsAre(Note{960, 480, 64}, Note{1200, 720, 64}, Note{1440, 960, 64}, Note{2880, 480, 67}));
}

TEST_F(SheetNotesTest, QuantisedFixturesLandOnTheirGrids) {
  std::vector<Note> straight = SheetNotes("straight");
  SheetRhythm r = QuantizeSheetNotes(list_, int32_t(straight.size()), 480, 4, true);
  EXPECT_FALSE(r.tripletsFound);
  for (const Note& n : Notes(int32_t(straight.size()))) {
    // 120 ticks is a sixteenth note at 480 per quarter, so starts and lengths must both be whole
    // multiples of it.
    EXPECT_EQ(std::get<0>(n) % 120, 0) << std::get<0>(n);
    EXPECT_EQ(std::get<1>(n) % 120, 0) << std::get<1>(n);
  }
  EXPECT_EQ(std::get<0>(Notes(1)[0]), 1920) << "a note just before the bar line moves onto it";

  const std::vector<Note> triplets = SheetNotes("triplets");
  r = QuantizeSheetNotes(list_, int32_t(triplets.size()), 480, 4, true);
  EXPECT_TRUE(r.tripletsFound);
  EXPECT_FALSE(r.sextupletsFound);
  const std::vector<Note> snapped = Notes(int32_t(triplets.size()));
  // The fixture puts the starts 2 ticks early and 3 late in turn; quantised, they lie on exact
  // steps of 160, a third of 480.
  for (size_t i = 0; i < snapped.size(); ++i) EXPECT_EQ(std::get<0>(snapped[i]), int32_t(1920 + 160 * i));

  // Loads the song again, because the call above has already snapped list_ to the grid.
  SheetNotes("triplets");
  EXPECT_FALSE(QuantizeSheetNotes(list_, int32_t(triplets.size()), 480, 4, false).tripletsFound)
      << "triplets are chosen only with the option on";
}

TEST(SheetNoteListTest, NoteOnsBeyondTheLimitAreNotRead) {
  SongModel song;
  // 0x93 is a note-on for channel 4, and no note-off follows. The events fill slots 1 to 4100, so
  // the note in list slot n starts at 10 * (n + 1).
  for (int i = 0; i < 4100; ++i) song.SongEventList[size_t(i + 1)] = {0x93, 60, 90, 10 * (i + 1), 0, {}, {}, 0};
  song.EventCount = 4100;
  SheetNoteList list;
  EXPECT_EQ(BuildSheetNoteList(song, 4, list), kSheetNoteLimit);
  // Slot 4000 holds the last note taken, at 40010, and the slot after it is untouched.
  EXPECT_EQ(list.start[kSheetNoteLimit - 1], 10 * kSheetNoteLimit);
  EXPECT_EQ(list.start[kSheetNoteLimit], 0);
  EXPECT_EQ(BuildSheetNoteList(song, 17, list), 0) << "a channel outside 1..16 shows nothing";
}

TEST(DurationTableTest, PlainAndTripletValuesAtPpqn480) {
  EXPECT_THAT(MakeDurationTable(480, false),
              ::testing::ElementsAre(0, 120, 240, 360, 480, 720, 840, 960, 1440, 1680, 1920, 0, 0, 0, 0, 0));
  // Triplet slot 5 is 480 + 160 = 640 and slot 6 is 320 + 160 + 80 = 560, so this table does not
  // rise from slot to slot.
  EXPECT_THAT(MakeDurationTable(480, true),
              ::testing::ElementsAre(0, 80, 160, 240, 320, 640, 560, 1120, 1440, 1680, 1920, 0, 0, 0, 0, 0));
}

TEST(PitchOffsetTest, AnOctaveTowardsTheStaff) {
  SheetNoteList list;
  list.clear();
  // With base 3 the zeros of the empty slots become 3, which lies in neither range.
  EXPECT_EQ(ComputePitchOffset(list, 3), 3) << "empty slots count as note 0 on both sides";
  for (int i = 0; i < 5; ++i) list.note[size_t(i)] = uint8_t(80 + i);
  EXPECT_EQ(ComputePitchOffset(list, 0), -12);
  // Overwrites the same five slots: 30 to 34 plus 2 gives 32 to 36, all in the low range, and 14
  // is base 2 plus the octave.
  for (int i = 0; i < 5; ++i) list.note[size_t(i)] = uint8_t(30 + i);
  EXPECT_EQ(ComputePitchOffset(list, 2), 14);
}

}  // namespace
}  // namespace tb::testing
