#pragma once
// For tests only: a MIDI song of the engine rendered through an audio control of its own.
#include "audio/audio_song_state.h"
#include "core/named_paths.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_export.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {

// The synth engine on, TMP and the exported songs in a folder of the test's, a null output;
// the song at 480 ticks a quarter.
class MidiRenderFixture : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    player_.Register();
    ctl_.ForceNullOutput(true);
    ctl_.Initialise(21, 0, 0, 0, -1, 0);
    SetViz3od(&ctl_);
    Paths().TempFolderPath = dir_.path();
    Paths().ExportedSongsPath = dir_.path();
    Settings().SoundFonts = true;
    Song().TempoQuarter.fill(480);
  }
  void TearDown() override {
    SetViz3od(nullptr);
    MidiEngineTest::TearDown();
  }
  TempFolder dir_{"tb_midirender"};
  PlayerFakes player_;
  NoExportServices services_;
  InterfaceSlot<ExportServices>::Scoped servicesSlot_{ExportServicesSlot, &services_};
  RecordingDialogBox box_;
  audioctl::AudioControl ctl_;
};

}  // namespace tb::testing
