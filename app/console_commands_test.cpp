/*
 * Drives the console's command loop with scripted answers in place of a window, then checks what
 * it showed, logged, asked and changed. ScriptedConsole hands out one queued answer per question,
 * whether the loop wants a command word or a command wants a value, and records prompts and
 * messages for the checks. The settings, the debug flag and the database buffer live outside the
 * console object, so the tests set the starting values they depend on before a run.
 */
#include "app/console_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "core/ui_state.h"
#include "platform/dao/database.h"
#include "settings/program_settings.h"
#include "settings/test_support.h"
#include "testing/env_var.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

// Answers the loop's questions in turn; the empty answer once they run out.
class ScriptedConsole : public ConsoleIo {
 public:
  explicit ScriptedConsole(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  std::string Ask(const std::string& prompt, const std::string&, const std::string&) override {
    prompts.push_back(prompt);
    // An empty answer to the command question ends the loop, so a script can stop without a
    // closing "exit".
    if (answers_.empty()) return "";
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
  }
  void Show(const std::string& text) override { shown.push_back(text); }
  std::string LogText() override { return log; }
  void SetLogText(const std::string& text) override { log = text; }
  void StopMonitor() override { ++monitorStops; }

  std::vector<std::string> prompts, shown;
  std::string log;
  int monitorStops = 0;

 private:
  std::deque<std::string> answers_;
};

std::vector<std::string> RunLoop(ScriptedConsole& io) {
  ConsoleCommandLoop(io);
  return io.shown;
}

TEST(ConsoleWords, SplitAsAShellSplitsWords) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // A run of blanks separates words once, while '' still makes an empty word. An unclosed quote
  // yields no words at all, and $( and ; stay plain characters, so "x);" is one word.
  for (const Case& c : std::vector<Case>{{"ls -l  /tmp", {"ls", "-l", "/tmp"}},
                                         {"echo 'a b' \"c d\" e\\ f", {"echo", "a b", "c d", "e f"}},
                                         {"echo $(rm -rf x); ls", {"echo", "$(rm", "-rf", "x);", "ls"}},
                                         {"say \"it\\\"s\" ''", {"say", "it\"s", ""}},
                                         {"unclosed 'quote", {}},
                                         {"   ", {}}}) {
    EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.line;
  }
}

class ConsoleCommands : public testing::SettingsTest {};

TEST_F(ConsoleCommands, WordsAnswerAndTheLoopEnds) {
  Ui().DebugMode = false;
  ScriptedConsole io({"HELP", " help", "nonsense", "wtime", "dbg", "current", "exit", "help"});
  Settings().WasTim = 7;
  const std::vector<std::string> shown = RunLoop(io);
  // The four answers before "dbg" yield one message between them, as shown[1] is already the debug
  // line; the third message comes after it.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].substr(0, 16), "help :this help\r");
  EXPECT_EQ(shown[1], "DEBUG =True");
  EXPECT_TRUE(Ui().DebugMode);
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(io.log.rfind("Current User:", 0), 0u);
  EXPECT_EQ(io.prompts.size(), 7u);  // nothing asked after "exit"
  EXPECT_EQ(io.monitorStops, 7);
}

TEST_F(ConsoleCommands, SettingsAndTheirFailures) {
  struct Case {
    std::deque<std::string> answers;
    bool searchApi;
    int16_t vlcMode;
  };
  for (const Case& c : std::vector<Case>{{{"searchapi", "1"}, true, 1},
                                         {{"searchapi", "2"}, false, 1},
                                         {{"searchapi", ""}, false, 1},
                                         {{"vlcmode", "2"}, false, 1},
                                         {{"vlcmode", "0.4"}, false, 0},
                                         {{"vlcmode", "0.6"}, false, 1},
                                         {{"vlcmode", "-1"}, false, 1}}) {
    // Reset for each row because the loop writes to shared settings. Starting vlcPlmode at 1 lets
    // "2" and "-1" show as leaving it unchanged, and "0.4" as rounded down to 0.
    Settings().searchApi = false;
    Settings().vlcPlmode = 1;
    ScriptedConsole io(c.answers);
    RunLoop(io);
    EXPECT_EQ(Settings().searchApi, c.searchApi) << c.answers[0] << " " << c.answers[1];
    EXPECT_EQ(Settings().vlcPlmode, c.vlcMode) << c.answers[0] << " " << c.answers[1];
  }
  // An answer out of range ends the whole loop: "help" after it is never run.
  ScriptedConsole io({"cdgmode", "300", "help"});
  EXPECT_TRUE(RunLoop(io).empty());
  EXPECT_EQ(io.prompts.size(), 2u);
}

TEST_F(ConsoleCommands, FileInfoTheFolderLoopAndTheBuffer) {
  testing::TempFolder folder;
  const std::string file = folder.Write("song.mid", "MThd");
  // Both 0 and -1 answer "sfolder", which keeps asking; -1 also leaves it, so "dbbuffer" is read
  // as a command again.
  ScriptedConsole io({"fileinfo", file, "fileinfo", folder.path(), "sfolder", "0", "-1", "dbbuffer", "2048"});
  const std::vector<std::string> shown = RunLoop(io);
  EXPECT_EQ(io.log.rfind(file + "\r\ncreated date:", 0), 0u) << io.log;
  EXPECT_NE(io.log.find("lastmod date:"), std::string::npos);
  EXPECT_NE(io.log.find("-error: " + folder.path() + "\r\n"), std::string::npos);
  ASSERT_EQ(shown.size(), 2u);  // the desktop, then the empty path of -1
  EXPECT_TRUE(shown[1].empty());
  auto db = dao::Database::Create(folder.Path("cache.db"));
  // SQLite reads a negative cache_size as KiB, so 2048 comes back as -2048. The database is
  // created after the loop so that it opens with the new size.
  EXPECT_EQ(db->Scalar("PRAGMA cache_size").AsLong(), -2048);
  dao::SetMaxBufferSize(0);
}

// "shell" starts the words as a program, never through a shell, and logs what it started.
TEST_F(ConsoleCommands, ShellStartsAnArgumentVector) {
  testing::TempFolder bin;
  // The script writes one argument per line to "part" and renames it to "args" when done, so the
  // wait below cannot see a half-written file.
  const std::string script = bin.Write("record", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + bin.Path("part") +
                                                   "'\nmv '" + bin.Path("part") + "' '" + bin.Path("args") + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  testing::EnvVar path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  ScriptedConsole io({"shell", "record 'a b' $(touch " + bin.Path("pwned") + ") ;x", "help"});
  RunLoop(io);
  ASSERT_TRUE(testing::WaitUntil([&] { return std::filesystem::exists(bin.Path("args")); }));
  std::ifstream in(bin.Path("args"));
  const std::string args(std::istreambuf_iterator<char>(in), {});
  // A shell would have run touch and split at the semicolon; here four literal arguments arrive.
  EXPECT_EQ(args, "a b\n$(touch\n" + bin.Path("pwned") + ")\n;x\n");
  EXPECT_FALSE(std::filesystem::exists(bin.Path("pwned")));
  EXPECT_NE(io.log.find("shell started (pid "), std::string::npos);
  EXPECT_NE(io.log.find("[record] [a b]"), std::string::npos);
  EXPECT_EQ(io.shown.size(), 1u);  // the loop went on to "help"

  ScriptedConsole missing({"shell", "no-such-program-here", "help"});
  EXPECT_TRUE(RunLoop(missing).empty());
}

}  // namespace
}  // namespace tb
