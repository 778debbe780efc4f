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

}  // namespace tb::os
