/*
 * Checks each MIDI message, routes it to the software synth, to opened MIDI ports or to both, and
 * hands a copy to the recorder while recording runs. Routing settings and the channel table choose
 * the target, and PortSendLocked and SynthSend do the sending and measure lateness against the
 * calling thread's due time. One Router object keeps the backend, port handles, open flags and
 * cached port count; functions ending in Locked expect its mutex to be held already. A port takes
 * bytes only after a backend is installed and the port has been opened.
 */
#include "midi/output_router.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/cp1252.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "platform/timers/realtime_priority.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Port numbers 0 to 32 pass the range checks, as 32 + 1 = 33 is the last index. Slot 0 is reached
// by no port number, since negative ports are refused.
constexpr int kHandleSlots = 34;  // slot = port + 1

struct Router {
  Router() { timers::InheritPriority(mutex); }  // the real-time clock thread sends under it
  std::mutex mutex;
  std::unique_ptr<MidiPortBackend> backend;
  // Atomic so that SynthSend can read it without the mutex. The router does not own the engine:
  // whoever set it must keep it alive while it is set here.
  std::atomic<SynthOutput*> synth{nullptr};
  // Counted at the first need once a backend is installed, not at its installing: the
  // sequencer's backend may still be opening then.
  std::optional<int> portCount;
  std::array<std::unique_ptr<MidiOutPort>, kHandleSlots> handles;
  // 1 is open, 0 is closed. A flag becomes 1 only after the handle in the same slot is stored, and
  // both are cleared together.
  std::array<uint8_t, kHandleSlots> openFlags{};
  // Menu texts by device number from 1, so entry 0 stays unused. An empty entry is filled when
  // MidiOutDeviceText is first asked for it.
  std::array<std::string, 33> devices;
  std::unique_ptr<MidiFileControl> midifile1 = std::make_unique<MidiFileControl>();
  std::unique_ptr<MidiFileControl> midiFileRec = std::make_unique<MidiFileControl>();
};

Router& R() {
  static Router router;
  return router;
}

// With the router mutex held.
int PortCountLocked() {
  Router& r = R();
  // A backend with 20 devices gives 16, no backend gives 0. The answer is kept, a 0 as well, until
  // SetMidiPortBackend or ReloadMidiFileHost drops it.
  if (!r.portCount) r.portCount = std::clamp(r.backend ? r.backend->DeviceCount() : 0, 0, kMaxMidiOutPorts);
  return *r.portCount;
}

// Due moment of the messages this thread sends, 0 for none. One per thread, so the clock thread's
// moment never sticks to a message sent from elsewhere.
thread_local int64_t tDueNs = 0;

// Lateness counted in steps of 20 µs up to 20 ms, the rest in the last step; lock-free, as
// the clock thread counts every message.
constexpr int64_t kLatenessStepNs = 20000;
// 20 ms / 20 µs = 1000 steps with indices 0 to 999, and index 1000 takes everything from 20 ms up.
constexpr int kLatenessSteps = 1001;
struct LatenessCounts {
  std::array<std::atomic<uint64_t>, kLatenessSteps> steps{};
  std::atomic<int64_t> maxNs{0};
};

LatenessCounts& Lateness() {
  static LatenessCounts counts;
  return counts;
}

// leftNs: the moment the message leaves; leadNs: how long after its due moment it is meant to.
void CountLateness(int64_t leftNs, int64_t leadNs = 0) {
  if (tDueNs == 0) return;
  const int64_t late = std::max<int64_t>(0, leftNs - tDueNs - leadNs);
  LatenessCounts& c = Lateness();
  // A message 3 ms late lands in step 3000000 / 20000 = 150; one 25 ms late would be step 1250 and
  // is held to 1000.
  c.steps[std::min<int64_t>(late / kLatenessStepNs, kLatenessSteps - 1)].fetch_add(1, std::memory_order_relaxed);
  int64_t max = c.maxNs.load(std::memory_order_relaxed);
  // A failed exchange loads the current maximum into max, so the loop ends once this value is
  // stored or another thread has stored one at least as large.
  while (late > max && !c.maxNs.compare_exchange_weak(max, late, std::memory_order_relaxed)) {
  }
}

void Pause(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool IsChannelMessage(uint8_t status) { return status >= 0x80 && status <= 0xEF; }

// The bytes a short message of this status has on the wire; 0 for what no port can take.
int ShortLength(uint8_t status) {
  if (status < 0x80) return 0;
  // Program change (Cx) and channel pressure (Dx) carry one data byte, the other channel messages
  // two.
  if (status < 0xF0) return ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 2 : 3;
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 2;
    case 0xF2:
      return 3;
    case 0xF0:
    case 0xF7:
    case 0xF4:
    case 0xF5:
    case 0xFD:
      return 0;
    default:
      return 1;
  }
}

