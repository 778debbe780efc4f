#include "app/engine_wiring.h"

#include <gmock/gmock.h>

#include "audio/channel_mfx.h"
#include "audio/synth_engine.h"
#include "core/file_dialogs.h"
#include "karaoke/area_layout.h"
#include "karaoke/lyric_kind.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "songdb/song_load_services.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

using ::testing::UnorderedElementsAreArray;

class EngineWiring : public ::testing::Test {
 protected:
  void SetUp() override { WireEngines(); }
  void TearDown() override {
    MidiRecorderSlot.Set(nullptr);
    SynthCallsSlot.Set(nullptr);
    CurrentSongFactsSlot.Set(nullptr);
    gLyricsEngine.Set(nullptr);
    gCurrentSongParams.Set(nullptr);
    AudioPlayerSideSlot.Set(nullptr);
    SongLoadMutesSlot.Set(nullptr);
    FileDialogSlot.Set(nullptr);
    CurrentSongSettings().reset();
    SynthEngine().reset();
  }
};

// After the start-up's wiring only the windows' interfaces are left, and those of the
// subsystems still to come: a registration forgotten here shows as a name too many.
TEST_F(EngineWiring, LeavesOnlyTheWindowsAndTheSubsystemsToComeUnregistered) {
  const std::vector<std::string> windows = {
      "LowerPanels",      // the main window's lower panels
      "LocatorCommands",  // the key commands' locators
      "DigitalPiano",     // the digital piano's parts
      "MusicStandBoxes",  // the music stand's text boxes
  };
  const std::vector<std::string> toCome = {
      "ChannelSounds",      // the user's sounds and the program remap tables
      "SongEventsLoader",   // the song events
      "SideSyncLoader",     // the lyrics sync
      "StyleTimer",         // the style player's timer library
      "KaraokeTexts",       // the karaoke engine's rights mask
      "ChordNaming",        // the chord names of the booked song's key
  };
  std::vector<std::string> expected = windows;
  expected.insert(expected.end(), toCome.begin(), toCome.end());
  EXPECT_THAT(UnregisteredInterfaces(), UnorderedElementsAreArray(expected));
  // The slots above live with the engine code that calls them; naming them here keeps that
  // code in the test so that the list is complete.
  EXPECT_FALSE(gLowerPanels.Registered());
  EXPECT_FALSE(gSideSyncLoader.Registered());
  for (const bool registered : {MidiRecorderSlot.Registered(), SynthCallsSlot.Registered(),
                                CurrentSongFactsSlot.Registered(), gLyricsEngine.Registered(),
                                gCurrentSongParams.Registered(), AudioPlayerSideSlot.Registered(),
                                SongLoadMutesSlot.Registered(), FileDialogSlot.Registered()}) {
    EXPECT_TRUE(registered);
  }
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
