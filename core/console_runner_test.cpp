/*
 * Runs real programs through DOSOutputs and checks what is collected, when a run returns and which
 * processes are left. Many of the programs print a pid first, which std::stoi reads from the
 * output so that the test can look the process up. AbortRequested is shared by the whole program,
 * so the fixture clears it around every test. Time bounds are set well below the programs' own
 * sleeps, so a pass means the run ended them or did not wait for them.
 */
#include "core/console_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/abort_requested.h"
#include "core/transfer_limits.h"
#include "platform/os/test_support.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tb::os::testing::Gone;

bool GoneWithin(pid_t pid, std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  while (!Gone(pid) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Asked once more after the loop, so a process that ends during the last sleep still counts.
  return Gone(pid);
}

bool AppearsWithin(const fs::path& p, std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  while (!fs::exists(p) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(p);
}

// A program whose first line is its own pid and that then waits a long time.
const char* const kPidThenSleep = "/bin/sh -c \"echo $$; exec sleep 30\"";

class ConsoleRunner : public ::testing::Test {
 protected:
  // A flag left true would make a run that watches for aborts give up at its first silent slice.
  void SetUp() override { tb::AbortRequested = false; }
  void TearDown() override { tb::AbortRequested = false; }
  tb::testing::RecordingDialogBox box;
  tb::testing::TempFolder dir{"tb_runner"};
};

TEST_F(ConsoleRunner, ExecuteCommandCollectsStdoutAndStderrInChunks) {
  std::string big;
  // The text is 48890 bytes, so with a 256-byte buffer it takes at least 191 reads.
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + "\n";
  dir.Write("big file.txt", big);
  tb::DOSOutputs run;
  std::vector<std::string> chunks;
  run.ReceiveOutputs = [&](const std::string& c) { chunks.push_back(c); };
  // The quotes keep the file name with its blank together as one argument.
  std::string got = run.ExecuteCommand("/bin/cat \"" + dir.Path("big file.txt") + "\"");
  EXPECT_EQ(got, big);
  EXPECT_EQ(run.Outputs(), big);
  ASSERT_FALSE(chunks.empty());
  // At the end ReadChunk clears the chunk, and ReadToTheEnd still hands it on before it leaves its
  // loop.
  EXPECT_EQ(chunks.back(), "");
  std::string joined;
  for (const auto& c : chunks) {
    EXPECT_LE(c.size(), 256u);
    joined += c;
  }
  EXPECT_EQ(joined, big);

  // A second run on the same object starts with empty Outputs. "two" goes to standard error, and
  // its place between the others shows that both streams share one pipe.
  EXPECT_EQ(run.ExecuteCommand("/bin/sh -c \"echo one; echo two 1>&2; echo three\""),
            "one\ntwo\nthree\n");
  EXPECT_TRUE(box.Texts().empty());
}

TEST_F(ConsoleRunner, ArgumentsAreNeverSeenByAShell) {
  tb::DOSOutputs run;
  EXPECT_EQ(run.ExecuteCommand("/bin/echo $HOME * \"a  b\" `id` ;ls"), "$HOME * a  b `id` ;ls\n");
  EXPECT_TRUE(run.RanToTheEnd());
  // Arguments given one by one are passed as they are, quotes and blanks included.
  run.CommandLine("/bin/echo kept");
  // Here the quotes are part of the argument, as nothing splits or strips it.
  EXPECT_EQ(run.ExecuteProgram({"/bin/echo", "\"a  b\"", "$HOME"}), "\"a  b\" $HOME\n");
  EXPECT_TRUE(run.RanToTheEnd());
  // ExecuteProgram does not pass through StartRun, which is where a run replaces the kept line.
  EXPECT_EQ(run.CommandLine(), "/bin/echo kept");
}

TEST_F(ConsoleRunner, EmptyArgumentRunsTheCommandLineProperty) {
  tb::DOSOutputs run;
  EXPECT_EQ(run.ExecuteCommand(""), "");
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Command Line empty"});

  run.CommandLine("/bin/echo kept");
  EXPECT_EQ(run.ExecuteCommand(""), "kept\n");
  EXPECT_EQ(run.ExecuteCommand("/bin/echo replaced"), "replaced\n");
  EXPECT_EQ(run.CommandLine(), "/bin/echo replaced");
  EXPECT_EQ(run.ExecuteCommand(""), "replaced\n");
  // Still the one message from the first run, as each later run had a line to use.
  EXPECT_EQ(box.Texts().size(), 1u);
}

TEST_F(ConsoleRunner, MissingProgramFailsAtOnceInEveryMode) {
  // The line of blanks is not empty, so it gets past the check in StartRun and fails in
  // StartProgram with the same message as a missing program.
  for (const char* line : {"/no/such/program -x", "no-such-program-tb-91c2", "   "}) {
    tb::DOSOutputs run;
    box.calls.clear();
    auto t0 = Clock::now();
    EXPECT_EQ(run.ExecuteCommand(line), "") << line;
    EXPECT_FALSE(run.RanToTheEnd()) << line;
    EXPECT_EQ(run.ExecuteCommandTrig(line, "x"), "") << line;
    run.ExecuteCommandAsync(line, "");
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(1)) << line;
    // One message for each of the three modes, and none is shown twice.
    EXPECT_EQ(box.Texts(), std::vector<std::string>(3, "File or command not found")) << line;
  }
}

TEST_F(ConsoleRunner, SilentProgramGivesOneEmptyChunk) {
  tb::DOSOutputs run;
  std::vector<std::string> chunks;
  run.ReceiveOutputs = [&](const std::string& c) { chunks.push_back(c); };
  EXPECT_EQ(run.ExecuteCommand("/bin/true"), "");
  EXPECT_EQ(chunks, std::vector<std::string>{""});
}

TEST_F(ConsoleRunner, PumpRunsWhileABlockingRunWaits) {
  tb::DOSOutputs run;
  int pumped = 0;
  EXPECT_EQ(run.ExecuteCommand("/bin/sh -c \"sleep 0.4; echo done\"", [&] { ++pumped; }),
            "done\n");
  // 0.4 s of silence in slices of 50 ms gives about eight turns; asking for three leaves room for
  // a slow machine.
  EXPECT_GE(pumped, 3);
}

TEST_F(ConsoleRunner, TimeOutEndsABlockingRun) {
  for (bool trig : {false, true}) {
    tb::DOSOutputs run;
    run.TimeoutMs = 300;
    auto t0 = Clock::now();
    std::string result = trig ? run.ExecuteCommandTrig(kPidThenSleep, "never")
                              : run.ExecuteCommand(kPidThenSleep);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5)) << trig;
    // The pid arrives at once and then nothing more. When time runs out on an empty chunk,
    // ExecuteCommandTrig keeps the chunk before it, so the pid is still there. The shell's exec
    // keeps that pid for the sleep.
    pid_t pid = std::stoi(run.Outputs());
    EXPECT_EQ(result, run.Outputs()) << trig;  // what it had read when time ran out
    EXPECT_FALSE(run.RanToTheEnd()) << trig;
    EXPECT_TRUE(GoneWithin(pid, std::chrono::seconds(5))) << trig;
  }
}

