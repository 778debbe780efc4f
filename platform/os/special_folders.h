#pragma once
#include <string>

namespace tb::os {

// The user's folders, without a trailing "/". The XDG user folders come from
// user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config) and fall back to ~/Documents,
// ~/Desktop and ~/Music where the file or its entry is missing.
std::string HomeFolder();          // $HOME, else the account's home
std::string DocumentsFolder();     // XDG_DOCUMENTS_DIR
std::string DesktopFolder();       // XDG_DESKTOP_DIR
std::string MusicFolder();         // XDG_MUSIC_DIR
std::string LocalAppDataFolder();  // $XDG_DATA_HOME, else ~/.local/share

// The folder of the running executable; tests point it elsewhere. An empty path goes back
// to the real one.
std::string ProgramFolder();
void SetProgramFolder(std::string path);

// The name of the file an install puts in the program folder: from then on the program
// writes nothing there, whoever runs it.
inline constexpr const char* kInstalledMark = "installed";

// Where the program keeps the files it writes beside itself: the program folder, unless it
// is installed or the user may not write it; then the user's copy, "TamboroPro" under the
// XDG data folder, made at its first use with a copy of the shipped demo songs.
std::string ProgramDataFolder();

}  // namespace tb::os
