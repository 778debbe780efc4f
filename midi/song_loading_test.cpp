/*
 * Exercises LoadSong end to end: tests write small MIDI files, load them, and check the shared
 * song model, the load state, the transport flags and the events raised on the way. Fakes listen
 * to those events or are registered in the slots the load calls through, and they record the calls
 * in plain vectors, counters and maps. The fixture registers the fakes before a test body runs and
 * stops the song before they go away. Settings(), Ui() and QuantizeDivision() are shared state, so
 * a test sets the values it depends on before it loads. Two tests build their files with Python,
 * to compare length and playback with an independent reading of the same file.
 */
#include "midi/song_loading.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include <sys/stat.h>

#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "midi/channel_mixing.h"
#include "midi/play_stop.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/smf_export.h"
#include "midi/smf_test_support.h"
#include "midi/song_scan.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using L = midi::Caption;

// The main window's part of a load, as the events raised tell it.
class FakeLoadWindow {
 public:
  // The handlers only append to the vectors or overwrite a caption, so a test reads the order of
  // the calls from calls, while captions holds just the last text given to each label.
  FakeLoadWindow() {
    midi::MidiEvents& ev = midi::Events();
    Listen(&midi::MidiEvents::CoverSetRequested, [this](int set) { calls.push_back("cover " + std::to_string(set)); });
    Listen(&midi::MidiEvents::NotificationShown, [this](const std::string& text) { notices.push_back(text); });
    Listen(&midi::MidiEvents::StopDisplayTimerRequested, [this] { calls.push_back("timer off"); });
    Listen(&midi::MidiEvents::StartDisplayTimerRequested, [this] { calls.push_back("timer on"); });
    // The song's labels; the stop's bar and beat are not the load's.
    QObject::connect(&ev, &midi::MidiEvents::CaptionChanged, &context_,
                     [this](midi::Caption label, const std::string& text) {
                       if (label != L::LabelTsig1) captions[label] = text;
                     });
    Listen(&midi::MidiEvents::SetMainBackgroundRequested, [this](bool) { calls.push_back("background"); });
    Listen(&midi::MidiEvents::ShowEventsLabelRequested, [this] { calls.push_back("events label"); });
    // Emptying the lines a test has handed over imitates the debug window: trace lines written
    // before the load clears the box are lost to the test as they would be on screen.
    Listen(&midi::MidiEvents::ClearDebugBoxRequested, [this] {
      if (debugBox) debugBox->clear();
    });
    Listen(&midi::MidiEvents::HideMusicStandRequested, [this] { hidden.push_back("stand"); });
    Listen(&midi::MidiEvents::HidePictureLogVidRequested, [this] { hidden.push_back("strip"); });
  }

  // Null unless a test points it at a list of trace lines. The list is borrowed and must live as
  // long as the events can fire.
  std::vector<std::string>* debugBox = nullptr;
  std::vector<std::string> calls, notices, hidden;
  std::map<L, std::string> captions;

 private:
  // Passing context_ as the receiver ties the connection to this object's life. Without it the
  // handler would keep a captured this after the fake is destroyed, and a later event would write
  // into freed memory.
  template <typename Signal, typename Handler>
  void Listen(Signal signal, Handler handler) {
    QObject::connect(&midi::Events(), signal, &context_, handler);
  }
  // Declared last and so destroyed first: the connections are gone before the vectors and the map
  // that the handlers write to.
  QObject context_;
};

// Stands behind two slots at once, the song's stored settings and the song events loader, so one
// object shows what a load asked of both. The public fields are the answers a test prepares, and
// the two clearing methods change them as a load goes along.
class FakeParams : public FakeCurrentSong, public SongEventsLoader {
 public:
  void LoadMidiSongParams() override {
    // Counted before the hook runs, so that during can tell the first load from one nested in it.
    ++paramLoads;
    if (during) during();
  }
  // Reports success for any path, which leaves the load to mark the events as loaded. The recorded
  // paths show which companion file was chosen.
  bool LoadSongEvents(const std::string& path) override {
    eventFiles.push_back(path);
    return true;
  }
  std::string GivenTitle() override { return title; }
  std::string Author() override { return "Author"; }
  std::string Interpreter() override { return "Singer"; }
  bool SecondTrack() override { return secondTrack; }
  std::string SecondTrackPath() override { return "/songs/second.mp3"; }
  void ClearSecondTrack() override { secondTrack = false; }
  std::string SongTextFile() override { return textFile; }
  void ForgetSongTextFile() override { textFile.clear(); }
  int StartLocator() override { return startLocator; }

  // Runs in the middle of a load, which lets a test act while LoadingSong is still set. Empty by
  // default, hence the check before the call.
  std::function<void()> during;
  int paramLoads = 0, startLocator = 0;
  bool secondTrack = false;
  std::string title, textFile;
  std::vector<std::string> eventFiles;
};

class FakeLyrics : public FakeLyricsEngine {
 public:
  FakeLyrics() {
    midi::MidiEvents& ev = midi::Events();
    QObject::connect(&ev, &midi::MidiEvents::MapChordsToLyricLinesRequested, &context_,
                     [this] { ++chordPlacements; });
    QObject::connect(&ev, &midi::MidiEvents::HideMonitorMusicStandRequested, &context_,
                     [this] { hidden.push_back("monitor stand"); });
    QObject::connect(&ev, &midi::MidiEvents::HideMonitorPictureLogVidRequested, &context_,
                     [this] { hidden.push_back("monitor strip"); });
  }
  // A call with either flag set gives a question mark in place of the s, so a caption such as 12s
  // proves both the number of seconds and that neither flag was passed.
  std::string FormatTimeString(int32_t value, bool inMs, bool withHours) override {
    return std::to_string(value) + (inMs || withHours ? "?" : "s");
  }
  // No process is started: the arguments are kept for the test and the prepared answer is
  // returned. An empty detected stands for a detector that could not run, a number for the count
  // of chords it left.
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& args) override {
    runs.push_back(args);
    return detected;
  }
  std::vector<std::vector<std::string>> runs;
  std::optional<int32_t> detected;
  int chordPlacements = 0;
  std::vector<std::string> hidden;

 private:
  QObject context_;
};

