// The road of one song through the main window: the grid's song loads by its type, the next
// one is booked, and the key timer turns the end of a song into the next song.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/mainw/song_road_test_support.h"
#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "karaoke/karaoke_surface.h"
#include "midi/output_router.h"
#include "midi/seek_chase.h"
#include "platform/os/special_folders.h"
#include "songdb/song_params_link.h"
#include "songs/document_state.h"
#include "songs/generic_loader.h"
#include "testing/wait_until.h"

namespace tb::testing {
namespace {

using testing::ListedTitles;
using SongRoadWindow = SongRoadTest;

// A text song opened from its file lies over the logo; the next song, a karaoke file opened
// the same way, takes the stand away and shows its own title, not the text's.
TEST_F(SongRoadWindow, ATextSongCoversTheLogoAndGivesWayToTheNextSong) {
  SongDbLoadParams stored;  // the title a song is given comes from its entry
  const auto storedParams = CurrentSongParamsSlot.Register(&stored);
  Settings().scrllTxt = 2;
  dir.Write("Setlist.txt", "Opening\r\nBallad\r\n");
  ASSERT_TRUE(LoadOutsideFile(dir.Path("Setlist.txt"), {"TXT", "KAR"}));
  ASSERT_FALSE(w->Stand.LeggioRTF->isHidden());
  ASSERT_FALSE(w->LyricArea.ImageLogo->isHidden());
  ASSERT_TRUE(w->StandScroll.TimerAutoLeggio.isActive());
  const QWidget* atLogo = w->childAt(w->LyricArea.ImageLogo->geometry().center());
  EXPECT_TRUE(atLogo == w->Stand.LeggioRTF || atLogo == w->Stand.LeggioRTF->viewport())
      << (atLogo ? atLogo->metaObject()->className() : "nothing");

  ASSERT_TRUE(LoadOutsideFile(Midi("Sing along.kar"), {"TXT", "KAR"}));
  EXPECT_EQ(Kind(), kMidiSong);
  EXPECT_TRUE(w->Stand.LeggioRTF->isHidden());
  EXPECT_FALSE(w->StandScroll.TimerAutoLeggio.isActive());
  EXPECT_EQ(Title(), "Sing along");
}

// A folder of songs of every kind fills the grid; a double click loads each into its engine
// and shows its labels, and books the one after it.
TEST_F(SongRoadWindow, EachKindOfTheFolderLoadsFromTheGrid) {
  OpenSongFolder();
  ASSERT_EQ(ListedTitles(), (std::vector<std::string>{"A Night", "B Sing", "C Tone", "D Words", "E Charts",
                                                      "F Photo"}));
  const struct {
    int kind;
    const char* type;
    const char* next;
  } expected[] = {
      {kMidiSong, "MID", "B Sing"},      {kMidiSong, "KAR", "C Tone"},      {kAudioSong, "MP3", "D Words"},
      {kDocumentSong, "TXT", "E Charts"}, {kDocumentSong, "PDF", "F Photo"}, {kDocumentSong, "JPG", "STOP"},
  };
  for (int n = 0; n < 6; ++n) {
    Select(n);
    const std::string title = ListedTitles()[size_t(n)];
    if (n == 0) {
      // The view's double click reaches the loader.
      emit w->SongList.MSfilesgrid->doubleClicked(FilesGrid().index(FilesGrid().Row(), FilesGrid().Col()));
    } else {
      w->SongList.MSfilesgrid_DblClick();
    }
    EXPECT_EQ(Kind(), expected[n].kind) << title;
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(w->SongTitles.LabelType[0]->text().toStdString(), expected[n].type) << title;
    EXPECT_EQ(CurrentSongSlot().Title, title);
    EXPECT_EQ(NextTitle(), expected[n].next) << title;
  }
  EXPECT_EQ(AudioState().AudioFilePath, dir.Path("songs/C Tone.mp3"));
  EXPECT_FALSE(w->LyricArea.Picture.isNull());  // the picture song
}

// The end of a song loads the booked one, else the next of the list; nothing follows the
// last, and the song stops there.
TEST_F(SongRoadWindow, TheEndOfASongLoadsTheBookedOneElseTheNextOfTheList) {
  OpenSongFolder();
  Select(0);
  w->Road.loadFromList();
  ASSERT_EQ(NextTitle(), "B Sing");
  Song().SongEndFlag = true;
  w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(Title(), "B Sing");
  EXPECT_EQ(NextTitle(), "C Tone");
  EXPECT_FALSE(Song().SongEndFlag);

  // The performer books the text song: it comes next, then the one after it in the list.
  Select(3);
  w->Road.PrenotaSong(false, true);
  EXPECT_EQ(NextTitle(), "D Words");
  Song().SongEndFlag = true;
  w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(Title(), "D Words");
  EXPECT_EQ(NextTitle(), "E Charts");

  Select(5);
  w->Road.loadFromList();
  EXPECT_EQ(NextTitle(), "STOP");
  Song().SongEndFlag = true;
  w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(Title(), "F Photo");
  EXPECT_EQ(Kind(), kDocumentSong);
}

// The advance from a song on screen keeps the screen: no logo comes between the two songs,
// even for one that waits for Play. A song the performer loads himself shows it at the stop,
// and from the logo the advance's start hides it as any start does.
TEST_F(SongRoadWindow, TheAdvanceKeepsTheSongScreenAndTheLogoComesBackForTheOthers) {
  OpenSongFolder();
  const auto logoShown = [this] { return !w->LyricArea.ImageLogo->isHidden(); };
  // Nothing played since the start: the logo is shown, and the booked song's start hides it.
  Settings().Autostart = 1;
  Book(2);
  w->Transport.vbkNext_Click();
  ASSERT_EQ(Title(), "C Tone");
  EXPECT_FALSE(logoShown());

  Settings().Autostart = 0;
  LoadRow(5);
  ASSERT_EQ(Title(), "F Photo");
  ASSERT_FALSE(logoShown());
  Book(1);
  w->Transport.vbkNext_Click();
  EXPECT_EQ(Title(), "B Sing");
  EXPECT_FALSE(logoShown()) << "the logo between the picture and the song that waits";
  EXPECT_FALSE(Ui().LogoHoldFlag);

  LoadRow(0);
  EXPECT_EQ(Title(), "A Night");
  EXPECT_TRUE(logoShown()) << "the performer's own load";
}

// A song whose sound ends by a fault (a part the converter cannot take) ends early, within
// the quiet time its own load's stop began: that end is the song's, and the key timer loads
// the next of the list.
TEST_F(SongRoadWindow, ASongWhoseSoundEndsByAFaultGivesWayToTheNext) {
  std::filesystem::create_directories(dir.Path("songs"));
  ASSERT_TRUE(audioctl::testing::WriteChainedOgg(dir, dir.Path("songs/A Broken.wma"), {2, 9}));
  Mp3("songs/B Tone.mp3");
  Settings().DefaultFolder = dir.Path("songs");
  w->SongList.OpenSongList(41);
  Settings().Autostart = 1;
  LoadRow(0);
  ASSERT_EQ(Title(), "A Broken");
  ASSERT_EQ(NextTitle(), "B Tone");
  const int16_t player = AudioState().CurrentMainPlayer;
  ASSERT_TRUE(TransportFlags().JustStopped);
  // The end reaches the window queued, after the player stopped.
  ASSERT_TRUE(WaitUntil([&] {
    QCoreApplication::processEvents();
    return Viz3od().Status(player) == audioctl::kStopped && Song().SongEndFlag;
  }, std::chrono::seconds(20)));
  w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(Title(), "B Tone");
  EXPECT_EQ(Viz3od().Status(AudioState().CurrentMainPlayer), audioctl::kPlaying);
}

// With the list's Stop option, "Auto next" off or "Stop alla fine", the song stops at its end.
TEST_F(SongRoadWindow, StopOptionsEndTheRoad) {
  OpenSongFolder();
  const std::function<void()> options[] = {
      [] { Settings().AutoNext = false; },
      [] { Ui().ListStopsAfterSong = true; },
      [] { Settings().StopAllaFine = true; },
  };
  for (size_t i = 0; i < std::size(options); ++i) {
    Settings().AutoNext = true;
    Settings().StopAllaFine = false;
    Ui().ListStopsAfterSong = false;
    options[i]();
    Select(0);
    w->Road.loadFromList();
    EXPECT_EQ(NextTitle(), i == 2 ? "B Sing" : "STOP") << i;
    Song().SongEndFlag = true;
    w->KeyTick.TimerKey_Timer();
    EXPECT_EQ(Title(), "A Night") << i;
  }
}

// A song end is never lost: while a seek or key change runs, a crossfade runs or the next song
// is loading, it waits raised and loads the next song as soon as it can.
TEST_F(SongRoadWindow, ASongEndWaitsForASeekAndIsNotLost) {
  OpenSongFolder();
  Select(0);
  w->Road.loadFromList();
  for (auto* busy : {&Ui().SeekBusy, &Ui().CrossfadeRunning}) {
    *busy = true;
    Song().SongEndFlag = true;
    w->KeyTick.TimerKey_Timer();
    EXPECT_TRUE(Song().SongEndFlag);
    EXPECT_EQ(Title(), "A Night");
    *busy = false;
  }
  SongRoad().NextSongBusy = true;
  w->KeyTick.TimerKey_Timer();
  EXPECT_TRUE(Song().SongEndFlag);
  SongRoad().NextSongBusy = false;
  // A recorded save waits for the end of its own run: the next song must not load under it.
  RunFlags().SilentRecording = true;
  w->KeyTick.TimerKey_Timer();
  EXPECT_TRUE(Song().SongEndFlag);
  EXPECT_EQ(Title(), "A Night");
  RunFlags().SilentRecording = false;
  w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(Title(), "B Sing");
  EXPECT_FALSE(Song().SongEndFlag);
}

// With "STOP" booked the booked song's line is cleared, not left from the earlier booking;
// a cell no loader takes changes nothing.
TEST_F(SongRoadWindow, StopClearsTheNextSongLineAndAnUnknownRowChangesNothing) {
  OpenSongFolder();
  Select(4);
  w->Road.loadFromList();
  emit midi::Events().CaptionChanged(midi::Caption::Interpreter2, "Old Singer");
  EXPECT_EQ(w->SongTitles.LabelType[1]->text().toStdString(), "JPG");
  Select(5);
  w->Road.loadFromList();
  EXPECT_EQ(NextTitle(), "STOP");
  EXPECT_EQ(w->SongTitles.LabelInterpreter2->text(), "");
  EXPECT_EQ(w->SongTitles.LabelType[1]->text(), "-");

  // The blank cell after the list.
  Select(6);
  ASSERT_EQ(CurrentGridEntry().FileType, "");
  Select(4);
  w->Road.PrenotaSong(false, true);
  Select(6);
  w->Road.loadFromList();
  EXPECT_EQ(Title(), "F Photo");
  EXPECT_EQ(NextTitle(), "E Charts");
}

// The demo songs' karaoke file plays from list 44 through the MIDI engine on the null backend;
// at its end the key timer loads the song booked after it.
TEST_F(SongRoadWindow, TheDemoKaraokeSongPlaysAndTheNextSongFollows) {
  os::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  w->SongList.OpenSongList(44);
  const std::vector<std::string> titles = ListedTitles();
  const auto kar = std::find(titles.begin(), titles.end(), "Tamboro - Welcome Song");
  const auto groove = std::find(titles.begin(), titles.end(), "Tamboro - Demo Groove");
  ASSERT_NE(kar, titles.end());
  ASSERT_NE(groove, titles.end());
  Select(int(kar - titles.begin()));
  w->Road.loadFromList();
  ASSERT_EQ(Kind(), kMidiSong);
  ASSERT_EQ(CurrentSongSlot().Title, "Tamboro - Welcome Song");
  Select(int(groove - titles.begin()));
  w->Road.PrenotaSong(false, true);
  ASSERT_EQ(NextTitle(), "Tamboro - Demo Groove");

  Settings().DelayMS = 0;
  Settings().MidiSwait = 0;
  PlayMidi(false);
  ASSERT_TRUE(QTest::qWaitFor([] { return !TransportFlags().Stopped; }, 5000));
  int32_t nearTheEnd = 0;
  {
    std::lock_guard lock(EngineMutex());
    nearTheEnd = Song().SongEventList[size_t(Song().EventCount)].EventTime - Song().Ppqn;
  }
  SeekSong(nearTheEnd, true, false);
  w->KeyTick.TimerKey.start();
  EXPECT_TRUE(QTest::qWaitFor([] { return CurrentSongSlot().Title == "Tamboro - Demo Groove"; }, 10000));
  EXPECT_EQ(Kind(), kMidiSong);
  EXPECT_EQ(CurrentSongSlot().File, os::ProgramFolder() + "/demosongs/Tamboro - Demo Groove.mid");
}

// The karaoke song's lyrics reach the window: the display tick draws them on the window's
// surface, and the window shows that surface in the lyric rows.
TEST_F(SongRoadWindow, TheLyricsOfTheDemoKaraokeSongShowOnTheWindow) {
  static KaraokeLoadLyrics lyrics;  // the real lyric lines, not the fixture's stand-in
  LyricsEngineSlot.Set(&lyrics);
  os::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  w->SongList.OpenSongList(44);
  const std::vector<std::string> titles = ListedTitles();
  const auto kar = std::find(titles.begin(), titles.end(), "Tamboro - Welcome Song");
  ASSERT_NE(kar, titles.end());
  Select(int(kar - titles.begin()));
  w->Road.loadFromList();
  ASSERT_EQ(Kind(), kMidiSong);
  w->SongList.FrameList->hide();
  Settings().DelayMS = 0;
  Settings().MidiSwait = 0;
  PlayMidi(false);
  ASSERT_TRUE(QTest::qWaitFor([] { return !TransportFlags().Stopped; }, 5000));
  const QRgb background = forms::Bgr(uint32_t(Settings().BGcl)).rgb();
  // The lyric rows' drawn pixels, and how many of them the window shows as drawn.
  int text = 0, shown = 0;
  const auto count = [&](const QImage& surface, const QImage& shot) {
    text = shown = 0;
    for (const KaraokeRect& row : KarFrame().KaraokeRow) {
      for (int y = std::max(row.top, 0); y < std::min(row.bottom, surface.height()); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
          if (surface.pixel(x, y) == background) continue;
          ++text;
          shown += shot.isNull() || shot.pixel(x, y) == surface.pixel(x, y);
        }
      }
    }
  };
  // The display tick draws the lyrics as the song reaches them.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    w->DisplayTick.TimerLed_Timer();
    count(MainKaraokeSurface().Image(), QImage());
    return text > 200;
  }, 20000)) << text;
  QCoreApplication::processEvents();
  const QImage surface = MainKaraokeSurface().Image();
  ASSERT_EQ(surface.size(), w->size());
  count(surface, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_GT(text, 200);
  EXPECT_GT(shown, text * 9 / 10);
}

