#include "midi/smf_export.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "midi/dry_run.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_import.h"
#include "midi/smf_test_support.h"
#include "midi/song_texts.h"
#include "midi/xf_chords.h"
#include "settings/program_settings.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// The rebuilds append one lyric after the song, as the karaoke engine's do; user sound n has
// program 40 + n, user kit n program 100 + n.
class FakeExportServices : public ExportServices {
 public:
  void RebuildLyricEvents() override { Append("rebuilt"); }
  void RebuildChordAndTextEvents() override { Append("%C"); }
  std::string ChordNameToEnglish(const std::string& name) override { return name == "Lam7" ? "Am7" : name; }
  int UserSoundProgram(int n, bool drumKit) override { return (drumKit ? 100 : 40) + n; }
  int rebuilds = 0;

 private:
  void Append(const std::string& text) {
    ++rebuilds;
    SongModel& m = Song();
    SongEvent& e = m.SongEventList[m.EventCount + ++m.AppendedEventCount];
    e = Ev(m.SongEventList[m.EventCount].EventTime, 0xFF, 5, 0, text);
    m.SongEventList[1].sTesto = "blanked";
  }
};

// mido's view: every track merged by time, as "tick bytes" with the meta type, without the
// length and without the ends of the tracks.
constexpr const char* kMidoDump = R"PY(
import sys, mido
f = mido.MidiFile(sys.argv[1])
with open(sys.argv[2], 'w') as out:
    at = 0
    for m in mido.merge_tracks(f.tracks):
        at += m.time
        if m.is_meta:
            if m.type == 'end_of_track':
                continue
            b = m.bytes()
            data = bytes(b[2:])
            n = 0
            while data[n] & 0x80:
                n += 1
            data = data[n + 1:]
            out.write('%d FF%02X%s\n' % (at, b[1], data.hex().upper()))
        elif m.type == 'sysex':
            out.write('%d F0%s\n' % (at, bytes(m.data).hex().upper() + 'F7'))
        else:
            out.write('%d %s\n' % (at, bytes(m.bytes()).hex().upper()))
)PY";

// Files made by mido with what a karaoke song carries.
constexpr const char* kMidoFixtures = R"PY(
import sys
from mido import MidiFile, MidiTrack, Message, MetaMessage
out = sys.argv[1]
f = MidiFile(type=1, ticks_per_beat=480)
t0 = MidiTrack(); f.tracks.append(t0)
t0.append(MetaMessage('track_name', name='Tempo track', time=0))
t0.append(MetaMessage('copyright', text='(c) Someone', time=0))
t0.append(MetaMessage('time_signature', numerator=6, denominator=8, clocks_per_click=36, time=0))
t0.append(MetaMessage('key_signature', key='Bbm', time=0))
t0.append(MetaMessage('set_tempo', tempo=652174, time=0))
t0.append(MetaMessage('marker', text='Verse', time=480))
t0.append(MetaMessage('set_tempo', tempo=400001, time=960))
t0.append(MetaMessage('marker', text='Chorus', time=960))
t1 = MidiTrack(); f.tracks.append(t1)
t1.append(MetaMessage('track_name', name='Piano', time=0))
t1.append(Message('program_change', channel=2, program=5, time=0))
t1.append(Message('control_change', channel=2, control=7, value=100, time=0))
t1.append(Message('sysex', data=[0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x41], time=0))
t1.append(Message('sysex', data=list(range(0, 120)) * 3, time=0))
for i in range(30):
    t1.append(Message('note_on', channel=2, note=60 + i % 12, velocity=90, time=60))
    t1.append(Message('note_off', channel=2, note=60 + i % 12, velocity=40, time=55))
t1.append(Message('pitchwheel', channel=2, pitch=-1000, time=7))
t1.append(Message('aftertouch', channel=2, value=33, time=3))
t1.append(Message('polytouch', channel=2, note=61, value=22, time=1))
t2 = MidiTrack(); f.tracks.append(t2)
t2.append(MetaMessage('text', text='@KMIDI KARAOKE FILE', time=0))
for w in ['Hel', 'lo ', '\xe8 world\r', '%Am', 'gain\n']:
    t2.append(MetaMessage('lyrics', text=w, time=240))
