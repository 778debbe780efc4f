#pragma once
// For the sound tests: the engine's fakes with a program folder of the test's own, and the
// user sounds and kits at their defaults.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio/synth_messages.h"
#include "midi/midi_test_fakes.h"
#include "platform/os/special_folders.h"
#include "sound/user_sounds.h"

namespace tb::testing {

class UserSoundsTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    folder = std::filesystem::temp_directory_path() / ("user_sounds_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    saved = os::ProgramFolder();
    os::SetProgramFolder(folder.string());
    UserSounds() = UserSoundTables{};
    InitUserDrumKits();
    DrumNoteEditsActive() = false;
  }
  void TearDown() override {
    os::SetProgramFolder(saved);
    std::filesystem::remove_all(folder);
    MidiEngineTest::TearDown();
  }
  std::filesystem::path folder;
  std::string saved;
};

}  // namespace tb::testing
