#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The extra tracks of a multitrack song, each on its own player of MultitrackPlayerMap: from a
// .tmt archive (isArchive) or, for a main MP3 or WAV file, from the other MP3 and WAV files of
// its folder. Fills the track table; for an archive the main track is unpacked into the work
// folder and its path is the result, else the result is empty. A damaged archive or a 16th
// extra track shows "Invalid TMT file!" and keeps the tracks loaded so far.
std::string LoadMultitrack(const std::string& path, bool isArchive);

// The track players' equaliser bands: added for a multitrack song (remove false), taken off
// again for any other song (remove true). Each runs once per change of song kind.
void SetTrackEqBands(bool remove);
// Detaches the track players' level meters for a multitrack song; clearOnly re-arms it.
void ResetTrackMeters(bool clearOnly);
// Routes each track to the device of its output with its balance (restore false), or every
// track back to output 1 (restore true).
void ApplyTrackOutputs(bool restore);
// The multitrack master volume in percent; every loaded track takes its volume again.
void SetMultitrackMasterVolume(int16_t scale);
// Stops and closes the 16 track players.
void CloseMultitrackPlayers();

// The main track's file name in a multitrack header file: the sixth field, 255 characters
// from byte 1024, trimmed; empty when the file is shorter or missing.
std::string ReadTmtMainTrackName(const std::string& headerPath);
std::string TmtMainTrackNameOf(std::string_view header);

// The three remembered switches, back to their start (tests).
void ResetMultitrackSwitches();

}  // namespace tb
