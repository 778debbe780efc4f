#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Fills the lyric model and the chord list of an audio song from every place that can hold
// them, in a fixed order: the linked ".ttl" and ".tcl" files in the STORE folder, a
// multitrack archive's sync file, the SYLT frame or own sync block and the Lyrics3 tag of the
// file, its chord sync block and chord tail block, the side sync file, the LRC and SRT files.
// Then the chords take the user's notation and the song's transposition. Unless keepAsRead,
// timed syllables are split at their line breaks ("mp3txt_optimize") and take the letter case
// ("ulcaseKar"). A song on a network share is read from a local copy.
void LoadAudioLyricsChords(const std::string& path, bool keepAsRead);

// When the song has a key or chords: the chords' notation read from their names, turned to
// the user's, and the list moved by semitones. False when there was nothing to prepare.
bool ApplySongChordNotation(int32_t semitones);

// Whether the last load found a linked lyrics and a linked chords file.
bool LinkedLyricsFound();
bool LinkedChordsFound();

}  // namespace tb
