/*
 * Loads small MIDI files through ReadSongFile and checks the song, lyric and chord models that the
 * load fills. One group lets mido write the files and takes midicsv's rows as the expected events;
 * the others build files with FileBuilder, save them and load them, and one test fills the tables
 * by hand to call ShiftOwnSyncChordTimes directly. Results are read from shared models such as
 * Song(), Lyrics() and Chords(), which the next load overwrites, so a test sets Settings() first,
 * then loads, then reads. Settings().mticks picks the time base: ticks when true, milliseconds
 * when false.
 */
#include "midi/smf_import.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "midi/lyric_chord_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/smf_test_support.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

// Base of the tests here. It adds the locked load and short access to the event table; files are
// made with the helpers inherited from SongFileTest.
class ImportTest : public SongFileTest {
 protected:
  // Takes EngineMutex() because ReadSongFile expects its caller to hold it. The lock ends with the
  // call, so the tests read the models without it.
  bool Load(const std::string& path) {
    std::lock_guard lock(EngineMutex());
    return ReadSongFile(control_, path);
  }
  // Gives a reference into the live table, not a copy: after another Load it shows the new song's
  // event.
  const SongEvent& Slot(int s) { return Song().SongEventList[s]; }
  // The first slot of this status and type, 0 when none.
  int Find(uint8_t status, uint8_t d1 = 0, bool anyD1 = false) {
    // Starts at slot 0, because a negative karaoke offset can sort an event into it. For the same
    // reason a miss is reported as -1, which is no slot at all.
    for (int s = 0; s <= Song().EventCount; ++s) {
      if (Slot(s).EventStatus == status && (anyD1 || Slot(s).EventData1 == d1)) return s;
    }
    return -1;
  }

  // Kept as a member so that a test can still look at the control after the load, as the test of
  // the overfull event table does with TrackCount().
  MidiFileControl control_;
};

// ---- The oracle: midicsv's view of files that mido writes -------------------------------

constexpr const char* kFixtureScript = R"PY(
import sys, mido
from mido import MidiFile, MidiTrack, Message, MetaMessage
out = sys.argv[1]

f = MidiFile(type=1, ticks_per_beat=480)
t0 = MidiTrack(); f.tracks.append(t0)
t0.append(MetaMessage('track_name', name='Tempo', time=0))
t0.append(MetaMessage('set_tempo', tempo=500000, time=0))
t0.append(MetaMessage('time_signature', numerator=3, denominator=4, time=0))
t0.append(MetaMessage('key_signature', key='F', time=0))
t0.append(MetaMessage('marker', text='Verse one is long', time=480))
t0.append(MetaMessage('set_tempo', tempo=400000, time=480))
t0.append(MetaMessage('set_tempo', tempo=652174, time=1000))
t1 = MidiTrack(); f.tracks.append(t1)
t1.append(Message('program_change', channel=0, program=5, time=0))
t1.append(Message('control_change', channel=0, control=7, value=100, time=0))
t1.append(Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01], time=0))
for i in range(40):
    t1.append(Message('note_on', channel=0, note=60 + i % 12, velocity=90, time=60))
    t1.append(Message('note_on', channel=0, note=60 + i % 12, velocity=0, time=55))
t1.append(Message('pitchwheel', channel=0, pitch=-1000, time=7))
t1.append(Message('aftertouch', channel=0, value=33, time=3))
t1.append(Message('polytouch', channel=0, note=61, value=22, time=1))
t2 = MidiTrack(); f.tracks.append(t2)
t2.append(MetaMessage('text', text='@KMIDI KARAOKE FILE', time=0))
for i, w in enumerate(['Hel', 'lo ', 'world\r', 'a', 'gain\n']):
    t2.append(MetaMessage('lyrics', text=w, time=240))
t2.append(MetaMessage('sequencer_specific', data=[0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F], time=0))
t2.append(Message('note_on', channel=9, note=36, velocity=100, time=960))
t2.append(Message('note_off', channel=9, note=36, velocity=64, time=10))
f.save(out + '/format1.mid')

g = MidiFile(type=0, ticks_per_beat=96)
t = MidiTrack(); g.tracks.append(t)
t.append(MetaMessage('set_tempo', tempo=600000, time=0))
for i in range(30):
    t.append(Message('note_on', channel=3, note=50 + i, velocity=80, time=17))
    t.append(Message('note_off', channel=3, note=50 + i, velocity=0, time=13))
    if i == 10:
        t.append(MetaMessage('set_tempo', tempo=333333, time=5))
t.append(Message('sysex', data=[0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41], time=3))
g.save(out + '/format0.mid')
)PY";