// The next of a list laid out in columns: after a column's last row comes the next column's
// first; from the fourth column on the view follows the booked column.
TEST_F(SongRoadWindow, TheNextOfAListInColumns) {
  Settings().PosSlist = 1;
  Settings().RowsSlist = 3;
  Settings().MainCols = 3;
  SongGrid().SongGridRowsPerColumn = 3;
  SongGrid().SongGridColumnCount = 6;
  std::filesystem::create_directories(dir.Path("many"));
  for (char c = 'a'; c <= 'n'; ++c) Midi(std::string("many/") + c + ".mid");
  Settings().DefaultFolder = dir.Path("many");
  w->SongList.OpenSongList(41);
  ASSERT_EQ(FilesGrid().Rows(), 3);
  Select(2);
  w->Road.loadFromList();
  EXPECT_EQ(NextTitle(), "d");
  EXPECT_EQ(FilesGrid().Row(), 0);
  EXPECT_EQ(FilesGrid().Col(), 1);
  Select(11);
  w->Road.loadFromList();
  EXPECT_EQ(NextTitle(), "m");
  EXPECT_EQ(FilesGrid().Col(), 4);
  EXPECT_EQ(FilesGrid().LeftCol(), 3);  // "MainCols" 3: one column before it
  EXPECT_EQ(FilesGrid().TopRow(), 0);
}

