#pragma once
// The main window's notice line and its captions, as the song loaders tell them.
#include <string>

#include "midi/midi_events.h"

namespace tb::midi {

inline void Notice(const std::string& text) { Raise(&MidiEvents::NotificationShown, text); }
inline void ShowCaption(Caption caption, const std::string& text) { Raise(&MidiEvents::CaptionChanged, caption, text); }

}  // namespace tb::midi
