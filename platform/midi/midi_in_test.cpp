/*
 * Checks the null input's names, its limit of one open input and its delivery, then that the
 * RtMidi backend refuses numbers outside its list. The second test holds with or without devices,
 * since it asks for the count first.
 */
#include "platform/midi/midi_in.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(NullMidiIn, DeliversToTheOpenInputOnly) {
  NullMidiInBackend backend(2, {"Keys"});
  EXPECT_EQ(backend.DeviceName(0), "Keys");
  EXPECT_EQ(backend.DeviceName(1), "Null MIDI In 1");
  EXPECT_EQ(backend.DeviceName(2), "");
  EXPECT_FALSE(backend.Deliver({0x90, 60, 100}));
  EXPECT_EQ(backend.Open(2, [](const uint8_t*, size_t) {}), nullptr);

  std::vector<std::vector<uint8_t>> got;
  // The handler writes to got by reference; got is declared first, so it outlives the port.
  auto port = backend.Open(1, [&](const uint8_t* b, size_t n) { got.emplace_back(b, b + n); });
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(backend.OpenIndex(), 1);
  EXPECT_EQ(backend.Open(0, [](const uint8_t*, size_t) {}), nullptr);  // one input at a time
  EXPECT_TRUE(backend.Deliver({0x90, 60, 100}));
  EXPECT_TRUE(backend.Deliver({0xC0, 5}));
  port.reset();
  EXPECT_FALSE(backend.Deliver({0x80, 60, 0}));
  EXPECT_EQ(backend.OpenIndex(), -1);
  EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{{0x90, 60, 100}, {0xC0, 5}}));
}

// Without ALSA MIDI devices the backend simply has none.
TEST(AlsaMidiIn, OpeningANonexistentInputFails) {
  auto backend = MakeAlsaInBackend();
  const int n = backend->DeviceCount();
  EXPECT_GE(n, 0);
  // Numbers run from 0, so n is one past the last: with two devices this asks for number 2.
  EXPECT_EQ(backend->Open(n, [](const uint8_t*, size_t) {}), nullptr);
  EXPECT_EQ(backend->Open(-1, [](const uint8_t*, size_t) {}), nullptr);
}

}  // namespace
}  // namespace tb
