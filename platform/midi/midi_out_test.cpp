/*
 * Checks the null output's names, refusals and log, then how the ALSA backend answers numbers
 * outside its list and questions from several threads at once. The ALSA tests run with or without
 * devices, because they take the count as they find it.
 */
#include "platform/midi/midi_out.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace tb {
namespace {

TEST(MidiOut, NullDevicesRecordInOrderAndCanRefuseToOpen) {
  NullMidiBackend backend(2, {"First"});
  EXPECT_EQ(backend.DeviceName(0), "First");
  EXPECT_EQ(backend.DeviceName(1), "Null MIDI 1");
  backend.FailOpen(1);
  EXPECT_EQ(backend.Open(1), nullptr);
  EXPECT_EQ(backend.Open(2), nullptr);
  auto port = backend.Open(0);
  ASSERT_NE(port, nullptr);
  const uint8_t a[] = {0x90, 60, 100}, b[] = {0xFC};
  port->Send(a, 3);
  port->Send(b, 1);
  const auto log = backend.Messages();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{0x90, 60, 100}));
  EXPECT_EQ(log[1].bytes, (std::vector<uint8_t>{0xFC}));
  // Two stamps may be equal, so the check allows it.
  EXPECT_LE(log[0].ns, log[1].ns);
}

TEST(MidiOut, AlsaWithoutDevicesOpensNothing) {
  auto alsa = MakeAlsaBackend();
  const int n = alsa->DeviceCount();
  EXPECT_GE(n, 0);
  EXPECT_EQ(alsa->Open(n), nullptr);
  EXPECT_EQ(alsa->Open(-1), nullptr);
  EXPECT_EQ(alsa->DeviceName(n), "");
}

TEST(MidiOut, AlsaAskedFromSeveralThreadsWhileOpeningGivesOneAnswer) {
  auto alsa = MakeAlsaBackend();
  std::vector<std::future<int>> answers;
  // std::launch::async runs each question on a thread of its own, so that they can meet during the
  // single opening.
  for (int i = 0; i < 4; ++i) answers.push_back(std::async(std::launch::async, [&] { return alsa->DeviceCount(); }));
  const int n = alsa->DeviceCount();
  for (auto& answer : answers) EXPECT_EQ(answer.get(), n);
  // One dropped unasked ends its opening first.
  MakeAlsaBackend().reset();
}

}  // namespace
}  // namespace tb
