#include "settings/program_settings.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// The archive layers sit below the settings and read their limits from them.
TEST(ProgramSettings, ArchiveLayersReadTheLimitsOfTheSettings) {
  ProgramSettings& s = Settings();
  EXPECT_EQ(&archive::CurrentExtractLimits(), &s.ArchiveLimits);
  EXPECT_EQ(s.ArchiveLimits.InflateRatio, 1032);
  s.ArchiveLimits.TotalBytes = 12345;
  EXPECT_EQ(archive::CurrentExtractLimits().TotalBytes, 12345);
  s.reset();
  EXPECT_EQ(archive::CurrentExtractLimits().TotalBytes, archive::ExtractLimits{}.TotalBytes);
}

}  // namespace
}  // namespace tb
