#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/interface_slot.h"

namespace tb {

// The open and save file dialogs (app/ registers them; tests register a fake). owner is
// the window to centre on (a QWidget*), nullptr for the application's own. fileName is
// the path offered at first; filter is "description|pattern[;pattern]" pairs joined by
// "|". The chosen path, nothing when cancelled. The save dialog asks nothing about a file
// that exists: its callers ask themselves.
class FileDialogView {
 public:
  virtual ~FileDialogView() = default;
  virtual std::optional<std::string> ShowOpenDialog(void* owner, const std::string& fileName,
                                                    const std::string& filter) = 0;
  virtual std::optional<std::string> ShowSaveDialog(void* owner, const std::string& fileName,
                                                    const std::string& filter) = 0;
  // Several existing files of one folder, as full paths; nothing when cancelled. A view
  // that chooses one file at a time gives that one.
  virtual std::optional<std::vector<std::string>> ShowOpenFilesDialog(void* owner, const std::string& filter) {
    const std::optional<std::string> one = ShowOpenDialog(owner, "", filter);
    if (!one) return std::nullopt;
    return std::vector<std::string>{*one};
  }
};
extern InterfaceSlot<FileDialogView> FileDialogSlot;

}  // namespace tb