// Shuffle: one listed file is booked every time; with more, never the same index twice running.
TEST_F(SongRoadWindow, ShuffleNeverRepeatsTheLastPick) {
  Settings().NextRNDM = true;
  std::filesystem::create_directories(dir.Path("one"));
  Midi("one/only.mid");
  Settings().DefaultFolder = dir.Path("one");
  w->SongList.OpenSongList(41);
  for (int i = 0; i < 3; ++i) {
    Select(0);
    w->Road.loadFromList();
    EXPECT_EQ(NextTitle(), "only");
  }
  OpenSongFolder();
  int last = -1;
  for (int i = 0; i < 20; ++i) {
    PickNextFromGrid();
    EXPECT_NE(SongRoad().LastRandomPick, last);
    last = SongRoad().LastRandomPick;
    EXPECT_LT(last, 6);
  }
}

// The booked kind: every type of a media kind books it, MGV, AGV and TMT as MIDI and audio
// songs; an unknown type leaves the kind as it was. A CD+G song is booked as its archive.
TEST_F(SongRoadWindow, BookingKeepsTheKindAndTakesTheArchiveOfACdgSong) {
  const struct {
    const char* type;
    int kind;
  } cases[] = {{"MGV", kMidiSong}, {"xyz", kMidiSong}, {"AGV", kAudioSong}, {"TMT", kAudioSong}, {"pdf", kDocumentSong},
               {"YTB", kWebVideoSong}};
  for (const auto& c : cases) {
    SongRoad().MediaFileToBook = Entry("Song", "/songs/song." + std::string(c.type), c.type, 0);
    ASSERT_TRUE(BookSong(true));
    EXPECT_EQ(SongRoad().BookedKind, c.kind) << c.type;
  }
  dir.Write("kara.zip", "zip");
  SongRoad().MediaFileToBook = Entry("Kara", dir.Path("kara.cdg"), "CDG", 0);
  w->Road.PrenotaSong(true, true);
  EXPECT_EQ(NextSongSlot().File, dir.Path("kara.zip"));
  EXPECT_EQ(NextTitle(), "Kara");
  // While a crossfade runs nothing is booked.
  Ui().CrossfadeRunning = true;
  SongRoad().MediaFileToBook = Entry("Other", "/songs/other.mid", "MID", 0);
  w->Road.PrenotaSong(true, true);
  EXPECT_EQ(NextTitle(), "Kara");
  Ui().CrossfadeRunning = false;
}

// After a Stop the audio control's end events are ignored for 101 ticks.
TEST_F(SongRoadWindow, TheQuietTimeAfterAStop) {
  TransportFlags().JustStopped = true;
  for (int i = 0; i < 100; ++i) w->KeyTick.TimerKey_Timer();
  EXPECT_TRUE(TransportFlags().JustStopped);
  w->KeyTick.TimerKey_Timer();
  EXPECT_FALSE(TransportFlags().JustStopped);
}

}  // namespace
}  // namespace tb::testing
