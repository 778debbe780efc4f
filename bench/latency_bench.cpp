// The output latency through the sound servers, asked against reported against measured:
// a click written into a silent stream is found again in what the server played, in the
// monitor of a private PulseAudio server's null sink (recorded with parec) and on the
// stream's port of a private JACK server on its dummy driver.
//   latency_bench                      PulseAudio at 10 and 200 ms, JACK at 128 and 256 frames
//   latency_bench soak pulse|jack S [B]  S seconds of a 1 kHz tone checked for gaps, at the
//                                        buffer B (PulseAudio ms, 10; JACK frames, 256)
// Exits non-zero, saying why, when a server cannot start.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audio/jack_test_support.h"
#include "platform/audio/output_test_support.h"
#include "platform/audio/signal_measures.h"
#include "platform/audioctl/audio_control.h"

namespace {

using tb::audio::kEngineRate;
using tb::audio::testing::JackRecorder;
using tb::audio::testing::NowNs;
using tb::audio::testing::PrivateJackServer;
using tb::audio::testing::PrivatePulseServer;
using tb::audio::testing::Reap;
using tb::audio::testing::Spawn;
using tb::audio::testing::ToneSource;

// Starts a private sound server, opens the program's output on it through AudioControl with a
// ToneSource as the stream's source, and listens to what the server plays with a recorder. The
// latency runs keep the tone silent, ask for clicks and compare the moment of asking with the
// moment the recorder hears them. The soak runs play a steady tone instead, keep the samples and
// look for breaks in them. The server has to be up before the stream opens, and the output is
// closed while its source still exists. Failures are printed by Fail and travel up as false to
// become the exit status.
constexpr int kClicks = 20;
constexpr float kClickThreshold = 0.5f;

// parec on the null sink's monitor: keeps the left channel and, once armed, the time the
// first sample past the threshold arrived.
class MonitorRecorder {
 public:
  // The reader thread must be joined before its std::thread is destroyed, or the program would
  // terminate.
  ~MonitorRecorder() { Stop(); }
  bool Start() {
    int fds[2];
    // Close-on-exec keeps stray copies of the pipe's ends out of other spawned programs, and this
    // process closes its own write end after Spawn. With a writer left open, read() would never
    // report the end and Stop would wait for ever in join.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_ = Spawn({"parec", "-d", "tb.monitor", "--format=float32le", "--rate=44100", "--channels=2",
                  "--latency-msec=2", "--raw"},
                 "/dev/null", fds[1]);
    ::close(fds[1]);
    if (pid_ == 0) {
      ::close(fds[0]);
      return false;
    }
    fd_ = fds[0];
    reader_ = std::thread([this] { Read(); });
    return true;
  }
  // The order matters: the reader leaves its loop when read() returns 0 or less, so parec has to
  // go first. The descriptor is closed last, because the thread may still be reading from it until
  // the join.
  void Stop() {
    Reap(pid_);
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // The old time is cleared before arming; the other way round, a click found in between would be
  // wiped out.
  void Arm() {
    foundNs_.store(0);
    armed_.store(true);
  }
  // Zero means that nothing has been found since the last Arm.
  int64_t FoundNs() const { return foundNs_.load(); }
  uint64_t Frames() const { return frames_.load(); }
  void Keep(bool on) { keep_.store(on); }
  // Joining the reader first makes it possible to hand over kept_, which has no lock of its own.
  std::vector<float> TakeKept() {
    Stop();
    return std::move(kept_);
  }

 private:
  void Read() {
    // Room for 2048 floats, which is 1024 stereo frames of 8 bytes.
    std::vector<float> buf(2048);
    size_t carry = 0;  // bytes of a frame cut by the last read
    for (;;) {
      const ssize_t n = ::read(fd_, reinterpret_cast<char*>(buf.data()) + carry, buf.size() * 4 - carry);
      // End of file and a read error both end the thread.
      if (n <= 0) return;
      // One time stands for the whole block, so a click is dated to the arrival of its block, not
      // to its place within it.
      const int64_t now = NowNs();
      const size_t bytes = carry + size_t(n);
      const size_t frames = bytes / 8;
      for (size_t i = 0; i < frames; ++i) {
        const float left = buf[2 * i];
        if (keep_.load(std::memory_order_relaxed)) kept_.push_back(left);
        // Disarming at the first loud sample keeps the rest of the same click from overwriting the
        // time.
        if (armed_.load(std::memory_order_relaxed) && std::fabs(left) > kClickThreshold) {
          foundNs_.store(now);
          armed_.store(false);
        }
      }
      frames_.fetch_add(frames);
      // A pipe may deliver part of a frame. After 20 bytes, 2 frames are used and 4 bytes stay
      // over; they move to the front and the next read goes in behind them.
      carry = bytes - frames * 8;
      std::memmove(buf.data(), reinterpret_cast<char*>(buf.data()) + frames * 8, carry);
    }
  }

  pid_t pid_ = 0;
  int fd_ = -1;
  std::thread reader_;
  // These atomics are shared between the reader thread and the measuring thread.
  std::atomic<bool> armed_{false}, keep_{false};
  std::atomic<int64_t> foundNs_{0};
  std::atomic<uint64_t> frames_{0};
  // Written by the reader thread alone until Stop has joined it.
  std::vector<float> kept_;
};

