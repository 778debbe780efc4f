/*
 * Runs real system programs through ConsoleProcess and checks output, exit codes, signals and
 * reaping. Most tests start a program, read until End or terminate it, and then wait. That order
 * matters: either step lets the child's pid go, after which WaitForExit returns true only once the
 * child is reaped, so Gone can be checked straight away. Where no object is left to wait on, the
 * test polls instead.
 */
#include "platform/os/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/test_support.h"
#include "testing/temp_folder.h"

namespace {

using tb::os::ConsoleProcess;
using tb::os::SplitCommandLine;
using tb::os::testing::Gone;
using Strings = std::vector<std::string>;

// The 5 s limit applies to each read, not to the whole output. A timeout fails the test but still
// returns what was read, so a silent program cannot hang the run.
std::string ReadAll(ConsoleProcess& p) {
  std::string out;
  char buf[256];
  for (;;) {
    size_t got = 0;
    auto st = p.Read(buf, sizeof buf, &got, 5000);
    if (st == ConsoleProcess::ReadStatus::Data) {
      out.append(buf, got);
    } else {
      EXPECT_EQ(st, ConsoleProcess::ReadStatus::End) << "no output within 5 s";
      return out;
    }
  }
}

// Backslashes count only before a quote: in "a\\" the two become one and the quote closes, while a
// single one makes the quote literal. A quote left open runs to the end of the line.
TEST(Process, SplitCommandLine) {
  struct Case { const char* line; Strings want; };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"  prog  a   b ", {"prog", "a", "b"}},
      {"prog \"two words\" x", {"prog", "two words", "x"}},
      {"\"/opt/my tools/prog\" -i in.wav", {"/opt/my tools/prog", "-i", "in.wav"}},
      {"\"C:\\dir\\\"x", {"C:\\dir\\", "x"}},  // the program name has no backslash rules
      {"p a\\b c\\\\", {"p", "a\\b", "c\\\\"}},
      {"p \\\"q\\\"", {"p", "\"q\""}},
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},
      {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
      {"p \"\" x", {"p", "", "x"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p $HOME *.mid >out;rm", {"p", "$HOME", "*.mid", ">out;rm"}},
      {"p\ttab\t\"open", {"p", "tab", "open"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.want) << c.line;
}

TEST(Process, ReadsStdoutAndStderrTogetherAndReapsTheChild) {
  ConsoleProcess p;
  ASSERT_EQ(p.Start({"/bin/ls", "/", "/no/such/path/x1"}).error, 0);
  pid_t pid = p.Pid();
  std::string out = ReadAll(p);
  EXPECT_NE(out.find("/no/such/path/x1"), std::string::npos) << out;  // ls's complaint
  EXPECT_NE(out.find("proc"), std::string::npos) << out;              // the listing of /
  ASSERT_TRUE(p.WaitForExit(5000));
  EXPECT_TRUE(p.HasExited());
  // The child is already reaped, so no signal is sent: its pid may belong to another process by
  // now.
  EXPECT_FALSE(p.Terminate());
  EXPECT_TRUE(Gone(pid));
  int status;
  // With WNOHANG, 0 would mean a child still running and the pid itself a zombie left for us; -1
  // means it is no longer our child.
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
}

// Names end at the first "=", so the value "a=b" arrives whole. PATH is not in the list and must
// pass through unchanged.
TEST(Process, EnvironmentEntriesReplaceOrJoinTheInheritedOnes) {
  ConsoleProcess p;
  ASSERT_EQ(p.Start({"/bin/sh", "-c", "echo \"$HOME|$TB_PROCESS_TEST|$PATH\""},
                    {"HOME=/tmp/elsewhere", "TB_PROCESS_TEST=a=b"})
                .error,
            0);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  EXPECT_EQ(ReadAll(p), "/tmp/elsewhere|a=b|" + path + "\n");
}

TEST(Process, MissingProgramFailsAtOnce) {
  // The first name is tried as a path, the second is searched on PATH, and the empty one is
  // refused before a pipe is made.
  for (const char* prog : {"/no/such/prog", "no-such-program-tb-7f3a", ""}) {
    ConsoleProcess p;
    auto r = p.Start({prog, "x"});
    EXPECT_EQ(r.error, ENOENT) << prog;
    EXPECT_FALSE(r.pipeFailed);
    EXPECT_EQ(p.Pid(), 0);
    size_t got;
    char b[4];
    EXPECT_EQ(p.Read(b, 4, &got, 100), ConsoleProcess::ReadStatus::End);
  }
}

TEST(Process, ReadTimesOutAndTerminateEndsTheProgram) {
  ConsoleProcess p;
  ASSERT_EQ(p.Start({"/bin/sleep", "30"}).error, 0);
  char b[16];
  size_t got;
  // sleep writes nothing but keeps the pipe open, so this is a timeout and not the end.
  EXPECT_EQ(p.Read(b, sizeof b, &got, 50), ConsoleProcess::ReadStatus::TimedOut);
  EXPECT_FALSE(p.WaitForExit(50));
  EXPECT_FALSE(p.HasExited());
  pid_t pid = p.Pid();
  EXPECT_TRUE(p.Terminate());
  ASSERT_TRUE(p.WaitForExit(5000));
  EXPECT_TRUE(Gone(pid));
  // The killed program held the last writing end, so the pipe now reports its end.
  EXPECT_EQ(p.Read(b, sizeof b, &got, 1000), ConsoleProcess::ReadStatus::End);
}

TEST(Process, TellsTheExitCodeOfAProgramThatEndedByItself) {
  for (const int code : {0, 3, 255}) {
    ConsoleProcess p;
    ASSERT_EQ(p.Start({"/bin/sh", "-c", "exit " + std::to_string(code)}).error, 0);
    // Nothing has read the output or signalled the group, so the pid is still kept; the wait
    // returns on the exit alone, with the status already recorded.
    ASSERT_TRUE(p.WaitForExit(5000));
    EXPECT_EQ(p.ExitStatus(), code);
  }
  ConsoleProcess killed;
  ASSERT_EQ(killed.Start({"/bin/sleep", "30"}).error, 0);
  EXPECT_EQ(killed.ExitStatus(), -1) << "still running";
  killed.Terminate();
  ASSERT_TRUE(killed.WaitForExit(5000));
  EXPECT_EQ(killed.ExitStatus(), -1);
  EXPECT_EQ(ConsoleProcess().ExitStatus(), -1) << "never started";
}

TEST(Process, FeedsTheStandardInputAndSurvivesAReaderThatLeft) {
  ConsoleProcess p;
  p.PipeInput();
  // head passes on exactly six bytes and ends without waiting for the input to close, which leaves
  // the pipe without a reader.
  ASSERT_EQ(p.Start({"/bin/sh", "-c", "head -c 6; exit 4"}).error, 0);
  ASSERT_TRUE(p.WriteInput("frame1", 6));
  EXPECT_EQ(ReadAll(p), "frame1");
  ASSERT_TRUE(p.WaitForExit(5000));
  EXPECT_EQ(p.ExitStatus(), 4);
  // The reader has gone: more than a pipe holds fails instead of ending this program.
  const std::string big(1 << 20, 'x');
  EXPECT_FALSE(p.WriteInput(big.data(), big.size()));

  ConsoleProcess counted;
  counted.PipeInput();
  ASSERT_EQ(counted.Start({"/usr/bin/wc", "-c"}).error, 0);
  // wc prints only after its input ends, so writing everything before reading cannot leave both
  // sides waiting on each other.
  ASSERT_TRUE(counted.WriteInput(big.data(), big.size())) << "whole, past a full pipe";
  // Needed before ReadAll: wc goes on waiting for input while this end is open.
  counted.CloseInput();
  EXPECT_EQ(std::stoul(ReadAll(counted)), big.size());
  EXPECT_FALSE(ConsoleProcess().WriteInput("x", 1)) << "no input pipe";
}

TEST(Process, ReleasedOutputIsDrainedSoTheProgramRunsOn) {
  const tb::testing::TempFolder dir("tb_proc");
  const std::string mark = dir.Path("finished");
  // Far more than a pipe holds; head dies of a broken pipe, or blocks, unless someone reads.
  std::string script = "head -c 2000000 /dev/zero && touch '" + mark + "'";
  {
    ConsoleProcess p;
    ASSERT_EQ(p.Start({"/bin/sh", "-c", script}).error, 0);
    p.ReleaseOutput();
    ASSERT_TRUE(p.WaitForExit(10000));
  }
  EXPECT_TRUE(std::filesystem::exists(mark));
}

TEST(Process, ObjectDestroyedWhileRunningLeavesTheProgramToBeReaped) {
  const tb::testing::TempFolder dir("tb_proc");
  const std::string mark = dir.Path("end");
  pid_t pid;
  {
    ConsoleProcess p;
    // Runs until the test tells it to end.
    ASSERT_EQ(p.Start({"/bin/sh", "-c", "while [ ! -e '" + mark + "' ]; do sleep 0.01; done"}).error, 0);
    pid = p.Pid();
  }
  // The shell is still looping, so destroying the object has not ended it.
  EXPECT_FALSE(Gone(pid));
  std::ofstream(mark).put('x');
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // With the object gone there is nothing to wait on, so the reaping by the waiter thread is
  // polled for.
  while (!Gone(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(Gone(pid)) << "a child ended but was never reaped";
}

TEST(Process, TerminateChildByIdOnlyEndsOurOwnChildren) {
  // 0 and -1 would address process groups in kill, so they are refused before any lookup.
  EXPECT_FALSE(tb::os::TerminateChildById(0, 100));
  EXPECT_FALSE(tb::os::TerminateChildById(-1, 100));
  EXPECT_FALSE(tb::os::TerminateChildById(::getppid(), 100));

  // A grandchild is not ours: the shell that started it has ended.
  ConsoleProcess sh;
  // sleep's output goes to /dev/null so that it does not hold our pipe open; ReadAll then ends
  // with the shell and returns the pid it echoed.
  ASSERT_EQ(sh.Start({"/bin/sh", "-c", "sleep 3 >/dev/null 2>&1 & echo $!"}).error, 0);
  pid_t grandchild = std::stoi(ReadAll(sh));
  ASSERT_TRUE(sh.WaitForExit(5000));
  EXPECT_FALSE(tb::os::TerminateChildById(grandchild, 100));
  // Signal 0 delivers nothing and only tests that the process exists.
  EXPECT_EQ(::kill(grandchild, 0), 0) << "the grandchild was ended";

  ConsoleProcess p;
  ASSERT_EQ(p.Start({"/bin/sleep", "30"}).error, 0);
  pid_t pid = p.Pid();
  // Found in the registry, the child is killed along with its group, and the call waits for the
  // reaping, not just for the end.
  EXPECT_TRUE(tb::os::TerminateChildById(pid, 5000));
  EXPECT_TRUE(Gone(pid));
  // The pid has left the registry and no longer names a child of ours.
  EXPECT_FALSE(tb::os::TerminateChildById(pid, 100));
}

}  // namespace