// Data bytes above 127 never leave: a port would take them for a status.
bool ValidShort(uint8_t status, uint8_t d1, uint8_t d2) {
  // Only bytes that go on the wire are checked: status C0 has length 2, so its second data value
  // may be anything.
  const int n = ShortLength(status);
  if (n == 0) return false;
  if (n >= 2 && d1 > 127) return false;
  if (n == 3 && d2 > 127) return false;
  return true;
}

// 3 to 126 bytes from F0 on; only F7 may have the top bit after it.
bool ValidSysEx(const std::vector<uint8_t>& b) {
  if (b.size() < 3 || b.size() > 126 || b.front() != 0xF0) return false;
  for (size_t i = 1; i < b.size(); ++i) {
    if (b[i] > 127 && b[i] != 0xF7) return false;
  }
  return true;
}

// The status holds the channel from 0, the table counts from 1. For 0x92, c is 3; with output
// channel 5 the result is 0x90 + 5 - 1 = 0x94. An output channel outside 1 to 16 leaves the
// message on its own channel.
uint8_t Remapped(uint8_t status) {
  const int c = (status & 0x0F) + 1;
  int out = Channels().ChannelState[c].OutputChannel.load(std::memory_order_relaxed);
  if (out < 1 || out > 16) out = c;
  return static_cast<uint8_t>((status & 0xF0) + out - 1);
}

int SelectedPort() { return Routing().SelectedPort; }

// With the router mutex held. A closed port or one outside the table takes nothing.
void PortSendLocked(int port, const uint8_t* bytes, size_t n) {
  Router& r = R();
  if (port < 0 || port + 1 >= kHandleSlots) return;
  // The port count is asked for last, so a message to a closed port does not set off the first
  // count of the devices.
  if (r.openFlags[port + 1] != 1 || !r.handles[port + 1] || port >= PortCountLocked()) return;
  MidiOutPort& out = *r.handles[port + 1];
  const int64_t left = out.SendAt(bytes, n, tDueNs);
  // A negative moment is not counted. The port's lead is taken off, so a port that plays
  // everything a fixed time after its due moment does not appear late.
  if (left >= 0) CountLateness(left, out.LeadNs());
}

void PortSendShortLocked(int port, uint8_t s, uint8_t d1, uint8_t d2) {
  const uint8_t msg[3] = {s, d1, d2};
  PortSendLocked(port, msg, static_cast<size_t>(ShortLength(s)));
}

void SynthSend(int kind, uint8_t s, uint8_t d1, uint8_t d2) {
  CountLateness(MidiClockNs());
  if (SynthOutput* synth = R().synth.load()) synth->SendDataAt(kind, s, d1, d2, tDueNs);
}

// True when the synth is the sole output: OpenMidiOutputPort then opens nothing.
bool NoPortNeeded() {
  const RoutingSettings& r = Routing();
  return !Settings().allowMMout && r.SoundFonts && !r.midiTse;
}

void Record(uint8_t status, uint8_t d1, uint8_t d2, const std::string& dataText) {
  Recorder().RecordMidiEvent(status, d1, d2, dataText, "", 0, false);
}

// Parsed hexadecimal SysEx text; false when a piece is no byte.
bool ParseSysExText(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  size_t start = 0;
  for (;;) {
    const size_t blank = text.find(' ', start);
    std::string piece = text.substr(start, blank == std::string::npos ? std::string::npos
                                                                       : blank - start);
    // A single digit gets a leading zero, so "9" reads as 09. An empty piece, from two blanks in a
    // row or a blank at the end, becomes a byte 0.
    if (piece.size() < 2) piece = "0" + piece;
    if (piece.size() > 2) return false;
    int value = 0;
    for (char c : piece) {
      const int d = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : (std::isxdigit(static_cast<unsigned char>(c))
                               ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                               : -1);
      if (d < 0) return false;
      // "7E" gives 7, then 7 * 16 + 14 = 126. Two digits at most keep the value within a byte.
      value = value * 16 + d;
    }
    out.push_back(static_cast<uint8_t>(value));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return true;
}

}  // namespace

// Keeps the outer moment and puts it back at the end, so these objects can be nested. They must
// end on the thread that made them, as the moment belongs to that thread.
MessageDueTime::MessageDueTime(int64_t ns) : saved_(tDueNs) { tDueNs = ns; }
MessageDueTime::~MessageDueTime() { tDueNs = saved_; }