// Polls every 200 microseconds and gives up after the limit. The polling step does not blur the
// click times, since the recorder stamps those itself.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

double Ms(int64_t ns) { return double(ns) / 1e6; }
double FramesMs(int frames) { return frames * 1000.0 / kEngineRate; }

// Clicks at random moments; the time from asking for each to hearing it, ms, sorted, and
// the same to its block being rendered.
struct Clicks {
  // Median and Max need both lists in ascending order; MeasureClicks sorts them before returning.
  std::vector<double> heard, rendered;
  // With 20 values this takes index 10, the upper of the two middle ones; -1 stands for no values.
  double Median(const std::vector<double>& v) const { return v.empty() ? -1 : v[v.size() / 2]; }
  double Max(const std::vector<double>& v) const { return v.empty() ? -1 : v.back(); }
};

// The recorder comes in as two functions, so the PulseAudio and JACK recorders share this loop. A
// click not heard within 3 seconds is left out of both lists, and the size of heard is therefore
// the number of clicks found.
Clicks MeasureClicks(ToneSource& tone, const std::function<void()>& arm, const std::function<int64_t()>& found) {
  Clicks c;
  // The fixed seed repeats the same pauses, 100 to 249 ms, in every run.
  std::mt19937 random(7);
  for (int i = 0; i < kClicks; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 150));  // past the last click
    // Arming comes before the click is asked for, so that even a very quick one is caught.
    arm();
    const int64_t asked = NowNs();
    tone.Click();
    if (!WaitFor([&] { return found() != 0; }, std::chrono::seconds(3))) continue;
    c.heard.push_back(Ms(found() - asked));
    c.rendered.push_back(Ms(tone.ClickNs() - asked));
  }
  std::sort(c.heard.begin(), c.heard.end());
  std::sort(c.rendered.begin(), c.rendered.end());
  return c;
}

// Opens the control's output as the program does, with the buffer setting and driver.
std::unique_ptr<tb::audioctl::AudioControl> OpenControl(tb::audio::AudioStream& stream, int bufferMs, int driver) {
  auto ctl = std::make_unique<tb::audioctl::AudioControl>(&stream);
  // The buffer and the driver are set before Initialise; callers check the stream's kind as soon
  // as this function returns.
  ctl->SetBufferSetting(bufferMs);
  ctl->SetDriverKind(driver);
  ctl->Initialise(1, 0, 0, 0, 0, 0);
  return ctl;
}

void PrintRow(const char* server, const std::string& setting, tb::audio::AudioStream& stream,
              tb::audioctl::AudioControl& ctl, const Clicks& c, const std::string& note) {
  // The asked latency is also shown as buffer size times count, with a whole-number division: 1024
  // frames in buffers of 256 print as 256 x 4. The max guards against a buffer size of 0.
  std::printf("%-10s %-8s asked %5d fr (%6.1f ms, %d x %d)  reported %4d ms  heard median %6.1f max %6.1f ms"
              "  (rendered after median %5.1f ms)  %d/%d clicks%s\n",
              server, setting.c_str(), stream.AskedLatencyFrames(), FramesMs(stream.AskedLatencyFrames()),
              stream.BufferFrames(), stream.AskedLatencyFrames() / std::max(1, stream.BufferFrames()),
              ctl.OutputLatencyMs(), c.Median(c.heard), c.Max(c.heard), c.Median(c.rendered), int(c.heard.size()),
              kClicks, note.c_str());
}

