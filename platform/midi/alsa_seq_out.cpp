#include "platform/midi/alsa_seq_out.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace tb::seq {

int64_t LeavingNs(int64_t dueNs, int64_t nowNs, int64_t lastNs) {
  const int64_t wanted = dueNs != 0 ? dueNs + kQueueLeadNs : nowNs;
  return std::max({wanted, nowNs, lastNs});
}

bool EncodeEvent(const uint8_t* bytes, size_t n, snd_seq_event_t& ev) {
  snd_seq_ev_clear(&ev);
  if (n == 0) return false;
  const uint8_t s = bytes[0];
  if (s == 0xF0) {
    if (n < 2 || bytes[n - 1] != 0xF7) return false;
    snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(n), const_cast<uint8_t*>(bytes));
    return true;
  }
  const auto data = [&](size_t i) { return i < n ? bytes[i] : uint8_t(0); };
  const uint8_t ch = s & 0x0F;
  const auto need = [&](size_t count) { return n == count; };
  switch (s & 0xF0) {
    case 0x80: snd_seq_ev_set_noteoff(&ev, ch, data(1), data(2)); return need(3);
    case 0x90: snd_seq_ev_set_noteon(&ev, ch, data(1), data(2)); return need(3);
    case 0xA0: snd_seq_ev_set_keypress(&ev, ch, data(1), data(2)); return need(3);
    case 0xB0: snd_seq_ev_set_controller(&ev, ch, data(1), data(2)); return need(3);
    case 0xC0: snd_seq_ev_set_pgmchange(&ev, ch, data(1)); return need(2);
    case 0xD0: snd_seq_ev_set_chanpress(&ev, ch, data(1)); return need(2);
    case 0xE0: snd_seq_ev_set_pitchbend(&ev, ch, ((data(2) << 7) | data(1)) - 8192); return need(3);
    default: break;
  }
  const auto common = [&](snd_seq_event_type_t type, int value, size_t count) {
    ev.type = type;
    snd_seq_ev_set_fixed(&ev);
    ev.data.control.value = value;
    return need(count);
  };
  switch (s) {
    case 0xF1: return common(SND_SEQ_EVENT_QFRAME, data(1), 2);
    case 0xF2: return common(SND_SEQ_EVENT_SONGPOS, (data(2) << 7) | data(1), 3);
    case 0xF3: return common(SND_SEQ_EVENT_SONGSEL, data(1), 2);
    case 0xF6: return common(SND_SEQ_EVENT_TUNE_REQUEST, 0, 1);
    case 0xF8: return common(SND_SEQ_EVENT_CLOCK, 0, 1);
    case 0xFA: return common(SND_SEQ_EVENT_START, 0, 1);
    case 0xFB: return common(SND_SEQ_EVENT_CONTINUE, 0, 1);
    case 0xFC: return common(SND_SEQ_EVENT_STOP, 0, 1);
    case 0xFE: return common(SND_SEQ_EVENT_SENSING, 0, 1);
    case 0xFF: return common(SND_SEQ_EVENT_RESET, 0, 1);
    default: return false;
  }
}

namespace {

struct Destination {
  int client = 0, port = 0;
  std::string name;
};

// Our client on the sequencer with its one queue, running while a port is open (its timer
// ticks finely, which costs the kernel a little for each tick); shared by the ports, each of
// which sends from a port of its own connected to its destination.
class SequencerClient {
 public:
  SequencerClient() {
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
      seq_ = nullptr;
      return;
    }
    snd_seq_set_client_name(seq_, "Tamboro Pro");
    queue_ = snd_seq_alloc_named_queue(seq_, "Tamboro Pro");
    if (queue_ < 0) {
      Close();
      return;
    }
    UseHighResolutionTimer();
  }
  ~SequencerClient() { Close(); }
  SequencerClient(const SequencerClient&) = delete;
  SequencerClient& operator=(const SequencerClient&) = delete;

  bool Open() const { return seq_ != nullptr; }

