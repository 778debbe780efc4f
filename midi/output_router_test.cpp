/*
 * Drives the router through fake ports, a fake synth and a fake recorder, and compares what
 * reached them. Each test sets settings, channel entries and run flags, sends messages and reads
 * the log, where "2:94 3C 64" is port 2 with its bytes and an S prefix marks the synth with its
 * message kind. Changes to settings that the router reads through Routing() need
 * DeriveRoutingSettings before they count. The last test works without the fixture and brings its
 * own queued port to check due moments and lateness.
 */
#include "midi/output_router.h"

#include <gmock/gmock.h>

#include "midi/midi_test_fakes.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RouterTest : public MidiEngineTest {};

TEST_F(RouterTest, PortsGetTheChannelsRoutingAndTheRecorderTheOriginal) {
  UsePorts();
  Channels().ChannelState[3].OutputPort = 2;
  Channels().ChannelState[3].OutputChannel = 5;
  RunFlags().MidiRecordingOn = true;
  SendMidiShort(0x92, 60, 100, false);
  SendMidiShort(0xFC, 0, 0, false);  // not a channel message: the selected port, unchanged
  // 0x92 is channel 3, so output channel 5 makes it 0x94 and the channel's port 2 takes it; 60 and
  // 100 are 3C and 64.
  EXPECT_THAT(Sent(), ElementsAre("2:94 3C 64", "0:FC"));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[0].bytes, (Bytes{0x92, 60, 100}));
}

TEST_F(RouterTest, SynthTakesRoutedAndDirectMessagesAndMidiPlusTseCopiesToTheSelectedPort) {
  OpenAllPorts();
  Settings().midiTse = true;
  Settings().MidiDevice0ForFirstDefaultWindow = 1;
  DeriveRoutingSettings();
  Channels().ChannelState[1].OutputPort = 2;  // the copy ignores the channel's port
  Channels().ChannelState[1].OutputChannel = 4;
  RunFlags().MidiRecordingOn = true;
  SendMidiShort(0x90, 60, 100, false);
  SendMidiShort(0x90, 61, 100, true);
  // S3 is the routed kind and S128 the direct one. Output channel 4 turns 0x90 into 0x93; the
  // direct message keeps 0x90 at the synth, yet its copy on port 1 has 0x93.
  EXPECT_THAT(Sent(), ElementsAre("S3:93 3C 64", "1:93 3C 64", "S128:90 3D 64", "1:93 3D 64"));
  ASSERT_EQ(recorder.events.size(), 1u);  // direct messages are never recorded
}

