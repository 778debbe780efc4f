#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

namespace os {
class ConsoleProcess;
}

// Starts a console program with its standard output and error in one pipe and reads what it
// writes: to the end (ExecuteCommand), until a start text (ExecuteCommandTrig), or with the
// window kept live until an exit text, the end or an abort (ExecuteCommandAsync).
// The command line is split into a program and its arguments as a Windows program splits
// them (double quotes group); no shell ever sees it. Chunks are the raw bytes read.
class DOSOutputs {
 public:
  // Lets pending window messages run (the application passes its DoEvents).
  using Pump = std::function<void()>;

  DOSOutputs();
  // A program left running after a start or exit text runs on; it is reaped when it ends.
  ~DOSOutputs();
  DOSOutputs(const DOSOutputs&) = delete;
  DOSOutputs& operator=(const DOSOutputs&) = delete;

  const std::string& CommandLine() const { return commandLine_; }
  void CommandLine(std::string DOSCommand) { commandLine_ = std::move(DOSCommand); }
  const std::string& Outputs() const { return outputs_; }

  // Raised by ExecuteCommand for every read, the empty last one included.
  std::function<void(const std::string& CommandOutputs)> ReceiveOutputs;

  // Longest a blocking run (ExecuteCommand, ExecuteCommandTrig) may take; then its program is
  // ended, with whatever it started, and the run returns what it has. 0: no limit. The
  // asynchronous run ends on an abort.
  int TimeoutMs = 10 * 60 * 1000;

  // A non-empty commandLine first replaces CommandLine. The pump, when given, runs while a
  // run waits for output, so the window stays responsive. Outputs keeps at most the
  // console-output cap of the transfer limits; the rest is read to the end and dropped, so
  // the program still finishes its work.
  std::string ExecuteCommand(std::string_view commandLine, const Pump& pump = {});
  // ExecuteCommand for a program and its arguments as they are, never split; CommandLine
  // stays as it was.
  std::string ExecuteProgram(const std::vector<std::string>& arguments, const Pump& pump = {});
  // The last blocking run started and read its program's output to the end, within its time.
  bool RanToTheEnd() const { return ranToTheEnd_; }
  // "" when it stopped at StartTrig (the program runs on), else the last chunk read.
  std::string ExecuteCommandTrig(std::string_view commandLine, std::string_view StartTrig,
                                 const Pump& pump = {});
  void ExecuteCommandAsync(std::string_view commandLine, std::string_view ExitTrig,
                           const Pump& pump = {});
  // Ends the program of the last asynchronous run and whatever it started; nothing when all
  // of it has already ended.
  void TerminateCommandAsync();

 private:
  enum class Next { Chunk, End, Abort, TimedOut };
  using Deadline = std::optional<std::chrono::steady_clock::time_point>;

  std::unique_ptr<os::ConsoleProcess> StartRun(std::string_view commandLine);
  std::unique_ptr<os::ConsoleProcess> StartProgram(const std::vector<std::string>& arguments);
  std::string ReadToTheEnd(std::unique_ptr<os::ConsoleProcess> proc, const Pump& pump);
  Next ReadChunk(os::ConsoleProcess& proc, std::string& chunk, const Pump& pump,
                 const Deadline& deadline, bool watchAbort, bool pumpEveryChunk);
  Deadline RunDeadline() const;
  void Keep(const std::string& chunk);  // appends to outputs_ within the cap

  std::string commandLine_;
  std::string outputs_;
  int64_t outputCap_ = 0;
  std::array<char, 256> buffer_{};  // every read reuses it
  std::shared_ptr<os::ConsoleProcess> async_;
  std::chrono::steady_clock::time_point lastPump_{};
  bool ranToTheEnd_ = false;
};

// ExecuteProgram with its own runner: all the program wrote, up to the console-output cap;
// nothing when it could not start or had not ended by the time limit, when it is ended with
// whatever it started.
std::optional<std::string> RunProgramToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds timeLimit);

// Ends a process by its id: true when it was ended. Only children of this program are
// ended (through their own handle); any other id, 0 and negative ones included, gives false.
bool KillProcessById(int processId);

}  // namespace tb
