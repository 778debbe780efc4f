#pragma once
// For tests only: the working database file the main window's load looks for, as an empty file
// in the program folder the test set; no test that uses it opens the database.
#include <filesystem>
#include <fstream>

#include "platform/os/special_folders.h"
#include "songdb/database_path.h"

namespace tb::testing {

inline void PlaceWorkingDatabaseStub() {
  std::filesystem::create_directories(os::ProgramDataFolder() + "/Database");
  std::ofstream(GetDatabasePath(true));
}

}  // namespace tb::testing