// Returns false so that a caller can report and leave in one statement.
bool Fail(const std::string& why) {
  std::fprintf(stderr, "latency_bench: %s\n", why.c_str());
  return false;
}

bool PulseLatency(int bufferMs) {
  tb::audio::AudioStream stream;
  ToneSource tone(1000, 0);
  stream.AddSource(&tone);
  auto ctl = OpenControl(stream, bufferMs, tb::audioctl::kStandardDriver);
  // Without this check the row could carry the figures of some other output under PulseAudio's
  // name.
  if (stream.Kind() != tb::audio::OutputKind::PulseAudio) return Fail("the stream did not open on PulseAudio: " + stream.LastError());
  MonitorRecorder rec;
  if (!rec.Start()) return Fail("parec cannot be run");
  // Waits for a tenth of a second of sound at 44100 Hz, so parec's start-up does not count into
  // the first click.
  if (!WaitFor([&] { return rec.Frames() > 4410; }, std::chrono::seconds(10))) return Fail("parec records nothing");
  const Clicks c = MeasureClicks(tone, [&] { rec.Arm(); }, [&] { return rec.FoundNs(); });
  PrintRow("PulseAudio", std::to_string(bufferMs) + " ms", stream, *ctl, c, "");
  // Locals die in reverse order, the tone before the stream, so the output is closed while its
  // source still exists.
  ctl->CloseAll();
  return true;
}

bool JackLatency(int period) {
  // Declared first and so destroyed last, after the recorder, the control and the stream that use
  // it.
  PrivateJackServer server;
  if (const std::string why = server.Start(period, false, true); !why.empty()) return Fail(why);
  tb::audio::AudioStream stream;
  ToneSource tone(1000, 0);
  stream.AddSource(&tone);
  // The setting of 200 is the same for both periods; what varies is the period the server was
  // started with.
  auto ctl = OpenControl(stream, 200, tb::audioctl::kAsioDriver);
  if (stream.Kind() != tb::audio::OutputKind::Jack) return Fail("the stream did not open on JACK: " + stream.LastError());
  JackRecorder rec;
  if (const std::string why = rec.Open("Tamboro Pro"); !why.empty()) return Fail(why);
  const Clicks c = MeasureClicks(tone, [&] { rec.Arm(kClickThreshold); }, [&] { return rec.FoundNs(); });
  PrintRow("JACK", std::to_string(period) + " fr", stream, *ctl, c,
           "  (the driver's playback latency " + std::to_string(rec.PlaybackLatency()) + " fr follows the port)");
  ctl->CloseAll();
  return true;
}

// The breaks of the tone, those of the stream's first seconds apart: the null sink settles its
// latency then.
void PrintSoak(const char* server, const std::vector<float>& got, int seconds, uint64_t lost) {
  constexpr double kSettleSeconds = 5;
  const std::vector<size_t> breaks = tb::audio::ToneBreaks(got, 1000, kEngineRate, 0.5);
  // Half the tone's amplitude of 0.5 marks its start, which skips the silence recorded before it.
  const size_t toneStart = tb::audio::FirstAbove(got, 0.25f);
  // At 44100 Hz a tone starting at sample 2205 counts as settled from 2205 + 220500 = 222705. With
  // no tone found the limit is 0.
  const size_t settled = toneStart == SIZE_MAX ? 0 : toneStart + size_t(kSettleSeconds * kEngineRate);
  // The count doubles as the index of the first later break, which relies on the breaks being in
  // ascending order.
  const auto early = size_t(std::count_if(breaks.begin(), breaks.end(), [&](size_t b) { return b < settled; }));
  std::printf("%s soak: %d s asked, %.1f s recorded, %zu breaks in the tone after its first %.0f s (%zu before),"
              " %llu frames lost by the recorder\n",
              server, seconds, got.size() / double(kEngineRate), breaks.size() - early, kSettleSeconds, early,
              static_cast<unsigned long long>(lost));
  // Lists at most eight: with 3 early breaks and 20 in total, numbers 3 to 10 are printed.
  for (size_t i = early; i < std::min(breaks.size(), early + 8); ++i) {
    // How long the tone stays away: the samples near silence from the break on.
    size_t quiet = breaks[i];
    while (quiet < got.size() && std::fabs(got[quiet]) < 1e-6f) ++quiet;
    std::printf("  break at %.3f s, %zu silent frames\n", double(breaks[i] - toneStart) / kEngineRate,
                quiet - breaks[i]);
  }
}

