#pragma once
#include <optional>
#include <string>

namespace tb {

// The export and import of a sound file: the save dialog offering proposed (a path without
// extension) and asking before an existing file is overwritten, the extension of the filter
// added when the chosen name lacks it; the open dialog. Nothing on a cancel or a "No".
std::optional<std::string> ChooseSoundExportFile(const std::string& proposed, const std::string& filter,
                                                 const std::string& extension);
std::optional<std::string> ChooseSoundImportFile(const std::string& proposed, const std::string& filter);

// The box of a sound file that could not be written or read: "Error!" under the title.
void ShowSoundFileError(const std::string& title);
// The box of an import: "OK" when it was read whole, "* - Invalid file" otherwise.
void ShowSoundImportResult(bool ok);

}  // namespace tb