// The audio player: a second track never loads; the text file shown through it.
class FakePlayers : public QuietAudioPlayerSide {
 public:
  FakePlayers() {
    QObject::connect(&midi::Events(), &midi::MidiEvents::ShowSongTextFileRequested, &context_,
                     [this] { ++textShown; });
  }
  bool LoadSecondTrack(int) override { return false; }
  int textShown = 0;

 private:
  QObject context_;
};

// Counts the ends of the style player's MIDI sync.
class LoadStyle {
 public:
  LoadStyle() {
    QObject::connect(&midi::Events(), &midi::MidiEvents::StyleSyncStopRequested, &context, [this] { ++syncEnds; });
  }
  int syncEnds = 0;
  QObject context;
};

// The members here add the load's collaborators to what the base fixture offers, such as PathOf,
// Saved, transport and sounds. Tests change the fakes' fields directly, before or between loads.
class SongLoadingTest : public SongFileTest {
 protected:
  void SetUp() override {
    SongFileTest::SetUp();
    // The division outlives a song and would move the event times of the next one loaded, so a
    // test that set it must not reach the others.
    QuantizeDivision() = 0;
    // A value other than 0, so that a load which keeps the locked cover (cover 3) differs from one
    // which drops it (cover 0).
    Ui().CoverSet = 3;
    fakes.Register();
    // The same object goes into two slots, since FakeParams implements both interfaces.
    registrations.Add(CurrentSongParamsSlot, &params);
    registrations.Add(SongEventsLoaderSlot, &params);
    registrations.Add(LyricsEngineSlot, &lyrics);
    registrations.Add(AudioPlayerSideSlot, &players);
    registrations.Add(StyleBarLinesSlot, &styleBarLines);
    // Mode 0 keeps the chord detector out of the tests that are not about it. Those that are set
    // the mode themselves.
    Settings().achdmode = 0;
  }
  // Many tests end with the song still playing. The stop has to come first, while the fakes it may
  // call are registered and alive: they are members, destroyed only after this method returns.
  void TearDown() override {
    StopSong();
    SongFileTest::TearDown();
  }
  // Notes from the first note time, one a quarter, at the given tempo.
  std::string SongFile(const std::string& name, int notes = 8, int64_t first = 240, uint32_t tempo = 600000,
                   int ppqn = 480) {
    FileBuilder b(ppqn);
    b.Track().Tempo(0, tempo);
    // Notes are half a quarter long, on and off being separate events. With the tempo and the end
    // of track a file holds 2 * notes + 2 events, so the default 8 notes give the 18 that several
    // tests expect.
    for (int i = 0; i < notes; ++i) {
      b.Add(first + i * ppqn, 0x90, 60 + i, 100).Add(first + i * ppqn + ppqn / 2, 0x80, 60 + i, 0);
    }
    return Saved(b, name);
  }
  std::string WithXfChords(const std::string& name, int chords) {
    FileBuilder b;
    b.Track().Add(0, 0x90, 60, 90);
    // The length 7 is given because the data holds a zero byte: built from the bare literal, the
    // string would end there after four bytes.
    for (int i = 0; i < chords; ++i) b.Meta(480 * (i + 1), 0x7F, std::string("\x43\x7B\x01\x31\x00\x7F\x7F", 7));
    b.Add(480 * (chords + 1), 0x80, 60, 0);
    return Saved(b, name);
  }
  // Only the file's presence matters to the tests that use this. The temporary stream is closed at
  // the end of the statement, so the file is complete before the next line runs.
  void Touch(const std::string& name) { std::ofstream(PathOf(name)) << "x"; }

  LoadStyle loadStyle;
  PlayerFakes fakes;
  FakeLoadWindow window;
  FakeParams params;
  FakeLyrics lyrics;
  FakePlayers players;
  FakeStyleBarLines styleBarLines;
  // Declared after the fakes, so it is destroyed before them and does not outlive the objects
  // whose addresses it was given.
  tb::testing::Registrations registrations;
};

TEST_F(SongLoadingTest, LoadsTheSongFillsTheLabelsAndStartsIt) {
  const std::string path = SongFile("Night Song.mid", 20);
  LoadSong(path, false, false);

  EXPECT_EQ(Song().EventCount, 42);  // tempo, 40 notes, end of track
  EXPECT_EQ(Song().SongKind, kMidiSong);
  EXPECT_DOUBLE_EQ(Song().SongBpm, 100);
  EXPECT_EQ(params.paramLoads, 1);
  EXPECT_EQ(window.captions[L::LabelTitle], "Night Song");
  EXPECT_EQ(window.captions[L::LabelAuthor], "Author");
  EXPECT_EQ(window.captions[L::LabelInterpreter], "Singer");
  EXPECT_EQ(window.captions[L::LabelCurrent], "Singer - Night Song");
  // The last event at tick 240 + 19.5 quarters = 20 quarters of 0.6 s.
  EXPECT_EQ(window.captions[L::TotMillsc], "12s");
  EXPECT_EQ(LoadState().CurrentSongPath, path);
  EXPECT_FALSE(LoadState().LoadingSong);
  EXPECT_TRUE(TransportFlags().JustStopped);   // the song before was stopped
  EXPECT_FALSE(TransportFlags().Stopped);      // "Autostart" started this one
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_GT(TransportFlags().StartLoadTick, 0);
  // The display timer goes off before any other recorded call and on after the last, so nothing
  // recorded between the two happens with the display running.
  EXPECT_EQ(window.calls.front(), "timer off");
  EXPECT_EQ(window.calls.back(), "timer on");
}

