#include "core/helper_app_conversion.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "platform/os/process.h"
#include "platform/os/special_folders.h"
#include "platform/os/temporary_files.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr auto kLongestConversion = std::chrono::seconds(120);
constexpr int kPollMs = 50;

// The converter's result copied beside the target and renamed over it.
bool PlaceCopy(const std::string& from, const std::string& target) {
  os::TemporaryFile beside = os::CreateTemporaryFor(target);
  if (beside.fd < 0) return false;
  std::error_code ec;
  fs::copy_file(from, beside.path, fs::copy_options::overwrite_existing, ec);
  if (!ec && os::PlaceTemporary(beside.fd, beside.path, target, true)) return true;
  if (ec) ::close(beside.fd);
  ::unlink(beside.path.c_str());
  return false;
}

}  // namespace

bool ConvertAudioWithHelperApp(const std::string& source, const std::string& target, uint8_t quality,
                               const std::function<void()>& pump, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The converter beside the program takes its job where the program keeps what it writes:
  // the program folder, or the user's copy of an installed program, as both reckon it.
  const std::string folder = os::ProgramDataFolder();
  const std::string job = folder + "/tbconverter.par", program = os::ProgramFolder() + "/tbconverter";
  std::error_code ec;
  fs::create_directories(folder + "/TMP", ec);
  // Work files of this run alone, locked while it lasts: what a killed run leaves, the next
  // start's sweep takes.
  struct WorkFile {
    explicit WorkFile(const std::string& stands) : file(os::CreateTemporaryFor(stands)) {}
    ~WorkFile() {
      if (file.fd < 0) return;
      ::unlink(file.path.c_str());
      ::close(file.fd);
    }
    os::TemporaryFile file;
  };
  const WorkFile inFile(folder + "/TMP/tmpfin.tmp"), outFile(folder + "/TMP/tmpfout.tmp");
  if (inFile.file.fd < 0 || outFile.file.fd < 0) return fail("Cannot write in " + folder + "/TMP");
  const std::string &in = inFile.file.path, &out = outFile.file.path;
  if (!fs::copy_file(source, in, fs::copy_options::overwrite_existing, ec)) return fail("Cannot copy " + source + ": " + ec.message());
  SaveTextFile(job, in + "|" + out + "|" + folder + "|" + std::to_string(quality), false);
  os::ConsoleProcess converter;
  if (converter.Start({program}).error != 0) {
    fs::remove(job, ec);
    if (error) return fail("Error in module " + program);
    DialogBox().Query("Error in module " + program, DialogBox().OKOnly(), "", 0);
    return false;
  }
  converter.ReleaseOutput();
  // The wait ends when the converter does: its status says whether the output is whole.
  const auto deadline = std::chrono::steady_clock::now() + kLongestConversion;
  bool ended = true;
  while (!converter.WaitForExit(kPollMs)) {
    if (pump) pump();
    if (StopRequested || std::chrono::steady_clock::now() > deadline) {
      converter.Terminate();
      converter.WaitForExit(-1);
      ended = false;
      break;
    }
  }
  const int status = converter.ExitStatus();
  const bool converted = ended && status == 0 && PlaceCopy(out, target);
  fs::remove(job, ec);
  if (converted) return true;
  if (!ended) return fail("The converter was stopped before it ended");
  if (status != 0) return fail("The converter ended with error " + std::to_string(status));
  return fail("The converted file could not be put in place of " + target);
}

}  // namespace tb
