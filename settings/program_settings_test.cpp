#include "settings/program_settings.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// The archive layers, the console runner and the HTTP client sit below the settings and read
// their limits from them.
TEST(ProgramSettings, LayersBelowReadTheLimitsOfTheSettings) {
  ProgramSettings& s = Settings();
  EXPECT_EQ(&archive::CurrentExtractLimits(), &s.ArchiveLimits);
  EXPECT_EQ(&CurrentTransferLimits(), &s.Limits);
  EXPECT_EQ(s.ArchiveLimits.InflateRatio, archive::ExtractLimits{}.InflateRatio);
  s.ArchiveLimits.TotalBytes = 12345;
  EXPECT_EQ(archive::CurrentExtractLimits().TotalBytes, 12345);
  s.reset();
  EXPECT_EQ(archive::CurrentExtractLimits().TotalBytes, archive::ExtractLimits{}.TotalBytes);
  s.Limits.ConsoleOutputCap = 4096;
  EXPECT_EQ(CurrentTransferLimits().ConsoleOutputCap, 4096);
  s.reset();
  EXPECT_EQ(CurrentTransferLimits().ConsoleOutputCap, TransferLimits{}.ConsoleOutputCap);
}

}  // namespace
}  // namespace tb