// Neither running nor waiting for anyone but its new parent to reap it.
bool EndedWithin(pid_t pid, std::chrono::milliseconds limit) {
  auto ended = [pid] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    // The program name stands in parentheses and may itself hold one, so the last closing one is
    // looked for.
    const size_t close = stat.rfind(')');
    // The state letter follows the parenthesis and a blank: in "12 (sleep) Z 1" the parenthesis is
    // at 9 and the Z at 11.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
  };
  auto end = Clock::now() + limit;
  while (!ended() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ended();
}

// The program ends at once and leaves behind what it started, which holds the output open.
TEST_F(ConsoleRunner, EndingARunEndsWhatItsProgramStarted) {
  // $! is the pid of the background sleep, not of the shell. That sleep holds the pipe open, so
  // modes 0 and 1 see no end of output and run into the 300 ms limit.
  const char* const line = "/bin/sh -c \"sleep 30 & echo $! started\"";
  for (int mode : {0, 1, 2}) {
    tb::DOSOutputs run;
    run.TimeoutMs = 300;
    std::string first;
    // Only ExecuteCommand raises this; the other two modes fill first themselves.
    run.ReceiveOutputs = [&](const std::string& c) { first += c; };
    if (mode == 0) run.ExecuteCommand(line);
    if (mode == 1) first = run.ExecuteCommandTrig(line, "never");
    if (mode == 2) {
      // Returns at the exit text and leaves the process with the object, so TerminateCommandAsync
      // has something to end.
      run.ExecuteCommandAsync(line, "started");
      first = run.Outputs();
      run.TerminateCommandAsync();
    }
    ASSERT_NE(first.find("started"), std::string::npos) << mode;
    // The sleep is not this test's own child, so it may stay a zombie until its new parent reaps
    // it; GoneWithin might not do here.
    EXPECT_TRUE(EndedWithin(std::stoi(first), std::chrono::seconds(5))) << mode;
  }
}

