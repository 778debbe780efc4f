/*
 * Holds the engine's single options object, created with defaults on first use.
 */
#include "karaoke/karaoke_options.h"

namespace tb {

KaraokeOptions& KarOptions() {
  static KaraokeOptions options;
  return options;
}

}  // namespace tb
