#pragma once
#include <atomic>

namespace tb {

// Set when the user asks a long operation to stop (waiting window, export, medley editor);
// long operations read it between their steps. Atomic: workers read it too.
inline std::atomic<bool> AbortRequested{false};

}  // namespace tb
