#pragma once
// For tests only: fakes registered in interface slots for as long as a fixture lives.
#include <memory>
#include <type_traits>
#include <vector>

#include "core/interface_slot.h"

namespace tb::testing {

// Each Add registers a fake over what the slot held; at the end every slot gets back what it
// held before, the latest first. Declare it after the fakes it registers.
class Registrations {
 public:
  template <typename Interface>
  void Add(InterfaceSlot<Interface>& slot, std::type_identity_t<Interface>* impl) {
    held_.push_back(std::make_unique<Held<Interface>>(slot, impl));
  }
  ~Registrations() {
    while (!held_.empty()) held_.pop_back();
  }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <typename Interface>
  struct Held : Base {
    Held(InterfaceSlot<Interface>& slot, Interface* impl) : scoped(slot, impl) {}
    typename InterfaceSlot<Interface>::Scoped scoped;
  };
  std::vector<std::unique_ptr<Base>> held_;
};

}  // namespace tb::testing
