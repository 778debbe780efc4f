/*
 * Runs ffmpeg as a child process while the window stays responsive, and looks after the temporary
 * files of such runs. RunFfmpeg reads the output in short waits with events between them, and
 * turns a failed start, a bad status, a write error, a stop or the time limit into one message.
 * The two classes tie a work folder and an unfinished result to an object's lifetime, so an early
 * return removes them.
 */
#include "video/ffmpeg_tool.h"

#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/http_requests.h"
#include "platform/os/process.h"

namespace tb::video {
namespace {

// How long a read waits before the window's events run again.
constexpr int kPumpMs = 20;
// The output kept for a failure's message.
constexpr size_t kKeptOutput = 4096;

// The tool's own words for an output it could not write whole (a full disk): it still ends
// with status 0 then.
constexpr const char* kUnwritten[] = {"Error writing trailer", "Error closing file"};

// The line of output that holds at.
std::string LineAt(const std::string& output, size_t at) {
  // Both searches include the character at the given place, which must therefore belong to the
  // line and not be a line end.
  const size_t start = output.find_last_of("\r\n", at);
  const size_t end = output.find_first_of("\r\n", at);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  return output.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string LastLine(const std::string& output) {
  const size_t end = output.find_last_not_of("\r\n");
  // Output that is empty or made of line ends alone gives an empty text.
  return end == std::string::npos ? std::string() : LineAt(output, end);
}

}  // namespace

std::string RunFfmpeg(const std::vector<std::string>& arguments, int limitSeconds) {
  std::vector<std::string> argv{"ffmpeg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  os::ConsoleProcess tool;
  if (tool.Start(argv).error != 0) return "ffmpeg cannot be started";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  // The window's events run between reads; a stop or the limit ends the tool.
  const auto interrupted = [&]() -> std::string {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!StopRequested && std::chrono::steady_clock::now() <= deadline) return {};
    tool.Terminate();
    // Waited for, so the tool no longer writes when the caller removes its files.
    tool.WaitForExit(-1);
    return StopRequested ? "stopped" : "ffmpeg did not end within " + std::to_string(limitSeconds) + " s";
  };
  std::string output, unwritten;
  char buffer[4096];
  // Read to the end before the exit is awaited, since a tool facing a full pipe would block and
  // not end.
  for (;;) {
    size_t got = 0;
    if (tool.Read(buffer, sizeof buffer, &got, kPumpMs) == os::ConsoleProcess::ReadStatus::End) break;
    output.append(buffer, got);
    for (const char* words : kUnwritten) {
      // The kept text is searched whole, because the words may be split between two reads. The
      // first match is copied out before trimming can drop it.
      const size_t at = unwritten.empty() ? output.find(words) : std::string::npos;
      if (at != std::string::npos) unwritten = LineAt(output, at);
    }
    // Cut back to the newest 4096 bytes once 8192 are exceeded, which spares an erase at each
    // read.
    if (output.size() > 2 * kKeptOutput) output.erase(0, output.size() - kKeptOutput);
    if (std::string why = interrupted(); !why.empty()) return why;
  }
  // The output can end before the process does, so a stop and the limit still count here.
  while (!tool.WaitForExit(kPumpMs)) {
    if (std::string why = interrupted(); !why.empty()) return why;
  }
  const int exitStatus = tool.ExitStatus();
  if (exitStatus == 0) return unwritten.empty() ? "" : "ffmpeg could not write its output: " + unwritten;
  return "ffmpeg failed (status " + std::to_string(exitStatus) + "): " + LastLine(output);
}

VideoWorkFolder::VideoWorkFolder(const std::string& inside) : folder_(os::CreateTemporaryFolder(inside, "video")) {}

VideoWorkFolder::~VideoWorkFolder() {
  if (folder_.fd < 0) return;
  std::error_code ec;
  // The form with an error code does not throw on a failed removal, which a destructor must not
  // let out.
  std::filesystem::remove_all(folder_.path, ec);
  ::close(folder_.fd);
}

// The file is made from target before target is moved away; the order of the members in the class
// ensures this.
VideoTargetBeside::VideoTargetBeside(std::string target)
    : file_(os::CreateTemporaryFor(target)), target_(std::move(target)) {}

VideoTargetBeside::~VideoTargetBeside() {
  if (file_.fd < 0) return;
  ::close(file_.fd);
  ::unlink(file_.path.c_str());
}

bool VideoTargetBeside::Place() {
  const bool placed = os::PlaceTemporary(file_.fd, file_.path, target_, true);
  if (!placed) ::unlink(file_.path.c_str());
  // Tells the destructor that nothing is left to remove, whether the result was placed or deleted
  // just above.
  file_.fd = -1;
  return placed;
}

}  // namespace tb::video
