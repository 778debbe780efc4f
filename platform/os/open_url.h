#pragma once
#include <string>
#include <vector>

namespace tb::os {

// Opens an http or https address in Chrome when it is installed, else in the system's
// default browser (xdg-open), started without a shell; other schemes are not opened.
void OpenUrl(const std::string& url);
// The installed Chrome program, the empty text when there is none.
std::string GetChromePath();
// Starts a program by its argument vector, no shell, and lets it run on by itself; false
// when it could not be started.
bool StartDetachedProgram(const std::vector<std::string>& argv);
// The program of that name on PATH, the empty text when there is none.
std::string FindProgramOnPath(const std::string& name);

}  // namespace tb::os
