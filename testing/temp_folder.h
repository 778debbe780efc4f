#pragma once
// For tests only: a private temporary folder.
#include <cstddef>
#include <string>
#include <string_view>

namespace tb::testing {

// A fresh folder of its own under the temporary folder, removed with all it holds at the end.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "tb_test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes a file below the folder, with any folders on its way; gives its full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;

  // Entries directly in the folder: leftovers of a failed write show here.
  size_t EntryCount() const;

 private:
  std::string path_;
};

}  // namespace tb::testing
