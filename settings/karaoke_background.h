#pragma once
#include <string>

namespace tb {

// The karaoke background alone, from "Usa Sfondo", "ImageKar" and "Theme": the user's picture
// when it is there, else the theme's; empty while backgrounds are off. False when the picture
// cannot be read: the one in use stays.
bool ReloadKaraokeBackground();
// A picture drawn for a song becomes the karaoke background, whatever "Usa Sfondo" says, and
// "ImageKar"; false, with nothing changed, when it cannot be read.
bool LoadDefaultBackground(const std::string& path);

}  // namespace tb
