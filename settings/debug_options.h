#pragma once
#include <string>

namespace tb {

// dbg.opt in the program's data folder keeps the developer console's two switches
// (Settings().SyncSignatureOff and SmallLogoOff) behind a seal that binds the file to this
// machine and this program folder: a file brought from elsewhere is deleted unread.
std::string DebugOptionsPath();

// 32 upper-case hexadecimal digits from the machine id and the program folder.
std::string DebugOptionsSeal();

// Writes the seal and both switches, replacing the file; a failure is passed over.
void SaveDebugOptions();
// Reads the switches when the seal matches, deletes the file when it does not. A missing
// file leaves the switches as they are; a damaged one keeps what was read before the damage.
void LoadDebugOptions();

// The file that names the machine (/etc/machine-id); tests point it elsewhere. An empty
// path goes back to the real one.
void SetMachineIdFile(std::string path);

}  // namespace tb
