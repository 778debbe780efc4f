#pragma once

namespace tb {

// The song list's total playing time, added up file by file in the waiting window, which
// stays open with the total; closing it stops the count. The booking list's entries, or
// every cell of the song grid column by column.
void ComputeListTotalTime();
void ComputeGridTotalTime();

}  // namespace tb
