#include "core/console_runner.h"

#include <algorithm>
#include <cerrno>

#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/transfer_limits.h"
#include "platform/os/process.h"

namespace tb {

namespace {

// How long one wait for output lasts before the window gets its turn.
constexpr int kSliceMs = 50;
constexpr auto kPumpEvery = std::chrono::milliseconds(kSliceMs);
// How long an ended program may take to go away once it has been killed.
constexpr int kKillWaitMs = 2000;

void Tell(const std::string& text) { DialogBox().Query(text, DialogBox().OKOnly(), "", 0); }

}  // namespace

DOSOutputs::DOSOutputs() = default;
DOSOutputs::~DOSOutputs() = default;

DOSOutputs::Deadline DOSOutputs::RunDeadline() const {
  if (TimeoutMs <= 0) return std::nullopt;
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
}

std::unique_ptr<os::ConsoleProcess> DOSOutputs::StartRun(std::string_view commandLine) {
  if (!commandLine.empty()) commandLine_ = std::string(commandLine);
  if (commandLine_.empty()) {
    ranToTheEnd_ = false;
    Tell("Command Line empty");
    return nullptr;
  }
  return StartProgram(os::SplitCommandLine(commandLine_));
}

std::unique_ptr<os::ConsoleProcess> DOSOutputs::StartProgram(const std::vector<std::string>& arguments) {
  ranToTheEnd_ = false;
  auto proc = std::make_unique<os::ConsoleProcess>();
  os::ConsoleProcess::StartResult started;
  if (arguments.empty())
    started.error = ENOENT;
  else
    started = proc->Start(arguments);
  if (started.pipeFailed) {
    Tell("CreatePipe Output failed. Error: " + std::to_string(started.error));
    return nullptr;
  }
  if (started.error != 0) {
    Tell("File or command not found");
    return nullptr;
  }
  outputs_.clear();
  outputCap_ = CurrentTransferLimits().ConsoleOutputCap;
  lastPump_ = std::chrono::steady_clock::now();
  return proc;
}

void DOSOutputs::Keep(const std::string& chunk) {
  const auto room = static_cast<size_t>(std::max<int64_t>(0, outputCap_ - static_cast<int64_t>(outputs_.size())));
  outputs_.append(chunk, 0, std::min(room, chunk.size()));
}

DOSOutputs::Next DOSOutputs::ReadChunk(os::ConsoleProcess& proc, std::string& chunk,
                                       const Pump& pump, const Deadline& deadline,
                                       bool watchAbort, bool pumpEveryChunk) {
  chunk.clear();
  for (;;) {
    size_t got = 0;
    auto status = proc.Read(buffer_.data(), buffer_.size(), &got, kSliceMs);
    auto now = std::chrono::steady_clock::now();
    if (status == os::ConsoleProcess::ReadStatus::Data) {
      chunk.assign(buffer_.data(), got);
      if (pump && (pumpEveryChunk || now - lastPump_ >= kPumpEvery)) {
        lastPump_ = now;
        pump();
      }
      if (deadline && now >= *deadline) return Next::TimedOut;
      return Next::Chunk;
    }
    if (status == os::ConsoleProcess::ReadStatus::End) {
      chunk.clear();
      return Next::End;
    }
    // Nothing written yet: give the window its turn, so that a Stop button can be pressed.
    if (pump) {
      lastPump_ = now;
      pump();
    }
    if (watchAbort && AbortRequested) return Next::Abort;
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return Next::TimedOut;
  }
}

std::string DOSOutputs::ExecuteCommand(std::string_view commandLine, const Pump& pump) {
  return ReadToTheEnd(StartRun(commandLine), pump);
}

std::string DOSOutputs::ExecuteProgram(const std::vector<std::string>& arguments, const Pump& pump) {
  return ReadToTheEnd(StartProgram(arguments), pump);
}

std::string DOSOutputs::ReadToTheEnd(std::unique_ptr<os::ConsoleProcess> proc, const Pump& pump) {
  if (!proc) return {};
  Deadline deadline = RunDeadline();
  std::string chunk;
  for (;;) {
    Next next = ReadChunk(*proc, chunk, pump, deadline, false, false);
    if (next == Next::TimedOut) {
      Keep(chunk);  // what the last read gave still counts
      if (ReceiveOutputs && !chunk.empty()) ReceiveOutputs(chunk);
      proc->Terminate();
      proc->WaitForExit(kKillWaitMs);
      break;
    }
    Keep(chunk);
    if (ReceiveOutputs) ReceiveOutputs(chunk);
    if (next == Next::End) {
      ranToTheEnd_ = true;
      break;
    }
  }
  return outputs_;
}

std::string DOSOutputs::ExecuteCommandTrig(std::string_view commandLine,
                                           std::string_view StartTrig, const Pump& pump) {
  auto proc = StartRun(commandLine);
  if (!proc) return {};
  Deadline deadline = RunDeadline();
  std::string chunk;
  for (;;) {
    Next next = ReadChunk(*proc, chunk, pump, deadline, true, false);
    if (next == Next::Abort) break;
    if (next != Next::TimedOut || !chunk.empty()) outputs_ = chunk;
    // The start text counts only within one chunk; a text split across two reads is not seen.
    if (!StartTrig.empty() && chunk.find(StartTrig) != std::string::npos)
      return {};  // the program runs on; its output is drained from now on
    if (next == Next::TimedOut) {
      // It never said it had started: nobody waits for it any more.
      proc->Terminate();
      proc->WaitForExit(kKillWaitMs);
      break;
    }
    if (next == Next::End) ranToTheEnd_ = true;
    if (next == Next::End || AbortRequested) break;
  }
  return outputs_;
}

void DOSOutputs::ExecuteCommandAsync(std::string_view commandLine, std::string_view ExitTrig,
                                     const Pump& pump) {
  std::shared_ptr<os::ConsoleProcess> proc = StartRun(commandLine);
  if (!proc) return;
  // Held here as well: a window message run by the pump may end the run and drop async_.
  async_ = proc;
  std::string chunk;
  for (;;) {
    Next next = ReadChunk(*proc, chunk, pump, std::nullopt, true, true);
    if (next == Next::Abort) break;
    outputs_ = chunk;
    if (!ExitTrig.empty() && chunk.find(ExitTrig) != std::string::npos) {
      proc->ReleaseOutput();  // only the process stays with the object
      return;
    }
    if (next == Next::End || AbortRequested) break;
  }
  if (async_ == proc)
    TerminateCommandAsync();
  else
    proc->Terminate();  // a window message started another run meanwhile
}

void DOSOutputs::TerminateCommandAsync() {
  if (!async_) return;
  auto proc = std::move(async_);
  async_.reset();
  proc->Terminate();
  proc->WaitForExit(kKillWaitMs);
}

std::optional<std::string> RunProgramToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds timeLimit) {
  DOSOutputs runner;
  runner.TimeoutMs = static_cast<int>(std::max<int64_t>(1, timeLimit.count()));
  std::string output = runner.ExecuteProgram(argv);
  if (!runner.RanToTheEnd()) return std::nullopt;
  return output;
}

bool KillProcessById(int processId) { return os::TerminateChildById(processId, kKillWaitMs); }

}  // namespace tb
