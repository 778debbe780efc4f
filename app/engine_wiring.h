#pragma once

namespace tb {

// Registers, once at start-up, every engine's implementation of the pure interfaces that
// other engines call. Windows register their own when they load.
void WireEngines();

}  // namespace tb
