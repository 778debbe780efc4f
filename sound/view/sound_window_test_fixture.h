#pragma once
// For the sound windows' tests: the engine's fakes on their ports, a program folder of the
// test's own and the sound tables at their start.
#include <string>
#include <string_view>

#include "midi/midi_test_fakes.h"
#include "platform/os/special_folders.h"
#include "sound/sound_tables.h"
#include "testing/temp_folder.h"

namespace tb::testing {

class SoundWindowTest : public MidiEngineTest {
 protected:
  explicit SoundWindowTest(std::string_view folderName) : folder(folderName) {}
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    saved = os::ProgramFolder();
    os::SetProgramFolder(folder.path());
    SoundTables().reset();
  }
  void TearDown() override {
    os::SetProgramFolder(saved);
    MidiEngineTest::TearDown();
  }
  TempFolder folder;
  std::string saved;
};

}  // namespace tb::testing
