#pragma once
#include <string>

namespace tb {

// An MP3+ song carries its second track inside its own tag: this loads it into player 17
// from memory. With checkOnly it only tells whether the file carries one. An object of
// 1025 bytes or fewer counts as none.
bool LoadEmbeddedSecondTrack(const std::string& path, bool checkOnly);

}  // namespace tb
