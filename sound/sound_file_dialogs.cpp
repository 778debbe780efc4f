/*
 * Wraps the file dialogs and message boxes that exports and imports of sound files share. The two
 * choosers return a path or nothing, so a caller treats a cancel, an empty name and a refused
 * overwrite alike.
 */
#include "sound/sound_file_dialogs.h"

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "sound/record_file.h"

namespace tb {

std::optional<std::string> ChooseSoundExportFile(const std::string& proposed, const std::string& filter,
                                                 const std::string& extension) {
  const auto chosen = FileDialogSlot.Get().ShowSaveDialog(nullptr, proposed, filter);
  if (!chosen || chosen->empty()) return std::nullopt;
  const std::string path = WithExtension(*chosen, extension);
  // Tested on the path with its extension added, since that is the file to be written: "a" may be
  // new while "a.tbvl" exists. Any answer but 1 counts as a refusal.
  if (FileExists(path)) {
    const auto& t = InterfaceTexts();
    if (DialogBox().Query(t.GetOr("file_already_exists_overwrite_the_file", "File already exists, overwrite the file?"),
                          DialogBox().YesNo(), t.GetOr("warning_title", "Warning!"), 0) != 1)
      return std::nullopt;
  }
  return path;
}

std::optional<std::string> ChooseSoundImportFile(const std::string& proposed, const std::string& filter) {
  const auto chosen = FileDialogSlot.Get().ShowOpenDialog(nullptr, proposed, filter);
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen;
}

void ShowSoundFileError(const std::string& title) {
  // The caller's message goes in as the box's title; the text inside is the general error word.
  DialogBox().Query(InterfaceTexts().GetOr("error_title", "Error!"), DialogBox().OKOnly(), title, 0);
}

void ShowSoundImportResult(bool ok) {
  const auto& t = InterfaceTexts();
  if (ok)
    DialogBox().Query(t.GetOr("ok", "OK"), t.GetOr("ok", "OK"), "", 0);
  else
    DialogBox().Query(t.GetOr("invalid_file", "* - Invalid file"), DialogBox().OKOnly(),
                      t.GetOr("warning_title", "Warning!"), 0);
}

}  // namespace tb
