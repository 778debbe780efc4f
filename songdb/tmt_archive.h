#pragma once
#include <array>
#include <string>
#include <vector>

namespace tb {

// The multitrack archive ".tmt" of the loaded multitrack song: its tracks, the header record
// "_tmtheader.h" of the TMP folder and the song's linked picture or PDF, text and sync file,
// in one ZIP under the program's archive password (an archive without one opens too).
using TmtTrackFlags = std::array<bool, 16>;

enum class TmtEntryKind { Track, Header, Companion };
// By name alone: "MP3" or "WAV" at the end is a track, ".H" the header, the rest companions.
TmtEntryKind TmtEntryKindOf(const std::string& name);

// Packs the flagged tracks of the loaded song, the header of the TMP folder and the linked
// media and text file as asked. The archive is written beside its path and renamed over it;
// throws std::runtime_error when it cannot be made, and the old file stays.
void CreateTmtArchive(const std::string& archivePath, bool includeMedia, bool includeText,
                      const TmtTrackFlags& saveFlags);
// Into folder, each by its base name: the flagged tracks (matched exactly by the loaded
// song's track names), the header when withHeader, the companions unless tracksOnly.
// Empty, "..", absolute and link entries are never written; sizes are capped by the
// extraction limits. Throws std::runtime_error when the archive cannot be opened.
void ExtractTmtTracks(const std::string& archivePath, const std::string& folder, const TmtTrackFlags& tracks,
                      bool withHeader, bool tracksOnly);
// Writes the archive again from all its tracks and companions, less the removed files and
// with the listed files in (a missing one is passed over), through the work folder
// TMP/tmtmp. The new archive replaces the old one only once whole. An error is shown
// ("Error in procedure TMT_REMOVESINGLE"); false then.
bool RebuildTmtArchive(const std::string& archivePath, const std::string& removedMedia,
                       const std::string& removedText, const std::vector<std::string>& files);
// Stops and closes the players of the loaded song's tracks, so that the archive they read
// from may be rewritten.
void CloseTmtTrackChannels();

}  // namespace tb
