#pragma once
#include <cstdio>
#include <string>

namespace tffplayer {

// The library's diagnostics: lines on the standard error that begin with "[FFPlayer] ".
inline void Debug(const std::string& text) { std::fprintf(stderr, "[FFPlayer] %s\n", text.c_str()); }

}  // namespace tffplayer
