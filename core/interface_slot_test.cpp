#include "core/interface_slot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tb {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual int Answer() = 0;
};
struct FortyTwo : Greeter {
  int Answer() override { return 42; }
};

InterfaceSlot<Greeter> gGreeter("Greeter");

bool Listed(const std::string& name) {
  const auto names = UnregisteredInterfaces();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(InterfaceSlot, AnUnregisteredSlotIsListedAndRaises) {
  gGreeter.Set(nullptr);
  EXPECT_TRUE(Listed("Greeter"));
  EXPECT_FALSE(gGreeter.Registered());
  EXPECT_THROW(gGreeter.Get(), std::logic_error);
}

TEST(InterfaceSlot, ARegisteredSlotAnswersUntilTakenBack) {
  FortyTwo impl;
  gGreeter.Set(&impl);
  EXPECT_FALSE(Listed("Greeter"));
  EXPECT_EQ(gGreeter.Get().Answer(), 42);
  gGreeter.Set(nullptr);
  EXPECT_TRUE(Listed("Greeter"));
}

}  // namespace
}  // namespace tb