bool PulseSoak(int seconds, int bufferMs) {
  tb::audio::AudioStream stream;
  ToneSource tone(1000, 0.5f);
  // Recording starts before the stream opens, so the tone's beginning is captured too.
  MonitorRecorder rec;
  if (!rec.Start()) return Fail("parec cannot be run");
  rec.Keep(true);
  stream.AddSource(&tone);
  auto ctl = OpenControl(stream, bufferMs, tb::audioctl::kStandardDriver);
  if (stream.Kind() != tb::audio::OutputKind::PulseAudio) return Fail("the stream did not open on PulseAudio: " + stream.LastError());
  const std::string name = "PulseAudio " + std::to_string(bufferMs) + " ms";
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::printf("%s: asked %d fr, reported %d ms\n", name.c_str(), stream.AskedLatencyFrames(), ctl->OutputLatencyMs());
  rec.Keep(false);  // the end of the tone is no break
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<float> got = rec.TakeKept();
  ctl->CloseAll();
  // This recorder keeps no count of lost frames, hence the 0.
  PrintSoak(name.c_str(), got, seconds, 0);
  return true;
}

bool JackSoak(int seconds, int period) {
  PrivateJackServer server;
  if (const std::string why = server.Start(period, false, true); !why.empty()) return Fail(why);
  tb::audio::AudioStream stream;
  ToneSource tone(1000, 0.5f);
  stream.AddSource(&tone);
  auto ctl = OpenControl(stream, 200, tb::audioctl::kAsioDriver);
  if (stream.Kind() != tb::audio::OutputKind::Jack) return Fail("the stream did not open on JACK: " + stream.LastError());
  JackRecorder rec;
  if (const std::string why = rec.Open("Tamboro Pro"); !why.empty()) return Fail(why);
  const std::string name = "JACK " + std::to_string(period) + " fr";
  std::printf("%s: reported %d ms\n", name.c_str(), ctl->OutputLatencyMs());
  std::vector<float> got;
  got.reserve(size_t(seconds + 1) * kEngineRate);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // The recorder is emptied every 50 ms; what is left after Close is fetched by one more Take.
  while (std::chrono::steady_clock::now() < end) {
    rec.Take(got);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  rec.Close();
  rec.Take(got);
  ctl->CloseAll();
  PrintSoak(name.c_str(), got, seconds, rec.Dropped());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering shows each finished row at once, even when the output goes to a pipe or file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "soak") {
    const std::string server = argc > 2 ? argv[2] : "";
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 600;
    // A missing, zero or non-numeric buffer ends up as 0 and selects the server's default below.
    const int buffer = argc > 4 ? std::atoi(argv[4]) : 0;
    if (server == "pulse") {
      PrivatePulseServer pulse;
      // The comma prints the reason, drops Fail's false and returns 1.
      if (const std::string why = pulse.Start(); !why.empty()) return Fail(why), 1;
      return PulseSoak(seconds, buffer > 0 ? buffer : 10) ? 0 : 1;
    }
    if (server == "jack") return JackSoak(seconds, buffer > 0 ? buffer : 256) ? 0 : 1;
    std::fprintf(stderr, "usage: latency_bench [soak pulse|jack SECONDS [BUFFER]]\n");
    return 2;
  }
  // The block ends the PulseAudio server before the JACK runs begin; both buffer settings share
  // that one server.
  bool ok = true;
  {
    PrivatePulseServer pulse;
    if (const std::string why = pulse.Start(); !why.empty()) return Fail(why), 1;
    // The call stands before "&& ok" so that the second setting still runs after the first has
    // failed.
    for (int ms : {10, 200}) ok = PulseLatency(ms) && ok;
  }
  for (int period : {128, 256}) ok = JackLatency(period) && ok;
  return ok ? 0 : 1;
}