TEST_F(SongLoadingTest, AGivenTitleWinsOverTheFileName) {
  params.title = "From the list";
  const std::string path = SongFile("file.mid");
  LoadSong(path, false, false);
  EXPECT_EQ(window.captions[L::LabelTitle], "From the list");
  EXPECT_EQ(window.captions[L::LabelCurrent], "Singer - From the list");
  // The saves of lyrics, chords and markers rewrite this file, never the song before.
  EXPECT_EQ(LoadState().CurrentSongPath, path);
}

TEST_F(SongLoadingTest, LengthIsRoundedOnceAtLowResolutions) {
  // 24 ticks a quarter at 120 BPM: the last note ends at 31 s, which rounding the ticks
  // to thousands first would show as 21 s.
  FileBuilder b(24);
  // 1488 ticks at 24 a quarter are 62 quarters, and with no tempo in the file each lasts half a
  // second: 31 s.
  b.Track().Add(0, 0x90, 60, 100).Add(1488, 0x80, 60, 0);
  const std::string path = Saved(b);
  LoadSong(path, false, false);
  EXPECT_EQ(window.captions[L::TotMillsc], "31s");
  // The length shown must be the same whichever way this setting stands.
  Settings().mticks = false;
  LoadSong(path, false, false);
  EXPECT_EQ(window.captions[L::TotMillsc], "31s");
}

// Tempo changes in the conductor track and in a second track, a slow part and a fast one.
constexpr const char* kTempoSong = R"PY(
import sys, mido
from mido import MidiFile, MidiTrack, Message, MetaMessage
f = MidiFile(type=1, ticks_per_beat=480)
t0 = MidiTrack(); f.tracks.append(t0)
t0.append(MetaMessage('set_tempo', tempo=500000, time=0))
t0.append(MetaMessage('set_tempo', tempo=1200000, time=1920))
t0.append(MetaMessage('set_tempo', tempo=300000, time=3840))
t1 = MidiTrack(); f.tracks.append(t1)
t1.append(MetaMessage('set_tempo', tempo=750000, time=9600))
for i in range(40):
    t1.append(Message('note_on', note=60, velocity=90, time=0 if i else 240))
    t1.append(Message('note_off', note=60, velocity=0, time=240))
f.save(sys.argv[1])
open(sys.argv[2], 'w').write(repr(f.length))
)PY";

// The tempo times in the script are deltas, so the changes fall at ticks 0, 1920, 5760 and 9600.
// That gives 4 quarters at 0.5 s, 8 at 1.2 s, 8 at 0.3 s and 20.5 at 0.75 s: 2 + 9.6 + 2.4 +
// 15.375 = 29.375 s, shown as 29s.
TEST_F(SongLoadingTest, LengthOfASongWithTempoChangesAgreesWithTheFile) {
  const std::string path = PathOf("tempos.mid"), script = PathOf("tempos.py");
  const std::string lengthFile = PathOf("tempos.len");
  std::ofstream(script) << kTempoSong;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path + "' '" + lengthFile + "'").c_str()), 0)
      << "python3-mido is needed for the fixture";
  double seconds = 0;
  std::ifstream(lengthFile) >> seconds;
  // A length file that is missing or unreadable leaves 0 here, which stops the test before it
  // compares anything with it.
  ASSERT_GT(seconds, 20);
  LoadSong(path, false, false);
  const SongModel& m = Song();
  // The list is filled from index 1, so the last event sits at EventCount itself. One average
  // factor must turn its tick into the right total even though four tempos were in force.
  const double shown = m.SongEventList[m.EventCount].EventTime * LoadState().MsPerTickAverageTempo / 1000;
  EXPECT_NEAR(shown, seconds, 0.1);
  EXPECT_EQ(window.captions[L::TotMillsc], std::to_string(std::lround(seconds)) + "s");
}

TEST_F(SongLoadingTest, NoTempoAndResolutionZeroLoadAs120BpmAt480) {
  // Written by hand: our writer never writes a resolution of 0.
  const std::string bytes =
      std::string("MThd\0\0\0\6\0\0\0\1\0\0", 14) + std::string("MTrk\0\0\0\x0D", 8) +
      std::string("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00\x00\xFF\x2F\x00", 13);
  // The header's last two bytes are the resolution, here 0. The track's length 0x0D counts its 13
  // bytes: a note-on, a note-off 480 ticks later (83 60 as a variable-length number) and the end
  // of track. Explicit lengths are needed for the zero bytes within, and binary mode for writing
  // them unchanged.
  std::ofstream(PathOf("zero.mid"), std::ios::binary) << bytes;
  LoadSong(PathOf("zero.mid"), false, false);
  EXPECT_EQ(Song().Ppqn, 480);
  EXPECT_DOUBLE_EQ(Song().SongBpm, 120);
  EXPECT_DOUBLE_EQ(Song().TempoBpm[0], 120);
  // 60000 ms a minute over 480 ticks and 120 beats is about 1.04 ms a tick. A resolution taken as
  // 0 would divide by zero here. With a single tempo the first and the average factor agree.
  EXPECT_FLOAT_EQ(LoadState().MsPerTickFirstTempo, 60000.0f / 480 / 120);
  EXPECT_FLOAT_EQ(LoadState().MsPerTickAverageTempo, 60000.0f / 480 / 120);
}

