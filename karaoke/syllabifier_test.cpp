/*
 * Exercises the launch-and-wait call and the syllabifier with real processes and real files. Small
 * shell scripts stand for programs that finish, hang or start others, while the splitting tests
 * run the real sybnew from the program folder and compare its output with fixed texts or with a
 * Python script's. The temp folder path, program folder, interface language, AbortRequested and
 * window lock are shared by the whole process, so a test that depends on one sets it first. Dialog
 * texts are checked through a recording dialog box.
 */
#include "karaoke/syllabifier.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/abort_requested.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "platform/os/special_folders.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"
#include "texts/language_loading.h"
#include "core/cp1252.h"

namespace tb {
namespace {

using testing::RecordingDialogBox;
using testing::TempFolder;
using testing::ReadBytes;

// Records each lock and unlock while it lives. The registered callback points at this object, so
// the destructor has to unregister it before the object goes.
struct LockLog {
  std::vector<bool> calls;
  LockLog() {
    SetShellWaitWindowLock([this](bool locked) { calls.push_back(locked); });
  }
  ~LockLog() { SetShellWaitWindowLock({}); }
};

std::string Read(const std::string& path) {
  std::string text;
  ReadTextFileQuiet(path, text);
  return text;
}

TEST(ShellAndWait, WaitsForTheEndAndLocksTheWindowsOnlyForAnActivatedProgram) {
  TempFolder dir;
  for (int style : {0, 1, 2}) {
    LockLog lock;
    // After a -c script, sh takes the next argument as $0, so the path reaches the script without
    // being quoted into its text. The echoed word shows that the environment entry arrived.
    const std::string done = dir.Path("done" + std::to_string(style));
    // No limit: the call returns only once the program has written its file and ended.
    EXPECT_TRUE(ShellAndWait({"/bin/sh", "-c", "sleep 0.3; echo \"$TB_WORD\" > \"$0\"", done}, style, 0, {"TB_WORD=ready"}));
    EXPECT_EQ(Read(done), "ready\n") << style;
    EXPECT_EQ(lock.calls, style == 0 ? std::vector<bool>{} : std::vector<bool>({true, false})) << style;
  }
}

// Signal 0 delivers nothing and only asks whether the process exists. ESRCH is the one answer that
// means it does not; a refusal for lack of rights would mean that it is still there.
bool Gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

TEST(ShellAndWait, LimitEndsTheProgramAndWhatItStarted) {
  TempFolder dir;
  // The script writes two process numbers here: its own ($$) and that of the sleeper it put in the
  // background ($!).
  const std::string pids = dir.Path("pids");
  const auto start = std::chrono::steady_clock::now();
  // The shell starts a sleeper of its own and waits for it: both outlive the limit.
  EXPECT_FALSE(ShellAndWait({"/bin/sh", "-c", "sleep 30 & echo $$ $! > \"$0\"; wait", pids}, 1, 1));
  const auto waited = std::chrono::steady_clock::now() - start;
  // Whole seconds: more than one full second past the start second, then at most one poll.
  EXPECT_GE(waited, std::chrono::seconds(1));
  // Well under the sleeper's 30 seconds, so a call that merely waited for the natural end would
  // fail here.
  EXPECT_LT(waited, std::chrono::seconds(20));
  int shell = 0, sleeper = 0;
  std::istringstream(Read(pids)) >> shell >> sleeper;
  ASSERT_GT(shell, 0);
  ASSERT_GT(sleeper, 0);
  // Polled, because a killed process can keep its number for a moment until it has been reaped.
  EXPECT_TRUE(testing::WaitUntil([&] { return Gone(shell) && Gone(sleeper); }));
}

TEST(ShellAndWait, AbortRequestedReturnsWithoutWaiting) {
  TempFolder dir;
  LockLog lock;
  AbortRequested = true;
  ShellAndWait({"/bin/sh", "-c", "sleep 0.5; echo late > \"$0\"", dir.Path("late")}, 1, 0);
  AbortRequested = false;
  EXPECT_TRUE(lock.calls.empty());
  // Checked at once, while the program is still in its half-second sleep: the file would be there
  // only if the call had waited.
  EXPECT_FALSE(FileExists(dir.Path("late")));
}

TEST(ShellAndWait, MissingProgramIsReported) {
  RecordingDialogBox box;
  // The argument of digits alone shows up bare in the message, the two paths in quotes.
  ShellAndWait({"/no/such/sybnew", "/tmp/a b", "2"}, 1, 3);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Error in module \"/no/such/sybnew\" \"/tmp/a b\" 2");
  EXPECT_EQ(box.calls[0].title, "Error!");
}

TEST(SyllabifyText, SplitsThroughTheWorkFilesWithTheLanguagePatterns) {
  TempFolder tmp;
  Paths().TempFolderPath = tmp.path();
  LanguageCode() = "IT";
  struct Case {
    SplitMode mode;
    std::string expected;
  };
  for (const Case& c : {Case{0, "Così amore\r\nla luna\r\n"}, Case{1, "Così |amore\r\nla |luna\r\n"},
                        Case{2, "Co|sì |a|mo|re\r\nla |lu|na\r\n"}}) {
    // The single line feed comes back as CR LF, and the last line, sent without an end, gets one.
    // A boundary mark stands after the space that ends a word, and none is put at a line's end.
    EXPECT_EQ(SyllabifyText("Così amore\nla luna", c.mode), c.expected) << int(c.mode);
    // The syllabifier read the text as ANSI, one byte for "ì".
    EXPECT_EQ(ReadBytes(tmp.Path("inputT.ttxt")), "Cos\xEC amore\nla luna\r\n");
  }
  // The German patterns, the largest, are read well within the limit.
  LanguageCode() = "DE";
  EXPECT_EQ(SyllabifyText("Sonnenschein im Fr\u00fchling", 2), "Son|nen|schein |im |Fr\u00fch|ling\r\n");
}

// Each interface language's words split as pyphen splits them with the same dictionary and
// its hyphenation minimums.
TEST(Syllabifier, EachLanguageSplitsItsWordsAsPyphenDoes) {
  TempFolder tmp;
  struct Case {
    const char* language;
    const char* words;
  };
  const Case cases[] = {
      {"EN", "computer\nhyphenation\nbeautiful\nsinging\ntomorrow\nmelody\nYesterday\nalone"},
      {"IT", "amore\ncosì\ncanzone\nperché\ncittà\nmattina\nCuore\nallegria"},
      {"DE", "Liebe\nStraße\nMädchen\nSonnenschein\nFrühling\nheute\nÜbermorgen\nzusammen"},
      {"FR", "chanson\nété\ndemain\nlumière\ntoujours\nFrançais\nensemble\nnaïve"},
      {"ES", "corazón\ncanción\nmañana\nniño\nsiempre\nmúsica\nalegría\nGuitarra"},
      {"PT", "coração\nsaudade\ncanção\namanhã\nportuguês\ncantar\nestrela\nLisboa"},
      {"NL", "liedje\nzingen\nmorgen\ngezellig\nmuziek\nvrolijk\nNederland\néén"},
  };
  const std::string input = tmp.Path("input.txt"), ours = tmp.Path("ours.txt"), peer = tmp.Path("pyphen.txt");
  for (const Case& c : cases) {
    const std::string dictionary = HyphenationDictionaryFor(c.language);
    ASSERT_TRUE(std::filesystem::exists(dictionary)) << dictionary;
    // The unnamed stream is closed at the end of this statement, so the words are on disk before
    // the commands below read them.
    std::ofstream(input, std::ios::binary) << Utf8ToCp1252(c.words) << "\r\n";
    // This goes through a shell, unlike ShellAndWait, so the variable is set in front of the
    // command and the paths need their quotes.
    const std::string run = "TB_HYPHEN_DICT='" + dictionary + "' '" + os::ProgramFolder() + "/sybnew' '" + input +
                            "' '" + ours + "' 2 517063";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    const std::string check = "/usr/bin/python3 '" TB_SOURCE_DIR "/karaoke/testdata/pyphen_split.py' '" + dictionary +
                              "' '" + input + "' '" + peer + "'";
    ASSERT_EQ(std::system(check.c_str()), 0) << check;
    // Two outputs that were both left unsplit would also be equal, so at least one mark is
    // required first.
    EXPECT_NE(ReadBytes(ours).find('|'), std::string::npos) << c.language;
    EXPECT_EQ(ReadBytes(ours), ReadBytes(peer)) << c.language;
  }
}

// Syllables without the language's patterns: the syllabifier says so and gives no output.
TEST(SyllabifyText, SyllabifierWithoutItsDictionarySaysSo) {
  TempFolder dir;
  std::ofstream(dir.Path("in")) << "la luna\r\n";
  const std::string command = "TB_HYPHEN_DICT=/no/such/hyph_xx_XX.dic '" + os::ProgramFolder() + "/sybnew' '" +
                              dir.Path("in") + "' '" + dir.Path("out") + "' 2 517063 2> '" + dir.Path("err") + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out")));
  EXPECT_EQ(Read(dir.Path("err")), "sybnew: no hyphenation dictionary /no/such/hyph_xx_XX.dic\n");
}

TEST(SyllabifyText, MissingSyllabifierGivesNothingAfterBothMessages) {
  TempFolder tmp;
  TempFolder program;
  Paths().TempFolderPath = tmp.path();
  os::SetProgramFolder(program.path());
  // Left in place, this text would come back as the result, so an empty result proves that the old
  // output was removed before the run.
  std::ofstream(tmp.Path("outputT.ttxt")) << "stale";
  RecordingDialogBox box;
  const std::string result = SyllabifyText("words", 1);
  // Set back ahead of the checks, because a failing ASSERT leaves the test at once and the next
  // tests would keep this folder.
  os::SetProgramFolder("");
  EXPECT_EQ(result, "");
  ASSERT_EQ(box.calls.size(), 2u);
  // Searching backwards from position 0 makes this a test of the beginning only; the arguments
  // that follow are not compared.
  EXPECT_EQ(box.calls[0].text.rfind("Error in module \"" + program.path() + "/sybnew\"", 0), 0u) << box.calls[0].text;
  EXPECT_EQ(box.calls[1].text, "File access error.\r\nCannot load : " + tmp.Path("outputT.ttxt"));
}

TEST(SyllabifyText, SyllabifierPutsItsOutputInPlaceWhole) {
  TempFolder dir;
  std::ofstream(dir.Path("in")) << "la luna\r\n";
  std::ofstream(dir.Path("out")) << "stale";
  // A second name for the old output: rewritten in place it would change too.
  std::filesystem::create_hard_link(dir.Path("out"), dir.Path("old"));
  ShellAndWait({os::ProgramFolder() + "/sybnew", dir.Path("in"), dir.Path("out"), "1", "517063"}, 0, 0);
  EXPECT_EQ(Read(dir.Path("out")), "la |luna\r\n");
  EXPECT_EQ(Read(dir.Path("old")), "stale");
  // The input, the new output and the second name of the old one make three; a work file that was
  // not renamed would be a fourth.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 3u) << "a work file was left behind";
}

TEST(SyllabifyText, SyllabifierPastItsLimitIsEndedAndItsUnfinishedOutputNotRead) {
  TempFolder tmp;
  TempFolder program;
  Paths().TempFolderPath = tmp.path();
  os::SetProgramFolder(program.path());
  // Writes its output under a work name, as the syllabifier does, and hangs before the rename.
  const std::string tool = program.Path("sybnew");
  // Called as the real tool is, so $2 is the output path. The process number is written first, so
  // that the test can still find the process after it was ended.
  std::ofstream(tool) << "#!/bin/sh\necho $$ > \"$2.pid\"\nprintf 'half|' > \"$2.part\"\nsleep 30\nmv \"$2.part\" \"$2\"\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  RecordingDialogBox box;
  const std::string result = SyllabifyText("words", 1);
  os::SetProgramFolder("");
  EXPECT_EQ(result, "");
  // Told why, with no file error after it.
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_NE(box.calls[0].text.find("stopped after 3 seconds"), std::string::npos) << box.calls[0].text;
  const int pid = std::stoi(Read(tmp.Path("outputT.ttxt.pid")));
  EXPECT_TRUE(testing::WaitUntil([&] { return Gone(pid); }));
  // Looked at only once the script is gone, when its final rename can no longer happen.
  EXPECT_FALSE(FileExists(tmp.Path("outputT.ttxt")));
}

}  // namespace
}  // namespace tb
