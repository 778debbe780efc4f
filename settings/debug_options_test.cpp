#include "settings/debug_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/test_support.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {
namespace fs = std::filesystem;
using tb::testing::ReadBytes;
using tb::testing::WriteBytes;

class DebugOptions : public testing::SettingsTest {
 protected:
  DebugOptions() { SetMachineIdFile(machine.Write("machine-id", "0123456789abcdef\n")); }
  ~DebugOptions() override { SetMachineIdFile(""); }
  tb::testing::TempFolder machine{"tb_settings_machine"};
};

TEST_F(DebugOptions, TheSwitchesRoundTripUnderTheirSeal) {
  Settings().SyncSignatureOff = true;
  SaveDebugOptions();
  const std::string text = ReadBytes(DebugOptionsPath());
  ASSERT_EQ(text.size(), 1 + 32 + 1 + 2 + 6 + 2 + 7 + 2);
  EXPECT_EQ(text.substr(0, 34), "\"" + DebugOptionsSeal() + "\"");
  EXPECT_EQ(text.substr(34), "\r\n#TRUE#\r\n#FALSE#\r\n");

  Settings().reset();
  LoadDebugOptions();
  EXPECT_TRUE(Settings().SyncSignatureOff);
  EXPECT_FALSE(Settings().SmallLogoOff);
  EXPECT_TRUE(fs::exists(DebugOptionsPath()));
}

TEST_F(DebugOptions, AFileFromAnotherInstallationIsDeletedUnread) {
  Settings().SyncSignatureOff = true;
  Settings().SmallLogoOff = true;
  SaveDebugOptions();
  const std::string file = ReadBytes(DebugOptionsPath());
  const std::string sealHere = DebugOptionsSeal();
  tb::testing::TempFolder elsewhere{"tb_settings_elsewhere"};

  for (bool otherMachine : {true, false}) {
    SCOPED_TRACE(otherMachine ? "another machine" : "another program folder");
    if (otherMachine) {
      SetMachineIdFile(machine.Write("other-id", "fedcba9876543210\n"));
    } else {
      SetMachineIdFile(machine.Path("machine-id"));
      os::SetProgramFolder(elsewhere.path());
    }
    WriteBytes(DebugOptionsPath(), file);
    EXPECT_NE(DebugOptionsSeal(), sealHere);
    Settings().reset();
    LoadDebugOptions();
    EXPECT_FALSE(Settings().SyncSignatureOff);
    EXPECT_FALSE(Settings().SmallLogoOff);
    EXPECT_FALSE(fs::exists(DebugOptionsPath()));
  }
}

TEST_F(DebugOptions, AMissingThirdLineKeepsTheFirstSwitchAndTheFile) {
  WriteBytes(DebugOptionsPath(), "\"" + DebugOptionsSeal() + "\"\r\n#TRUE#\r\n");
  LoadDebugOptions();
  EXPECT_TRUE(Settings().SyncSignatureOff);
  EXPECT_FALSE(Settings().SmallLogoOff);
  EXPECT_TRUE(fs::exists(DebugOptionsPath()));

  WriteBytes(DebugOptionsPath(), "\"" + DebugOptionsSeal() + "\"\r\n1\r\n#TRUE#\r\n");
  Settings().reset();
  LoadDebugOptions();
  EXPECT_FALSE(Settings().SyncSignatureOff);
  EXPECT_FALSE(Settings().SmallLogoOff);
  EXPECT_TRUE(fs::exists(DebugOptionsPath()));
}

}  // namespace
}  // namespace tb
