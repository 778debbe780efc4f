// The four lock files beside the options (mdevices.ini, chouts.ini, othlock.ini and
// chnlock.ini), each given the input. What a loader keeps, saved and loaded again, must
// save to the same file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/named_paths.h"
#include "fuzz/settings_support.h"
#include "settings/companion_files.h"
#include "settings/program_settings.h"

namespace {

struct LockFile {
  std::string (*path)();
  void (*load)();
  void (*save)();
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const LockFile kFiles[] = {
    {[] { return tb::Paths().ChannelDevicesPath; }, tb::LoadChannelDevices, tb::SaveChannelDevices},
    {[] { return tb::Paths().ChannelOutputsPath; }, tb::LoadChannelOutputs, tb::SaveChannelOutputs},
    {tb::OtherLocksPath, tb::LoadLockStates, tb::SaveLockStates},
    {tb::ChannelLocksPath, tb::LoadChannelLocks, tb::SaveChannelLocks},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  tb::Settings().allowMMout = true;  // else the device file is not read
  tb::Settings().SoundFonts = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const LockFile& file : kFiles) {
    const std::string path = file.path();
    tb::fuzz::WriteFile(path, data, size);
    tb::Companion().reset();
    file.load();
    file.save();
    const std::string once = ReadAll(path);
    tb::Companion().reset();
    file.load();
    file.save();
    TB_FUZZ_CHECK(ReadAll(path) == once);
  }
  return 0;
}
