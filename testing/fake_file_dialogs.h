#pragma once
// For tests only: a stand-in for the open and save file dialogs.
#include <optional>
#include <string>
#include <vector>

#include "core/file_dialogs.h"

namespace tb::testing {

// Answers every open or save dialog with chosen (nothing: cancelled), keeping the file name
// offered and the filter of each; the registered dialogs for as long as it lives.
class FakeFileDialogs : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string& name, const std::string& filter) override {
    return Asked(name, filter);
  }
  std::optional<std::string> ShowSaveDialog(void*, const std::string& name, const std::string& filter) override {
    return Asked(name, filter);
  }
  std::optional<std::string> chosen;
  std::vector<std::string> offered, filters;

 private:
  std::optional<std::string> Asked(const std::string& name, const std::string& filter) {
    offered.push_back(name);
    filters.push_back(filter);
    return chosen;
  }
  InterfaceSlot<FileDialogView>::Scoped registration_{FileDialogSlot, this};
};

}  // namespace tb::testing
