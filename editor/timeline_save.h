#pragma once
#include <cstdint>

#include "editor/lyric_timeline.h"

namespace tb {

// The time line's labels carried into the loaded song: into its lyric or chord model for a
// test play, into its file for a save. Each does nothing while the time line holds no label.
// UI thread.

// The syllables of an audio or video song, with their lines and display times.
void ApplyTimelineToAudioLyrics(const LyricTimeline& t);
// The chords of an audio or video song.
void ApplyTimelineToAudioChords(const LyricTimeline& t);
// The MIDI song's lyric events replaced in memory, its lyric lines built again.
void ApplyTimelineToMidiLyrics(const LyricTimeline& t);
// The MIDI song's chord list and the sync list from the non-empty chord labels; their number.
int32_t ApplyTimelineToMidiChords(const LyricTimeline& t);

// The test play: the labels into the song's model and the song put back at its position with
// them. A MIDI song toggles between playing and paused (PausedByEditor). False for an audio or
// video song: its caller toggles the pause.
bool TestPlayTimeline(const LyricTimeline& t);

// The MIDI song's file written with the time line's lyric or chord events; false when it
// cannot be written.
bool SaveTimelineToMidiSong(const LyricTimeline& t);
// The audio or video song's sync block (or side file) written with the labels and the song
// loaded again; chords of a Lyrics3 tag are converted first once the performer agrees (false
// when they do not). Throws std::system_error when the file cannot be written.
bool SaveTimelineToAudioSong(const LyricTimeline& t);

}  // namespace tb
