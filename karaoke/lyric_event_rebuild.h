#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The rebuilds write the song's lyrics and chords back into its event list as lyric meta
// events appended after the last event; the event count stays and Song().AppendedEventCount
// says how many follow it. Old lyric and chord events are left in place with empty texts.
void RebuildLyricEvents();         // controller-sync songs
void RebuildChordEvents();         // chords only, without stepping
void RebuildChordAndTextEvents();  // other songs: chords from the chord list
// Appends one lyric event (FF 05) at index count + AppendedEventCount; nothing past the
// last event slot.
void AppendCollectedLyricEvent(const std::string& text, int32_t time);
// The same with the text "%" + name + " ".
void AppendChordLyricEvent(const std::string& name, int32_t time);

}  // namespace tb
