#include "app/engine_wiring.h"

#include <gmock/gmock.h>

#include <QObject>

#include <functional>

#include "audio/channel_mfx.h"
#include "audio/synth_engine.h"
#include "core/commands.h"
#include "core/file_dialogs.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "karaoke/midi_sync_events.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "songdb/booked_song.h"
#include "songdb/song_load_services.h"
#include "songdb/song_state.h"
#include "songdb/song_settings.h"
#include "songs/music_stand.h"
#include "video/monitor_recording.h"
#include "video/video_windows.h"
#include "video/web_video.h"

namespace tb {
namespace {

using ::testing::UnorderedElementsAreArray;

class EngineWiring : public ::testing::Test {
 protected:
  void SetUp() override { WireEngines(); }
};

// After the start-up's wiring only the main window's own interfaces are left, which it
// registers when it loads: a registration forgotten here shows as a name too many.
TEST_F(EngineWiring, LeavesOnlyTheMainWindowsInterfacesUnregistered) {
  EXPECT_THAT(UnregisteredInterfaces(), UnorderedElementsAreArray(std::vector<std::string>{
                                            "CommandDoor",      // the main window runs the commands
                                            "LowerPanels",      // the main window's lower panels
                                            "MonitorRecordingHost",  // the windows a recording uses
                                            "MusicStandBoxes",  // the music stand's text boxes
                                            "VideoWindows",     // the pictures of a video song
                                            "WebVideoHost",     // the web videos' browser and dialogs
                                        }));
  // Named here so that the units that define them are part of the test.
  EXPECT_FALSE(CommandDoor.Registered());
  EXPECT_FALSE(LowerPanelsSlot.Registered());
  EXPECT_FALSE(MusicStandBoxesSlot.Registered());
  EXPECT_FALSE(video::VideoWindowsSlot.Registered());
  EXPECT_FALSE(video::MonitorRecordingHostSlot.Registered());
  EXPECT_FALSE(video::WebVideoHostSlot.Registered());
}

TEST_F(EngineWiring, TheSynthAnswersFromItsTables) {
  InitAutoMfxTable();
  SynthCalls& synth = Synth();
  EXPECT_EQ(synth.AutoMfxPreset(16, 0), 1);   // an organ of the General MIDI bank
  EXPECT_EQ(synth.AutoMfxPreset(84, 3), 9);
  EXPECT_EQ(synth.AutoMfxPreset(0, 0), 0);
  EXPECT_EQ(synth.AutoMfxPreset(-2, 0), 0);   // outside the table: no preset
  EXPECT_EQ(synth.AutoMfxPreset(16, 300), 0);
  EXPECT_FALSE(synth.ExtraSoundBankLoaded());
  SynthEngine().SoundBankHandles[3] = 7;
  EXPECT_TRUE(synth.ExtraSoundBankLoaded());
}

TEST_F(EngineWiring, TheSongFactsAreTheStoredSettings) {
  CurrentSongFacts& facts = SongFacts();
  EXPECT_FALSE(facts.LinkedVideo());
  EXPECT_FALSE(facts.MidiSecondTrack());
  CurrentSongSettings().VideoPlays = true;
  CurrentSongSettings().SecondTrackMidi = true;
  EXPECT_TRUE(facts.LinkedVideo());
  EXPECT_TRUE(facts.MidiSecondTrack());
}

// A KAR started while another song played: its start takes the display tick back to its
// first event, so the line break of its first syllable moves the line as in a first song.
TEST_F(EngineWiring, ASongStartedAfterAnotherIsSteppedFromItsFirstEvent) {
  KaraokeLyrics& k = Lyrics();
  k.ControllerSync = false;
  k.LyricsFromTextEvents = true;
  k.LyricLine[1] = "Twinkle";
  Settings().ulcaseKar = 0;
  MainKaraokeSurface().Resize(400, 300);
  SongModel& m = Song();
  m.SongKind = kMidiSong;
  const char* texts[] = {"@TTwinkle", "\rTwin"};
  for (int i = 1; i <= 2; ++i) {
    SongEvent& e = m.SongEventList[i];
    e.EventStatus = 0xFF;
    e.EventData1 = 0x01;
    e.sTesto = texts[i - 1];
  }
  m.EventCount = 2;
  KarFrame().LastSteppedEvent = 40;  // where the song before was stepped to
  emit midi::Events().DisplayTimerIndexClearRequested();  // as its play start asks
  m.PlayIndex = 2;
  KaraokeDisplayTick();
  EXPECT_EQ(k.CurrentLine, 1);
  EXPECT_EQ(k.SlotSungText[1], "Twin");
}

// The sync text window's texts say no song follows the current one: the booking goes with the
// line, so NEXT stops as the line tells. A text read for the remote keeps both.
TEST_F(EngineWiring, TheSyncTextsShowStopAndDropTheBooking) {
  std::vector<std::string> nextTitles;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&](midi::Caption caption, const std::string& text) {
                     if (caption == midi::Caption::TitleNext) nextTitles.push_back(text);
                   });
  Song().SongKind = kAudioSong;
  struct Case { const char* name; std::function<void()> read; bool dropped; } cases[] = {
      {"lyrics", [] { GetSongLyricsText(false, true, false); }, true},
      {"chords", [] { GetChordListText(); }, true},
      {"kept", [] { GetSongLyricsText(true, true, true); }, false},
  };
  for (const Case& c : cases) {
    NextSongSlot().Title = "The Next One";
    nextTitles.clear();
    c.read();
    EXPECT_EQ(NextSongBooked(), !c.dropped) << c.name;
    EXPECT_EQ(nextTitles, c.dropped ? std::vector<std::string>{"STOP"} : std::vector<std::string>{}) << c.name;
  }
}

}  // namespace
}  // namespace tb
