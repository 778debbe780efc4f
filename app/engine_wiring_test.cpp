#include "app/engine_wiring.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/file_dialogs.h"
#include "core/interface_slot.h"
#include "songdb/song_load_services.h"

namespace tb {
namespace {

TEST(EngineWiring, RegistersWhatTheEnginesAndServicesImplement) {
  WireEngines();
  const auto missing = UnregisteredInterfaces();
  for (const char* name : {"SongLoadMutes", "FileDialogView"}) {
    EXPECT_EQ(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
  }
  SongLoadMutesSlot.Set(nullptr);
  FileDialogSlot.Set(nullptr);
}

}  // namespace
}  // namespace tb
