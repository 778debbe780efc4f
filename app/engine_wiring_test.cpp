#include "app/engine_wiring.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/channel_mfx.h"
#include "audio/synth_engine.h"
#include "core/file_dialogs.h"
#include "core/interface_slot.h"
#include "midi/engine_interfaces.h"
#include "songdb/song_load_services.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

bool Unregistered(const std::string& name) {
  const auto names = UnregisteredInterfaces();
  return std::find(names.begin(), names.end(), name) != names.end();
}

class EngineWiring : public ::testing::Test {
 protected:
  void SetUp() override { WireEngines(); }
  void TearDown() override {
    MidiRecorderSlot.Set(nullptr);
    SynthCallsSlot.Set(nullptr);
    CurrentSongFactsSlot.Set(nullptr);
    SongLoadMutesSlot.Set(nullptr);
    FileDialogSlot.Set(nullptr);
    CurrentSongSettings().reset();
    SynthEngine().reset();
  }
};

TEST_F(EngineWiring, TheEnginesImplementationsAreRegistered) {
  for (const char* name :
       {"MidiRecorder", "SynthCalls", "CurrentSongFacts", "SongLoadMutes", "FileDialogView"}) {
    EXPECT_FALSE(Unregistered(name)) << name;
  }
  // The windows and the subsystems still to come register the rest.
  for (const char* name : {"ChannelSounds", "LocatorCommands", "AudioMixing", "DigitalPiano"}) {
    EXPECT_TRUE(Unregistered(name)) << name;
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
