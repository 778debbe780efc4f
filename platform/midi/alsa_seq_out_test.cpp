#include "platform/midi/alsa_seq_out.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tb::seq {
namespace {

constexpr int64_t kMs = 1000000;

TEST(SequencerOut, TimedMessagesLeaveTheirLeadAfterTheirMomentAndNeverOvertake) {
  struct Case {
    int64_t due, now, last, leaves;
  } cases[] = {
      {100 * kMs, 99 * kMs, 0, 100 * kMs + kQueueLeadNs},        // handed over early: its moment
      {100 * kMs, 100 * kMs + kQueueLeadNs / 2, 0, 100 * kMs + kQueueLeadNs},  // within the lead
      {100 * kMs, 105 * kMs, 0, 105 * kMs},                      // past its lead: at once
      {0, 50 * kMs, 0, 50 * kMs},                                // untimed: now
      {0, 50 * kMs, 51 * kMs, 51 * kMs},                         // a stop's note-off after the notes queued
      {40 * kMs, 39 * kMs, 42 * kMs, 42 * kMs},                  // not before the one sent before it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeavingNs(c.due, c.now, c.last), c.leaves) << c.due << " " << c.now << " " << c.last;
  }
}

// What libasound's own MIDI decoder makes of our event: the bytes we were given.
std::vector<uint8_t> Decoded(const snd_seq_event_t& ev) {
  snd_midi_event_t* parser = nullptr;
  EXPECT_EQ(snd_midi_event_new(256, &parser), 0);
  snd_midi_event_no_status(parser, 1);
  uint8_t out[256];
  const long n = snd_midi_event_decode(parser, out, sizeof out, &ev);
  snd_midi_event_free(parser);
  return n > 0 ? std::vector<uint8_t>(out, out + n) : std::vector<uint8_t>{};
}

TEST(SequencerOut, EveryMessageThePortsTakeBecomesTheSameBytesAgain) {
  const std::vector<std::vector<uint8_t>> messages = {
      {0x80, 60, 0},     {0x93, 60, 100},  {0x90, 61, 0},  {0xA1, 64, 33}, {0xB9, 7, 127},
      {0xCF, 19},        {0xD2, 90},       {0xE0, 0, 64},  {0xE5, 127, 127}, {0xE5, 0, 0},
      {0xF1, 0x35},      {0xF2, 0x10, 0x22}, {0xF3, 5},    {0xF6},          {0xF8},
      {0xFA},            {0xFB},           {0xFC},         {0xFE},          {0xFF},
      {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
  };
  for (const auto& m : messages) {
    snd_seq_event_t ev;
    ASSERT_TRUE(EncodeEvent(m.data(), m.size(), ev)) << int(m[0]);
    EXPECT_EQ(Decoded(ev), m) << int(m[0]);
  }
}

TEST(SequencerOut, BytesThatMakeNoMessageAreRefused) {
  const std::vector<std::vector<uint8_t>> bad = {
      {}, {0x40, 1, 2}, {0x90, 60}, {0xC0}, {0xC0, 1, 2}, {0xF0, 0x41, 0x10}, {0xF0}, {0xF4}, {0xFD}, {0xF8, 0},
  };
  for (const auto& m : bad) {
    snd_seq_event_t ev;
    EXPECT_FALSE(EncodeEvent(m.data(), m.size(), ev)) << (m.empty() ? -1 : int(m[0]));
  }
}

// With the machine's sequencer: a client of the test's own takes what our port sends and
// stamps its arrival.
class Receiver {
 public:
  Receiver() {
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
      seq_ = nullptr;
      return;
    }
    snd_seq_set_client_name(seq_, "Tamboro test in");
    port_ = snd_seq_create_simple_port(seq_, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  }
  ~Receiver() {
    if (seq_) snd_seq_close(seq_);
  }
  bool Open() const { return seq_ && port_ >= 0; }
  std::string NamePrefix() const { return "Tamboro test in:in " + std::to_string(snd_seq_client_id(seq_)) + ":"; }

  // The next event within two seconds, with the moment it came; false when none came.
  bool Next(snd_seq_event_t& out, int64_t& atNs) {
    const int64_t end = MidiClockNs() + 2000 * kMs;
    while (MidiClockNs() < end) {
      snd_seq_event_t* ev = nullptr;
      if (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
        atNs = MidiClockNs();
        out = *ev;
        if (ev->type == SND_SEQ_EVENT_PORT_SUBSCRIBED) continue;
        return true;
      }
      pollfd fd{};
      snd_seq_poll_descriptors(seq_, &fd, 1, POLLIN);
      poll(&fd, 1, 10);
    }
    return false;
  }

 private:
  snd_seq_t* seq_ = nullptr;
  int port_ = -1;
};

TEST(SequencerOut, APortsMessagesArriveAtTheirMomentInTheOrderSent) {
  Receiver in;
  if (!in.Open()) GTEST_SKIP() << "this machine has no ALSA sequencer";
  auto backend = MakeSequencerBackend();
  int index = -1;
  for (int i = 0; i < backend->DeviceCount(); ++i) {
    if (backend->DeviceName(i).rfind(in.NamePrefix(), 0) == 0) index = i;
  }
  ASSERT_GE(index, 0);
  auto port = backend->Open(index);
  ASSERT_NE(port, nullptr);
  const uint8_t on[] = {0x90, 60, 100}, off[] = {0x80, 60, 0};
  const int64_t due = MidiClockNs() + 30 * kMs;
  ASSERT_EQ(port->SendAt(on, 3, due), due + kQueueLeadNs);
  // Untimed, sent after it: it waits for the note it ends.
  ASSERT_GE(port->SendAt(off, 3, 0), due + kQueueLeadNs);
  snd_seq_event_t ev;
  int64_t first = 0, second = 0;
  ASSERT_TRUE(in.Next(ev, first));
  EXPECT_EQ(ev.type, SND_SEQ_EVENT_NOTEON);
  ASSERT_TRUE(in.Next(ev, second));
  EXPECT_EQ(ev.type, SND_SEQ_EVENT_NOTEOFF);
  EXPECT_GE(first, due + kQueueLeadNs - kMs);  // the queue's clock is found within that
  EXPECT_LE(first, due + kQueueLeadNs + 20 * kMs);
  EXPECT_GE(second, first);
}

// Opening reads ALSA's configuration, whose hooks map the sound server's library and ask the
// server: a backend made and dropped unasked reads nothing, its first question does.
TEST(SequencerOut, TheSequencerIsOpenedByTheFirstQuestionNotByTheBackendsMaking) {
  // In a process of its own: ALSA reads its configuration once a process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto ask = [] {
    MakeSequencerBackend().reset();
    const bool readAtMaking = snd_config != nullptr;
    MakeSequencerBackend()->DeviceCount();
    std::fprintf(stderr, "[%d] [%d]\n", readAtMaking, snd_config != nullptr);
    std::exit(0);
  };
  EXPECT_EXIT(ask(), ::testing::ExitedWithCode(0), "\\[0\\] \\[1\\]");
}

}  // namespace
}  // namespace tb::seq
