#pragma once
#include <functional>
#include <string>

#include "platform/soundedit/sound_editor.h"

namespace tb {

// What the save dialog gives an audio song's export: whether the lyrics and the chords go
// into it; and what it shows meanwhile: the stages' progress and status, the editors' own
// reports (the main editor's or the track editor's), and pump, which lets window messages
// (the Abort button among them) run while an editor works.
struct AudioExportHooks {
  bool karaoke = false, chords = false;
  std::function<void(int percent, const std::string& status)> stage;
  std::function<void(bool mainEditor, soundedit::Operation op, int percent, bool ended)> editorProgress;
  std::function<void()> pump;
};

struct AudioExportResult {
  bool ok = false;       // the target holds the whole export and decodes
  bool aborted = false;  // StopRequested ended it
};

// The current audio song as it plays, into target as a WAV (44.1 kHz stereo) or an MP3: the
// main track (source, or the song's own file when empty; a multitrack song's track 0) with its
// player's key, tempo, level, vocal removal, equaliser and effects, the song's events when the
// performer accepts them, the other tracks and the second track mixed in, cut to the markers
// when the performer wants, with the locators, lyrics and chords written into it. The export
// is made in TMP and replaces target only once it decodes, so a failed or aborted export
// leaves an older target whole; the export then becomes the current song.
AudioExportResult ExportAudioSong(const std::string& target, bool toMp3, const std::string& source,
                                  const AudioExportHooks& hooks);

}  // namespace tb
