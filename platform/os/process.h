#pragma once
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb::os {

// Splits a command line into its program and arguments the way a Windows program splits its
// own: blanks separate, double quotes group (a doubled quote inside quotes is a literal one),
// backslashes are literal unless they precede a quote. The program name itself ends at its
// closing quote with no backslash rules. No shell: nothing is expanded or redirected.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

struct ChildRecord;

// A console program started with its standard output and error in one pipe and its standard
// input on /dev/null (or on a pipe of ours, PipeInput), as the leader of a process group of its own. Every child is reaped by a
// waiter of its own when it ends, whether or not anyone still holds this object, and signals
// go through its pidfd (or, without one, to a pid that cannot have been reused because it is
// not reaped yet). An ended child is reaped only once its output has ended, its group has been
// signalled or this object is gone: until then its pid still names its group.
class ConsoleProcess {
 public:
  ConsoleProcess();
  // A program still running runs on: its output is drained and it is reaped when it ends.
  ~ConsoleProcess();
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;

  struct StartResult {
    int error = 0;            // errno of the failure; ENOENT for a missing program
    bool pipeFailed = false;  // the failure was the pipe's, not the program's
  };
  // argv[0] is searched on PATH unless it holds a "/". A missing program fails at once,
  // never after a wait. One start per object. The program inherits this program's environment
  // with the "NAME=value" entries of environment put in (replacing the same names).
  StartResult Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

  // Before Start: the program's standard input becomes a pipe that WriteInput feeds.
  void PipeInput() { pipeInput_ = true; }
  // Writes all of data to the program's standard input, waiting while the pipe is full.
  // false when the program no longer reads it (never a SIGPIPE) or there is no such pipe.
  bool WriteInput(const void* data, size_t size);
  // The program reads the end of its input.
  void CloseInput();

  enum class ReadStatus { Data, End, TimedOut };
  // Waits at most timeoutMs (-1: no limit) for output and reads up to capacity bytes into
  // buffer. End: every writer has closed the pipe (or it was released, or reading failed).
  ReadStatus Read(char* buffer, size_t capacity, size_t* got, int timeoutMs);

  // Stops reading. What the program still writes is read and dropped by a worker, so it never
  // blocks on a full pipe nor dies of a broken one.
  void ReleaseOutput();

  // Ends the program and every process of its group at once (SIGKILL), also when the program
  // itself has ended and something it started still runs. false when the program had already
  // ended or was never started.
  bool Terminate();
  // true once the program has ended within timeoutMs (-1: no limit), and has been reaped unless
  // its pid is still kept for its group.
  bool WaitForExit(int timeoutMs);
  bool HasExited() const;
  pid_t Pid() const;
  // The program's exit code once it has ended by itself; -1 while it runs, when a signal
  // ended it or when it never started.
  int ExitStatus() const;

 private:
  std::shared_ptr<ChildRecord> child_;
  int readFd_ = -1;
  bool pipeInput_ = false;
  int inputFd_ = -1;
};

// Ends a process by id, only when it is a child of this program that has not been reaped yet
// (one of ours, with its group, or any other child such as one Qt started). Waits up to waitMs
// for it to end.
// false for any other id, including 0 and negative ones, which would name process groups.
bool TerminateChildById(pid_t pid, int waitMs);

}  // namespace tb::os