TEST_F(SongLoadingTest, LoopStartFromTheFirstNoteTheStartLocatorOrNothing) {
  FileBuilder b;
  b.Track().Meta(0, 0x06, "Intro").Add(300, 0x90, 60, 90).Meta(2400, 0x06, "Verse").Add(4000, 0x80, 60, 0);
  const std::string path = Saved(b);
  // The rows show which choice wins: the recording panel puts the start at 0 even with a locator
  // set, a locator wins over the first note, and the first note at 300 counts only when primaNota
  // is 1. Locator 2 is the second marker, Verse at 2400, which lies in the bar that begins at
  // 1920.
  struct Case {
    int primaNota, locator;
    bool recording, tempoSync;
    int32_t want;
  };
  // In tempo sync the start of the bar that holds the locator, plus the clock period.
  for (const Case c : {Case{1, 0, false, false, 300}, Case{0, 0, false, false, 0},
                       Case{1, 2, false, false, 2400}, Case{1, 2, true, false, 0},
                       Case{1, 2, false, true, 1920 + 5}}) {
    Settings().StartPrimaNota = c.primaNota;
    params.startLocator = c.locator;
    Ui().RecordingPanelShown = c.recording;
    styleBarLines.midiSync = c.tempoSync;
    LoadSong(path, false, false);
    EXPECT_EQ(Song().LoopStart, c.want) << c.primaNota << " " << c.locator << " " << c.recording;
  }
}

TEST_F(SongLoadingTest, LastNoteEndsTheSongAtItsLastNoteButNeverEmptiesIt) {
  FileBuilder b;
  // Five events with the end of track. Cutting after the last note leaves the note-on and the
  // note-off at 480, so the text and the marker behind them go.
  b.Track().Add(0, 0x90, 60, 90).Add(480, 0x80, 60, 0).Meta(960, 0x01, "text").Meta(1440, 0x06, "end");
  Settings().LastNote = 1;
  LoadSong(Saved(b), false, false);
  EXPECT_EQ(Song().EventCount, 2);

  // A file without notes has no last note to cut at. It keeps its two texts and the end of track
  // instead of shrinking to nothing.
  FileBuilder quiet;
  quiet.Track().Meta(0, 0x01, "no").Meta(480, 0x01, "notes");
  LoadSong(Saved(quiet, "quiet.mid"), false, false);
  EXPECT_EQ(Song().EventCount, 3);
}

TEST_F(SongLoadingTest, CompanionFilesAreFoundWithAnyCaseOfTheirExtension) {
  const std::string path = SongFile("a.kar");
  // Left over on purpose: a load that finds no CD+G file must clear the flag, not merely leave it
  // unset.
  Ui().HasCdg = true;  // the CD+G song before
  LoadSong(path, false, false);
  EXPECT_FALSE(LoadState().CdgFound);
  EXPECT_FALSE(Ui().HasCdg);
  EXPECT_TRUE(params.eventFiles.empty());
  EXPECT_FALSE(LoadState().SongEventsLoaded);

  Touch("a.CDG");
  // The two companions are named differently: the CD+G file takes the place of the song's
  // extension, while the events file adds its own after the full name, a.kar included.
  Touch("a.kar.Tevn");
  Touch("A.cdg");  // another name: never the companion of a.kar
  LoadSong(path, false, false);
  EXPECT_TRUE(LoadState().CdgFound);
  EXPECT_TRUE(Ui().HasCdg);
  EXPECT_THAT(params.eventFiles, ElementsAre(PathOf("a.kar.Tevn")));
  EXPECT_TRUE(LoadState().SongEventsLoaded);
  EXPECT_THAT(window.calls, ::testing::Contains("events label"));
  EXPECT_EQ(FindCompanionFile(PathOf("b."), "cdg"), std::nullopt);

  // The start opens the CD+G file the load found.
  std::vector<std::string> opened;
  QObject cdg;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CdgFileOpenRequested, &cdg,
                   [&](const std::string& path) { opened.push_back(path); });
  PlayMidi(false);
  StopSong();
  EXPECT_THAT(opened, ::testing::Contains(PathOf("a.cdg")));
}

// Song() is one shared model, so the loop that the first file switched on would carry over unless
// the next load cleared it. The upper-case extension has to count as well.
TEST_F(SongLoadingTest, AnMgvFileLoopsAndTheNextSongDoesNot) {
  LoadSong(SongFile("loop.MGV"), false, false);
  EXPECT_TRUE(Song().LoopSong);
  EXPECT_TRUE(Song().LoopEnabled);
  LoadSong(SongFile("plain.mid"), false, false);
  EXPECT_FALSE(Song().LoopSong);
}

TEST_F(SongLoadingTest, AMissingFileOnlyTellsSo) {
  LoadSong(SongFile("first.mid"), false, false);
  // The first load has filled calls and set JustStopped. Both are reset so that whatever shows up
  // afterwards can only come from the load that fails.
  window.calls.clear();
  TransportFlags().JustStopped = false;
  const std::string missing = PathOf("gone.mid");
  LoadSong(missing, false, false);
  EXPECT_THAT(window.notices, ElementsAre("Not found. -" + missing));
  EXPECT_TRUE(window.calls.empty());
  EXPECT_FALSE(TransportFlags().JustStopped);
  EXPECT_EQ(Song().EventCount, 18);

  // Only the words come from the text table; the dash and the path are added to the translation. A
  // notice built once and kept would still show the English text.
  InterfaceTexts().Set("not_found", "Non trovato.");
  LoadSong(missing, false, false);
  EXPECT_EQ(window.notices.back(), "Non trovato. -" + missing);
}

