#pragma once
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace tb {

// The names of every interface slot of the program that has no implementation registered.
// After the main window has loaded the list is empty; a test holds the program to that.
std::vector<std::string> UnregisteredInterfaces();

namespace detail {
struct SlotEntry {
  const char* name;
  std::atomic<void*>* pointer;
};
void AddSlot(SlotEntry entry);
}  // namespace detail

// Where a subsystem keeps the implementation of a pure interface that a window or a
// neighbouring subsystem registers. Nothing stands in for it: a call before anything is
// registered is a fault of the start-up and raises std::logic_error. Define slots at
// namespace scope, so that the start-up check knows them all.
template <typename Interface>
class InterfaceSlot {
 public:
  explicit InterfaceSlot(const char* name) : name_(name) { detail::AddSlot({name_, &impl_}); }
  InterfaceSlot(const InterfaceSlot&) = delete;
  InterfaceSlot& operator=(const InterfaceSlot&) = delete;

  // nullptr takes the registration back (a window that closes).
  void Set(Interface* impl) { impl_.store(impl); }

  // A registration for as long as it lives; at its end the one before it is back (a test's
  // fake over the window's, or over none).
  class [[nodiscard]] Scoped {
   public:
    Scoped(InterfaceSlot& slot, Interface* impl) : slot_(slot), previous_(slot.impl_.exchange(impl)) {}
    ~Scoped() { slot_.impl_.store(previous_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    InterfaceSlot& slot_;
    void* previous_;
  };
  Scoped Register(Interface* impl) { return Scoped(*this, impl); }
  bool Registered() const { return impl_.load() != nullptr; }
  Interface& Get() const {
    void* impl = impl_.load();
    if (!impl) throw std::logic_error(std::string("interface not registered: ") + name_);
    return *static_cast<Interface*>(impl);
  }

 private:
  const char* name_;
  std::atomic<void*> impl_{nullptr};
};

}  // namespace tb