TEST_F(ConsoleRunner, ExecuteCommandKeepsNoMoreThanTheCap) {
  tb::TransferLimits limits;
  limits.ConsoleOutputCap = 100000;
  // StartProgram reads the cap once for each run, so the limits must be in use before the run
  // starts.
  tb::UseTransferLimits(&limits);
  tb::DOSOutputs run;
  size_t seen = 0;
  run.ReceiveOutputs = [&](const std::string& c) { seen += c.size(); };
  const std::string got = run.ExecuteCommand("/bin/sh -c \"head -c 300000 /dev/zero; echo end\"");
  EXPECT_EQ(got, std::string(100000, '\0'));
  EXPECT_EQ(run.Outputs().size(), 100000u);
  // 300000 zero bytes and the four of "end" with its line break: ReceiveOutputs gets every chunk
  // whole, while only Outputs is cut.
  EXPECT_EQ(seen, 300004u);  // read to its end: the program was not cut short
  tb::UseTransferLimits(nullptr);
}

TEST_F(ConsoleRunner, TrigWithoutItsTextReadsToTheEnd) {
  for (const char* trig : {"", "never written"}) {
    tb::DOSOutputs run;
    // An empty start text is never searched for, since find would match it at position 0 of any
    // chunk. Both cases therefore read on to the end.
    EXPECT_EQ(run.ExecuteCommandTrig("/usr/bin/printf \"some\\noutput\\n\"", trig), "") << trig;
    EXPECT_EQ(run.Outputs(), "") << trig;  // the last, empty read
  }
}

TEST_F(ConsoleRunner, TrigStopsAtItsTextAndTheProgramRunsOn) {
  fs::path mark = dir.Path("finished");
  // After the start text the program writes far more than a pipe holds, then leaves a mark:
  // nobody reads any more, yet it must neither block nor die of a broken pipe.
  std::string line = "/bin/sh -c \"echo buffer size: 1; sleep 0.3; head -c 300000 /dev/zero && touch '" +
                     mark.string() + "'\"";
  tb::DOSOutputs run;
  // The empty result means the start text was found; the chunk that held it is in Outputs.
  EXPECT_EQ(run.ExecuteCommandTrig(line, "buffer size:"), "");
  EXPECT_EQ(run.Outputs(), "buffer size: 1\n");
  // The program sleeps 0.3 s after its start text, so the mark cannot exist yet if the run
  // returned at once.
  EXPECT_FALSE(fs::exists(mark)) << "returned only after the program ended";
  // The mark is made only if head wrote all its bytes, because of the && before touch.
  EXPECT_TRUE(AppearsWithin(mark, std::chrono::seconds(10)));
}

TEST_F(ConsoleRunner, TrigTextSplitAcrossTwoReadsIsNotSeen) {
  struct Case { size_t pad; bool seen; };
  // 240 + 7 = 247 bytes fit in one read of 256. 252 + 7 = 259 do not: the first read ends in
  // "TRIG" and the second holds "GER".
  for (auto c : {Case{240, true}, Case{252, false}}) {
    tb::DOSOutputs run;
    // Empty in both cases, but for different reasons: the first stopped at its text, the second
    // returns the empty last read. Outputs tells them apart.
    EXPECT_EQ(run.ExecuteCommandTrig("/usr/bin/printf " + std::string(c.pad, 'x') + "TRIGGER",
                                     "TRIGGER"),
              "");
    EXPECT_EQ(run.Outputs().find("TRIGGER") != std::string::npos, c.seen) << c.pad;
    if (!c.seen) {
      EXPECT_EQ(run.Outputs(), "");
    }
  }
}

TEST_F(ConsoleRunner, TrigStopsOnAbort) {
  tb::DOSOutputs run;
  auto t0 = Clock::now();
  // The pump runs in the first silent slice and the flag is checked right after it, so the run
  // ends after about 50 ms.
  EXPECT_EQ(run.ExecuteCommandTrig("/bin/sleep 3", "x", [] { tb::AbortRequested = true; }), "");
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
}

