#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The three karaoke text colours of a theme (0 to 41), as BGR values.
struct ThemeColours {
  int32_t edge;     // "Out color/ Shadow"
  int32_t plain;    // "BackText"
  int32_t filling;  // "ColoreKaraoke"
};
ThemeColours ThemeOf(int theme);
// The theme's picture in the program folder: res/tfs<theme>.rsc.
std::string ThemePicturePath(int theme);

}  // namespace tb