t2.append(MetaMessage('instrument_name', name='Drums', time=0))
t2.append(MetaMessage('sequencer_specific', data=[0x00, 0x00, 0x41, 0x01], time=0))
t2.append(Message('note_on', channel=9, note=36, velocity=100, time=960))
t2.append(Message('note_off', channel=9, note=36, velocity=64, time=10))
f.save(out + '/format1.mid')
g = MidiFile(type=0, ticks_per_beat=96)
t = MidiTrack(); g.tracks.append(t)
t.append(MetaMessage('set_tempo', tempo=600000, time=0))
t.append(MetaMessage('key_signature', key='E', time=0))
for i in range(20):
    t.append(Message('note_on', channel=3, note=50 + i, velocity=80, time=17))
    t.append(Message('note_on', channel=3, note=50 + i, velocity=0, time=13))
    if i == 10:
        t.append(MetaMessage('set_tempo', tempo=333333, time=5))
        t.append(MetaMessage('marker', text='Bridge', time=0))
t.append(Message('sysex', data=[0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x00, 0x0F], time=3))
g.save(out + '/format0.mid')
)PY";

constexpr const char* kCsvFixture =
    "0, 0, Header, 0, 1, 120\n"
    "1, 0, Start_track\n"
    "1, 0, Title_t, \"Csv song\"\n"
    "1, 0, Tempo, 500000\n"
    "1, 0, Key_signature, -3, \"minor\"\n"
    "1, 0, Time_signature, 3, 2, 24, 8\n"
    "1, 0, Program_c, 0, 19\n"
    "1, 60, Note_on_c, 0, 64, 99\n"
    "1, 120, Marker_t, \"A\"\n"
    "1, 120, Note_off_c, 0, 64, 0\n"
    "1, 240, Tempo, 250000\n"
    "1, 240, System_exclusive, 5, 67, 16, 76, 0, 247\n"
    "1, 360, Note_on_c, 0, 65, 90\n"
    "1, 420, Note_on_c, 0, 65, 0\n"
    "1, 420, End_track\n"
    "0, 0, End_of_file\n";

// The events midicsv reads in a file, the ends of tracks included.
size_t MidicsvEventRows(const std::string& path) {
  FILE* p = ::popen(("midicsv '" + path + "'").c_str(), "r");
  if (!p) return 0;
  size_t rows = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    const std::string l = line;
    if (l.find("Header") == std::string::npos && l.find("Start_track") == std::string::npos &&
        l.find("End_of_file") == std::string::npos)
      ++rows;
  }
  return ::pclose(p) == 0 ? rows : 0;
}

