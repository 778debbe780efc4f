#pragma once

namespace tb {

// Main player 0 or 1 plays, or the sequencer clock runs; both players are asked every time.
bool IsAudioPlaying();
// The song that plays pauses before its lyrics are edited; a paused or stopped song stays.
void PauseForEditing();
// Closes the CD+G file and the side windows the options window replaces.
void UnloadSideWindows();
// The song's quantize mode on the mixer's quantize buttons 1 to 3.
void ShowQuantizeMode();

}  // namespace tb
