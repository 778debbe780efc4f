#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The loaded song's lyrics and chords as plain text for the sync tools, and the sync edit
// list written back into a MIDI song as lyric events. UI thread, the song stopped.

// The lyrics: the lyric events of a MIDI song (its text events when it took its lyrics from
// them), the timed syllables of an audio or video song. With copy the entries also go to
// the sync edit list (at most 4096) and the result is their number. "n-1" for a song that
// cannot be synchronised, after a message unless quiet. Unless keepNextTitle, the next-song
// line shows that no song follows.
std::string GetSongLyricsText(bool copy, bool quiet, bool keepNextTitle);
// The chord names, one a line, at most 16 characters each; "n-1" for songs that are not
// MIDI, audio or video songs.
std::string GetChordListText();

// The event-list filters: every event of one kind left out, the rest moved down in order,
// the appended events merged in.
void RemoveLyricEventsFromMidi();
void RemoveChordEventsFromMidi();
// Gives the event count left.
int32_t RemoveMarkerEventsFromMidi();

// The sync edit list's entries 0 to its next index (the entry count, when above 0, sets
// that index) appended as lyric events in place of the old lyrics (or chords, in chord
// mode), the events sorted by time. With an entry count above 0 the caller writes the file
// later; otherwise the song is written to path (SaveSongTextEvents). False when the file
// cannot be written, and for a song loaded in the millisecond time base.
bool WriteSyncToMidiEvents(const std::string& path, int32_t entryCount, bool editor);
// The loaded song's own file written to path with its lyric and chord events (text events
// too, when its lyrics or chords came from them; marker events with markers) taken from
// the event list, after the chords of the list are put back as events when it holds more
// than 5; the file's other events stay as they are.
bool SaveSongTextEvents(const std::string& path, bool markers);

}  // namespace tb