class ExportTest : public SongFileTest {
 protected:
  void SetUp() override {
    SongFileTest::SetUp();
    Settings().BaseMidiVol = 75;
    Channels().reset();
    player_.Register();
  }
  bool Load(const std::string& path) {
    std::lock_guard lock(EngineMutex());
    return ReadSongFile(control_, path);
  }
  std::string Out(const std::string& name = "out.mid") { return PathOf(name); }
  // The song as it stands, exported with everything the sync editor keeps.
  static MidiExportOptions Unchanged() {
    MidiExportOptions o = MidiExportOptions::AllChannels();
    o.chordEvents = o.lyricEvents = o.rawCopy = o.silent = o.keepLyricEvents = o.ownMarkerTexts = true;
    return o;
  }
  std::vector<std::string> Mido(const std::string& path) {
    const std::string script = PathOf("dump.py"), list = path + ".txt";
    std::ofstream(script) << kMidoDump;
    if (std::system(("/usr/bin/python3 '" + script + "' '" + path + "' '" + list + "'").c_str()) != 0) return {};
    std::ifstream in(list);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The model's slots as FileEventLines writes them, for a song in the tick time base.
  static std::vector<std::string> ModelLines() {
    const SongModel& m = Song();
    std::vector<std::string> out;
    int tempo = 0;
    for (int s = 1; s <= m.EventCount; ++s) {
      const SongEvent& e = m.SongEventList[s];
      std::string bytes(1, char(e.EventStatus));
      if (e.EventStatus == 0xFF) {
        if (e.EventData1 == 0x2F) continue;
        bytes += char(e.EventData1);
        if (e.EventData1 == 0x51) {
          const int32_t us = m.TempoMicroseconds[tempo++];
          bytes += std::string{char(us >> 16), char(us >> 8), char(us)};
        } else {
          bytes += e.EventData1 == 0x58 || e.EventData1 == 0x59 || e.EventData1 == 0x7F ? e.MetaData : e.sTesto;
        }
      } else if (e.EventStatus == 0xF0) {
        bytes = e.sTesto;
      } else {
        bytes += char(e.EventData1);
        if ((e.EventStatus & 0xF0) != 0xC0 && (e.EventStatus & 0xF0) != 0xD0) bytes += char(e.EventData2);
      }
      out.push_back("1 " + std::to_string(e.EventTime) + " " + Hex(bytes));
    }
    return out;
  }
  static std::vector<std::string> WithoutTrack(std::vector<std::string> lines) {
    for (auto& l : lines) l = l.substr(l.find(' ') + 1);
    return lines;
  }
  MidiFileControl control_;
  PlayerFakes player_;
  FakeExportServices services_;
  InterfaceSlot<ExportServices>::Scoped servicesSlot_{ExportServicesSlot, &services_};
  RecordingDialogBox box_;
};

// What the export adds in front of every song: the song's time signature.
const std::string kHeaderSignature = "1 0 FF58";

TEST_F(ExportTest, UnchangedSongsReadBackAsTheModelHoldsThemAndImportBackEqual) {
  if (!HaveMidicsv()) GTEST_SKIP() << "midicsv is missing";
  std::ofstream(PathOf("make.py")) << kMidoFixtures;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + PathOf("make.py") + "' '" + dir_.path() + "'").c_str()), 0)
      << "python3-mido is needed for the fixtures";
  std::ofstream(PathOf("song.csv")) << kCsvFixture;
  ASSERT_EQ(std::system(("csvmidi '" + PathOf("song.csv") + "' '" + PathOf("csv.mid") + "'").c_str()), 0);
  for (const std::string name : {"format1.mid", "format0.mid", "csv.mid"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(PathOf(name)));
    const std::vector<std::string> model = ModelLines();
    ASSERT_GT(model.size(), 8u);
    ASSERT_TRUE(SaveMidiFile(Out(), Unchanged()));
    std::vector<std::string> written = FileEventLines(Out());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0].substr(0, kHeaderSignature.size()), kHeaderSignature);
    written.erase(written.begin());
    EXPECT_EQ(written, model);
    // mido and midicsv read the same events: the original file's and the export's.
    const std::vector<std::string> original = Mido(PathOf(name));
    std::vector<std::string> exported = Mido(Out());
    ASSERT_FALSE(exported.empty());
    exported.erase(exported.begin());
    EXPECT_EQ(exported, original);
    EXPECT_EQ(exported, WithoutTrack(model));
    EXPECT_EQ(MidicsvEventRows(Out()), model.size() + 2);  // the header signature, the end
    // Imported again, the export is the same song.
    ASSERT_TRUE(Load(Out()));
    std::vector<std::string> again = ModelLines();
    again.erase(again.begin());
    EXPECT_EQ(again, model);
  }
}

