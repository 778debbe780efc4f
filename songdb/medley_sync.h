#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// Timed lyrics (or, in chord mode, chords) taken over from another song into the sync edit
// list, then stored into the current song as a finished tapping run is (EndSyncSession).

// The lyric events (text events where the song took its lyrics from them), or the chords,
// of a MIDI or KAR file, at their times in milliseconds, after an empty start entry.
// "mticks" and SongKind stay.
void ImportLyricsFromMidiFile(const std::string& path);

// The synchronised syllables, or chords, of an audio song whose source times lie within
// from..to (both inclusive), each at floor(time / factor) - offset, not below 0, in the
// slot it had (a chord one slot after the start entry). keepEntries leaves the list for the caller instead of ending the run.
void ImportAudioSyncRange(const std::string& path, double factor, int32_t offset, int32_t from, int32_t to,
                          bool keepEntries);

struct MedleyPart {
  std::string path;
  int32_t start = 0, end = 0;  // ms of the part song
};
// The parts' ranges played back to back: each part's entries after the previous part's last
// one, at the sum of the earlier parts' lengths plus their time in the range; the last timed
// entry of each part ends with "-->". The entries follow an empty start entry.
void BuildMedleySync(const std::vector<MedleyPart>& parts);
// The current song's locators emptied, then one per track (locator t + 1) at the medley's time
// of its part, named by the first 16 characters of its song's name: each part begins where
// the previous one's span (start to end) ends, the first at 1 ms. A part that starts at its
// song's beginning gets none, a track whose span ends at 0 or before takes no part. The
// locators are marked for the song file's locator block.
void BuildMedleyMarkers(const std::vector<MedleyPart>& tracks);

}  // namespace tb
