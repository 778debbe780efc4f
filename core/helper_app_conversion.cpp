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
                               const std::function<void()>& pump) {
  const std::string folder = os::ProgramFolder();
  const std::string in = folder + "/TMP/tmpfin.tmp", out = folder + "/TMP/tmpfout.tmp";
  const std::string job = folder + "/tbconverter.par", program = folder + "/tbconverter";
  std::error_code ec;
  fs::create_directories(folder + "/TMP", ec);
  fs::remove(out, ec);
  fs::remove(in, ec);
  if (!fs::copy_file(source, in, ec)) return false;
  SaveTextFile(job, in + "|" + out + "|" + folder + "|" + std::to_string(quality), false);
  os::ConsoleProcess converter;
  if (converter.Start({program}).error != 0) {
    DialogBox().Query("Error in module " + program, DialogBox().OKOnly(), "", 0);
    fs::remove(job, ec);
    return false;
  }
  converter.ReleaseOutput();
  // The wait ends when the converter does: its status says whether the output is whole.
  const auto deadline = std::chrono::steady_clock::now() + kLongestConversion;
  while (!converter.WaitForExit(kPollMs)) {
    if (pump) pump();
    if (StopRequested || std::chrono::steady_clock::now() > deadline) {
      converter.Terminate();
      converter.WaitForExit(-1);
      break;
    }
  }
  const bool converted = converter.ExitStatus() == 0 && PlaceCopy(out, target);
  fs::remove(job, ec);
  fs::remove(in, ec);
  fs::remove(out, ec);
  return converted;
}

}  // namespace tb