TEST_F(ExportTest, ChannelMessagesFollowThePerformersSettings) {
  SetEvents({Ev(0, 0xC2, 40), Ev(0, 0xB2, 7, 100), Ev(0, 0xB2, 121, 0), Ev(10, 0x92, 120, 90),
             Ev(20, 0x99, 38, 100), Ev(30, 0xB9, 91, 40), Ev(40, 0xC0, 9), Ev(50, 0xB1, 0, 3),
             Ev(60, 0xC1, 7), Ev(70, 0x82, 60, 64)});
  ChannelTables& t = Channels();
  t.ChannelState[3].ChannelVolumePercent = 150;
  t.ChannelState[3].VelocityOffset = 74;
  t.DrumNoteVolume[38] = 50;
  t.DrumMap[38] = 40;
  t.KitNoteMap[40] = 41;
  t.ChannelState[1].ProgramLock = true;
  t.ChannelState[1].ChannelProgram = 24;
  t.ChannelState[1].BankMsb = 8;
  t.ChannelState[1].BankLsb = 0;
  t.ChannelState[2].ProgramLock = true;
  t.ChannelState[2].ChannelProgram = 130;  // user sound 3
  sounds.remapFrom = 40;
  sounds.remapTo = 129;  // user sound 2, chosen in the remap tables
  sounds.remapBank = 0;
  ExportVolumes().ExportVolumeFixed[2] = true;
  ExportVolumes().ExportVolume[2] = 200;  // beyond a data byte
  MidiExportOptions o = MidiExportOptions::AllChannels();
  o.channelMap[3] = 5;
  o.transpose = 12;
  o.drumEffectsMode = 1;
  o.silent = true;
  ASSERT_TRUE(SaveMidiFile(Out(), o));
  std::vector<std::string> expected = {"0 FF5804021808", "0 B07900", "0 B00008", "0 B02000", "0 C018",
                                       "0 B17900", "0 B1077F", "0 C12B", "0 B47900"};
  for (int c = 4; c <= 16; ++c) {
    char line[16];
    std::snprintf(line, sizeof line, "0 B%X7900", c - 1);
    expected.push_back(line);
  }
  for (const char* line : {"0 C42A",      // remapped to user sound 2: its stored program 42
                           "0 B4077F",    // 100 at 150 %; the song's controller 121 left out
                           "10 947F64",   // note 120 + 12 held at 127, velocity 90 + 10
                           "20 992932",   // the kit note of drum 38, half its velocity
                           "30 B95B00",   // reverb of channel 10 held at 0
                           "40 B00008", "40 B02000", "40 C018",  // the locked sound
                           "60 C12B",     // the locked user sound; its bank select dropped
                           "70 84484A"})  // a release velocity is offset too
    expected.push_back(line);
  EXPECT_EQ(WithoutTrack(FileEventLines(Out())), expected);
  EXPECT_EQ(Song().SongEventList[1].EventData1, 40);  // the song keeps its own program
}

