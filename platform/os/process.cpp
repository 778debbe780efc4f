#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

extern char** environ;

namespace tb::os {

struct ChildRecord {
  pid_t pid = 0;
  std::mutex m;
  std::condition_variable cv;
  int pidfd = -1;       // closed once the child has ended
  bool exited = false;  // ended: no signal may be sent to it any more
  // An ended child stays unreaped while this holds, so that its pid, which names the process
  // group it leads, cannot pass to another process while its group may still be ended.
  bool keepPid = true;
  bool reaped = false;  // its pid is free again
  int exitStatus = -1;  // its exit code once it ended by itself; -1 when a signal ended it
};

namespace {

// The registry outlives every waiter thread: those may still be reaping while the program
// exits, so it is never destroyed.
std::mutex& RegistryMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// Our children that have not been reaped yet. An entry leaves before its pid is reaped, so a
// pid found here cannot belong to another process.
std::unordered_map<pid_t, std::shared_ptr<ChildRecord>>& Registry() {
  static auto* children = new std::unordered_map<pid_t, std::shared_ptr<ChildRecord>>;
  return *children;
}

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

int SignalPidfd(int pidfd, int sig) {
#ifdef SYS_pidfd_send_signal
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
#else
  (void)pidfd;
  (void)sig;
  errno = ENOSYS;
  return -1;
#endif
}

void CloseFd(int fd) {
  if (fd >= 0) ::close(fd);
}

// Waits for the child to end without reaping it, marks it ended, then reaps it once its pid
// need not be kept any more.
void WaitAndReap(std::shared_ptr<ChildRecord> rec) {
  siginfo_t info;
  int r;
  do {
    std::memset(&info, 0, sizeof info);
    r = ::waitid(P_PID, static_cast<id_t>(rec->pid), &info, WEXITED | WNOWAIT);
  } while (r != 0 && errno == EINTR);
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(rec->pid);
    if (it != Registry().end() && it->second == rec) Registry().erase(it);
  }
  {
    std::unique_lock<std::mutex> lock(rec->m);
    rec->exited = true;
    if (r == 0 && info.si_code == CLD_EXITED) rec->exitStatus = info.si_status;
    CloseFd(rec->pidfd);
    rec->pidfd = -1;
    rec->cv.notify_all();
    rec->cv.wait(lock, [&] { return !rec->keepPid; });
    // ECHILD: someone else reaped it, or children are reaped by the kernel; nothing left to
    // do. A zombie is reaped at once, so the lock is held only for a moment; holding it means
    // no group signal can slip in between the reaping and the mark.
    if (r == 0) {
      int status = 0;
      while (::waitpid(rec->pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    rec->reaped = true;
  }
  rec->cv.notify_all();
}

void LetPidGo(ChildRecord& rec) {
  {
    std::lock_guard<std::mutex> lock(rec.m);
    rec.keepPid = false;
  }
  rec.cv.notify_all();
}

// Signals the child and every process of the group it leads (whatever they started and did
// not move elsewhere). Nothing once the child is reaped: its pid may name another's group.
// true when the child itself was signalled.
bool SignalRecord(ChildRecord& rec, int sig) {
  bool signalled = false;
  {
    std::lock_guard<std::mutex> lock(rec.m);
    if (rec.reaped) return false;
    if (!rec.exited) signalled = (rec.pidfd >= 0 ? SignalPidfd(rec.pidfd, sig) : ::kill(rec.pid, sig)) == 0;
    ::kill(-rec.pid, sig);
    rec.keepPid = false;
  }
  rec.cv.notify_all();
  return signalled;
}

// Ended, and reaped unless its pid is still kept.
bool WaitEnded(ChildRecord& rec, int timeoutMs) {
  std::unique_lock<std::mutex> lock(rec.m);
  auto ended = [&] { return rec.reaped || (rec.exited && rec.keepPid); };
  if (timeoutMs < 0) {
    rec.cv.wait(lock, ended);
    return true;
  }
  return rec.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended);
}

// The parent pid of a process as /proc shows it; 0 when it cannot be read.
pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return 0;
  // The command name may hold blanks and parentheses: the fields follow the last ")".
  auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 1));
  std::string state;
  long ppid = 0;
  if (!(rest >> state >> ppid)) return 0;
  return static_cast<pid_t>(ppid);
}