TEST_F(ConsoleRunner, AsyncReadsToTheEndAndEndsTheProgram) {
  tb::DOSOutputs run;
  int pumped = 0;
  run.ExecuteCommandAsync("/usr/bin/printf \"a\\nb\\n\"", "", [&] { ++pumped; });
  EXPECT_EQ(run.Outputs(), "");
  // The asynchronous run pumps on every chunk, even when less than a slice has passed since the
  // last turn.
  EXPECT_GE(pumped, 1);
}

TEST_F(ConsoleRunner, AsyncExitTextLeavesTheProgramForTerminate) {
  tb::DOSOutputs run;
  // The program marks that it lives on a while after its exit text.
  const std::string mark = dir.Path("alive");
  // exec replaces the shell with the sleep under the same pid, so the printed pid is the one to
  // watch to the end.
  run.ExecuteCommandAsync("/bin/sh -c \"echo $$ started; sleep 0.2; : > '" + mark + "'; exec sleep 30\"", "started");
  ASSERT_NE(run.Outputs().find("started"), std::string::npos);
  pid_t pid = std::stoi(run.Outputs());
  EXPECT_TRUE(AppearsWithin(mark, std::chrono::seconds(10))) << "the exit text ends no program";
  EXPECT_FALSE(Gone(pid));
  run.TerminateCommandAsync();
  EXPECT_TRUE(GoneWithin(pid, std::chrono::seconds(5)));
  run.TerminateCommandAsync();  // nothing left to end
}

TEST_F(ConsoleRunner, AsyncAbortEndsTheProgram) {
  // Stop pressed while the first chunk's window messages run.
  tb::DOSOutputs run;
  // Outputs is set after ReadChunk returns, so the condition first holds in a later pump, once the
  // pid has been stored.
  run.ExecuteCommandAsync(kPidThenSleep, "", [&] {
    if (!run.Outputs().empty()) tb::AbortRequested = true;
  });
  pid_t pid = std::stoi(run.Outputs());
  EXPECT_TRUE(GoneWithin(pid, std::chrono::seconds(5)));

  // Already set on entry: the run does not wait for the program.
  auto t0 = Clock::now();
  // The flag is still set from the run above; without a pump, the first silent slice ends this
  // one.
  run.ExecuteCommandAsync("/bin/sleep 30", "");
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(3));
}

TEST_F(ConsoleRunner, AsyncRunSurvivesTerminateFromItsOwnPump) {
  tb::DOSOutputs run;
  pid_t pid = 0;
  auto t0 = Clock::now();
  run.ExecuteCommandAsync(kPidThenSleep, "", [&] {
    if (!pid && !run.Outputs().empty()) {
      pid = std::stoi(run.Outputs());
      // This empties async_ while ExecuteCommandAsync is still in its loop; the loop's own shared
      // pointer keeps the process object alive for the next read.
      run.TerminateCommandAsync();
    }
  });
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
  ASSERT_GT(pid, 0);
  // No waiting is needed, as TerminateCommandAsync waits for the exit before it returns.
  EXPECT_TRUE(Gone(pid));
  EXPECT_EQ(run.Outputs(), "");  // the run went on to the end of the ended program's output
}

TEST_F(ConsoleRunner, KillProcessById) {
  tb::DOSOutputs run;
  // The line break after the pid is the exit text, so the run returns with the program still
  // alive.
  run.ExecuteCommandAsync(kPidThenSleep, "\n");
  pid_t pid = std::stoi(run.Outputs());
  EXPECT_TRUE(tb::KillProcessById(pid));
  EXPECT_TRUE(Gone(pid));
  EXPECT_FALSE(tb::KillProcessById(pid));

  // Walks down from a high number to a pid that no process has.
  pid_t unused = 4000000;
  while (unused > 2 && !Gone(unused)) --unused;
  EXPECT_FALSE(tb::KillProcessById(unused));
  // To the system's kill call, 0 means the caller's whole process group and -1 every process it
  // may signal, so neither may get through as an id.
  EXPECT_FALSE(tb::KillProcessById(0));
  EXPECT_FALSE(tb::KillProcessById(-1));
}

}  // namespace