TEST_F(ExportTest, SysExTempoTextsChordsAndMarkers) {
  const std::string big = "\xF0" + std::string(300, '\x11') + "\xF7";
  Settings().svechmd = 2;
  SongTextData().Params.SongLocator[2].name = "Locator two";
  Song().TempoBpm[0] = 100;
  Song().TempoBpm[1] = 120;
  Song().TempoMicroseconds[1] = 0;  // no file value: from the BPM
  SetEvents({Ev(0, 0xF0, 0, 0, std::string("\xF0\x00\x20\x24\x00\x08\xF7", 7)), Ev(0, 0xF0, 0, 0, "\xF0\x01\xF7"),
             Ev(0, 0xF0, 0, 0, std::string("\xF0\x7E\x7F\x09\x01\xF7", 6)),
             Ev(0, 0xF0, 0, 0, std::string("\xF0\x41\x10\x24\x12\x00\xF7", 7)), Ev(0, 0xF0, 0, 0, big),
             Ev(5, 0xFF, 0x51), Ev(10, 0xFF, 0x51), Ev(20, 0xFF, 0x58, 0, "6/8"), Ev(30, 0xFF, 5, 0, "%Lam7"),
             Ev(40, 0xFF, 6, 0, "one"), Ev(50, 0xFF, 6, 0, "two"), Ev(60, 0xFF, 1, 0, "text"),
             Ev(70, 0xFF, 0x7F)});
  MidiExportOptions o = MidiExportOptions::AllChannels();
  o.chordEvents = o.silent = true;
  o.tempoRatio = 1.25;
  ASSERT_TRUE(SaveMidiFile(Out(), o));
  std::vector<std::string> events = WithoutTrack(FileEventLines(Out()));
  events.erase(events.begin(), events.begin() + 1 + 16);  // the signature, the set-up block
  const uint32_t xf = EncodeXfChord("Am7");
  char chord[16];
  std::snprintf(chord, sizeof chord, "%02X%02X%02X%02X", xf & 0xFF, (xf >> 8) & 0xFF, (xf >> 16) & 0xFF, xf >> 24);
  EXPECT_THAT(events, ElementsAre("0 FF02",                       // GM System On
                                  "0 F0411024120" "0F7",          // a "$" fourth is not the own prefix
                                  "0 F0" + Hex(big.substr(1)),     // 300 bytes kept
                                  "5 FF51" "075300",              // 100 BPM / 1.25
                                  "10 FF51" "061A80",             // 120 BPM / 1.25 = 400000 us
                                  "20 FF58" "06031808",
                                  "30 FF7F437B01" + std::string(chord),
                                  "40 FF06",                      // locator 1 has no name
                                  "50 FF06" + Hex("Locator two"),
                                  "70 FF02"));                    // texts left out; the end of the song
}

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
namespace {

TEST_F(ExportTest, LeadInEndAndTailNote) {
  SetEvents({Ev(0, 0xB0, 10, 30), Ev(0, 0xFF, 1, 0, "t"), Ev(1920, 0x90, 60, 90), Ev(2400, 0x80, 60, 0),
             Ev(3000, 0xFF, 0x7F)});
  MidiExportOptions o = Unchanged();
  o.fromFirstNote = true;
  o.secondsAtEnd = 5;
  o.tailNote = true;
  ASSERT_TRUE(SaveMidiFile(Out(), o));
  std::vector<std::string> events = WithoutTrack(FileEventLines(Out()));
  EXPECT_THAT(events, ElementsAre("0 FF5804021808", "0 B00A1E", "0 FF0174", "0 FF00", "0 903C5A", "480 803C00",
                                  "5480 FF02",      // 5 seconds as 5000 ticks after the last event
                                  "6480 90" "0100",  // the tail note: the song ends after its last note
                                  "7080 FF02"));    // the last slot gave nothing: it ends the song
}

TEST_F(ExportTest, AFailedWriteKeepsTheTargetAndSaysSo) {
  SetEvents({Ev(0, 0x90, 60, 90)});
  fs::create_directories(Out("folder.mid"));
  EXPECT_FALSE(SaveMidiFile(Out("folder.mid"), Unchanged()));
  EXPECT_TRUE(fs::is_directory(Out("folder.mid")));
  MidiExportOptions o = Unchanged();
  o.tempoRatio = 0;
  WriteBytes(Out(), "old");
  EXPECT_FALSE(SaveMidiFile(Out(), o));
  EXPECT_EQ(ReadBytes(Out()), "old");
  ASSERT_EQ(box_.calls.size(), 2u);  // shown although silent
  EXPECT_THAT(box_.calls[1].text, ::testing::StartsWith("Error saving file."));
  EXPECT_EQ(box_.calls[1].title, "Error!");
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
  }
  o = Unchanged();
  o.silent = false;
  EXPECT_TRUE(SaveMidiFile(Out(), o));
  EXPECT_EQ(box_.calls.back().text, "File saved successfully.");
}

// A remap and a lyric rebuild work on the export's copy: the loaded song stays as it was
// and a second export writes the same file.
TEST_F(ExportTest, AnExportLeavesTheSongAsItWas) {
  SetEvents({Ev(0, 0xFF, 5, 0, "la"), Ev(0, 0xC0, 40), Ev(100, 0x90, 60, 90), Ev(200, 0x80, 60, 0)});
  SongTextData().OwnSyncLyrics = true;
  sounds.remapFrom = 40;
  sounds.remapTo = 41;
  MidiExportOptions o = MidiExportOptions::AllChannels();
  o.lyricEvents = o.silent = true;
  ASSERT_TRUE(SaveMidiFile(Out("one.mid"), o));
  ASSERT_TRUE(SaveMidiFile(Out("two.mid"), o));
  EXPECT_EQ(ReadBytes(Out("one.mid")), ReadBytes(Out("two.mid")));
  EXPECT_EQ(services_.rebuilds, 2);
  EXPECT_EQ(Song().AppendedEventCount, 0);
  EXPECT_EQ(Song().SongEventList[1].sTesto, "la");
  EXPECT_EQ(Song().SongEventList[2].EventData1, 40);
  EXPECT_THAT(WithoutTrack(FileEventLines(Out("one.mid"))),
              ::testing::IsSupersetOf({"0 FF05626C616E6B6564", "0 C029", "200 FF0572656275696C74"}));
}

