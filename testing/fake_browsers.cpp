#include "testing/fake_browsers.h"

#include <filesystem>

#include "testing/file_bytes.h"
#include "testing/wait_until.h"

namespace tb::testing {

FakeBrowsers::FakeBrowsers() : path_("PATH", folder_.path().c_str()) {}

std::string FakeBrowsers::Add(std::string_view name) {
  const std::string script = "#!/bin/sh\necho \"" + std::string(name) + " $1\" >> '" + folder_.Path("log") + "'\n";
  const std::string path = folder_.Write(name, script);
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  return path;
}

// A running script's command line names its file: "/bin/sh <folder>/<name> <address>".
bool FakeBrowsers::AnyRunning() const {
  const std::string ours = folder_.path() + "/";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ReadBytes(entry.path() / "cmdline").find(ours) != std::string::npos) return true;
  }
  return false;
}

std::string FakeBrowsers::Opened() const {
  const std::string log = folder_.Path("log");
  WaitUntil([&] { return ReadBytes(log).ends_with('\n') && !AnyRunning(); });
  return ReadBytes(log);
}

}  // namespace tb::testing