// Compares whole loads with an independent reading of the same file. The fixtures are made anew
// for each test, and without midicsv the tests are skipped instead of failing.
class MidicsvTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    if (!HaveMidicsv()) GTEST_SKIP() << "midicsv is missing";
    const std::string script = PathOf("make.py");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the script below.
    std::ofstream(script) << kFixtureScript;
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + dir_.path() + "'").c_str()), 0)
        << "python3-mido is needed for the fixtures";
  }
  // Milliseconds of every row by the standard tempo map of the file.
  static std::vector<double> MsTimes(const std::vector<CsvEvent>& rows, int ppqn) {
    // Walks the rows once, adding the time since the previous row at the tempo then in force. The
    // rows must be in time order over all tracks. In format1.mid tick 960 lies at 960 * 500000 /
    // 1000 / 480 = 1000 ms, and tick 1960, after the change to 400000, 833.3 ms later.
    std::vector<double> ms;
    double tempo = 500000, at = 0;
    int64_t tick = 0;
    for (const auto& r : rows) {
      at += (r.tick - tick) * tempo / 1000.0 / ppqn;
      tick = r.tick;
      ms.push_back(at);
      // The new tempo is taken over only after the row's own time is stored, so a tempo event
      // itself is still timed by the tempo before it.
      if (r.tempo) tempo = static_cast<double>(r.tempo);
    }
    return ms;
  }
  // Checks the table slot by slot against midicsv, in the time base set by the caller. It can be
  // called again in one test with another base, since it loads the file anew each time.
  void CompareWithMidicsv(const std::string& file, int ppqn) {
    const auto rows = RunMidicsv(PathOf(file));
    ASSERT_GT(rows.size(), 20u);
    const bool ms = !Settings().mticks;
    const auto msTimes = MsTimes(rows, ppqn);
    ASSERT_TRUE(Load(PathOf(file)));
    const SongModel& m = Song();
    // The counts must agree before the loop starts, because the loop pairs row i with slot i + 1;
    // slot 0 is not one of the events read from the file.
    ASSERT_EQ(m.EventCount, static_cast<int32_t>(rows.size()));
    EXPECT_EQ(m.Ppqn, ppqn);
    int tempos = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const CsvEvent& r = rows[i];
      const SongEvent& e = Slot(static_cast<int>(i) + 1);
      SCOPED_TRACE(file + " slot " + std::to_string(i + 1) + " tick " + std::to_string(r.tick));
      EXPECT_EQ(e.EventStatus, r.status);
      // The model leaves both data bytes of a sysex at 0. A meta event keeps its type in the first
      // byte and has 0 in the second.
      EXPECT_EQ(e.EventData1, r.status == 0xF0 ? 0 : r.d1);
      EXPECT_EQ(e.EventData2, r.status >= 0xF0 ? 0 : r.d2);
      if (r.hasText) {
        EXPECT_EQ(e.sTesto, r.text);
      }
      if (ms) {
        // One millisecond of tolerance, because EventTime holds whole milliseconds while the
        // expected time is a fraction.
        EXPECT_NEAR(e.EventTime, msTimes[i], 1.0);
      } else {
        EXPECT_EQ(e.EventTime, r.tick);
      }
      if (r.tempo) {
        // Tempos are met in time order, so a running index is enough. In milliseconds the map
        // holds the BPM cut to a whole number: 652174 microseconds give 91.99999, which is stored
        // as 91, while the tick base keeps the fraction.
        EXPECT_NEAR(m.TempoBpm[tempos], ms ? std::floor(60e6 / r.tempo) : 60e6 / r.tempo, 1e-9);
        ++tempos;
      }
    }
  }
};

TEST_F(MidicsvTest, FormatOneInTicksMatchesMidicsv) {
  KeySignatureNames().Name(255, 0) = "0/255";  // the name the table holds for one flat, major
  CompareWithMidicsv("format1.mid", 480);
  const SongModel& m = Song();
  EXPECT_TRUE(m.MultiTrackFile);
  EXPECT_EQ(m.BeatsPerBar, 3);
  EXPECT_EQ(m.BeatDenominator, 4);
  // This is 0.96 ticks per millisecond: the first tempo, 120 BPM, times 480 ticks per quarter,
  // over the 60000 ms of a minute.
  EXPECT_DOUBLE_EQ(m.UnitsPerMs, 120.0 * 480 / 60000);
  // The marker became locator 1, its name cut to 16 characters; the XF chord is chord 1.
  EXPECT_EQ(SongTextData().Params.SongLocator[1].position, 480);
  EXPECT_EQ(SongTextData().Params.SongLocator[1].name, "Verse one is lon");
  EXPECT_EQ(SongTextData().Params.SongKeyText, "0/255");  // one flat, major
  EXPECT_EQ(Chords().ChordCount, 1);
  EXPECT_EQ(Chords().ChordName[1], "C ");
  // Five lyrics, each 240 ticks after the one before, end at 1200, and the chord follows with a
  // delta of 0.
  EXPECT_EQ(Chords().ChordTime[1], 1200);
  EXPECT_EQ(Chords().ChordTime[2], kChordEndTime);
  // The fixture does have lyrics, but as plain lyric meta events; the flag stands for the sysex
  // lines of the own-sync form.
  EXPECT_FALSE(SongTextData().OwnSyncLyrics);
}

TEST_F(MidicsvTest, FormatOneInMillisecondsMatchesTheTempoMap) {
  Settings().mticks = false;
  CompareWithMidicsv("format1.mid", 480);
}

