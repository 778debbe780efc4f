#pragma once
#include <QStringList>

#include <optional>
#include <string>

#include "core/file_dialogs.h"

namespace tb {

// The open and save file dialogs of the program, our own rather than the desktop's so that
// they look the same everywhere.
class FileDialogWindow : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void* owner, const std::string& fileName,
                                            const std::string& filter) override;
  std::optional<std::string> ShowSaveDialog(void* owner, const std::string& fileName,
                                            const std::string& filter) override;
  std::optional<std::vector<std::string>> ShowOpenFilesDialog(void* owner, const std::string& filter) override;
};

// "description|pattern[;pattern]|..." as the dialog's name filters "description (patterns)";
// a description's own "(...)" gives way to the patterns.
QStringList DialogNameFilters(const std::string& filter);

}  // namespace tb
