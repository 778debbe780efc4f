#include "app/engine_wiring.h"

#include <gmock/gmock.h>

#include "karaoke/area_layout.h"
#include "karaoke/lyric_kind.h"
#include "midi/player_interfaces.h"

namespace tb {
namespace {

using ::testing::UnorderedElementsAreArray;

// After the start-up's wiring only the windows' interfaces are left, and those of the
// subsystems still to come: a registration forgotten here shows as a name too many.
TEST(EngineWiring, LeavesOnlyTheWindowsAndTheSubsystemsToComeUnregistered) {
  WireEngines();
  const std::vector<std::string> mainWindow = {"LowerPanels"};
  const std::vector<std::string> toCome = {
      "SecondTrackLoader",  // the audio player's second-track load
      "SongEventsLoader",   // the song events
      "SideSyncLoader",     // the lyrics sync
  };
  std::vector<std::string> expected = mainWindow;
  expected.insert(expected.end(), toCome.begin(), toCome.end());
  EXPECT_THAT(UnregisteredInterfaces(), UnorderedElementsAreArray(expected));
  // The slots above live with the engine code that calls them; naming them here keeps that
  // code in the test so that the list is complete.
  EXPECT_FALSE(gLowerPanels.Registered());
  EXPECT_FALSE(gSideSyncLoader.Registered());
  EXPECT_TRUE(gLyricsEngine.Registered());
  EXPECT_TRUE(gCurrentSongParams.Registered());
  EXPECT_TRUE(gAudioPlayers.Registered());
}

}  // namespace
}  // namespace tb