TEST_F(MidicsvTest, FormatZeroInBothTimeBases) {
  CompareWithMidicsv("format0.mid", 96);
  EXPECT_FALSE(Song().MultiTrackFile);
  Settings().mticks = false;
  CompareWithMidicsv("format0.mid", 96);
  // Channel-4 melody notes: the end of note k lies in slot k + 1.
  const auto& mel = SongTextData().MelodyNoteList;
  // The script plays 30 notes going up from 50, so the list runs from 50 to 50 + 29 = 79.
  EXPECT_EQ(mel.note[0], 50);
  EXPECT_EQ(mel.note[29], 79);
  // Read after the second load, thus in milliseconds. The first note starts at tick 17 and ends at
  // tick 30, which at 600000 microseconds and 96 ticks per quarter is about 106 ms and 187.5 ms.
  EXPECT_GT(mel.offTime[1], mel.onTime[0]);
}

// Singing starts at the melody's notes (channel 4): the count-down bars wait for the times the
// melody list has, in ticks and again in milliseconds; what a song before left is gone.
TEST_F(ImportTest, TheMelodyNotesAreWhereSingingStarts) {
  // A leftover planted behind the two starts this file gives. The comparison below covers four
  // entries, so it fails if the load does not clear the list.
  Lyrics().SingStartTimes[3] = 77;
  FileBuilder b;
  // Both ways to end a note are used on channel 4: a note-off and a note-on with velocity 0. The
  // note on channel 1 lies between them and must not count as a start, or the list would hold
  // three.
  b.Track().Tempo(0, 500000).Add(960, 0x93, 60, 100).Add(1200, 0x83, 60, 0).Add(1440, 0x90, 64, 100)
      .Add(1920, 0x93, 62, 100).Add(2160, 0x93, 62, 0);
  const std::string path = Saved(b);
  const std::vector<int32_t>& starts = Lyrics().SingStartTimes;
  const auto& mel = SongTextData().MelodyNoteList;
  for (bool ticks : {true, false}) {
    Settings().mticks = ticks;
    ASSERT_TRUE(Load(path));
    // The expected starts come from the melody list itself, so the same check holds in both time
    // bases.
    EXPECT_EQ(std::vector<int32_t>(starts.begin(), starts.begin() + 4),
              (std::vector<int32_t>{mel.onTime[0], mel.onTime[1], 0, 0})) << ticks;
    EXPECT_GT(starts[1], starts[0]) << ticks;
  }
}

// ---- The import's own rules, on files written by our writer ----------------------------

TEST_F(ImportTest, FileWithoutTempoPlaysAtTheStandardDefault) {
  FileBuilder b;
  b.Track().Add(0, 0x90, 60, 100).Add(480, 0x80, 60, 0);
  const std::string path = Saved(b);
  ASSERT_TRUE(Load(path));
  EXPECT_DOUBLE_EQ(Song().TempoBpm[0], 120);
  EXPECT_DOUBLE_EQ(Song().SongBpm, 120);
  // With no tempo change in the file, the end time takes the first entry of TempoTick, while the
  // default of 120 stands beside it in TempoBpm.
  EXPECT_EQ(Song().TempoTick[0], 480);  // the end time of the last track
  Settings().mticks = false;
  ASSERT_TRUE(Load(path));
  EXPECT_EQ(Slot(2).EventTime, 500);  // a quarter at 500000 microseconds
}

TEST_F(ImportTest, TempoMapHoldsEachChangeAtItsOwnTickInTimeOrder) {
  FileBuilder b;
  b.Track().Add(960, 0x90, 60, 1).Tempo(1920, 600000).Add(2160, 0x80, 60, 0);
  b.Track().Tempo(0, 500000).Add(100, 0x90, 62, 1).Tempo(480, 400000);
  ASSERT_TRUE(Load(Saved(b)));
  const SongModel& m = Song();
  // Track 2's changes come first in time, though its track is read second.
  EXPECT_DOUBLE_EQ(m.TempoBpm[0], 120);
  EXPECT_EQ(m.TempoTick[0], 0);
  EXPECT_DOUBLE_EQ(m.TempoBpm[1], 150);
  EXPECT_EQ(m.TempoTick[1], 480);
  EXPECT_DOUBLE_EQ(m.TempoBpm[2], 100);
  EXPECT_EQ(m.TempoTick[2], 1920);  // the tempo event's own tick, not the note's before it
  // The entry behind the last change holds the end of the song. Track 1 ends at 2160 and track 2
  // at 480, so taking the end of the track read last would give the wrong value.
  EXPECT_EQ(m.TempoTick[3], 2160);  // the end of the longest track, though read first
}

