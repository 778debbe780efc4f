#pragma once
#include <atomic>

namespace tb {

// Where a subsystem keeps the link its owner registers. Until one registers, and once it
// leaves with Set(nullptr), the do-nothing default answers. The pointer is atomic: some
// links are read from the clock and MIDI input threads while the UI thread registers.
template <typename Link>
class LinkSlot {
 public:
  void Set(Link* link) { link_.store(link); }
  Link& Get() {
    Link* link = link_.load();
    return link ? *link : none_;
  }

 private:
  Link none_;
  std::atomic<Link*> link_{nullptr};
};

}  // namespace tb