class ClickTrackTest : public ExportTest {
 protected:
  // The click track's notes as "tick note".
  std::vector<std::string> Clicks() {
    std::vector<std::string> out;
    for (const std::string& line : FileEventLines(Out())) {
      if (line.rfind("2 ", 0) == 0 && line.find(" 99") != std::string::npos) out.push_back(line.substr(2, line.size() - 4));
    }
    return out;
  }
  void Export() {
    MidiExportOptions o = MidiExportOptions::AllChannels();
    o.channelSelection[0] = o.silent = true;
    ASSERT_TRUE(SaveMidiFile(Out(), o));
  }
};

TEST_F(ClickTrackTest, SixteenBeatsOfFourFour) {
  Song().TempoQuarter.fill(480);
  SetEvents({Ev(0, 0x90, 60, 90), Ev(16 * 480 - 1, 0x80, 60, 0)});
  Export();
  std::vector<std::string> expected;
  for (int k = 0; k < 16; ++k) expected.push_back(std::to_string(k * 480) + (k % 4 == 0 ? " 9922" : " 9921"));
  EXPECT_EQ(Clicks(), expected);
}

// In 6/8 an eighth is a beat. A signature met on a beat counts from the beat after it, as
// the sequencer's metronome does.
TEST_F(ClickTrackTest, SixEightAndASignatureChange) {
  Song().TempoQuarter.fill(480);
  Song().BeatUnit = 0.5;
  SetEvents({Ev(0, 0xFF, 0x58, 0, "6/8"), Ev(0, 0x90, 60, 90), Ev(1440, 0xFF, 0x58, 0, "2/8"),
             Ev(1440 + 4 * 240 - 1, 0x80, 60, 0)});
  Export();
  std::vector<std::string> expected;
  for (int k = 0; k < 10; ++k) {
    const bool accent = k == 0 || k == 6 || k == 7 || k == 9;
    expected.push_back(std::to_string(k * 240) + (accent ? " 9922" : " 9921"));
  }
  EXPECT_EQ(Clicks(), expected);
}

// In the millisecond time base each click lies at its beat's milliseconds turned into
// ticks by the tempo in force: 480 ticks are 500 ms before the change and 600 ms after it.
TEST_F(ClickTrackTest, ATempoChangeInTheMillisecondTimeBase) {
  SongModel& m = Song();
  m.msTimeBase = true;
  m.TempoBpm[0] = 120;
  m.TempoQuarter[0] = 500;
  m.TempoMicroseconds[0] = 500000;
  m.TempoBpm[1] = 100;
  m.TempoQuarter[1] = 600;
  m.TempoMicroseconds[1] = 600000;
  SetEvents({Ev(0, 0xFF, 0x51), Ev(0, 0x90, 60, 90), Ev(2000, 0xFF, 0x51), Ev(2000 + 4 * 600 - 1, 0x80, 60, 0)});
  const DryRunResult run = DryRunSong(TakeSongCopy(false), 0);
  Export();
  std::vector<std::string> expected;
  for (const ClickBeat& b : run.ClickBeatList) {
    const double tick = b.BeatTime < 2000 ? b.BeatTime * 480 / 500.0 : 1920 + (b.BeatTime - 2000) * 480 / 600.0;
    expected.push_back(std::to_string(std::lround(tick)) + (b.BeatNumber == 1 ? " 9922" : " 9921"));
  }
  ASSERT_EQ(expected.size(), 9u);
  EXPECT_EQ(Clicks(), expected);
  EXPECT_THAT(WithoutTrack(FileEventLines(Out())), ::testing::IsSupersetOf({"0 FF5107A120", "1920 FF510927C0", "3839 803C00"}));
}

