#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The playing time of an audio or video file in milliseconds; 0 when it cannot be read (a
// MIDI file, a missing one).
int64_t GetAudioFileLength(const std::string& path);

// The song list's total playing time, added up file by file in the waiting window, which
// stays open with the total; closing it stops the count. The booking list's entries, or
// every cell of the song grid column by column.
void ComputeListTotalTime();
void ComputeGridTotalTime();

}  // namespace tb
