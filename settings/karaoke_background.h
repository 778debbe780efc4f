#pragma once

namespace tb {

// The karaoke background alone, from "Usa Sfondo", "ImageKar" and "Theme": the user's picture
// when it is there, else the theme's; empty while backgrounds are off. False when the picture
// cannot be read: the one in use stays.
bool ReloadKaraokeBackground();

}  // namespace tb