TEST_F(ExportTest, FixedTempoInTheMillisecondTimeBase) {
  Song().msTimeBase = true;
  SetEvents({Ev(0, 0xFF, 0x51), Ev(1500, 0x90, 60, 90)});
  MidiExportOptions o = Unchanged();
  o.fixedTempo = true;
  ASSERT_TRUE(SaveMidiFile(Out(), o));
  EXPECT_THAT(WithoutTrack(FileEventLines(Out())), ElementsAre("0 FF5804021808", "0 FF51075300", "1500 903C5A"));
}

TEST_F(ExportTest, TheDryRunCountsBeatsOnACopy) {
  Settings().RisTimer = 5;
  Song().TempoQuarter.fill(480);
  Song().TempoBpm[0] = 120;
  SetEvents({Ev(0, 0xFF, 0x51), Ev(0, 0xC2, 40), Ev(10, 0xB2, 7, 90), Ev(1000, 0x90, 60, 90)});
  sounds.remapFrom = 40;
  sounds.remapTo = 12;
  const DryRunResult run = DryRunSong(TakeSongCopy(false), 0);
  ASSERT_EQ(run.ClickBeatList.size(), 3u);  // beats 0, 480 and 960; slot 4 ends the run
  EXPECT_EQ(run.ClickBeatList[2].BeatTime, 960);
  EXPECT_EQ(run.ClickBeatList[0].BeatNumber, 1);
  EXPECT_EQ(run.ClickBeatList[2].BeatNumber, 3);
  EXPECT_EQ(run.Channels[3].ChannelProgram, 12);
  EXPECT_EQ(run.Channels[3].ChannelVolume, 90);
  EXPECT_EQ(Channels().ChannelState[3].ChannelProgram, 0);
  EXPECT_EQ(Song().PlayIndex, 0);
  EXPECT_TRUE(Sent().empty());
  SetEvents({});
  EXPECT_TRUE(DryRunSong(TakeSongCopy(false), 0).ClickBeatList.empty());
}

}  // namespace
}  // namespace tb::testing

#include "midi/style_drum_writer.h"

namespace tb::testing {
namespace {

// Bar 1 of the drums (1920 to 3839): what comes before it lands at its start, what comes
// after it follows its last note, each by its distance from the channel-10 event before it.
TEST_F(ExportTest, AStyleSectionIsTheDrumsOfItsBars) {
  Channels().DrumNoteVolume[38] = 50;
  Channels().ChannelState[10].ChannelProgram = 130;  // user kit 3
  SetEvents({Ev(0, 0xC9, 16), Ev(100, 0xB9, 7, 100), Ev(200, 0x99, 36, 100), Ev(1900, 0x90, 60, 90),
             Ev(2000, 0x99, 38, 100), Ev(2100, 0x89, 38, 0), Ev(2200, 0xB9, 10, 5), Ev(2300, 0xB9, 91, 40),
             Ev(4000, 0x99, 36, 100), Ev(4100, 0xC9, 17)});
  StyleSectionOptions o;
  o.channelMap[10] = 10;
  o.fixedTempo = true;
  o.tempoDivisor = 2;
  o.drumEffectsMode = 1;
  o.firstBar = 1;
  o.endBar = 2;
  ASSERT_TRUE(SaveMidiFileWithOptions(Out(), o));
  EXPECT_THAT(WithoutTrack(FileEventLines(Out())),
              ElementsAre("0 FF5804021808", "0 FF5103A980", "0 C967",  // the kit's stored program 103
                          "0 C910", "0 B90764", "0 992632", "100 892600",
                          "300 B95B00",  // reverb held at 0, pan left out
                          "400 C911"));  // 100 after the note at 4000, which is out of range
  EXPECT_TRUE(box_.calls.empty());
}

}  // namespace
}  // namespace tb::testing
