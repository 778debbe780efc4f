#pragma once
#include <string>

namespace tb {

// The end of a sync run: the sync edit list's entries stored into the loaded song, after
// the performer chose where (a MIDI song overwritten or saved as a new MIDI file, an audio
// song into itself or into a copy; a video or multitrack song always into itself), or
// without a question while UnattendedSyncSave is set. A database song with lyrics gets its
// "K" mark. The list is emptied and the sync window hidden (unless an unattended audio or
// video save keeps it), SyncKeysActive cleared. A failed write reports the error once and
// keeps the entries, the window and SyncKeysActive, so that the performer can try again.
// A MIDI song is loaded again from its own file. UI thread.
void EndSyncSession();

// The message of a song or songbook file that could not be saved, with its possible causes.
std::string SaveFailureText();

}  // namespace tb