// The missing second track is dropped from the song's settings, and the load then goes on with the
// MIDI file alone.
TEST_F(SongLoadingTest, AMissingSecondTrackIsToldAndTheSongLoadsWithoutIt) {
  params.secondTrack = true;
  LoadSong(SongFile("song.mid"), false, false);
  EXPECT_THAT(window.notices, ElementsAre("Not found. -/songs/second.mp3"));
  EXPECT_FALSE(params.secondTrack);
  EXPECT_EQ(Song().EventCount, 18);
}

TEST_F(SongLoadingTest, ALoadStartedDuringALoadIsRefused) {
  const std::string first = SongFile("first.mid", 4), second = SongFile("second.mid", 9);
  MidiFileControl* reader = &Midifile1();
  // The nested call comes from inside the first load, on the same thread. The check on paramLoads
  // keeps it to one attempt: without it, a nested load that was let through would start another
  // from its own hook, and so on without end.
  params.during = [&] {
    if (params.paramLoads == 1) LoadSong(second, false, false);
  };
  LoadSong(first, false, false);
  EXPECT_EQ(params.paramLoads, 1);
  EXPECT_EQ(Song().EventCount, 10);  // the first song's
  EXPECT_EQ(&Midifile1(), reader);       // the reader was never reloaded under the load
  EXPECT_FALSE(LoadState().LoadingSong);

  params.during = nullptr;
  LoadSong(second, false, false);  // and the next load runs as ever
  EXPECT_EQ(Song().EventCount, 20);
}

TEST_F(SongLoadingTest, AFileThatCannotBeReadIsToldAndThePreviousSongStays) {
  LoadSong(SongFile("good.mid"), false, false);
  const int32_t events = Song().EventCount;
  window.captions.clear();
  window.notices.clear();
  std::ofstream(PathOf("bad.mid")) << "not a midi file";
  // Opening a FIFO for reading blocks until something opens it for writing, and nothing here does.
  // The load has to turn it away by its kind, or this test would hang rather than fail.
  ASSERT_EQ(::mkfifo(PathOf("fifo.mid").c_str(), 0600), 0);
  std::filesystem::create_directory(PathOf("folder.mid"));
  for (const std::string name : {"bad.mid", "fifo.mid", "folder.mid"}) {
    LoadSong(PathOf(name), false, false);
    ASSERT_EQ(window.notices.size(), 1u) << name;
    EXPECT_THAT(window.notices[0], ::testing::EndsWith(PathOf(name))) << name;
    EXPECT_EQ(Song().EventCount, events) << name;
    EXPECT_TRUE(PlaybackTimerRunning()) << name;  // the previous song plays on
    EXPECT_TRUE(window.captions.empty()) << name;
    EXPECT_FALSE(LoadState().LoadingSong);
    window.notices.clear();
  }
}

TEST_F(SongLoadingTest, TheFixedVolumesOfTheSongBeforesSaveLeaveTheNextSongsVolumesToIt) {
  // "Save in MIDI" of the song before fixed channel 1 at full volume, as it does for a channel
  // without volume events of its own.
  ExportVolumes().ExportVolumeFixed[1] = true;
  ExportVolumes().ExportVolume[1] = 127;
  FileBuilder b;
  b.Track().Add(0, 0xB0, 7, 80).Add(0, 0x90, 60, 100).Add(960, 0xB0, 7, 40).Add(1920, 0x80, 60, 0);
  LoadSong(Saved(b, "fading.mid"), false, false);
  // The render of this song is written with its own volumes: its fade is there, no fixed 127.
  NoExportServices services;
  InterfaceSlot<ExportServices>::Scoped servicesSlot(ExportServicesSlot, &services);
  MidiExportOptions o = MidiExportOptions::AllChannels();
  o.silent = true;
  ASSERT_TRUE(SaveMidiFile(PathOf("render.mid"), o));
  const std::vector<std::string> lines = FileEventLines(PathOf("render.mid"));
  // Controller 7 on the first channel reads B007 in these lines. The volume change at tick 960
  // must survive, and the value 7F, the fixed 127, must not turn up.
  EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr(" 960 B007")));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("B0077F"))));
}

TEST_F(SongLoadingTest, ADamagedFilePlaysWhatItHoldsAndIsTold) {
  std::ifstream in(SongFile("whole.mid"), std::ios::binary);
  // The extra parentheses round the first argument keep the compiler from reading this line as the
  // declaration of a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(bytes.size() - 20);  // the track's length now runs past the end
  std::ofstream(PathOf("cut.mid"), std::ios::binary) << bytes;
  LoadSong(PathOf("cut.mid"), false, false);
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_THAT(window.notices[0], ::testing::HasSubstr("damaged"));
  EXPECT_THAT(window.notices[0], ::testing::EndsWith(PathOf("cut.mid")));
  EXPECT_GT(Song().EventCount, 4);
  EXPECT_TRUE(PlaybackTimerRunning());
}

