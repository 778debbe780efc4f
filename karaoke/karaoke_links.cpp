#include "karaoke/karaoke_links.h"

#include "karaoke/karaoke_options.h"

namespace tb {
namespace {

KaraokeWindow gDefaultWindow;
KaraokeWindow* gWindow = &gDefaultWindow;

}  // namespace

KaraokeOptions& KarOptions() {
  static KaraokeOptions options;
  return options;
}

KaraokeHostState& KaraokeHost() {
  static KaraokeHostState host;
  return host;
}

void SetKaraokeWindow(KaraokeWindow* window) { gWindow = window ? window : &gDefaultWindow; }

KaraokeWindow& KarWindow() { return *gWindow; }

}  // namespace tb
