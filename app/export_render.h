#pragma once
#include <string>

namespace tb {

// A MIDI song exported to an audio file through the synth stream: what the save window
// leaves to the end of the render.
struct ExportRenderState {
  bool ExportWaiting = false;    // the save window waits for the end itself
  std::string ExportTargetPath;  // the file the export writes
  void reset() { *this = ExportRenderState{}; }
};
ExportRenderState& ExportRender();

// The sound rendered before it is converted to the chosen format (TMP/temp_exp.wav).
std::string ExportTemporaryWavPath();

}  // namespace tb
