/*
 * Keeps one program-wide set of song editor values and registers its reset.
 */
#include "editor/song_editor_state.h"

#include "core/program_reset.h"

namespace tb {

SongEditorState& SongEditor() {
  static SongEditorState state;
  return state;
}
const ProgramStateReset kSongEditorReset("SongEditor", [] { SongEditor().reset(); });

}  // namespace tb
