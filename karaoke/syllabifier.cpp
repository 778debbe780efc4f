/*
 * Splits lyric text by handing it to a separate program through two work files, on top of a
 * general launch-and-wait call. SyllabifyText clears the old work files, writes the text, runs the
 * program with ShellAndWait and loads what it wrote. ShellAndWait polls for the end so that window
 * events keep flowing, and brackets the wait with the callback that SetShellWaitWindowLock
 * registered. The hyphenation patterns travel in an environment variable, the other inputs as
 * arguments.
 */
#include "karaoke/syllabifier.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/cp1252.h"
#include "platform/forms/forms.h"
#include "platform/os/process.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

constexpr int kPollMs = 250;
constexpr int kSyllabifierLimitSeconds = 3;

// Function-local, so it exists from its first use on, whichever code comes first. An empty
// callback means no locking.
std::function<void(bool)>& WindowLock() {
  static std::function<void(bool)> lock;
  return lock;
}

// The arguments as one line for the user to read: each one quoted that needs it.
std::string ShownCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const auto& a : arguments) {
    if (!line.empty()) line += ' ';
    // An empty argument has no non-digit either, so without the first test it would vanish from
    // the line instead of showing as "".
    const bool plain = !a.empty() && a.find_first_not_of("0123456789") == std::string::npos;
    line += plain ? a : '"' + a + '"';
  }
  return line;
}

std::time_t WholeSeconds() { return std::time(nullptr); }

void Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

void SetShellWaitWindowLock(std::function<void(bool locked)> lock) { WindowLock() = std::move(lock); }

bool ShellAndWait(const std::vector<std::string>& arguments, int windowStyle, int limitSeconds,
                  const std::vector<std::string>& environment) {
  os::ConsoleProcess process;
  const bool started = !arguments.empty() && process.Start(arguments, environment).error == 0;
  if (!started) {
    DialogBox().Query("Error in module " + ShownCommandLine(arguments), DialogBox().OKOnly(),
                      InterfaceTexts().GetOr("error_title", "Error!"), 0);
    // True here too, since false is kept for the limit: SyllabifyText then goes on to the load,
    // which reports the missing output itself.
    return true;
  }
  // What it prints is nobody's concern here; it must never block on a full pipe.
  process.ReleaseOutput();
  forms::DoEvents();
  if (AbortRequested) return true;
  // Decided once, so that the release after the loop matches the lock. Calling an empty
  // std::function would throw, hence the last test.
  const bool lock = (windowStyle == 1 || windowStyle == 2) && WindowLock();
  if (lock) WindowLock()(true);
  // Fractions are cut off: with a limit of 3, a start at 10.9 counts as 10 and the limit test
  // first holds at 14, so the program gets its 3 full seconds and up to one more, plus a poll.
  const std::time_t start = WholeSeconds();
  bool ended = true;
  while (!process.WaitForExit(kPollMs)) {
    forms::DoEvents();
    // A program past its limit is ended with all it started: nobody waits for its work now.
    if (limitSeconds > 0 && WholeSeconds() - start > limitSeconds) {
      process.Terminate();
      ended = false;
      break;
    }
  }
  if (lock) WindowLock()(false);
  return ended;
}

std::string HyphenationDictionaryFor(std::string_view languageCode) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kPatterns{{{"EN", "hyph_en_US"},
                                                                                           {"IT", "hyph_it_IT"},
                                                                                           {"DE", "hyph_de_DE"},
                                                                                           {"FR", "hyph_fr_FR"},
                                                                                           {"ES", "hyph_es_ES"},
                                                                                           {"PT", "hyph_pt_PT"},
                                                                                           {"NL", "hyph_nl_NL"}}};
  // The first row is the fallback: a code not in the table, or one in lower case, gets the English
  // patterns.
  std::string_view name = kPatterns[0].second;
  for (const auto& [code, file] : kPatterns)
    if (code == languageCode) name = file;
  return "/usr/share/hyphen/" + std::string(name) + ".dic";
}

std::string SyllabifyText(std::string_view text, SplitMode mode) {
  const std::string input = Paths().TempFolderPath + "/inputT.ttxt";
  const std::string output = Paths().TempFolderPath + "/outputT.ttxt";
  // The old output must go before the run, or a run that writes nothing would hand back the text
  // of an earlier one.
  if (FileExists(output)) Remove(output);
  if (FileExists(input)) Remove(input);
  SaveTextFile(input, Utf8ToCp1252(text), false);
  Pause(150);
  if (!ShellAndWait({os::ProgramFolder() + "/sybnew", input, output, std::to_string(mode), Settings().SyllabifierAccessCode}, 1,
                    kSyllabifierLimitSeconds, {"TB_HYPHEN_DICT=" + HyphenationDictionaryFor(LanguageCode())})) {
    // It wrote nothing: rather than a file error, the performer learns why nothing was split.
    DialogBox().Query(Tx("syllabifier_limit", "The text could not be split in time: the syllabifier was stopped after "
                                              "3 seconds. Try again, or split by row."),
                      DialogBox().OKOnly(), InterfaceTexts().GetOr("error_title", "Error!"), 0);
    return "";
  }
  Pause(200);
  std::string result;
  LoadTextFile(output, result);
  Pause(150);
  return result;
}

}  // namespace tb
