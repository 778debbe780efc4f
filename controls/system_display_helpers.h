#pragma once
#include <QPoint>

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace tb {

// The name of the system the program runs on, for the system report: the distribution's
// pretty name from os-release; "error checking " when no os-release file can be read.
std::string GetWindowsVersionName();
// The name an os-release text gives: PRETTY_NAME, else NAME, else "Linux".
std::string OsReleaseName(std::string_view osRelease);
// The program never runs on an old Windows: always false.
bool IsOldWindowsVersion();

// Screen position in pixels of the top-left corner of the window's or control's inner area.
QPoint GetClientOriginOnScreen(const QWidget* window);
// Logical pixels per inch of the primary screen, horizontally.
int GetScreenDpi();
// The width the program sees divided by the real pixel width of the screen: below 1 when
// the display is scaled, exactly 1 when it is not.
float GetDisplayScale();

// The computer's name, at most 32 characters, without surrounding blanks.
std::string GetMachineName();

// Bytes of the file system that holds the path: mode 0 its size, mode 2 the used space, any
// other mode the free space. 0 for an empty path or one the system cannot answer for.
uint64_t GetDiskSpaceBytes(std::string_view path, int mode);
// Where the file system that holds the path is mounted (what stands in for its drive); the
// nearest existing folder answers for a path that does not exist yet. Empty for an empty path.
std::string MountPointOf(std::string_view path);

// Makes every folder of a "/"-separated path exist, from the second component on. True at
// once for a path without "/" or one that exists; false when a folder cannot be made (the
// folders made before stay).
bool CreateFolderPath(std::string_view path);

}  // namespace tb