// Notes 1 and 2 share tick 100 and must stay in the order of their tracks, so the sort may not
// swap equal times. Note 3 is read last but comes first by its time.
TEST_F(ImportTest, EqualTimesKeepTrackOrder) {
  FileBuilder b;
  b.Track().Add(100, 0x90, 1, 1);
  b.Track().Add(100, 0x90, 2, 1);
  b.Track().Add(50, 0x90, 3, 1);
  ASSERT_TRUE(Load(Saved(b)));
  std::vector<int> notes;
  for (int s = 1; s <= Song().EventCount; ++s) {
    if (Slot(s).EventStatus == 0x90) notes.push_back(Slot(s).EventData1);
  }
  EXPECT_THAT(notes, ::testing::ElementsAre(3, 1, 2));
  EXPECT_EQ(Song().TrackStart[2], 2);  // track 1 holds its note and its end of track
}

TEST_F(ImportTest, NoLoadChannelKeepsItsNotesOnly) {
  // Channel 3 has the low nibble 2 in its status bytes. Its program, controller and pitch bend
  // lose their status but keep their slots, so later events do not move up; the program change on
  // channel 2 (0xC1) is left alone.
  Settings().noloadtrk = 3;
  FileBuilder b;
  b.Track().Add(0, 0xC2, 5).Add(0, 0xB2, 7, 100).Add(10, 0x92, 60, 100).Add(20, 0xE2, 0, 64).Add(30, 0xC1, 6);
  ASSERT_TRUE(Load(Saved(b)));
  EXPECT_EQ(Slot(1).EventStatus, 0);
  EXPECT_EQ(Slot(2).EventStatus, 0);
  EXPECT_EQ(Slot(3).EventStatus, 0x92);
  EXPECT_EQ(Slot(4).EventStatus, 0);
  EXPECT_EQ(Slot(5).EventStatus, 0xC1);
}

TEST_F(ImportTest, KaraokeOffsetCanSortALyricBeforeSlotZero) {
  // The lyric at 100 moves to 100 - 200 = -100, which is before the time 0 of the empty event in
  // slot 0. The sort covers slot 0 too, so the two change places.
  Settings().OFFSETKAR = -200;
  FileBuilder b;
  b.Track().Add(50, 0x90, 60, 1).Meta(100, 0x05, "La");
  ASSERT_TRUE(Load(Saved(b)));
  EXPECT_EQ(Slot(0).EventStatus, 0xFF);
  EXPECT_EQ(Slot(0).EventTime, -100);
  EXPECT_EQ(Slot(0).sTesto, "La");
  EXPECT_EQ(Slot(1).EventStatus, 0);  // the empty event of slot 0
}

// Track names and the other text types keep their texts for the export.
TEST_F(ImportTest, AfterFiftyTextsLaterTracksKeepOnlyChordTextsOfLyrics) {
  FileBuilder b;
  b.Track();
  // 51 texts take the first track past the limit, so the rule is in force when the second track is
  // read.
  for (int i = 0; i < 51; ++i) b.Meta(i * 10, 0x05, "w");
  b.Track().Meta(600, 0x05, "late").Meta(610, 0x05, "%Am").Meta(620, 0x03, "%name").Meta(630, 0x03, "Piano");
  ASSERT_TRUE(Load(Saved(b)));
  std::vector<std::string> texts;
  for (int s = 1; s <= Song().EventCount; ++s) {
    // The end-of-track events are meta events as well and are left out of the count.
    if (Slot(s).EventStatus == 0xFF && Slot(s).EventData1 != 0x2F) texts.push_back(Slot(s).sTesto);
  }
  // A dropped text loses only its string, not its event: 51 from the first track and 4 from the
  // second still make 55. The lyric "late" becomes empty, "%Am" stays for its % sign, and the two
  // track names stay with or without one.
  ASSERT_EQ(texts.size(), 55u);
  EXPECT_THAT(std::vector<std::string>(texts.begin() + 51, texts.end()),
              ::testing::ElementsAre("", "%Am", "%name", "Piano"));
}

TEST_F(ImportTest, OwnSyncLyricLinesNextLinesAndChords) {
  Settings().MLIVEPRY = 1;
  Settings().OFFSETKAR = 10;
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end.
  const std::string line("\x00\x20\x24\x00\x04Hello\xF7", 11);
  const std::string next("\x00\x20\x24\x00\x08\xF7", 6);
  // The literal is split because A is a hex digit: written in one piece, the escape would run on
  // and swallow it.
  const std::string chord("\x00\x20\x24\x00\x01" "Am\xF7", 8);
  FileBuilder b;
  b.Track();
  for (int i = 0; i < 8; ++i) b.Add(i, 0xF0, 0, 0, line);  // fewer than 8 lines would be dropped
  b.Add(100, 0xF0, 0, 0, next).Add(200, 0xF0, 0, 0, chord);
  ASSERT_TRUE(Load(Saved(b)));
  const SongTexts& x = SongTextData();
  // A lyric line is turned from a sysex into a lyric meta event and gets a "\r" at its end,
  // whereas LyricLine holds the bare text.
  EXPECT_EQ(Slot(1).EventStatus, 0xFF);
  EXPECT_EQ(Slot(1).EventData1, 5);
  EXPECT_EQ(Slot(1).sTesto, "Hello\r");
  EXPECT_EQ(Lyrics().LyricLine[0], "Hello");
  EXPECT_EQ(Lyrics().LyricLine[7], "Hello");
  EXPECT_TRUE(x.OwnSyncLyrics);
  // The eight lines fill slots 1 to 8, so the next-line event is in slot 9. It stays a sysex, and
  // its time is 100 plus the karaoke offset of 10.
  EXPECT_EQ(Slot(9).EventStatus, 0xF0);
  EXPECT_EQ(Slot(9).EventTime, 110);
  EXPECT_EQ(Lyrics().LineStartTime[0], 110);
  EXPECT_EQ(Chords().ChordCount, 1);
  EXPECT_EQ(Chords().ChordName[1], "Am");
  EXPECT_EQ(Chords().ChordTime[1], 110);  // a chord takes the time of the event before it
  EXPECT_EQ(Chords().ChordLine[1], 0);
}

