/*
 * Checks that the real library is not found from an empty program folder, then is bound from the
 * proper one and answers with defaults.
 */
#include "platform/video/tff_player_library.h"

#include <gtest/gtest.h>

#include "platform/os/special_folders.h"
#include "testing/temp_folder.h"

namespace tb::video {
namespace {

TEST(TffPlayerLibrary, BoundFromTheProgramFolderAtTheFirstCallAndMissingElsewhere) {
  const std::string programFolder = os::ProgramFolder();
  {
    testing::TempFolder empty;
    os::SetProgramFolder(empty.path());
    // Holds only while nothing in the process has bound the library yet, since a successful
    // binding is kept for good.
    EXPECT_THROW(TffPlayer(), VideoLibraryMissing);
  }
  os::SetProgramFolder(programFolder);
  const TffPlayerExports& lib = TffPlayer();
  // Not initialised: every export answers its default.
  EXPECT_EQ(lib.FFPlayer_GetSpeed(), 1.0);
  EXPECT_EQ(lib.FFPlayer_GetState(), 0);
  EXPECT_EQ(lib.FFPlayer_Load("/nowhere.mp4", nullptr, nullptr, 1), 0);
  os::SetProgramFolder("");
}

}  // namespace
}  // namespace tb::video
