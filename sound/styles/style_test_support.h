#pragma once
// For tests: the MIDI engine's fixture with the style player at rest and no style clock, so
// that the test ticks it.
#include "midi/midi_test_fakes.h"
#include "settings/program_settings.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"

namespace tb::testing {

class StyleEngineTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Settings().MTTASKMidiEngine = 5;
    StylePlayer().reset();
    StyleButtons().reset();
    LoadStyleTable();
  }
  void TearDown() override {
    STOP_();
    MidiEngineTest::TearDown();
  }
};

}  // namespace tb::testing
