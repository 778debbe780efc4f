#pragma once
#include <cstdint>
#include <string>

#include "core/interface_slot.h"

namespace tb {

// The loaders a saved audio or video song is loaded again through; the start-up registers
// them.
class SyncSongLoader {
 public:
  virtual ~SyncSongLoader() = default;
  virtual void LoadAudioSong(const std::string& path) = 0;
  virtual void LoadVideoSong(const std::string& path) = 0;
};
extern InterfaceSlot<SyncSongLoader> SyncSongLoaderSlot;

// The sync edit list's syllables (or, in chord mode, its chords) stored into the loaded audio
// or video song, then the song loaded again. Songs above 100,000,000 bytes and videos keep
// them in their side sync file in the STORE folder; any other song gets its own block inside
// the file, written on the working copy "temp.tmp3" in the TMP folder and put in place whole,
// into destination (the song itself or a new file), an MP3's lyrics with a fresh SYLT frame.
// countOverride above 0 replaces the list's last slot. A file that cannot be read or written
// throws std::system_error, with the destination as it was. The players must have let go of
// the song file. A multitrack song keeps them in its side file TMP/tmt_syn.ttx (the
// program's own saves in its main track), packed with its header back into its archive,
// which is then loaded again.
void SaveSyncToSongFile(const std::string& destination, int32_t countOverride);
// Locators 1 to 10 of the current song into the audio file's locator block, positions divided
// by factor (halves to even); a song without locators loses its block. Files above
// 100,000,000 bytes and videos are left as they are. False after any error, the file intact.
bool SaveLocatorsToAudioFile(const std::string& path, float factor);
// The current song without its lyric and chord blocks, loaded again; its locator block and
// tags stay.
void RemoveSyncBlocksFromSong();
// The song's side file with the extension in the STORE folder.
std::string StoreSideFile(const std::string& song, const std::string& extension);
// The loaded song's linked ".ttl" or ".tcl" file in the STORE folder deleted after the
// performer agrees; true when it was deleted.
bool DeleteLegacyCompanionFile(const std::string& extension);

}  // namespace tb