MidiLateness RouterLateness() {
  LatenessCounts& c = Lateness();
  std::array<uint64_t, kLatenessSteps> n{};
  MidiLateness out;
  // The steps are copied once, so both percentiles and the total rest on the same numbers even
  // while other threads go on counting.
  for (int i = 0; i < kLatenessSteps; ++i) out.count += n[i] = c.steps[i].load(std::memory_order_relaxed);
  const auto percentile = [&](double p) {
    const auto rank = static_cast<uint64_t>(std::ceil(p * out.count));
    uint64_t seen = 0;
    for (int i = 0; i < kLatenessSteps; ++i) {
      seen += n[i];
      // The result is the upper edge of the step where the running sum reaches the rank: step 0
      // gives 0.02 ms. With nothing counted the rank is 0, and the test on seen makes the answer 0
      // instead of 0.02.
      if (seen >= rank && seen > 0) return (i + 1) * kLatenessStepNs / 1e6;
    }
    return 0.0;
  };
  out.p50Ms = percentile(0.50);
  out.p99Ms = percentile(0.99);
  out.maxMs = c.maxNs.load(std::memory_order_relaxed) / 1e6;
  return out;
}

void ResetRouterLateness() {
  LatenessCounts& c = Lateness();
  for (auto& step : c.steps) step.store(0, std::memory_order_relaxed);
  c.maxNs.store(0, std::memory_order_relaxed);
}

void DropPendingSynthMessages() {
  if (SynthOutput* synth = R().synth.load()) synth->DropPending();
}

MidiRunFlags& RunFlags() {
  static MidiRunFlags flags;
  return flags;
}
const ProgramStateReset kRunFlagsReset("RunFlags", [] {
  RunFlags().MidiRecordingOn = false;
  RunFlags().SilentRecording = false;
  RunFlags().VideoCaptureRunning = false;
});

void SetMidiPortBackend(std::unique_ptr<MidiPortBackend> backend) {
  Router& r = R();
  std::lock_guard lock(r.mutex);
  // The ports are closed before the backend they came from is replaced, so no handle outlives it.
  for (int i = 0; i < kHandleSlots; ++i) {
    r.handles[i].reset();
    r.openFlags[i] = 0;
  }
  r.backend = std::move(backend);
  r.portCount.reset();
}

void SetSynthOutput(SynthOutput* synth) { R().synth = synth; }

void SendMidiShort(uint8_t status, uint8_t data1, uint8_t data2, bool direct) {
  // Comes before everything else, so a malformed message is neither sent nor recorded.
  if (!ValidShort(status, data1, data2)) return;
  const RoutingSettings& o = Routing();
  MidiRunFlags& f = RunFlags();
  const bool recording = f.MidiRecordingOn.load();
  // Video capture silences the output on its own; SilentRecording counts only while recording is
  // on. Neither stops the recording below.
  const bool silent = f.VideoCaptureRunning.load() || (recording && f.SilentRecording.load());
  if (!silent) {
    const bool channel = IsChannelMessage(status);
    const uint8_t routed = channel ? Remapped(status) : status;
    if (o.SoundFonts) {
      if (direct) {
        // A direct message reaches the synth with its own channel, while the port copy below still
        // uses the remapped one.
        SynthSend(SynthOutput::kDirect, status, data1, data2);
      } else {
        SynthSend(SynthOutput::kRouted, routed, data1, data2);
      }
      if (o.midiTse) {
        std::lock_guard lock(R().mutex);
        PortSendShortLocked(SelectedPort(), routed, data1, data2);
      }
    } else if (!o.vstiout) {
      // With the VST instrument chosen nothing plays the message: no plug-in loads on Linux.
      const int c = (status & 0x0F) + 1;
      // A system message has no channel, its low four bits being part of the status, so it goes to
      // the selected port.
      const int port = channel ? Channels().ChannelState[c].OutputPort.load(std::memory_order_relaxed)
                               : SelectedPort();
      std::lock_guard lock(R().mutex);
      PortSendShortLocked(port, routed, data1, data2);
    }
  }
  // The recorder gets the status as it came in, before the output channel was applied.
  if (!direct && recording) Record(status, data1, data2, "");
}

void SendMidiShortToPort(uint8_t status, uint8_t data1, uint8_t data2, uint8_t port,
                         bool forcePort) {
  if (!ValidShort(status, data1, data2)) return;
  const bool synth = Routing().SoundFonts;
  if (!forcePort && synth) {
    // The status goes out unchanged, without Remapped. On the port path below, system messages are
    // dropped.
    SynthSend(SynthOutput::kRouted, status, data1, data2);
  } else if (IsChannelMessage(status)) {
    std::lock_guard lock(R().mutex);
    PortSendShortLocked(port, status, data1, data2);
  }
}

