/*
 * Works out folder paths afresh on each call from environment variables, the user-dirs.dirs file,
 * the account database and /proc/self/exe. The user's folders fall back on HomeFolder, and
 * ProgramDataFolder chooses between ProgramFolder and a copy under LocalAppDataFolder. The only
 * state kept between calls is the program folder override, guarded by a mutex. ProgramDataFolder
 * is also the only function here that writes to disk.
 */
#include "platform/os/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

namespace tb::os {
namespace {

std::mutex programFolderMutex;
std::string programFolderOverride;

// "/srv//" becomes "/srv", while "/" and an empty path stay as they are.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An XDG base folder must be absolute; anything else in the variable is ignored.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty value starts with its terminator, so it counts as unset too.
  if (value == nullptr || value[0] != '/') return {};
  return WithoutTrailingSlash(value);
}

// The quoted value of NAME="..." in user-dirs.dirs, shell escapes undone and $HOME put in.
// Only "$HOME/..." and absolute paths are valid there.
std::string UserDir(std::string_view key, std::string_view fallbackName) {
  const std::string home = HomeFolder();
  std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line, found;
  bool have = false;
  while (std::getline(in, line)) {
    std::string_view v(line);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (v.empty() || v.front() == '#') continue;
    // The order matters: substr throws when its start lies past the end, and the first test has
    // ruled out a line shorter than key. The =" must follow the key at once, so a longer key or a
    // space before the "=" is skipped.
    if (v.substr(0, key.size()) != key || v.substr(key.size(), 2) != "=\"") continue;
    v.remove_prefix(key.size() + 2);
    std::string value;
    bool closed = false;
    for (size_t i = 0; i < v.size(); ++i) {
      // The character after a backslash is taken as it is, so an escaped quote does not end the
      // value: My \"Docs\" gives My "Docs".
      if (v[i] == '\\' && i + 1 < v.size()) {
        value += v[++i];
      } else if (v[i] == '"') {
        closed = true;
        break;
      } else {
        value += v[i];
      }
    }
    if (!closed) continue;
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      // "$HOME" is 5 characters long: with the home /home/u, "$HOME/Musik" gives /home/u/Musik and
      // "$HOME" alone gives /home/u.
      value = home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      continue;
    }
    found = WithoutTrailingSlash(value);
    have = true;  // the last valid line wins, as the shell would have it
  }
  if (have) return found;
  return home + "/" + std::string(fallbackName);
}

}  // namespace

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return WithoutTrailingSlash(home);
  }
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* result = nullptr;
  // An account without an entry gives 0 with a null result, so both are tested.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 &&
      result != nullptr && result->pw_dir != nullptr) {
    return WithoutTrailingSlash(result->pw_dir);
  }
  return {};
}

std::string DocumentsFolder() { return UserDir("XDG_DOCUMENTS_DIR", "Documents"); }
std::string DesktopFolder() { return UserDir("XDG_DESKTOP_DIR", "Desktop"); }
std::string MusicFolder() { return UserDir("XDG_MUSIC_DIR", "Music"); }

std::string LocalAppDataFolder() {
  std::string data = AbsoluteEnv("XDG_DATA_HOME");
  return data.empty() ? HomeFolder() + "/.local/share" : data;
}

std::string ProgramFolder() {
  {
    std::lock_guard lock(programFolderMutex);
    if (!programFolderOverride.empty()) return programFolderOverride;
  }
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path short without an error, so a full buffer may hold a cut path and
  // counts as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
  std::string exe(buffer.data(), static_cast<size_t>(n));
  const auto slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  // For an executable directly in "/", substr would give an empty path.
  return slash == 0 ? "/" : exe.substr(0, slash);
}

void SetProgramFolder(std::string path) {
  std::lock_guard lock(programFolderMutex);
  programFolderOverride = WithoutTrailingSlash(std::move(path));
}

std::string ProgramDataFolder() {
  namespace fs = std::filesystem;
  const std::string program = ProgramFolder();
  std::error_code ec;
  // A folder that is missing is no read-only one: writing there fails, and is told.
  const bool readOnly = fs::exists(fs::path(program) / kInstalledMark, ec) ||
                        (::access(program.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
  if (!readOnly) return program;
  const fs::path copy = fs::path(LocalAppDataFolder()) / "TamboroPro";
  // create_directories is true only when it made the folder, so the songs are copied just then; a
  // later call leaves the user's changes and deletions alone.
  if (!fs::exists(copy, ec) && fs::create_directories(copy, ec)) {
    // The demo songs gather companion files beside them: the user's copy takes those.
    fs::copy(fs::path(program) / "demosongs", copy / "demosongs",
             fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  }
  return copy.string();
}

}  // namespace tb::os