TEST_F(ImportTest, XfChordGetsItsTimeAndNameAndItsBytesStayForTheExport) {
  Settings().OFFSETKAR = 5;
  FileBuilder b;
  b.Track().Add(100, 0x90, 60, 1).Meta(200, 0x7F, std::string("\x43\x7B\x01\x41\x0A\x33\x7F", 7));
  ASSERT_TRUE(Load(Saved(b)));
  EXPECT_EQ(Chords().ChordName[1], "C# min7 /E");
  // Here 200 + 5. Unlike an own-sync chord it does not take the time of the event before it, which
  // would be the note at 100.
  EXPECT_EQ(Chords().ChordTime[1], 205);  // its own time
  EXPECT_TRUE(Chords().XfChords);
  EXPECT_EQ(Slot(2).EventStatus, 0xFF);
  EXPECT_EQ(Slot(2).EventData1, 0x7F);
  EXPECT_EQ(Slot(2).MetaData, std::string("\x43\x7B\x01\x41\x0A\x33\x7F", 7));
}

// The length of 7 is needed because the fifth byte is zero.
const std::string kXfC("\x43\x7B\x01\x31\x00\x7F\x7F", 7);  // the chord "C "

// The lyric and chord model outlives the import: each load must start it afresh and set
// its flags again, or the karaoke engine would show the previous song's chords.
TEST_F(ImportTest, EachLoadRefillsTheSharedLyricAndChordModel) {
  // The order of the three loads matters: the first fills lines, chords and flags, the second must
  // replace them with a single XF chord, and the third has no chords and must leave nothing
  // behind.
  Settings().MLIVEPRY = 1;
  const std::string line("\x00\x20\x24\x00\x04Hello\xF7", 11);
  const std::string next("\x00\x20\x24\x00\x08\xF7", 6);
  const std::string chord("\x00\x20\x24\x00\x01" "Am\xF7", 8);
  FileBuilder own;
  own.Track();
  for (int i = 0; i < 8; ++i) own.Add(i, 0xF0, 0, 0, line);
  own.Add(20, 0xB0, 31, 127).Add(100, 0xF0, 0, 0, next).Add(200, 0xF0, 0, 0, chord);
  ASSERT_TRUE(Load(Saved(own, "own.mid")));
  EXPECT_TRUE(Chords().HasChords);
  EXPECT_FALSE(Chords().XfChords);
  EXPECT_FALSE(Lyrics().WholeLineLyrics);  // a progress controller 127 was seen
  EXPECT_EQ(Lyrics().LineStartTime[0], 100);

  FileBuilder xf;
  xf.Track().Add(100, 0x90, 60, 1).Meta(300, 0x7F, kXfC);
  ASSERT_TRUE(Load(Saved(xf, "xf.mid")));
  EXPECT_EQ(Lyrics().LyricLine[0], "");
  EXPECT_EQ(Lyrics().LineStartTime[0], 0);
  EXPECT_EQ(Chords().ChordCount, 1);
  EXPECT_EQ(Chords().ChordName[1], "C ");
  EXPECT_EQ(Chords().ChordTime[1], 300);
  EXPECT_EQ(Chords().ChordTime[2], kChordEndTime);
  EXPECT_TRUE(Chords().HasChords);
  EXPECT_TRUE(Chords().XfChords);
  EXPECT_TRUE(Lyrics().WholeLineLyrics);

  FileBuilder plain;
  plain.Track().Add(0, 0x90, 60, 1);
  ASSERT_TRUE(Load(Saved(plain, "plain.mid")));
  EXPECT_EQ(Chords().ChordCount, 0);
  EXPECT_EQ(Chords().ChordName[1], "");
  // The end mark stands right behind the last chord, so with no chords it is in entry 1, the first
  // one used.
  EXPECT_EQ(Chords().ChordTime[1], kChordEndTime);
  EXPECT_FALSE(Chords().HasChords);
  EXPECT_FALSE(Chords().XfChords);
}

