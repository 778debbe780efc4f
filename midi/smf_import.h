#pragma once
#include <string>

#include "platform/midifile/midi_file.h"

namespace tb {

// Turns the file the control has read into the song model: every event into
// SongEventList, tempo changes into TempoMap, the first time signature into the beat
// values, and on the same pass melody notes, marker locators, own-sync lyric lines and
// chords, and XF chords. Expects the tables cleared and the tempo values prepared
// (ReadSongFile does both). Never writes past a table; a file too big for the event table
// or an event the control cannot give ends the import, with EventCount the slots read.
// The caller holds EngineMutex().
void ConvertSongToEvents(MidiFileControl& control);
// Millisecond time base, files of several tracks, after the sort.
void RetimeEventsToMs();
// Tick time base, files of several tracks with own-sync lyrics and chords, after the sort.
void ShiftOwnSyncChordTimes();

// The file-reading core of a song load: clears the song, reads the file through the
// control, prepares the tempo values, converts, sorts and retimes. False when the file
// cannot be read (the control's file is then cleared). The caller holds EngineMutex().
bool ReadSongFile(MidiFileControl& control, const std::string& path);

}  // namespace tb
