/*
 * Asks the PulseAudio server, over a short-lived connection with its own event loop, how late this
 * process's playback is heard. The query runs on the caller's thread: the loop is pumped until the
 * context is ready, the list of sink inputs is requested once, and OnSinkInput fills a Query on
 * the caller's stack.
 */
#include "platform/audio/pulse_latency.h"

#include <unistd.h>

#include <chrono>
#include <memory>

#include "platform/audio/pulse_library.h"

namespace tb::audio {
namespace {

struct Query {
  std::string appName;
  std::string pid = std::to_string(::getpid());
  int64_t latencyUs = -1;
  bool done = false;
};

bool Is(const pa_proplist* p, const char* key, const std::string& value) {
  const char* v = BoundPulse()->pa_proplist_gets(p, key);
  return v && value == v;
}

void OnSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* user) {
  auto* q = static_cast<Query*>(user);
  if (eol) {
    q->done = true;
    return;
  }
  // The name alone could match another process, so the process id must match too; the first match
  // is kept.
  if (q->latencyUs < 0 && Is(info->proplist, PA_PROP_APPLICATION_PROCESS_ID, q->pid) &&
      Is(info->proplist, PA_PROP_APPLICATION_NAME, q->appName)) {
    q->latencyUs = int64_t(info->buffer_usec + info->sink_usec);
  }
}

}  // namespace

int64_t PulsePlaybackLatencyUs(const std::string& appName) {
  using clock = std::chrono::steady_clock;
  const PulseLibrary* pa = BoundPulse();
  if (!pa) return -1;
  const auto deadline = clock::now() + std::chrono::seconds(1);
  std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa->pa_mainloop_new(), pa->pa_mainloop_free);
  if (!loop) return -1;
  // Declared after the loop, so it is released before the loop it runs on.
  std::unique_ptr<pa_context, decltype(&pa_context_unref)> context(
      pa->pa_context_new(pa->pa_mainloop_get_api(loop.get()), "Tamboro Pro latency"), pa->pa_context_unref);
  if (!context || pa->pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return -1;
  Query q{appName};
  pa_operation* op = nullptr;
  // Each pass waits at most 50 ms, so a silent server ends the query at the deadline.
  while (!q.done && clock::now() < deadline) {
    if (pa->pa_mainloop_prepare(loop.get(), 50000) < 0 || pa->pa_mainloop_poll(loop.get()) < 0 ||
        pa->pa_mainloop_dispatch(loop.get()) < 0)
      break;
    const pa_context_state_t state = pa->pa_context_get_state(context.get());
    if (!PA_CONTEXT_IS_GOOD(state)) break;
    if (state == PA_CONTEXT_READY && !op) {
      op = pa->pa_context_get_sink_input_info_list(context.get(), &OnSinkInput, &q);
      if (!op) break;
    }
  }
  // Cancelled so that no late reply can reach q, which dies with this call.
  if (op) {
    pa->pa_operation_cancel(op);
    pa->pa_operation_unref(op);
  }
  pa->pa_context_disconnect(context.get());
  // Without the end of the list the answer is -1, even if a match was already stored.
  return q.done ? q.latencyUs : -1;
}

}  // namespace tb::audio