TEST_F(ImportTest, ChordsAfterTheFourThousandthAreNotKept) {
  FileBuilder b;
  b.Track();
  // One chord more than the table takes. The extra one is dropped, and its entry holds the end
  // mark instead, so ChordTime needs room behind kMaxChords.
  for (int i = 1; i <= kMaxChords + 1; ++i) b.Meta(i * 10, 0x7F, kXfC);
  ASSERT_TRUE(Load(Saved(b)));
  EXPECT_EQ(Chords().ChordCount, kMaxChords);
  EXPECT_EQ(Chords().ChordName[kMaxChords], "C ");
  EXPECT_EQ(Chords().ChordTime[kMaxChords], kMaxChords * 10);
  EXPECT_EQ(Chords().ChordTime[kMaxChords + 1], kChordEndTime);
}

TEST_F(ImportTest, ZeroTimeSignatureAndMarkersAtZero) {
  FileBuilder b;
  // A numerator of 0 makes the whole signature void. The denominator byte 3 stands for 2^3 = 8,
  // yet 4 is expected below, so both values fall back to 4/4.
  b.Track().Meta(0, 0x58, std::string("\x00\x03\x18\x08", 4)).Meta(0, 0x06, "Intro").Meta(960, 0x06, "Chorus");
  ASSERT_TRUE(Load(Saved(b)));
  EXPECT_EQ(Song().BeatsPerBar, 4);
  EXPECT_EQ(Song().BeatDenominator, 4);
  EXPECT_EQ(SongTextData().Params.SongLocator[1].position, 1);  // a marker at 0 counts as 1
  EXPECT_EQ(SongTextData().Params.SongLocator[2].position, 960);
  EXPECT_EQ(SongTextData().Params.SongLocator[2].name, "Chorus");
}

TEST_F(ImportTest, EighthNoteSignatureHalvesTheBeat) {
  FileBuilder b;
  // This is 6/8, as the denominator is stored as a power of two. An eighth is half a quarter,
  // hence a BeatUnit of 0.5.
  b.Track().Meta(0, 0x58, std::string("\x06\x03\x18\x08", 4));
  ASSERT_TRUE(Load(Saved(b)));
  EXPECT_DOUBLE_EQ(Song().BeatUnit, 0.5);
}

TEST_F(ImportTest, FileBiggerThanTheEventTableStopsWithWhatItRead) {
  FileBuilder b;
  b.Track();
  for (int i = 0; i < kEventSlots + 100; ++i) b.Add(i, 0x90, 60, i % 2 ? 0 : 90);
  // The load still counts as a success, with the song cut short.
  ASSERT_TRUE(Load(Saved(b)));
  // Slot 0 takes no event from the file, so one fewer than kEventSlots fit. Event i has tick i and
  // goes to slot i + 1, which puts tick kEventSlots - 2 into the last slot.
  EXPECT_EQ(Song().EventCount, kEventSlots - 1);
  EXPECT_EQ(Slot(kEventSlots - 1).EventTime, kEventSlots - 2);
  EXPECT_EQ(control_.TrackCount(), 0);  // the control was cleared
}

TEST_F(ImportTest, UnreadableFileLeavesAnEmptySong) {
  std::ofstream(PathOf("bad.mid")) << "not midi";
  EXPECT_FALSE(Load(PathOf("bad.mid")));
  EXPECT_EQ(Song().EventCount, 0);
  EXPECT_FALSE(Load(PathOf("missing.mid")));
}

// ---- Progress controller (controller 31) and own-sync chord columns ---------------------

// One step of an own-sync track: a lyric line, a next-line event, a chord, or controller 31
// on channel 1 (or channel 2, which must not count).
struct SyncStep {
  enum Kind { kLine, kNext, kChord, kCtrl, kCtrlChannel2 } kind;
  // Only the controller steps read value, and only lines and chords read text; the makers below
  // leave the unused one empty.
  int value = 0;
  std::string text;
};
SyncStep LineOf(std::string text) { return {SyncStep::kLine, 0, std::move(text)}; }
SyncStep Next() { return {SyncStep::kNext, 0, {}}; }
SyncStep ChordOf(std::string name) { return {SyncStep::kChord, 0, std::move(name)}; }
SyncStep Ctrl(int v) { return {SyncStep::kCtrl, v, {}}; }

// Builds the data of an own-sync sysex: a fixed head of four bytes, the kind (4 a line, 8 next
// line, 1 a chord), the text and the closing F7. The head has zero bytes, so its length is given.
std::string OwnSync(uint8_t kind, const std::string& text) {
  return std::string("\x00\x20\x24\x00", 4) + char(kind) + text + "\xF7";
}