// Moves a descriptor out of 0..2 so that placing it on the child's standard handles never
// collides with itself.
int AboveStandardHandles(int fd) {
  if (fd > 2) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

void Drain(int fd, std::shared_ptr<ChildRecord> rec) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::close(fd);
  if (rec) LetPidGo(*rec);  // nothing of its group writes to us any more
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view s) {
  std::vector<std::string> args;
  size_t i = 0, n = s.size();
  auto blank = [&](size_t k) { return s[k] == ' ' || s[k] == '\t'; };
  while (i < n && blank(i)) ++i;
  if (i == n) return args;

  // The program name: quotes only group, backslashes stay as they are.
  std::string program;
  if (s[i] == '"') {
    size_t end = s.find('"', i + 1);
    if (end == std::string_view::npos) end = n;
    program = std::string(s.substr(i + 1, end - i - 1));
    i = end < n ? end + 1 : n;
  } else {
    while (i < n && !blank(i)) program += s[i++];
  }
  args.push_back(std::move(program));

  for (;;) {
    while (i < n && blank(i)) ++i;
    if (i == n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = s[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t k = 0;
        while (i < n && s[i] == '\\') ++k, ++i;
        if (i < n && s[i] == '"') {
          arg.append(k / 2, '\\');
          if (k % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(k, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

ConsoleProcess::ConsoleProcess() = default;

ConsoleProcess::~ConsoleProcess() {
  CloseInput();
  ReleaseOutput();
  if (child_) LetPidGo(*child_);  // nobody can end its group through this object any more
}

ConsoleProcess::StartResult ConsoleProcess::Start(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& environment) {
  StartResult result;
  if (child_) {
    result.error = EBUSY;
    return result;
  }
  if (argv.empty() || argv[0].empty()) {
    result.error = ENOENT;
    return result;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.error = errno;
    result.pipeFailed = true;
    return result;
  }
  int readFd = AboveStandardHandles(fds[0]);
  int writeFd = AboveStandardHandles(fds[1]);
  if (readFd < 0 || writeFd < 0) {
    result.error = errno;
    result.pipeFailed = true;
    CloseFd(readFd);
    CloseFd(writeFd);
    return result;
  }
  int inputFds[2] = {-1, -1};
  if (pipeInput_ && (::pipe2(inputFds, O_CLOEXEC) != 0 || (inputFds[0] = AboveStandardHandles(inputFds[0])) < 0)) {
    result.error = errno;
    result.pipeFailed = true;
    for (int fd : {readFd, writeFd, inputFds[0], inputFds[1]}) CloseFd(fd);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (pipeInput_) {
    posix_spawn_file_actions_adddup2(&actions, inputFds[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, writeFd, 1);
  posix_spawn_file_actions_adddup2(&actions, writeFd, 2);
  // Both pipe ends are close-on-exec, so only the standard handles reach the program.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A group of its own, so that ending it also ends whatever it started.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);

  std::vector<char*> cenv;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    const auto replaced = [&](const std::string& added) {
      const size_t eq = added.find('=');
      return eq != std::string::npos && entry.substr(0, eq + 1) == std::string_view(added).substr(0, eq + 1);
    };
    if (std::none_of(environment.begin(), environment.end(), replaced)) cenv.push_back(*e);
  }
  for (const auto& added : environment) cenv.push_back(const_cast<char*>(added.c_str()));
  cenv.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, cargv[0], &actions, &attr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // Ours closed, reading ends when the program and whatever it started have closed theirs.
  ::close(writeFd);
  CloseFd(inputFds[0]);
  if (rc != 0) {
    ::close(readFd);
    CloseFd(inputFds[1]);
    result.error = rc;
    return result;
  }

  auto rec = std::make_shared<ChildRecord>();
  rec->pid = pid;
  rec->pidfd = OpenPidfd(pid);  // -1 on kernels without pidfd: signals then go to the pid
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry()[pid] = rec;
  }
  try {
    std::thread(WaitAndReap, rec).detach();
  } catch (const std::system_error&) {
    // No thread for the waiter: wait here rather than leave a child that is never reaped.
    SignalRecord(*rec, SIGKILL);
    WaitAndReap(rec);
    ::close(readFd);
    CloseFd(inputFds[1]);
    result.error = EAGAIN;
    return result;
  }
  child_ = std::move(rec);
  readFd_ = readFd;
  inputFd_ = inputFds[1];
  return result;
}

bool ConsoleProcess::WriteInput(const void* data, size_t size) {
  if (inputFd_ < 0) return false;
  // A reader that has gone raises SIGPIPE on this thread: held back here and taken away
  // unseen, so the write just fails.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const char* bytes = static_cast<const char*>(data);
  bool whole = true;
  while (size > 0) {
    const ssize_t n = ::write(inputFd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = false;
      break;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  if (!whole && errno == EPIPE) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return whole;
}

void ConsoleProcess::CloseInput() {
  CloseFd(inputFd_);
  inputFd_ = -1;
}

ConsoleProcess::ReadStatus ConsoleProcess::Read(char* buffer, size_t capacity, size_t* got,
                                                int timeoutMs) {
  *got = 0;
  if (readFd_ < 0) return ReadStatus::End;
  pollfd p{readFd_, POLLIN, 0};
  int r = ::poll(&p, 1, timeoutMs);
  if (r == 0 || (r < 0 && errno == EINTR)) return ReadStatus::TimedOut;
  if (r < 0) return ReadStatus::End;
  ssize_t n = ::read(readFd_, buffer, capacity);
  if (n > 0) {
    *got = static_cast<size_t>(n);
    return ReadStatus::Data;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadStatus::TimedOut;
  if (child_) LetPidGo(*child_);  // nothing of its group writes to us any more
  return ReadStatus::End;
}

void ConsoleProcess::ReleaseOutput() {
  if (readFd_ < 0) return;
  int fd = readFd_;
  readFd_ = -1;
  try {
    std::thread(Drain, fd, child_).detach();
  } catch (const std::system_error&) {
    ::close(fd);  // the program may then meet a broken pipe, but we never block on it
  }
}

bool ConsoleProcess::Terminate() { return child_ && SignalRecord(*child_, SIGKILL); }

bool ConsoleProcess::WaitForExit(int timeoutMs) {
  return !child_ || WaitEnded(*child_, timeoutMs);
}

bool ConsoleProcess::HasExited() const {
  if (!child_) return true;
  std::lock_guard<std::mutex> lock(child_->m);
  return child_->exited;
}

pid_t ConsoleProcess::Pid() const { return child_ ? child_->pid : 0; }

int ConsoleProcess::ExitStatus() const {
  if (!child_) return -1;
  std::lock_guard<std::mutex> lock(child_->m);
  return child_->exited ? child_->exitStatus : -1;
}

bool TerminateChildById(pid_t pid, int waitMs) {
  if (pid <= 0) return false;
  std::shared_ptr<ChildRecord> rec;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(pid);
    if (it != Registry().end()) rec = it->second;
  }
  if (rec) {
    if (!SignalRecord(*rec, SIGKILL)) return false;
    WaitEnded(*rec, waitMs);
    return true;
  }

  // A child another part of the program started and reaps itself: pin it by a pidfd first,
  // so that the signal can only reach the process we checked.
  int pidfd = OpenPidfd(pid);
  if (pidfd < 0 && errno != ENOSYS) return false;
  if (ParentOf(pid) != ::getpid()) {
    CloseFd(pidfd);
    return false;
  }
  bool ok;
  if (pidfd >= 0) {
    ok = SignalPidfd(pidfd, SIGKILL) == 0;
    if (ok) {
      pollfd p{pidfd, POLLIN, 0};  // a pidfd turns readable when its process ends
      ::poll(&p, 1, waitMs);
    }
    ::close(pidfd);
  } else {
    ok = ::kill(pid, SIGKILL) == 0;
  }
  return ok;
}

}  // namespace tb::os
