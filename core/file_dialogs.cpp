/*
 * Defines the slot through which the file dialogs are reached.
 */
#include "core/file_dialogs.h"

namespace tb {

InterfaceSlot<FileDialogView> FileDialogSlot("FileDialogView");

}  // namespace tb
