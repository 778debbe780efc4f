#include "core/interface_slot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/interface_slot_reset.h"

namespace tb {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual int Answer() = 0;
};
struct FortyTwo : Greeter {
  int Answer() override { return 42; }
};
struct Seven : Greeter {
  int Answer() override { return 7; }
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

TEST(InterfaceSlot, AScopedRegistrationPutsBackTheOneBefore) {
  FortyTwo window;
  Seven fake;
  GreeterSlot.Set(&window);
  {
    const auto first = GreeterSlot.Register(&fake);
    EXPECT_EQ(GreeterSlot.Get().Answer(), 7);
    {
      const auto inner = GreeterSlot.Register(nullptr);
      EXPECT_FALSE(GreeterSlot.Registered());
    }
    EXPECT_EQ(GreeterSlot.Get().Answer(), 7);
  }
  EXPECT_EQ(GreeterSlot.Get().Answer(), 42);
  GreeterSlot.Set(nullptr);
  {
    const auto only = GreeterSlot.Register(&fake);
    EXPECT_FALSE(Listed("Greeter"));
  }
  EXPECT_TRUE(Listed("Greeter"));
}

TEST(InterfaceSlot, UnregisteringAllEmptiesEverySlot) {
  FortyTwo impl;
  GreeterSlot.Set(&impl);
  UnregisterAllInterfaces();
  EXPECT_FALSE(GreeterSlot.Registered());
  EXPECT_TRUE(Listed("Greeter"));
}

}  // namespace
}  // namespace tb