// A flood of SysEx past the event table: the song plays up to there and the performer is
// told why it ends early; a song that fits is not.
TEST_F(SongLoadingTest, ASongPastTheEventTableIsToldWhyItEndsEarly) {
  // The first count fits in the table and must raise no notice; the second fills it with SysEx
  // alone, before the note-off and the end of track are reached.
  for (const int sysex : {1000, kEventSlots}) {
    FileBuilder b;
    b.Track().Add(0, 0x90, 60, 100);
    for (int i = 0; i < sysex; ++i) b.Add(i, 0xF0, 0, 0, std::string("\x7F\x7F\x04\x01\x00\x7F\xF7", 7));
    b.Add(sysex, 0x80, 60, 0);
    window.notices.clear();
    LoadSong(Saved(b, "flood.mid"), false, false);
    const bool cut = sysex >= kEventSlots;
    EXPECT_EQ(Song().EventsCut, cut) << sysex;
    ASSERT_EQ(window.notices.size(), cut ? 1u : 0u) << sysex;
    if (cut) {
      EXPECT_THAT(window.notices[0], ::testing::HasSubstr("Too many events"));
      // Events are stored from index 1, so the last index of a table with kEventSlots places is
      // also the greatest possible count.
      EXPECT_EQ(Song().EventCount, kEventSlots - 1);
    }
  }
}

TEST_F(SongLoadingTest, DebugTraceNamesEachPhaseAfterTheTickCount) {
  Ui().DebugMode = true;
  // The trace goes to transport.lines, and the window fake empties that list when the load asks
  // for it, so the labels checked below begin after the clearing.
  window.debugBox = &transport.lines;
  LoadSong(SongFile("song.mid"), false, false);
  std::vector<std::string> labels;
  for (const std::string& line : transport.lines) {
    ASSERT_GE(line.size(), 3u);
    ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
    const size_t digits = line.find_first_not_of("0123456789");
    ASSERT_GT(digits, 0u) << line;
    // Cuts off the tick count in front and the line ending behind. For 123init- with its two
    // ending characters, size is 10 and digits is 3, which leaves the 5 characters of init-.
    labels.push_back(line.substr(digits, line.size() - digits - 2));
  }
  // The stop's lines went with the box; the start's own come before "Play".
  ASSERT_GE(labels.size(), 13u);
  EXPECT_THAT(std::vector<std::string>(labels.begin(), labels.begin() + 12),
              ElementsAre("init-", "lettura Database-", "Inizio-", "Clear-", "MsPertic-",
                          "Tmidifile startopen-", "Aperto-", "Assegnazioni-", "Convertito-", "testo-",
                          "-before uptimeToMS", "after uptimeToMS-"));
  EXPECT_EQ(labels.back(), "Play");
}

TEST_F(SongLoadingTest, QuietEndsAfterTheLabelsAndEventsOnlyAfterTheConversion) {
  LoadSong(SongFile("quiet.mid"), true, false);
  EXPECT_EQ(params.paramLoads, 0);
  EXPECT_EQ(window.captions[L::LabelTitle], "quiet");
  EXPECT_TRUE(TransportFlags().Stopped);  // not started
  // With timer off raised earlier and nothing after the cover, no timer on can have followed.
  EXPECT_EQ(window.calls.back(), "cover 0");  // the display timer stays off

  window.captions.clear();
  TransportFlags().JustStopped = false;
  // With both flags set the earlier end counts: the load stops after the conversion, so even the
  // labels that a quiet load fills stay empty. Three notes make 8 events.
  LoadSong(SongFile("events.mid", 3), true, true);
  EXPECT_EQ(Song().EventCount, 8);
  EXPECT_FALSE(TransportFlags().JustStopped);  // what played was left playing
  EXPECT_TRUE(window.captions.empty());
  EXPECT_FALSE(LoadState().LoadingSong);
}

TEST_F(SongLoadingTest, WithoutAutostartTheBackgroundAndTextFileAreShown) {
  Settings().Autostart = 0;
  Touch("song.txt");
  params.textFile = PathOf("song.txt");
  LoadSong(SongFile("song.mid"), false, false);
  EXPECT_TRUE(TransportFlags().Stopped);
  EXPECT_THAT(window.calls, ::testing::Contains("background"));
  EXPECT_EQ(players.textShown, 1);

  // A text file that no longer exists is not shown, so the count stays at 1, and its path is
  // removed from the song's settings.
  params.textFile = PathOf("missing.txt");
  LoadSong(SongFile("song.mid"), false, false);
  EXPECT_EQ(players.textShown, 1);
  EXPECT_EQ(params.textFile, "");  // forgotten
}

TEST_F(SongLoadingTest, TheDrummerPanelPreparesTheSongAndKaraokeModeStartsItLater) {
  Ui().DrummerPanelShown = true;
  LoadSong(SongFile("drums.mid"), false, false);
  // Prepared but not running: the transport counts as started while the playback timer is still
  // off. That is why the song has to be stopped before the second half.
  EXPECT_FALSE(TransportFlags().Stopped);
  EXPECT_FALSE(PlaybackTimerRunning());  // the style player starts the clock

  StopSong();
  Ui().DrummerPanelShown = false;
  Ui().KaraokeMode = true;
  LoadSong(SongFile("karaoke.mid"), false, false);
  EXPECT_THAT(window.calls, ::testing::Contains("background"));
  EXPECT_TRUE(PlaybackTimerRunning());
}

TEST_F(SongLoadingTest, ASongIsStartedOnceWithTheDrummerPanelInKaraokeMode) {
  Ui().DebugMode = true;
  Ui().DrummerPanelShown = true;
  Ui().KaraokeMode = true;
  LoadSong(SongFile("drums.mid"), false, false);
  // The panel and karaoke mode can each bring about a start, and together they must give one, not
  // two. debugBox stays null here, so the clearing during the load removes no line and a second
  // start could not escape the count.
  EXPECT_EQ(std::count_if(transport.lines.begin(), transport.lines.end(),
                          [](const std::string& line) { return line.find("PlayMidi start-") != std::string::npos; }),
            1);
  EXPECT_FALSE(TransportFlags().Stopped);
}