void SendSysExText(int32_t port, const std::string& text) {
  std::vector<uint8_t> bytes;
  if (!ParseSysExText(text, bytes) || !ValidSysEx(bytes)) return;
  MidiRunFlags& f = RunFlags();
  const bool recording = f.MidiRecordingOn.load();
  if (!(recording && f.SilentRecording.load())) {
    std::lock_guard lock(R().mutex);
    PortSendLocked(port, bytes.data(), bytes.size());
  }
  // Recording port 0 alone means that a reset sent to every port is recorded once. The leading F0
  // is passed as the status and left out of the text.
  if (port == 0 && recording) {
    Record(0xF0, 0, 0, std::string(bytes.begin() + 1, bytes.begin() + std::min<size_t>(bytes.size(), 256)));
  }
}

void SendSysExBytes(const std::string& text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  if (!ValidSysEx(bytes)) return;
  const ProgramSettings& o = Settings();
  MidiRunFlags& f = RunFlags();
  const bool recording = f.MidiRecordingOn.load();
  if (o.SendSYSEX && !Routing().SoundFonts && !Routing().vstiout &&
      !(recording && f.SilentRecording.load())) {
    Router& r = R();
    std::lock_guard lock(r.mutex);
    if (o.SysexMode == 0) {
      PortSendLocked(SelectedPort(), bytes.data(), bytes.size());
    } else if (o.SysexMode == 1) {
      // Closed ports are skipped inside PortSendLocked, so this reaches the open ones. Modes other
      // than 0 and 1 send nothing but do not affect the recording.
      for (int p = 0, n = PortCountLocked(); p < n; ++p) PortSendLocked(p, bytes.data(), bytes.size());
    }
  }
  // The size is tested first because a valid SysEx may have just 3 bytes, and bytes[3] would then
  // lie past its end.
  const bool lyricSync = bytes.size() >= 4 && bytes[1] == 0x00 && bytes[2] == 0x20 && bytes[3] == 0x24;
  if (o.SendSYSEX && recording && !lyricSync) {
    Record(0xF0, 0, 0, std::string(text.begin() + 1, text.end()));
  }
}

void SendDeviceReset(int32_t port) {
  static const char* const kResets[] = {
      "F0 41 10 42 12 40 00 7F 00 41 F7", "F0 7E 7F 09 01 F7", "F0 43 10 4C 00 00 7E 00 F7",
      "F0 7E 7F 09 03 F7",                "F0 7E 7F 09 02 F7", "F0 7E 7F 09 00 F7"};
  const uint8_t mode = Settings().ResetMode;
  // The table has entries 0 to 5; a higher mode sends no reset.
  if (mode <= 5) SendSysExText(port, kResets[mode]);
}

void ResetAllMidiOutputs() {
  const int n = MidiOutPortCount();
  for (int p = 0; p < n; ++p) SendDeviceReset(p);
}

void SendTsdPortInit() {
  const RoutingSettings& o = Routing();
  if (o.SoundFonts && !o.midiTse) return;
  const int n = MidiOutPortCount();
  for (int i = 1; i <= n; ++i) {
    // Upper-casing lets "my tsd" match as well. Device texts count from 1 and ports from 0, hence
    // i - 1 below.
    if (AsciiUpper(MidiOutDeviceText(i)).find("TSD") != std::string::npos) {
      SendSysExText(i - 1, "F0 4D 4D 4D 10 F7");
    }
  }
}

void OpenMidiOutputPort(int32_t port) {
  if (NoPortNeeded()) return;
  Router& r = R();
  int error = 0;
  bool open = false;
  if (port < 0 || port + 1 >= kHandleSlots) {
    error = 9;  // the port lies outside the table
  } else {
    std::lock_guard lock(r.mutex);
    // An open port is not opened again. A failed open leaves the flag at 0, and the port then
    // takes nothing.
    if (r.openFlags[port + 1] != 1) {
      auto handle = r.backend ? r.backend->Open(port) : nullptr;
      if (handle) {
        r.handles[port + 1] = std::move(handle);
        r.openFlags[port + 1] = 1;
      }
    }
    open = r.openFlags[port + 1] == 1;
  }
  // Stands outside the locked block because SendDeviceReset takes the same mutex, which cannot be
  // locked twice by one thread.
  if (open && Settings().resetGSPrimaDellaSong) {
    Pause(50);
    SendDeviceReset(port);
  }
  if (Ui().DebugMode) {
    const std::string line = std::to_string(MidiClockNs() / 1000000) + " Open midi port :" + std::to_string(port) +
                             " " + std::to_string(error) + "\r\n";
    midi::Raise(&midi::MidiEvents::DebugTraced, line);
  }
  Pause(20);
}

