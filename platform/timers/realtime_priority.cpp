/*
 * Gets real-time scheduling for the calling thread and turns mutexes into priority-inheriting
 * ones. MakeThreadRealtime tries SCHED_FIFO directly within the process's own limit, and only when
 * that fails opens a Bus to RTKit, reads its two limits, fits RLIMIT_RTTIME to them and asks for
 * the grant. Each early return leaves the result at its default grant with a reason filled in.
 * InheritPriority stands apart: both overloads pass the native mutex to InitInheriting, which
 * rebuilds it in place.
 */
#include "platform/timers/realtime_priority.h"

#include <dbus/dbus.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tb::timers {
namespace {

constexpr const char* kService = "org.freedesktop.RealtimeKit1";
constexpr const char* kPath = "/org/freedesktop/RealtimeKit1";
// RTKit answers at once or not at all: a missing daemon must not hold the clock back long.
constexpr int kCallTimeoutMs = 2000;

// The pthread call returns an error number rather than setting errno, so any nonzero value is a
// refusal and the thread's scheduling stays unchanged.
bool SetFifo(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// The user's own limit: root has none, others what limits.conf gave them.
int OwnPriorityLimit() {
  if (geteuid() == 0) return sched_get_priority_max(SCHED_FIFO);
  rlimit limit{};
  // A limit that can't be read counts as 0, which makes the caller skip the direct way and turn to
  // RTKit.
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return sched_get_priority_max(SCHED_FIFO);
  return static_cast<int>(limit.rlim_cur);
}

// Owns one system bus connection for the length of a request. After a failed connect or call,
// failure_ holds the text that goes into the caller's reason.
class Bus {
 public:
  Bus() {
    DBusError error;
    dbus_error_init(&error);
    // A private connection: libdbus's shared one would stay open behind us, and the
    // process may have no main loop to serve it.
    connection_ = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    // The text is copied into failure_ before dbus_error_free releases it.
    if (!connection_) failure_ = error.message ? error.message : "no system bus";
    dbus_error_free(&error);
    // libdbus ends the whole process by default when a bus connection drops; here a lost bus must
    // only cost the priority.
    if (connection_) dbus_connection_set_exit_on_disconnect(connection_, false);
  }
  ~Bus() {
    if (connection_) {
      // A private connection has to be closed explicitly before its last reference is dropped; a
      // shared one must not be.
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  bool Ok() const { return connection_ != nullptr; }
  const std::string& Failure() const { return failure_; }

  // A property of RTKit as a 64-bit integer (it answers int32 or int64 by property).
  bool Property(const char* name, int64_t& value) {
    DBusMessage* m = dbus_message_new_method_call(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    if (!m) return false;
    const char* iface = kService;
    // libdbus takes the address of each argument, for a string the address of the char pointer,
    // hence the local iface.
    dbus_message_append_args(m, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(m);
    if (!reply) return false;
    bool ok = false;
    DBusMessageIter it, variant;
    // Properties.Get wraps its answer in a variant, so the number is read one level down.
    if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
      dbus_message_iter_recurse(&it, &variant);
      const int type = dbus_message_iter_get_arg_type(&variant);
      if (type == DBUS_TYPE_INT32) {
        dbus_int32_t v = 0;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
        ok = true;
      } else if (type == DBUS_TYPE_INT64) {
        dbus_int64_t v = 0;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
        ok = true;
      }
    }
    dbus_message_unref(reply);
    return ok;
  }

  bool MakeThreadRealtime(uint64_t thread, uint32_t priority) {
    DBusMessage* m = dbus_message_new_method_call(kService, kPath, kService, "MakeThreadRealtime");
    if (!m) return false;
    dbus_uint64_t t = thread;
    dbus_uint32_t p = priority;
    dbus_message_append_args(m, DBUS_TYPE_UINT64, &t, DBUS_TYPE_UINT32, &p, DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(m);
    if (!reply) return false;
    dbus_message_unref(reply);
    return true;
  }

 private:
  // Consumes the message whether or not the call succeeds. A non-null reply belongs to the caller,
  // who must unref it; null means failure_ has been set. Blocks for up to kCallTimeoutMs.
  DBusMessage* Call(DBusMessage* m) {
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, m, kCallTimeoutMs, &error);
    dbus_message_unref(m);
    if (!reply) failure_ = error.message ? error.message : "no answer";
    dbus_error_free(&error);
    return reply;
  }

  DBusConnection* connection_ = nullptr;
  std::string failure_;
};

// Destroys the mutex and initialises it again at the same address, so nobody may hold it or wait
// on it. The type has to match the C++ class: a recursive_mutex rebuilt as a normal one would
// deadlock when its holder locks it again.
bool InitInheriting(pthread_mutex_t* mutex, int type) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return false;
  bool ok = pthread_mutexattr_settype(&attr, type) == 0 &&
            pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT) == 0;
  if (ok) {
    // Tried on a mutex of its own first: a refusal leaves the one in use untouched.
    pthread_mutex_t probe;
    ok = pthread_mutex_init(&probe, &attr) == 0;
    if (ok) {
      pthread_mutex_destroy(&probe);
      pthread_mutex_destroy(mutex);
      ok = pthread_mutex_init(mutex, &attr) == 0;
    }
  }
  pthread_mutexattr_destroy(&attr);
  return ok;
}

}  // namespace

bool InheritPriority(std::mutex& mutex) { return InitInheriting(mutex.native_handle(), PTHREAD_MUTEX_NORMAL); }

bool InheritPriority(std::recursive_mutex& mutex) {
  return InitInheriting(mutex.native_handle(), PTHREAD_MUTEX_RECURSIVE);
}

RealtimeResult MakeThreadRealtime(int wanted) {
  RealtimeResult result;
  wanted = std::clamp(wanted, 1, sched_get_priority_max(SCHED_FIFO));
  // With wanted 50 and an own limit of 20, the thread gets 20 at once and RTKit is not asked for
  // more. With a limit of 0, own is 0 and the direct try is skipped.
  const int own = std::min(wanted, OwnPriorityLimit());
  if (own >= 1 && SetFifo(own)) {
    result.grant = RealtimeGrant::Scheduler;
    result.priority = own;
    return result;
  }
  Bus bus;
  if (!bus.Ok()) {
    result.reason = "RTKit: " + bus.Failure();
    return result;
  }
  int64_t maxPriority = 0, rtTimeMax = 0;
  if (!bus.Property("MaxRealtimePriority", maxPriority) || !bus.Property("RTTimeUSecMax", rtTimeMax)) {
    result.reason = "RTKit: " + bus.Failure();
    return result;
  }
  // The minimum is taken in 64 bits, so a large answer can't be cut off by the narrowing to int.
  const int priority = static_cast<int>(std::min<int64_t>(wanted, maxPriority));
  if (priority < 1 || rtTimeMax <= 0) {
    result.reason = "RTKit grants no real-time priority";
    return result;
  }
  rlimit limit{};
  getrlimit(RLIMIT_RTTIME, &limit);
  const auto max = static_cast<rlim_t>(rtTimeMax);
  // Both the soft and the hard limit must lie within RTKit's maximum before the request below. If
  // it answers 200000, an unlimited process gets 200000 for both, while one already at 100000
  // keeps its limits. The limit holds for the whole process, and an unprivileged one can't raise
  // its hard limit again.
  if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > max || limit.rlim_cur > max) {
    limit.rlim_cur = limit.rlim_max = max;
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
      result.reason = std::string("RLIMIT_RTTIME: ") + std::strerror(errno);
      return result;
    }
  }
  // RTKit runs in another process, so it needs the kernel's thread id; a pthread_t means nothing
  // there.
  if (!bus.MakeThreadRealtime(static_cast<uint64_t>(syscall(SYS_gettid)), static_cast<uint32_t>(priority))) {
    result.reason = "RTKit: " + bus.Failure();
    return result;
  }
  result.grant = RealtimeGrant::RtKit;
  result.priority = priority;
  return result;
}

}  // namespace tb::timers
