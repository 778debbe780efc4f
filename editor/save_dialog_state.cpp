/*
 * Keeps one program-wide set of save dialog flags and registers its reset.
 */
#include "editor/save_dialog_state.h"

#include "core/program_reset.h"

namespace tb {

SaveDialogFlags& SaveDialog() {
  static SaveDialogFlags flags;
  return flags;
}
const ProgramStateReset kSaveDialogReset("SaveDialog", [] { SaveDialog().reset(); });

}  // namespace tb
