#pragma once

namespace tffplayer {

// Asks the scheduler to run the calling thread in slices of sliceUs microseconds: a thread
// that wakes for each frame is then run soon after it wakes, also with every core busy. No
// privilege is needed; kernels before 6.12 keep their own slice.
void AskShortSlices(int sliceUs);

}  // namespace tffplayer