class ProgressControllerTest : public ImportTest {
 protected:
  // Loads the steps as one track, 10 ticks apart, and returns the columns of its chords.
  std::vector<int32_t> Columns(const std::vector<SyncStep>& steps) {
    FileBuilder b;
    b.Track();
    int64_t t = 0;
    for (const SyncStep& s : steps) {
      // Each step gets a tick of its own, so sorting cannot change the order in which the steps
      // are listed.
      t += 10;
      switch (s.kind) {
        case SyncStep::kLine: b.Add(t, 0xF0, 0, 0, OwnSync(4, s.text)); break;
        case SyncStep::kNext: b.Add(t, 0xF0, 0, 0, OwnSync(8, "")); break;
        case SyncStep::kChord: b.Add(t, 0xF0, 0, 0, OwnSync(1, s.text)); break;
        case SyncStep::kCtrl: b.Add(t, 0xB0, 31, s.value); break;
        case SyncStep::kCtrlChannel2: b.Add(t, 0xB1, 31, s.value); break;
      }
    }
    const std::string path = Saved(b);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load gives a
    // column that no case expects.
    if (!Load(path)) return {-99};
    // Chords count from 1, so entry 0 is skipped.
    return {Chords().ChordColumn.begin() + 1, Chords().ChordColumn.begin() + 1 + Chords().ChordCount};
  }
};

const std::string kSpaced = "a b c de fg";  // 11 characters, spaces at 1, 3, 5 and 8

// The column a controller value gives is seen twice: written ahead for the next chord by
// the next controller (as it is), and given to a chord that follows a chord (cut to the
// length of the previous chord's line).
TEST_F(ProgressControllerTest, ValueSetsTheColumnOfTheNextChord) {
  struct Case {
    int v;
    std::string line;
    int32_t ahead, afterChord;
  };
  const std::vector<Case> cases = {
      {127, kSpaced, 11, 11},      // the whole line
      {0, "abcde", 0, 0},          // a short line starts at its beginning
      {0, "abcdef", 6, 6},         // a line of 6 or more: its end
      {4, kSpaced, 6, 6},          // 4 plus the 2 spaces in "a b "
      {3, "abc def", 3, 3},        // no space in the first 3
      {1, " x", 2, 2},             // a leading space counts
      {50, kSpaced, 54, 11},       // past the end: all 4 spaces; a chord cuts it to the line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("v " + std::to_string(c.v) + " line \"" + c.line + "\"");
    // The 127 at the start switches the controller handling on. The value under test comes after
    // chord A and shows up not at B but at the third chord, which is why each list ends with a C.
    const std::vector<SyncStep> head = {Ctrl(127), LineOf(c.line), Next(), ChordOf("A"), Ctrl(c.v),
                                        ChordOf("B")};
    std::vector<SyncStep> ahead = head, afterChord = head;
    // The added controller 1 only makes the import write the waiting column to C. With value 50
    // that is 50 + 4 spaces = 54, although the line has 11 characters.
    ahead.insert(ahead.end(), {Ctrl(1), ChordOf("C")});
    // With no controller between B and C, the column is set when C itself is read, and there it is
    // cut to the line: 54 becomes 11.
    afterChord.push_back(ChordOf("C"));
    EXPECT_THAT(Columns(ahead), ::testing::ElementsAre(0, 0, c.ahead));
    EXPECT_THAT(Columns(afterChord), ::testing::ElementsAre(0, 0, c.afterChord));
  }
}

TEST_F(ProgressControllerTest, SequencesOfChordsLinesAndControllers) {
  struct Case {
    const char* name;
    std::vector<SyncStep> steps;
    // A column of -1 means that the chord has none.
    std::vector<int32_t> columns;
    bool controller;
  };
  // In the fourth case A stands on the spaced line and "xy" is current when 50 arrives, yet the
  // result is 50 + 4 = 54, measured on A's line. In the fifth, 127 gives 11 in the same way, but C
  // follows B directly and is cut to the 2 characters of B's line "xy". In the third, 127 replaces
  // the 4 before B is reached, so C gets 11 and B stays at 0.
  const std::vector<Case> cases = {
      {"without a 127 on channel 1 the controllers are ignored",
       {LineOf(kSpaced), Next(), ChordOf("A"), Ctrl(5), {SyncStep::kCtrlChannel2, 127, {}}, ChordOf("B")},
       {0, -1},
       false},
      {"a chord after a chord on a new line has no column",
       {Ctrl(127), LineOf(kSpaced), Next(), ChordOf("A"), ChordOf("B")},
       {0, -1},
       true},
      {"a second controller for the same chord writes nothing ahead",
       {Ctrl(127), LineOf(kSpaced), Next(), ChordOf("A"), Ctrl(4), Ctrl(127), ChordOf("B"), Ctrl(1),
        ChordOf("C")},
       {0, 0, 11},
       true},
      {"the controller measures the line of the latest chord, not the current one",
       {Ctrl(127), LineOf(kSpaced), LineOf("xy"), Next(), ChordOf("A"), Next(), Ctrl(50), ChordOf("B"),
        Ctrl(1), ChordOf("C")},
       {0, 0, 54},
       true},
      {"a chord after a chord is cut to the previous chord's line",
       {Ctrl(127), LineOf(kSpaced), LineOf("xy"), Next(), ChordOf("A"), Next(), Ctrl(127), ChordOf("B"),
        ChordOf("C")},
       {0, 0, 2},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Columns(c.steps), c.columns);
    EXPECT_EQ(SongTextData().OwnSyncController, c.controller);
    EXPECT_EQ(Lyrics().WholeLineLyrics, !c.controller);
  }
}

