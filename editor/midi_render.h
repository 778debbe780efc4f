#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/midi_song_save.h"

namespace tb {

// What a render to WAV or MP3 hands over between its steps.
struct MidiRenderState {
  bool Running = false;     // a render runs
  bool ExportBusy = false;  // a split or batch render waits for the end of its export itself
  int ExportPercent = 0;
  std::string ExportTarget, ExportSourceMidi;
  bool ExportAsMp3 = false;
  std::array<std::string, 17> ExportedFiles;  // the targets of the last split render
  void reset() { *this = MidiRenderState{}; }
};
MidiRenderState& MidiRender();

// What the save dialog shows while a render runs: the percentage and the file's name; pump
// lets window messages (the Abort button among them) run.
struct MidiRenderHooks {
  std::function<void(int percent, const std::string& fileName)> progress;
  std::function<void()> pump;
  bool batch = false;  // one song of a batch: no waiting window, no lyrics carried
};

// The files a render made, in rendering order; aborted after the Abort button.
struct MidiRenderResult {
  std::vector<std::string> Written;
  bool aborted = false;
};

// The loaded song as the render plays it: the dialog's channels and options, quiet, at a
// fixed tempo, with the drum-effects mode, a closing note and banks above 63 one lower.
bool WriteRenderMidi(const std::string& path, const MidiSaveOptions& options);

// Renders the loaded song offline through the synth into target (WAV, or MP3 by the
// converter), or with options.Split one file per selected channel that sounds (and the click
// track) into folder target, named by PrepareTrackNames. Each file is written beside its
// target and renamed over it once it decodes; a failed render keeps an older file whole. The
// song's locators go into each file; a single render of a song with lyrics (not in a batch) ends
// with the file loaded as the current song carrying its lyrics and chords.
MidiRenderResult RenderMidiToAudio(const std::string& target, const MidiSaveOptions& options, bool asMp3,
                                   const MidiRenderHooks& hooks);
// After a split render with lyrics: the chosen track, renamed to newName when that works
// (mainTrack then names it), becomes the current song and takes the render's chords and
// lyrics; the render's MIDI file goes. Nothing happens when that file holds no lyrics.
void SaveLyricsIntoMainTrack(std::string& mainTrack, const std::string& newName);

// The Abort button while a render or a batch runs: the running export ends (waited for)
// and the render stops.
void AbortMidiRender();

}  // namespace tb