TEST_F(SongLoadingTest, ALockedCoverSendsItsSoundsAgain) {
  LoadSong(SongFile("song.mid"), false, false);
  EXPECT_THAT(window.calls, ::testing::Contains("cover 0"));
  EXPECT_TRUE(sounds.soundSets.empty());
  Ui().CoverLocked = true;
  LoadSong(SongFile("song.mid"), false, false);
  EXPECT_THAT(window.calls, ::testing::Contains("cover 3"));
  EXPECT_THAT(sounds.soundSets, ElementsAre(3));
}

TEST_F(SongLoadingTest, ASongWithAStyleEndsTheStylesMidiSync) {
  class StyledParams : public FakeParams {
   public:
    bool StyleAccompaniment() override { return true; }
  } styled;
  // Put back before the fixture's stop: styled ends with this body.
  const auto styledParams = CurrentSongParamsSlot.Register(&styled);
  // The stop before a full load ends it too: a load that stops nothing shows the load's own.
  LoadSong(SongFile("song.mid"), false, true);
  EXPECT_EQ(loadStyle.syncEnds, 1);
}

TEST_F(SongLoadingTest, TheChordDetectorRunsOnlyWhenTheSongLacksNamedChords) {
  struct Case {
    uint8_t mode;
    int chords;
    bool runs;
  };
  // Mode 2 runs the detector whatever the file holds, and mode 0 leaves it alone even without
  // chords. Mode 1 depends on the count: four chords in the file are enough, three are not.
  for (const Case c : {Case{1, 4, false}, Case{1, 3, true}, Case{2, 4, true}, Case{0, 0, false},
                       Case{1, 0, true}}) {
    Settings().achdmode = c.mode;
    lyrics.runs.clear();
    LoadSong(WithXfChords("chords.mid", c.chords), false, false);
    EXPECT_EQ(lyrics.runs.size(), c.runs ? 1u : 0u) << int(c.mode) << " " << c.chords;
  }
}

TEST_F(SongLoadingTest, TheDetectorGetsItsArgumentsAndItsChordsReplaceTheSongs) {
  Settings().achdmode = 2;
  Settings().achdsmiple = true;
  // Blanks and quotes in the name show that the path reaches the detector as one unchanged
  // argument. A command line put together for a shell would break it apart.
  const std::string path = WithXfChords("my \"song\".mid", 4);
  lyrics.detected = 2;
  LoadSong(path, false, false);
  ASSERT_EQ(lyrics.runs.size(), 1u);
  EXPECT_THAT(lyrics.runs[0], ElementsAre(os::ProgramFolder() + "/TBC", "-h", "-s", "-t", "-qz514", "-o", path));
  // The file itself has four chords. A count of 2 means that the detected ones took their place
  // and were not added to them.
  EXPECT_EQ(Chords().ChordCount, 2);
  EXPECT_TRUE(Chords().ChordsFromExtractor);
  EXPECT_EQ(lyrics.chordPlacements, 1);

  Settings().achdsmiple = false;
  Settings().mticks = false;
  lyrics.runs.clear();
  lyrics.detected = std::nullopt;  // the detector is missing: the song keeps its own chords
  LoadSong(path, false, false);
  EXPECT_THAT(lyrics.runs[0], ElementsAre(os::ProgramFolder() + "/TBC", "-h", "-qz514", "-o", path));
  EXPECT_EQ(Chords().ChordCount, 4);
  EXPECT_FALSE(Chords().ChordsFromExtractor);
  EXPECT_EQ(window.calls.back(), "timer on");  // and the load went on to its end
}

TEST_F(SongLoadingTest, QuantizeGridOfTheLastQuantizationAppliesToTheNewSong) {
  FileBuilder b;
  // The grid is 120 ticks wide here, so the turning point lies at 60: the note-on at 59 falls back
  // to 0 and the note-off at 61 moves up to 120.
  b.Track().Add(59, 0x90, 60, 90).Add(61, 0x80, 60, 0);
  QuantizeDivision() = 4;  // chosen on an earlier song
  LoadSong(Saved(b), false, false);
  EXPECT_EQ(Song().SongEventList[1].EventTime, 0);
  EXPECT_EQ(Song().SongEventList[2].EventTime, 120);
}

// A crossfade loads the next song while the one before still plays on the clock thread.
TEST_F(SongLoadingTest, ACrossfadeLoadReplacesTheSongUnderTheRunningClock) {
  Settings().RisTimer = 1;
  // 30 notes at 0.1 s a quarter last about 3 s, time enough for the song to be still playing on
  // the clock thread when the second load replaces its events.
  LoadSong(SongFile("playing.mid", 30, 0, 100000), false, false);
  ASSERT_TRUE(PlaybackTimerRunning());
  Ui().CrossfadeRunning = true;
  LoadSong(SongFile("next.mid", 12), false, false);
  EXPECT_EQ(Song().EventCount, 26);
  // Ui() is shared, so the flag is taken back before the fixture's stop and the tests that follow.
  Ui().CrossfadeRunning = false;
}

