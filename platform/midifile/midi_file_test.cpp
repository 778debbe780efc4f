/*
 * Drives MidiFileControl through its command codes against files built byte by byte in a temporary
 * folder. Chunk and Header supply the framing, the tests add the track bodies, and Command(1)
 * reads the result. A read can succeed and still report damage, so the return value, Damaged and
 * the tracks or events kept are looked at separately. The last test goes the other way: it appends
 * events, writes them with Command(11) and reads the file with a second object.
 */
#include "platform/midifile/midi_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class MidiFileTest : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir_{"tb_midifile"};
};

// The length goes in big-endian, as Be32 reads it: a body of 300 bytes gives 00 00 01 2C. It is
// taken from the body, so a chunk built here never misstates its own size.
std::string Chunk(const char* id, const std::string& body) {
  std::string out = id;
  const auto n = static_cast<uint32_t>(body.size());
  out += {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  return out + body;
}

// The track count fills only the low byte of its field, so a count above 255 needs the header
// built directly with Chunk.
std::string Header(int format, int tracks, int division) {
  return Chunk("MThd", {0, char(format), 0, char(tracks), char(division >> 8), char(division)});
}

TEST_F(MidiFileTest, ReadsRunningStatusSysExMetaAndSkipsUnknownChunks) {
  static const char kTrack[] =
      "\x00\xFF\x51\x03\x07\xA1\x20"          // tempo 500000
      "\x00\xFF\x58\x04\x06\x03\x18\x08"      // 6/8
      "\x00\x90\x3C\x64"                      // note-on
      "\x81\x00\x3E\x50"                      // running status, delta 128
      "\x00\xC5\x07"                          // program change: one data byte
      "\x10\xF0\x05\x7E\x7F\x09\x01\xF7"      // SysEx
      "\x00\xFF\x05\x03Hi\r"                  // lyric
      "\x00\xFF\x59\x02\xFF\x01"              // key signature: 1 flat, minor
      "\x00\xFF\x2F\x00";
  // The array is full of zero bytes, so the length is given explicitly; the 1 taken off is the
  // literal's own terminator.
  const std::string track(kTrack, sizeof kTrack - 1);
  // The XFIH chunk sits ahead of the track: Parse steps over it by its length, and it counts
  // neither as a track nor as damage.
  const std::string path = dir_.Write("a.mid", Header(0, 1, 96) + Chunk("XFIH", "junk") + Chunk("MTrk", track));
  MidiFileControl c;
  c.FileName = path;
  ASSERT_TRUE(c.Command(1));
  EXPECT_FALSE(c.Damaged());
  EXPECT_EQ(c.TicksPerQuarter, 96);
  EXPECT_EQ(c.TrackCount(), 1);
  EXPECT_EQ(c.TempoMicroseconds, 500000);
  EXPECT_EQ(c.TimeSigNumerator, 6);
  EXPECT_EQ(c.TimeSigDenominatorPower, 3);
  ASSERT_TRUE(c.CurrentTrack(1));
  ASSERT_EQ(c.TrackEventCount(), 9);
  ASSERT_TRUE(c.CurrentEvent(4));
  // The event's bytes hold no status, so 0x90 is carried over from the note before. Its delta 81
  // 00 reads as 1 * 128 + 0 = 128.
  EXPECT_EQ(c.MsgStatus, 0x90);
  EXPECT_EQ(c.MsgData1, 0x3E);
  EXPECT_EQ(c.MsgDelta, 128);
  ASSERT_TRUE(c.CurrentEvent(5));
  EXPECT_EQ(c.MsgStatus, 0xC5);
  EXPECT_EQ(c.MsgData1, 7);
  ASSERT_TRUE(c.CurrentEvent(6));
  EXPECT_EQ(c.MsgStatus, 240);
  EXPECT_EQ(c.MsgDelta, 16);
  EXPECT_EQ(c.MsgBytes, std::string("\x7E\x7F\x09\x01\xF7", 5));
  ASSERT_TRUE(c.CurrentEvent(7));
  EXPECT_EQ(c.MsgStatus, 255);
  EXPECT_EQ(c.MsgData1, 5);
  EXPECT_EQ(c.MsgText, "Hi\r");
  ASSERT_TRUE(c.CurrentEvent(8));
  // The data byte FF means -1, one flat, but is kept unsigned.
  EXPECT_EQ(c.KeySigSharps, 255);
  EXPECT_EQ(c.KeySigMinor, 1);
  // The track ends at event 9, so 10 is refused; a refused event leaves the selection and the
  // members as they were, while a refused track empties the selection.
  EXPECT_FALSE(c.CurrentEvent(10));
  EXPECT_FALSE(c.CurrentTrack(2));
}

TEST_F(MidiFileTest, DamagedFilesKeepWhatCouldBeRead) {
  MidiFileControl c;
  // A track whose chunk claims more bytes than the file has, cut inside a message.
  c.FileName = dir_.Write("cut.mid", Header(1, 1, 480) + Chunk("MTrk", std::string("\x00\x90\x3C\x64\x10\x80\x3C", 7)).substr(0, 19));
  // The body holds one whole note-on, then a note-off with just one of its two data bytes.
  // ParseTrack stops there without storing the second event, and the read itself still succeeds.
  ASSERT_TRUE(c.Command(1));
  EXPECT_TRUE(c.Damaged());
  ASSERT_TRUE(c.CurrentTrack(1));
  EXPECT_EQ(c.TrackEventCount(), 1);
  // Data with no status to run on, and a status that has no place in a file.
  c.FileName = dir_.Write("bad.mid", Header(0, 1, 480) + Chunk("MTrk", std::string("\x00\x3C\x64", 3)));
  // 0x3C has its top bit clear, so it can only be data, and at the start of a track there is no
  // running status to give it a meaning.
  ASSERT_TRUE(c.Command(1));
  EXPECT_TRUE(c.Damaged());
  c.CurrentTrack(1);
  EXPECT_EQ(c.TrackEventCount(), 0);
  c.FileName = dir_.Write("sys.mid", Header(0, 1, 480) + Chunk("MTrk", std::string("\x00\x90\x3C\x64\x00\xF8", 6)));
  // 0xF8 ends the parsing of the track; the note-on before it is already stored and stays.
  ASSERT_TRUE(c.Command(1));
  c.CurrentTrack(1);
  EXPECT_EQ(c.TrackEventCount(), 1);
  // Not a MIDI file at all; a missing file.
  c.FileName = dir_.Write("x.mid", "RIFF....");
  EXPECT_FALSE(c.Command(1));
  c.FileName = dir_.Path("missing.mid");
  EXPECT_FALSE(c.Command(1));
}

// Songs that break the format in ways a reader could pass over in silence: each reads what it
// holds and says the file is damaged.
TEST_F(MidiFileTest, BrokenHeadersTracksAndTimesAreDamaged) {
  // Three whole events of four bytes each: note-on, note-off 16 ticks later, end of track. The
  // cases below break something around them or cut them short.
  const std::string note = std::string("\x00\x90\x3C\x64\x10\x80\x3C\x00\x00\xFF\x2F\x00", 12);
  // The header declares 0x7FFF = 32767 tracks, just as many as follow, so the count agrees and the
  // damage can come only from the tracks being empty.
  std::string emptyTracks = Chunk("MThd", {0, 1, 0x7F, char(0xFF), 0, char(96)});
  for (int t = 0; t < 32767; ++t) emptyTracks += Chunk("MTrk", "");
  struct Case {
    const char* what;
    std::string file;
    int tracks;
  };
  // Each case trips a different check. Four bytes of 0x81 all announce another, so ReadVlq gives
  // up before the fifth. In the SMPTE case 0xE7 is -25, and 25 frames * 0 ticks / 2 leaves no time
  // unit, just as a division of 0 does.
  for (const Case& c : {
           Case{"65535 tracks declared, one there",
                Chunk("MThd", {0, 1, char(0xFF), char(0xFF), 0, char(96)}) + Chunk("MTrk", note), 1},
           Case{"a delta time of five bytes", Header(0, 1, 96) + Chunk("MTrk", "\x81\x81\x81\x81\x01\x90\x3C\x64"), 1},
           Case{"a delta time with no event", Header(0, 1, 96) + Chunk("MTrk", note.substr(0, 4) + "\x81"), 1},
           Case{"an SMPTE division of 0 ticks a frame",
                Chunk("MThd", {0, 0, 0, 1, char(0xE7), 0}) + Chunk("MTrk", note), 1},
           Case{"a division of 0", Header(0, 1, 0) + Chunk("MTrk", note), 1},
           Case{"32767 empty tracks", emptyTracks, 32767},
       }) {
    MidiFileControl m;
    m.FileName = dir_.Write("song.mid", c.file);
    ASSERT_TRUE(m.Command(1)) << c.what;
    EXPECT_TRUE(m.Damaged()) << c.what;
    EXPECT_EQ(m.TrackCount(), c.tracks) << c.what;
  }
  // The control for the cases above: the same events under a correct header read without damage.
  MidiFileControl whole;
  whole.FileName = dir_.Write("whole.mid", Header(0, 1, 96) + Chunk("MTrk", note));
  ASSERT_TRUE(whole.Command(1));
  EXPECT_FALSE(whole.Damaged());
}

// Only a regular file is read, and no more of it than the largest song holds.
TEST_F(MidiFileTest, OnlyRegularFilesOpenAndALargeOneIsReadInPart) {
  fs::create_directory(dir_.Path("folder.mid"));
  ASSERT_EQ(::mkfifo(dir_.Path("pipe.mid").c_str(), 0600), 0);
  MidiFileControl c;
  // With no writer on the pipe, an ordinary blocking open for reading would hang the test here
  // instead of failing.
  for (const char* name : {"folder.mid", "pipe.mid"}) {
    c.FileName = dir_.Path(name);
    EXPECT_FALSE(c.Command(1)) << name;
  }
  // A file of zeros is refused by its first bytes; a song padded past the largest one reads
  // its first track and is damaged.
  c.FileName = dir_.Write("zeros.mid", "");
  // The file is 1 GiB long, yet ReadFile looks at its first 14 bytes, finds no MThd and goes no
  // further.
  fs::resize_file(c.FileName, uint64_t{1} << 30);
  EXPECT_FALSE(c.Command(1));
  const std::string song = Header(1, 1, 96) + Chunk("MTrk", std::string("\x00\xFF\x2F\x00", 4));
  c.FileName = dir_.Write("padded.mid", song);
  fs::resize_file(c.FileName, uint64_t{1} << 30);
  {
    // Opening for both reading and writing keeps the existing content; output alone would truncate
    // the file. The block closes the stream, so the bytes are flushed before the read.
    std::fstream out(c.FileName, std::ios::binary | std::ios::in | std::ios::out);
    // 64 MiB lies beyond the 8 MiB that ReadFile takes, so this second track never reaches Parse.
    out.seekp(std::streamoff(std::streamoff{64} << 20));
    out << Chunk("MTrk", std::string("\x00\xFF\x2F\x00", 4));
  }
  ASSERT_TRUE(c.Command(1));
  EXPECT_TRUE(c.Damaged());
  EXPECT_EQ(c.TrackCount(), 1);
}

TEST_F(MidiFileTest, WritesWhatItReadsAndNeverWritesBadDataBytes) {
  const std::string path = dir_.Path("out.mid");
  MidiFileControl w;
  w.FileName = path;
  // The first of these codes clears the object and starts writing; the next two find it already
  // writing and change nothing.
  w.Command(3);
  w.Command(10);
  w.Command(9);
  w.CurrentTrack(1);
  w.TicksPerQuarter = 480;
  // Sets every message member for each event, with empty bytes and text by default, so nothing is
  // left over from the event before.
  auto put = [&w](int status, int d1, int d2, int64_t delta, std::string bytes = {}, std::string text = {}) {
    w.MsgStatus = status;
    w.MsgData1 = d1;
    w.MsgData2 = d2;
    w.MsgDelta = delta;
    w.MsgBytes = std::move(bytes);
    w.MsgText = std::move(text);
    return w.Command(6);
  };
  w.TempoMicroseconds = 600000;
  // With no bytes and no text given, AppendEvent builds the data from TempoMicroseconds: 600000
  // becomes 09 27 C0.
  EXPECT_TRUE(put(255, 0x51, 0, 0));
  EXPECT_TRUE(put(255, 0x03, 0, 0, {}, "Bass"));
  w.NewTrack();
  w.CurrentTrack(2);
  EXPECT_TRUE(put(0x90, 60, 100, 10));
  EXPECT_FALSE(put(0x90, 200, 100, 20));  // dropped: its time goes to the next event
  // 0xFF inside the SysEx data is refused; only a closing F7 may have its top bit set. The delta
  // is 0, so the time carried over stays at 20.
  EXPECT_FALSE(put(0xF0, 0, 0, 0, std::string("\x7E\xFF\xF7", 3)));
  EXPECT_TRUE(put(0x80, 60, 0, 30));
  EXPECT_TRUE(put(0xF0, 0, 0, 0, std::string("\x7E\x7F\x09\x01\xF7", 5)));
  w.FinishFlag = 0;
  ASSERT_TRUE(w.Command(11));
  w.Command(2);

  MidiFileControl r;
  r.FileName = path;
  ASSERT_TRUE(r.Command(1));
  EXPECT_EQ(r.TrackCount(), 2);
  EXPECT_EQ(r.TempoMicroseconds, 600000);
  r.CurrentTrack(1);
  // Two events were appended to this track; WriteFile adds the third because neither was an end of
  // track.
  ASSERT_EQ(r.TrackEventCount(), 3);  // with the end of track added
  r.CurrentEvent(2);
  EXPECT_EQ(r.MsgText, "Bass");
  r.CurrentTrack(2);
  ASSERT_EQ(r.TrackEventCount(), 4);
  r.CurrentEvent(2);
  EXPECT_EQ(r.MsgStatus, 0x80);
  // The note-off's own 30 plus the 20 of the dropped note, so the events after it keep their place
  // in time.
  EXPECT_EQ(r.MsgDelta, 50);
  r.CurrentEvent(3);
  EXPECT_EQ(r.MsgBytes, std::string("\x7E\x7F\x09\x01\xF7", 5));
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename(), "out.mid");  // no temporary file left behind
  }
}

}  // namespace
}  // namespace tb
