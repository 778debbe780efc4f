#pragma once
#include <string>

namespace tb {

// The default bank: written to the program's data folder, read from there once it exists,
// else the one the program ships in res/.
std::string DefaultCombiBankPath();
// Reads the default bank into CombiBank and slot 0 into CurrentCombi; CurrentCombiNumber
// does not change.
bool LoadDefaultCombiBank();
// The sound values the part labels change in the channel state only (pan, sends, filter,
// envelope, portamento) into CurrentCombi, for part slots 0-15. The name, multi-effect and
// delay are written into CurrentCombi by the panel as they change.
void StorePanelToCombi();
// The Store command: the name, the channel-state values, the COMBI into its own slot and the
// whole bank into the default bank file. A failed write is reported; false then.
bool StoreCombi(const std::string& name);
// USER/DP_CombiBank of the user data root, where the COMBI file dialogs start.
std::string CombiFolder();
// The export dialog's proposed file: the COMBI's name made a file name, or the folder alone.
std::string ProposedCombiExportPath(bool single);
// Export: a single COMBI takes the file's name (without its last four characters) and the
// channel-state values before it is written; a bank is written as the slots hold it.
bool ExportCombiFile(const std::string& path, bool single);
// Import: a single COMBI is read into CurrentCombi and applied, the bank untouched. A bank is
// read, slot 0 applied, and only when the file read well it becomes the default bank.
// Failures are reported; false then.
bool ImportCombiFile(const std::string& path, bool single);

}  // namespace tb