// A crossfade leaves the song before playing: only its pictures make way for the new one.
TEST_F(SongLoadingTest, ACrossfadeLoadHidesTheMusicStandsAndVideoStripsOnWindowAndMonitor) {
  struct Overlay {
    QObject context;
    int unloads = 0;
  } overlay;
  QObject::connect(&midi::Events(), &midi::MidiEvents::UnloadOverlayFormRequested, &overlay.context,
                   [&] { ++overlay.unloads; });
  Ui().KarMonitorOpen = true;
  Ui().CrossfadeRunning = true;
  // Both values of the setting are tried on the same objects, so the records are emptied on each
  // turn and the expectations hold for one load alone.
  for (const bool unload : {true, false}) {
    Settings().hvidsync2 = unload;
    window.hidden.clear();
    lyrics.hidden.clear();
    overlay.unloads = 0;
    LoadSong(SongFile("next.mid"), false, false);
    EXPECT_THAT(window.hidden, ElementsAre("strip", "stand")) << unload;
    // The overlay window stands in for the monitor's strip.
    EXPECT_EQ(overlay.unloads, unload ? 1 : 0);
    using Calls = std::vector<std::string>;
    const Calls monitor = unload ? Calls{"monitor stand"} : Calls{"monitor strip", "monitor stand"};
    EXPECT_EQ(lyrics.hidden, monitor) << unload;
  }
  Ui().CrossfadeRunning = false;
}

// ---- A song played from its file alone, against midicsv's view of the file -------------
// The file's last messages lie at its very end: they are sent before the song ends.

constexpr const char* kPlayedSong = R"PY(
import sys, mido
from mido import MidiFile, MidiTrack, Message, MetaMessage
f = MidiFile(type=1, ticks_per_beat=96)
t0 = MidiTrack(); f.tracks.append(t0)
t0.append(MetaMessage('set_tempo', tempo=250000, time=0))
t0.append(MetaMessage('set_tempo', tempo=200000, time=384))
t1 = MidiTrack(); f.tracks.append(t1)
for i in range(24):
    t1.append(Message('note_on', channel=0, note=60 + i % 7, velocity=70 + i, time=0 if i == 0 else 12))
    t1.append(Message('note_off', channel=0, note=60 + i % 7, velocity=40, time=12))
t1.append(Message('pitchwheel', channel=0, pitch=2000, time=0))
t1.append(Message('aftertouch', channel=0, value=50, time=5))
t2 = MidiTrack(); f.tracks.append(t2)
for i in range(12):
    t2.append(Message('note_on', channel=3, note=48 + i, velocity=90, time=0 if i == 0 else 24))
    t2.append(Message('note_on', channel=3, note=48 + i, velocity=0, time=24))
f.save(sys.argv[1])
)PY";

// Picks the kinds of message that the script writes: note off, note on, channel pressure and pitch
// bend. Whatever else the start of a song sends, such as controllers, is left out of the
// comparison, as are the file's meta events.
bool Played(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == 0x80 || kind == 0x90 || kind == 0xD0 || kind == 0xE0;
}

TEST_F(SongLoadingTest, APlayedSongSendsTheFilesMessagesInTheFilesOrder) {
  if (!HaveMidicsv()) GTEST_SKIP() << "midicsv is missing";
  const std::string path = PathOf("played.mid"), script = PathOf("make.py");
  std::ofstream(script) << kPlayedSong;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path + "'").c_str()), 0)
      << "python3-mido is needed for the fixture";
  // What the file says, a note-off going out as a note-on of velocity 0.
  std::vector<std::string> want;
  for (const CsvEvent& e : RunMidicsv(path)) {
    if (!Played(e.status)) continue;
    const bool off = (e.status & 0xF0) == 0x80;
    const uint8_t status = off ? static_cast<uint8_t>(0x90 | (e.status & 0x0F)) : e.status;
    // Channel pressure carries one data byte, so it is written with two bytes in all: a value of
    // 50 becomes 0:D0 32. The others have two data bytes, and a note-off's release velocity of 40
    // is replaced by 0. The form has to match the texts from Sent() exactly.
    const bool two = (status & 0xF0) == 0xD0;
    char text[16];
    if (two) {
      std::snprintf(text, sizeof text, "0:%02X %02X", status, e.d1);
    } else {
      std::snprintf(text, sizeof text, "0:%02X %02X %02X", status, e.d1, off ? 0 : e.d2);
    }
    want.push_back(text);
  }
  // Guards the fixture itself: 24 notes give 48 messages, the pitch bend and the pressure 2 more,
  // and the 12 notes of the other track 24.
  ASSERT_EQ(want.size(), 74u);

  UsePorts();
  Settings().StartPrimaNota = 0;
  LoadSong(path, false, false);
  ASSERT_TRUE(PlaybackTimerRunning());
  // The song lasts about 1.4 s and plays in real time on its own clock. Polling ends as soon as
  // the flag is set and gives up after some 30 s, so a song that never ends fails the next check
  // instead of hanging the test.
  for (int i = 0; i < 3000 && !Song().SongEndFlag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(Song().SongEndFlag) << "the song never ended";
  const std::vector<RecordedMidi> messages = ports->Messages();
  const std::vector<std::string> texts = Sent();
  std::vector<std::string> sent;
  for (size_t i = 0; i < messages.size(); ++i) {
    // The choice is made on the raw status byte and the text taken at the same index, so both
    // lists must name the same message at i. An empty message has no status byte to look at and is
    // passed over.
    if (!messages[i].bytes.empty() && Played(messages[i].bytes[0])) sent.push_back(texts[i]);
  }
  // Stops the test when the sizes differ, since the loop below indexes want by the size of sent. A
  // message missing from the very end of the file would show up here.
  ASSERT_EQ(sent.size(), want.size());
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], want[i]) << i;
}

}  // namespace
}  // namespace tb::testing
