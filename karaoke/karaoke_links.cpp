/*
 * Holds the one host state and the slot through which the engine reaches its registered window.
 */
#include "karaoke/karaoke_links.h"

#include "core/link_slot.h"

namespace tb {
namespace {

LinkSlot<KaraokeWindow> gWindow;

}  // namespace

KaraokeHostState& KaraokeHost() {
  static KaraokeHostState host;
  return host;
}

void SetKaraokeWindow(KaraokeWindow* window) { gWindow.Set(window); }

KaraokeWindow& KarWindow() { return gWindow.Get(); }

}  // namespace tb