  // Every port another client lets us write to, as RtMidi named them (client:port name and
  // numbers), so that the names stored in the options keep finding their device.
  std::vector<Destination> Destinations() {
    std::vector<Destination> out;
    if (!seq_) return out;
    std::lock_guard lock(mutex_);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const int self = snd_seq_client_id(seq_);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq_, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(seq_, port) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(port);
        const unsigned type = snd_seq_port_info_get_type(port);
        const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
        if ((caps & wanted) != wanted) continue;
        if (!(type & (SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION))) continue;
        const int number = snd_seq_port_info_get_port(port);
        out.push_back({id, number,
                       std::string(snd_seq_client_info_get_name(client)) + ":" + snd_seq_port_info_get_name(port) +
                           " " + std::to_string(id) + ":" + std::to_string(number)});
      }
    }
    return out;
  }

  // A port of ours connected to the destination; -1 when it cannot be made.
  int Connect(const Destination& d) {
    if (!seq_) return -1;
    std::lock_guard lock(mutex_);
    const int port = snd_seq_create_simple_port(seq_, "Tamboro Pro out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return -1;
    if (snd_seq_connect_to(seq_, port, d.client, d.port) < 0 || (connected_ == 0 && !StartQueue())) {
      snd_seq_delete_simple_port(seq_, port);
      return -1;
    }
    ++connected_;
    return port;
  }
  void Disconnect(int port) {
    std::lock_guard lock(mutex_);
    snd_seq_delete_simple_port(seq_, port);
    if (--connected_ == 0) {
      snd_seq_stop_queue(seq_, queue_, nullptr);
      snd_seq_drain_output(seq_);
    }
  }

  // Puts the event on the queue to leave at leaveNs (monotonic clock); false when the
  // sequencer refuses it.
  bool Schedule(int port, snd_seq_event_t& ev, int64_t leaveNs) {
    std::lock_guard lock(mutex_);
    if (leaveNs - syncedAtNs_ > kResyncNs) SyncClock();
    const int64_t at = std::max<int64_t>(0, leaveNs - queueZeroNs_);
    snd_seq_real_time_t time{static_cast<unsigned>(at / 1000000000), static_cast<unsigned>(at % 1000000000)};
    snd_seq_ev_set_source(&ev, port);
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_schedule_real(&ev, queue_, 0, &time);
    return snd_seq_event_output(seq_, &ev) >= 0 && snd_seq_drain_output(seq_) >= 0;
  }

 private:
  // The queue's clock and ours drift apart by the timers' rates: the queue's zero on our clock
  // is found again now and then from the queue's own time.
  static constexpr int64_t kResyncNs = 200000000;

  void SyncClock() {
    snd_seq_queue_status_t* status;
    snd_seq_queue_status_alloca(&status);
    const int64_t before = MidiClockNs();
    if (snd_seq_get_queue_status(seq_, queue_, status) < 0) return;
    const int64_t after = MidiClockNs();
    const snd_seq_real_time_t* t = snd_seq_queue_status_get_real_time(status);
    const int64_t queueNs = int64_t(t->tv_sec) * 1000000000 + t->tv_nsec;
    queueZeroNs_ = before + (after - before) / 2 - queueNs;
    syncedAtNs_ = after;
  }

  bool StartQueue() {
    if (snd_seq_start_queue(seq_, queue_, nullptr) < 0 || snd_seq_drain_output(seq_) < 0) return false;
    SyncClock();
    return true;
  }

  // The queue sends what is due at each tick of its timer: 1,000 a second by default, which
  // would leave a message up to a millisecond after its stamp. The high-resolution timer, where
  // the kernel has it, ticks every 25 µs, within a wake-up's lateness (the system timer ticks
  // at the kernel's HZ whatever is asked).
  static constexpr unsigned kQueueTicksPerSecond = 40000;
  void UseHighResolutionTimer() {
    snd_seq_queue_timer_t* timer;
    snd_timer_id_t* id;
    snd_seq_queue_timer_alloca(&timer);
    snd_timer_id_alloca(&id);
    if (snd_seq_get_queue_timer(seq_, queue_, timer) < 0) return;
    snd_timer_id_set_class(id, SND_TIMER_CLASS_GLOBAL);
    snd_timer_id_set_sclass(id, SND_TIMER_SCLASS_NONE);
    snd_timer_id_set_card(id, -1);
    snd_timer_id_set_device(id, SND_TIMER_GLOBAL_HRTIMER);
    snd_timer_id_set_subdevice(id, 0);
    snd_seq_queue_timer_set_type(timer, SND_SEQ_TIMER_ALSA);
    snd_seq_queue_timer_set_id(timer, id);
    snd_seq_queue_timer_set_resolution(timer, kQueueTicksPerSecond);
    snd_seq_set_queue_timer(seq_, queue_, timer);  // refused: the system timer stays
  }

  void Close() {
    if (!seq_) return;
    if (queue_ >= 0) snd_seq_free_queue(seq_, queue_);
    snd_seq_close(seq_);
    seq_ = nullptr;
  }

  std::mutex mutex_;
  snd_seq_t* seq_ = nullptr;
  int queue_ = -1;
  int connected_ = 0;
  int64_t queueZeroNs_ = 0;
  int64_t syncedAtNs_ = 0;
};

class SequencerPort : public MidiOutPort {
 public:
  SequencerPort(std::shared_ptr<SequencerClient> client, int port) : client_(std::move(client)), port_(port) {}
  ~SequencerPort() override { client_->Disconnect(port_); }
  bool Send(const uint8_t* bytes, size_t n) override { return SendAt(bytes, n, 0) >= 0; }
  int64_t SendAt(const uint8_t* bytes, size_t n, int64_t dueNs) override {
    snd_seq_event_t ev;
    if (!EncodeEvent(bytes, n, ev)) return -1;
    const int64_t leave = LeavingNs(dueNs, MidiClockNs(), lastNs_);
    if (!client_->Schedule(port_, ev, leave)) return -1;
    lastNs_ = leave;
    return leave;
  }
  int64_t LeadNs() const override { return kQueueLeadNs; }

 private:
  std::shared_ptr<SequencerClient> client_;
  int port_;
  int64_t lastNs_ = 0;
};

class SequencerBackend : public MidiPortBackend {
 public:
  // Opening reads ALSA's configuration, whose hooks map the sound server's library and ask the
  // server: it waits for the first question, which the start asks off the windows' thread
  // while the loading window fades in (a library mapped meanwhile would hold the loader's lock
  // against the window's own threads).
  SequencerBackend() = default;

  // The list is read again at each question: a device plugged in or gone counts at once.
  int DeviceCount() override { return static_cast<int>(Client()->Destinations().size()); }
  std::string DeviceName(int index) override {
    const auto list = Client()->Destinations();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].name : std::string();
  }
  std::unique_ptr<MidiOutPort> Open(int index) override {
    const auto list = Client()->Destinations();
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    const int port = Client()->Connect(list[index]);
    if (port < 0) return nullptr;
    return std::make_unique<SequencerPort>(Client(), port);
  }

 private:
  // The first question opens it; another asked meanwhile waits for that opening.
  const std::shared_ptr<SequencerClient>& Client() {
    std::call_once(opened_, [this] { client_ = std::make_shared<SequencerClient>(); });
    return client_;
  }

  std::once_flag opened_;
  std::shared_ptr<SequencerClient> client_;
};

}  // namespace

std::unique_ptr<MidiPortBackend> MakeSequencerBackend() { return std::make_unique<SequencerBackend>(); }

}  // namespace tb::seq