void OpenMidiOutputs() {
  ProgramSettings& o = Settings();
  // A reference, so the correction below changes the setting itself. With 3 devices a stored 5
  // becomes 0, and the routing is derived again so that SelectedPort follows.
  int16_t& device = o.MidiDevice0ForFirstDefaultWindow;
  const int count = MidiOutPortCount();
  if (device < 0 || device >= count) {
    device = 0;
    DeriveRoutingSettings();
  }
  if (GetMidiOutState(device) != "OPEN") OpenMidiOutputPort(device);
  if (o.allowMMout) {
    for (int p = 0; p < count; ++p) {
      if (p != device && GetMidiOutState(p) != "OPEN") OpenMidiOutputPort(p);
    }
  }
}

void CloseMidiOutputs() {
  if (NoPortNeeded()) return;
  Router& r = R();
  std::lock_guard lock(r.mutex);
  const int last = std::max(PortCountLocked() - 1, 0);
  for (int p = 0; p <= last && p + 1 < kHandleSlots; ++p) {
    r.handles[p + 1].reset();
    r.openFlags[p + 1] = 0;
  }
}

std::string GetMidiOutState(int32_t port) {
  if (port < 0 || port + 1 >= kHandleSlots) return {};
  Router& r = R();
  std::lock_guard lock(r.mutex);
  const uint8_t flag = r.openFlags[port + 1];
  return flag == 1 ? "OPEN" : flag == 0 ? "CLOSE" : "";
}

void ListMidiOutDevices() {
  Router& r = R();
  int count = 0;
  {
    // The lock ends with this block: MidiOutDeviceText below locks the mutex itself, and the event
    // handlers run without it.
    std::lock_guard lock(r.mutex);
    count = PortCountLocked();
    for (int n = 1; n <= count; ++n) {
      const std::string name = r.backend ? r.backend->DeviceName(n - 1) : std::string();
      r.devices[n] = std::to_string(n) + ": " + Utf8Left(ReplaceInvalidUtf8(name), 32);
    }
  }
  // Goes through all 16 menu items, so entries left from a longer list are hidden with an empty
  // text.
  for (int item = 1; item <= kMaxMidiOutPorts; ++item) {
    midi::Raise(&midi::MidiEvents::DeviceMenuItemShown, item,
                item <= count ? MidiOutDeviceText(item) : std::string(), item <= count);
  }
}

int MidiOutPortCount() {
  std::lock_guard lock(R().mutex);
  return PortCountLocked();
}

std::string MidiOutDeviceText(int n) {
  Router& r = R();
  std::lock_guard lock(r.mutex);
  if (n < 1 || n > PortCountLocked()) return {};
  if (r.devices[n].empty() && r.backend) {
    r.devices[n] = std::to_string(n) + ": " + Utf8Left(ReplaceInvalidUtf8(r.backend->DeviceName(n - 1)), 32);
  }
  return r.devices[n];
}

void InitSynthEngine() {
  // Loaded once, so the stop, the start and the settings after it all reach the same engine.
  SynthOutput* synth = R().synth.load();
  if (!synth) return;
  const ProgramSettings& o = Settings();
  SynthEngineParams p;
  p.device = o.TSEDevice;
  p.audioBuffer = o.AudioBuffer;
  p.volume = o.tsepoly2;
  p.polyphony = o.tsepoly;
  p.drumEffectMode = o.drmeffmode;
  p.asioDriver = o.AsioDriver ? -1 : 0;
  p.soundSet = o.CSF2;
  p.extraSoundBank = Synth().ExtraSoundBankLoaded() && !o.nimbusoff;
  synth->StopEngine(0);
  synth->InitEngine(p);
  synth->SetRevSend(o.revlev, o.cholev);
  synth->SetFineTuning(o.MIDISYNTHCHRD);
}

// The reference is good until ReloadMidiFileHost replaces the control, so it must not be kept
// across that call.
MidiFileControl& Midifile1() { return *R().midifile1; }
MidiFileControl& MIDIFileRec() { return *R().midiFileRec; }

void ReloadMidiFileHost() {
  Router& r = R();
  std::lock_guard lock(r.mutex);
  r.midifile1 = std::make_unique<MidiFileControl>();
  r.midiFileRec = std::make_unique<MidiFileControl>();
  // Drops only the cached count: the backend, the handles and the open ports stay as they are.
  r.portCount.reset();
}

}  // namespace tb