TEST_F(ProgressControllerTest, TakesTheKaraokeOffsetOnChannelOneOnly) {
  Settings().OFFSETKAR = 10;
  FileBuilder b;
  b.Track().Add(100, 0xB0, 31, 5).Add(200, 0xB1, 31, 5);
  ASSERT_TRUE(Load(Saved(b)));
  const int one = Find(0xB0, 31), two = Find(0xB1, 31);
  // Find gives -1 on a miss, and that must not be used as an index below.
  ASSERT_GT(one, 0);
  ASSERT_GT(two, 0);
  EXPECT_EQ(Slot(one).EventTime, 110);
  EXPECT_EQ(Slot(two).EventTime, 200);
}

// ---- Own-sync chord times in the tick time base -----------------------------------------

TEST_F(ImportTest, ShiftOwnSyncChordTimesGivesEachReachedChordTheNextOnesTime) {
  // Each chord reached by an event, that is with a time not after the event's, takes the time of
  // the next chord. In the first case 150 reaches the chord at 100, which becomes 200, and 250
  // reaches the one at 200, which becomes 300; nothing reaches the third.
  struct Case {
    const char* name;
    std::vector<int32_t> events, chords, shifted;
  };
  constexpr int32_t kEnd = kChordEndTime;
  const std::vector<Case> cases = {
      {"chords reached one by one", {0, 150, 250}, {100, 200, 300}, {200, 300, 300}},
      {"an event at a chord's time reaches it; the last takes the end mark", {100, 300}, {100, 300},
       {300, kEnd}},
      {"one event reaches several chords", {500}, {100, 200, 300}, {200, 300, kEnd}},
      {"chords after every event stay", {0, 50}, {100, 200}, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No load runs here, so the test has to clear both models itself before each case.
    Song().reset();
    Chords().reset();
    std::vector<SongEvent> events;
    for (int32_t t : c.events) events.push_back(Ev(t, 0x90, 60, 1));
    SetEvents(events);
    // An event at 1000 would reach every chord. If the function read beyond EventCount, the chords
    // that should stay would move too.
    Song().SongEventList[c.events.size() + 1] = Ev(1000, 0x90, 60, 1);  // past EventCount
    const int k = static_cast<int>(c.chords.size());
    for (int j = 1; j <= k; ++j) Chords().ChordTime[j] = c.chords[j - 1];
    // The mark must be in place before the call, because the last chord, once reached, copies it.
    Chords().ChordTime[k + 1] = kEnd;
    Chords().ChordCount = k;
    ShiftOwnSyncChordTimes();
    EXPECT_EQ(std::vector<int32_t>(Chords().ChordTime.begin() + 1, Chords().ChordTime.begin() + 1 + k),
              c.shifted);
    EXPECT_EQ(Chords().ChordTime[k + 1], kEnd);
  }
}

// The load shifts the chords only for several tracks in ticks with own-sync lyrics kept.
TEST_F(ImportTest, LoadShiftsOwnSyncChordsOnlyForSeveralTracksWithOwnSyncKept) {
  struct Case {
    const char* name;
    bool twoTracks;
    int mlivepry;
    std::vector<int32_t> times;
  };
  const std::vector<Case> cases = {
      {"two tracks", true, 2, {200, kChordEndTime}},
      {"one track", false, 2, {100, 200}},
      {"own sync dropped (fewer than 8 lines and chords)", true, 1, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings().MLIVEPRY = c.mlivepry;
    // Chords at 100 and 200: a chord takes the time of the event before it in its track.
    FileBuilder b;
    b.Track().Add(0, 0x90, 60, 1);
    // Track() ends the first track after its note-off at 400 and opens the second. With one track
    // that note-off is added last instead, so that the times within the track still rise.
    if (c.twoTracks) b.Add(400, 0x80, 60, 0).Track();
    // The note just before each chord has the same tick, so the time the chord takes over is 100
    // here and 200 below. In the shifted case the events at these ticks reach the chords, giving
    // 200 and the end mark.
    b.Add(100, 0x90, 62, 1).Add(100, 0xF0, 0, 0, OwnSync(1, "Am"));
    b.Add(200, 0x90, 64, 1).Add(200, 0xF0, 0, 0, OwnSync(1, "G"));
    if (!c.twoTracks) b.Add(400, 0x80, 60, 0);
    ASSERT_TRUE(Load(Saved(b)));
    // Dropping own sync does not drop the chords: with MLIVEPRY at 1 both are still there, with
    // their times unshifted.
    ASSERT_EQ(Chords().ChordCount, 2);
    EXPECT_EQ(SongTextData().OwnSyncLyrics, c.mlivepry == 2);
    EXPECT_THAT(std::vector<int32_t>(Chords().ChordTime.begin() + 1, Chords().ChordTime.begin() + 3),
                ::testing::ElementsAreArray(c.times));
    EXPECT_EQ(Chords().ChordTime[3], kChordEndTime);
  }
}

}  // namespace
}  // namespace tb::testing