TEST_F(RouterTest, SilentCasesSendNothingButStillRecord) {
  UsePorts();
  RunFlags().MidiRecordingOn = true;
  RunFlags().SilentRecording = true;
  SendMidiShort(0x90, 60, 100, false);
  RunFlags().SilentRecording = false;
  RunFlags().VideoCaptureRunning = true;
  SendMidiShort(0x90, 62, 100, false);
  SendMidiShort(0x90, 63, 100, true);
  EXPECT_THAT(Sent(), IsEmpty());
  // The first two messages are recorded, one under each kind of silence; the third is direct and
  // leaves no event.
  EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(RouterTest, BadBytesAndClosedOrMissingPortsSendNothing) {
  UsePorts();
  SendMidiShort(0x90, 200, 10, false);  // a data byte above 127
  SendMidiShort(0xC0, 130, 0, false);
  SendMidiShort(0x40, 1, 2, false);     // no status
  // 9 is within the slot table, so it is the closed slot that stops the message, not the range
  // check.
  Channels().ChannelState[1].OutputPort = 9;  // no such port
  SendMidiShort(0x90, 60, 1, false);
  SendMidiShortToPort(0x99, 33, 100, 7, true);
  // From here even port 0, which exists, must refuse both short messages and SysEx.
  CloseMidiOutputs();
  SendMidiShortToPort(0x99, 33, 100, 0, true);
  SendSysExText(0, "F0 7E 7F 09 01 F7");
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(RouterTest, ToPortSkipsRoutingAndRecording) {
  OpenAllPorts();
  // Set to prove it is ignored: 0x99 is channel 10 and must come out as 99 both times.
  Channels().ChannelState[10].OutputChannel = 3;
  RunFlags().MidiRecordingOn = true;
  SendMidiShortToPort(0x99, 33, 110, 2, false);  // synth on: to the synth unchanged
  SendMidiShortToPort(0x99, 34, 110, 2, true);   // forced to the port
  SendMidiShortToPort(0xF8, 0, 0, 2, true);      // not a channel message: dropped
  EXPECT_THAT(Sent(), ElementsAre("S3:99 21 6E", "2:99 22 6E"));
  EXPECT_THAT(recorder.events, IsEmpty());
}

TEST_F(RouterTest, SysExTextParsingAndLengthLimits) {
  UsePorts();
  SendSysExText(1, "F0 7E 7F 9 1 F7");
  SendSysExText(1, "F0 7E 7F 09 01 F7 ");  // a blank at the end adds a byte 0
  SendSysExText(1, "F0 F7");                // two bytes: too short
  SendSysExText(1, "F0 123 F7");            // a piece of three digits is no byte
  std::string longest = "F0";
  // F0, 124 data bytes and F7 make 126, the longest SysEx the router takes; the last call goes one
  // byte over.
  for (int i = 0; i < 124; ++i) longest += " 01";
  SendSysExText(1, longest + " F7");         // 126 bytes
  SendSysExText(1, longest + " 01 F7");      // 127 bytes
  const auto sent = Sent();
  // Three of the six texts pass: the padded one, the one with the added zero and the one of 126
  // bytes.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "1:F0 7E 7F 09 01 F7");
  EXPECT_EQ(sent[1], "1:F0 7E 7F 09 01 F7 00");
  EXPECT_EQ(ports->Messages()[2].bytes.size(), 126u);
}

TEST_F(RouterTest, SongSysExGoesToPortsOnlyWithTheSynthOffAndLyricSyncIsNeverRecorded) {
  OpenAllPorts();
  RunFlags().MidiRecordingOn = true;
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  const std::string sync("\xF0\x00\x20\x24\x00\x08\xF7", 7);
  const std::string gm("\xF0\x7E\x7F\x09\x01\xF7", 6);
  SendSysExBytes(gm);  // synth on: nothing sent, still recorded
  EXPECT_THAT(Sent(), IsEmpty());
  ASSERT_EQ(recorder.events.size(), 1u);
  // The recorder gets F0 as the status, so the data text begins at the second byte.
  EXPECT_EQ(recorder.events[0].dataText, gm.substr(1));
  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  SendSysExBytes(sync);
  EXPECT_THAT(Sent(), ElementsAre("0:F0 00 20 24 00 08 F7"));
  EXPECT_EQ(recorder.events.size(), 1u);
  // SendSysExText has no lyric sync test, so the same bytes that SendSysExBytes kept from the
  // recorder now add an event.
  SendSysExText(0, "F0 00 20 24 00 08 F7");  // as text to port 0 it is recorded
  EXPECT_EQ(recorder.events.size(), 2u);
  Clear();
  // SysexMode is read straight from the settings, so nothing has to be derived before the next
  // send, which goes to all three open ports.
  Settings().SysexMode = 1;
  SendSysExBytes(gm);
  EXPECT_THAT(Sent(), ElementsAre("0:F0 7E 7F 09 01 F7", "1:F0 7E 7F 09 01 F7",
                                  "2:F0 7E 7F 09 01 F7"));
}

TEST_F(RouterTest, DeviceResetsByMode) {
  UsePorts();
  const char* want[] = {"F0 41 10 42 12 40 00 7F 00 41 F7", "F0 7E 7F 09 01 F7",
                        "F0 43 10 4C 00 00 7E 00 F7",       "F0 7E 7F 09 03 F7",
                        "F0 7E 7F 09 02 F7",                "F0 7E 7F 09 00 F7"};
  // Mode 6 is one past the reset table and must send nothing.
  for (int mode = 0; mode <= 6; ++mode) {
    Clear();
    Settings().ResetMode = static_cast<uint8_t>(mode);
    SendDeviceReset(1);
    if (mode <= 5) {
      EXPECT_THAT(Sent(), ElementsAre(std::string("1:") + want[mode])) << mode;
    } else {
      EXPECT_THAT(Sent(), IsEmpty());
    }
  }
}

TEST_F(RouterTest, OpeningPortsByTheSettings) {
  // The synth alone needs no port: nothing opens.
  OpenMidiOutputs();
  EXPECT_EQ(ports->OpenCount(), 0);
  EXPECT_EQ(GetMidiOutState(0), "CLOSE");
  // A selected port past the devices falls back to port 0, which opens with its reset.
  Settings().SoundFonts = false;
  // Past the three devices, so opening has to choose port 0 and write that back to the setting.
  Settings().MidiDevice0ForFirstDefaultWindow = 5;
  DeriveRoutingSettings();
  OpenMidiOutputs();
  EXPECT_EQ(Settings().MidiDevice0ForFirstDefaultWindow, 0);
  EXPECT_EQ(GetMidiOutState(0), "OPEN");
  EXPECT_EQ(GetMidiOutState(1), "CLOSE");
  // 40 + 1 is beyond the 34 slots, which gives an empty state instead of "CLOSE".
  EXPECT_EQ(GetMidiOutState(40), "");
  EXPECT_THAT(Sent(), ElementsAre("0:F0 41 10 42 12 40 00 7F 00 41 F7"));
  // Port 2 refuses to open while allowMMout asks for all ports, so port 1 must open regardless of
  // the failure.
  ports->FailOpen(2);
  Settings().allowMMout = true;
  Settings().resetGSPrimaDellaSong = false;
  OpenMidiOutputs();
  EXPECT_EQ(GetMidiOutState(1), "OPEN");
  EXPECT_EQ(GetMidiOutState(2), "CLOSE");  // a failed open stays closed, silently
  CloseMidiOutputs();
  EXPECT_EQ(GetMidiOutState(0), "CLOSE");
  EXPECT_EQ(GetMidiOutState(1), "CLOSE");
}

TEST_F(RouterTest, DeviceListCapsAtSixteenAndHidesTheRest) {
  SetMidiPortBackend(std::make_unique<NullMidiBackend>(20));
  EXPECT_EQ(MidiOutPortCount(), 16);
  SetMidiPortBackend(std::make_unique<NullMidiBackend>(2, std::vector<std::string>{"Synth A", "TSD box"}));
  ListMidiOutDevices();
  // All 16 items are reported for two devices. Each log entry starts with the item number,
  // followed by the device text or "hidden".
  ASSERT_EQ(transport.menu.size(), 16u);
  EXPECT_EQ(transport.menu[0], "1 1: Synth A");
  EXPECT_EQ(transport.menu[1], "2 2: TSD box");
  EXPECT_EQ(transport.menu[2], "3 hidden");
}

// Devices that count how often they were counted.
class CountedPorts : public NullMidiBackend {
 public:
  CountedPorts() : NullMidiBackend(3) {}
  int DeviceCount() override {
    ++counted;
    return NullMidiBackend::DeviceCount();
  }
  int counted = 0;
};

TEST_F(RouterTest, DevicesAreCountedAtTheFirstQuestionNotWhenInstalled) {
  // The sequencer may still be opening when its backend is installed.
  auto backend = std::make_unique<CountedPorts>();
  // The router takes ownership below, so a plain pointer is kept to read the counter; it is good
  // as long as this backend stays installed.
  CountedPorts* ports = backend.get();
  SetMidiPortBackend(std::move(backend));
  EXPECT_EQ(ports->counted, 0);
  EXPECT_EQ(MidiOutPortCount(), 3);
  EXPECT_EQ(MidiOutDeviceText(3), "3: Null MIDI 2");
  // Two questions, one count: the second was answered from the cached number.
  EXPECT_EQ(ports->counted, 1);
  ReloadMidiFileHost();
  // The reload only drops the cached count; the next question makes the backend count again.
  EXPECT_EQ(ports->counted, 1);
  EXPECT_EQ(MidiOutPortCount(), 3);
  EXPECT_EQ(ports->counted, 2);
}

TEST_F(RouterTest, TsdInitGoesOnlyToTsdDevices) {
  auto backend = std::make_unique<NullMidiBackend>(2, std::vector<std::string>{"Synth A", "my tsd"});
  NullMidiBackend* log = backend.get();
  SetMidiPortBackend(std::move(backend));
  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  // Opens both ports, so that the silence of port 0 shows the name test at work and not a closed
  // port.
  Settings().allowMMout = true;
  // Otherwise opening would send resets, and the log would hold more than the one message.
  Settings().resetGSPrimaDellaSong = false;
  OpenMidiOutputs();
  SendTsdPortInit();
  ASSERT_EQ(log->Messages().size(), 1u);
  EXPECT_EQ(log->Messages()[0].port, 1);
  EXPECT_EQ(log->Messages()[0].bytes, (Bytes{0xF0, 0x4D, 0x4D, 0x4D, 0x10, 0xF7}));
}

TEST_F(RouterTest, SynthRestartPassesTheSettings) {
  Settings().tsepoly = 128;
  Settings().CSF2 = "/sf/a.sf2";
  Settings().revlev = 90;
  Settings().MIDISYNTHCHRD = -12;
  InitSynthEngine();
  // The engine has to stop before it starts again, and the send levels and tuning follow the
  // start.
  EXPECT_THAT(synth->calls, ElementsAre("stop 0", "init 128 100 /sf/a.sf2 0", "rev 90 150", "tune -12"));
}


// A port with a queue: it is handed each message's due moment and leaves late only when the
// message came later than its lead allows.
class QueuedPorts : public MidiPortBackend {
 public:
  // Keeps a plain pointer to its backend, which works because the router closes its ports before
  // it lets a backend go.
  struct Port : MidiOutPort {
    explicit Port(QueuedPorts* owner) : owner(owner) {}
    bool Send(const uint8_t*, size_t) override { return false; }
    int64_t SendAt(const uint8_t*, size_t, int64_t dueNs) override {
      owner->dues.push_back(dueNs);
      // A timed message leaves at its due moment plus the lead plus lateBy, so after the router
      // takes off the lead the lateness is exactly lateBy.
      return dueNs == 0 ? MidiClockNs() : dueNs + kLead + owner->lateBy;
    }
    int64_t LeadNs() const override { return kLead; }
    QueuedPorts* owner;
  };
  static constexpr int64_t kLead = 1000000;
  int DeviceCount() override { return 1; }
  std::string DeviceName(int) override { return "Queue"; }
  std::unique_ptr<MidiOutPort> Open(int) override { return std::make_unique<Port>(this); }
  std::vector<int64_t> dues;
  int64_t lateBy = 0;
};

TEST(RouterLatenessTest, AQueuedPortGetsEachMomentAndIsLateOnlyPastItsLead) {
  testing::UseDefaultSettings();
  auto backend = std::make_unique<QueuedPorts>();
  QueuedPorts* queue = backend.get();
  SetMidiPortBackend(std::move(backend));
  Settings().allowMMout = true;
  Settings().resetGSPrimaDellaSong = false;
  Settings().SoundFonts = false;
  OpenMidiOutputs();
  DeriveRoutingSettings();
  queue->dues.clear();
  ResetRouterLateness();
  // Were lateness taken from the moment of handing over, each message would count as about 5 ms
  // late; the checks below show that the leaving moment is used.
  const int64_t due = MidiClockNs() - 5000000;  // handed over 5 ms after its moment
  {
    MessageDueTime at(due);
    for (int i = 0; i < 99; ++i) SendMidiShort(0x90, 60, 100, true);
    // Makes the last of the 100 timed messages 3 ms late, after 99 that leave on time.
    queue->lateBy = 3000000;
    SendMidiShort(0x80, 60, 0, true);
  }
  SendMidiShort(0xB0, 123, 0, true);  // untimed: no lateness counted
  EXPECT_THAT(queue->dues, ::testing::Each(::testing::AnyOf(due, int64_t(0))));
  ASSERT_EQ(queue->dues.size(), 101u);
  EXPECT_EQ(queue->dues.back(), 0);
  const MidiLateness late = RouterLateness();
  EXPECT_EQ(late.count, 100u);
  // The rank is 0.99 * 100 = 99, reached by the 99 punctual messages in step 0, whose upper edge
  // is 0.02 ms.
  EXPECT_LE(late.p99Ms, 0.02);
  // The maximum is kept in nanoseconds apart from the steps, so it is 3 ms and not the edge of a
  // step.
  EXPECT_NEAR(late.maxMs, 3.0, 1e-9);
  // The router outlives the test, so its port and backend are released here; queue points to
  // nothing valid afterwards.
  SetMidiPortBackend(nullptr);
}

}  // namespace
}  // namespace tb::testing
