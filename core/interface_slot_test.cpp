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

InterfaceSlot<Greeter> GreeterSlot("Greeter");

bool Listed(const std::string& name) {
  const auto names = UnregisteredInterfaces();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(InterfaceSlot, AnUnregisteredSlotIsListedAndRaises) {
  GreeterSlot.Set(nullptr);
  EXPECT_TRUE(Listed("Greeter"));
  EXPECT_FALSE(GreeterSlot.Registered());
  EXPECT_THROW(GreeterSlot.Get(), std::logic_error);
}

TEST(InterfaceSlot, ARegisteredSlotAnswersUntilTakenBack) {
  FortyTwo impl;
  GreeterSlot.Set(&impl);
  EXPECT_FALSE(Listed("Greeter"));
  EXPECT_EQ(GreeterSlot.Get().Answer(), 42);
  GreeterSlot.Set(nullptr);
  EXPECT_TRUE(Listed("Greeter"));
}

}  // namespace
}  // namespace tb
