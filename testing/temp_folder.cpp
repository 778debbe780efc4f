#include "testing/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "testing/file_bytes.h"

namespace tb::testing {

TempFolder::TempFolder(std::string_view prefix) {
  std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
  if (!::mkdtemp(name.data())) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  }
  path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = Path(name);
  std::filesystem::create_directories(file.parent_path());
  WriteBytes(file, bytes);
  return file.string();
}

std::string TempFolder::Read(std::string_view name) const { return ReadBytes(Path(name)); }

size_t TempFolder::EntryCount() const {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                           std::filesystem::directory_iterator()));
}

}  // namespace tb::testing
