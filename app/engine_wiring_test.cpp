#include "app/engine_wiring.h"

#include <gmock/gmock.h>

#include "audio/channel_mfx.h"
#include "audio/synth_engine.h"
#include "core/file_dialogs.h"
#include "karaoke/area_layout.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "songdb/song_load_services.h"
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
                                            "LowerPanels",      // the main window's lower panels
                                            "MonitorRecordingHost",  // the windows a recording uses
                                            "MusicStandBoxes",  // the music stand's text boxes
                                            "VideoWindows",     // the pictures of a video song
                                            "WebVideoHost",     // the web videos' browser and dialogs
                                        }));
  // Named here so that the units that define them are part of the test.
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

}  // namespace
}  // namespace tb
