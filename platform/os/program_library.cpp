/*
 * Opens the copy in the program folder when one exists, else leaves the bare name to dlopen's own
 * search.
 */
#include "platform/os/program_library.h"

#include <filesystem>

#include "platform/os/special_folders.h"

namespace tb::os {

std::unique_ptr<SharedLibrary> OpenProgramLibrary(const std::string& file) {
  const std::string beside = ProgramFolder() + "/" + file;
  return std::make_unique<SharedLibrary>(std::filesystem::exists(beside) ? beside : file);
}

}  // namespace tb::os
