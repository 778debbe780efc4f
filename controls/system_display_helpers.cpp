/*
 * Answers questions about the machine and its display from os-release text, the primary Qt screen,
 * statvfs and the kernel's mount table, and makes folder paths. The functions share no state of
 * their own and need no order of calls, but the screen figures are real only once a
 * QGuiApplication exists. Failures that are checked for come back as plain values such as 0, an
 * empty string, 96 or 1.0, so a caller cannot tell them from a true answer of the same value.
 */
#include "controls/system_display_helpers.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/cp1252.h"
#include "core/text_conversions.h"

namespace tb {
namespace {

// An os-release value: quotes removed, backslash escapes inside double quotes resolved.
std::string Unquote(std::string_view v) {
  // The length test matters for a lone quote, which is both front and back: size() - 2 would wrap
  // around.
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
    return std::string(v.substr(1, v.size() - 2));
  }
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    v = v.substr(1, v.size() - 2);
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
      // Skipping the backslash makes the next character literal, so \" gives a quote; a backslash
      // at the very end is kept.
      if (v[i] == '\\' && i + 1 < v.size()) ++i;
      out.push_back(v[i]);
    }
    return out;
  }
  return std::string(v);
}


}  // namespace

std::string OsReleaseName(std::string_view osRelease) {
  std::string pretty, name;
  while (!osRelease.empty()) {
    const auto end = osRelease.find('\n');
    // Trimming also removes the \r of a CRLF line, which would otherwise hide the closing quote
    // from Unquote.
    const std::string_view line = TrimSpaces(osRelease.substr(0, end), " \t\r\n");
    osRelease = end == std::string_view::npos ? std::string_view{} : osRelease.substr(end + 1);
    const auto eq = line.find('=');
    if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    if (key == "PRETTY_NAME") pretty = Unquote(line.substr(eq + 1));
    if (key == "NAME") name = Unquote(line.substr(eq + 1));
  }
  // An empty PRETTY_NAME counts as missing, so NAME still gets its turn. Of a repeated key the
  // last value stands.
  if (!pretty.empty()) return pretty;
  if (!name.empty()) return name;
  return "Linux";
}

std::string GetWindowsVersionName() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return OsReleaseName(text.str());
  }
  return "error checking ";
}

bool IsOldWindowsVersion() { return false; }

QPoint GetClientOriginOnScreen(const QWidget* window) {
  if (!window) return {};
  return window->mapToGlobal(QPoint(0, 0));
}

int GetScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  return int(std::lround(screen->logicalDotsPerInchX()));
}

float GetDisplayScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1.0f;
  const int seen = screen->geometry().width();
  // Qt gives the geometry in scaled units: a width of 1280 at ratio 1.5 is 1920 real pixels, and
  // the result is about 0.67.
  const double real = std::round(seen * screen->devicePixelRatio());
  if (real <= 0 || seen <= 0) return 1.0f;
  return float(seen / real);
}

std::string GetMachineName() {
  char buffer[256] = {};
  // gethostname need not terminate a name it cuts short; the last byte, held back and zero, does.
  if (::gethostname(buffer, sizeof(buffer) - 1) != 0) return {};
  const std::string name = Utf8Left(buffer, 32);
  return std::string(TrimSpaces(name, " \t\r\n"));
}

uint64_t GetDiskSpaceBytes(std::string_view path, int mode) {
  if (path.empty()) return 0;
  struct statvfs fs {};
  if (::statvfs(std::string(path).c_str(), &fs) != 0) return 0;
  const uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  const uint64_t total = uint64_t(fs.f_blocks) * unit;
  const uint64_t free = uint64_t(fs.f_bavail) * unit;  // what this user may still write
  if (mode == 0) return total;
  // Blocks reserved for the superuser count as used, because f_bavail leaves them out. The
  // comparison keeps the unsigned difference from wrapping.
  if (mode == 2) return total > free ? total - free : 0;
  return free;
}

std::string MountPointOf(std::string_view path) {
  if (path.empty()) return {};
  std::error_code ec;
  // An absolute path lets the climb end at the root at the latest: /proc/no such/folder becomes
  // /proc/no such, then /proc.
  std::filesystem::path at = std::filesystem::absolute(path, ec);
  while (!std::filesystem::exists(at, ec) && at.has_relative_path()) at = at.parent_path();
  const std::string folder = std::filesystem::canonical(at, ec).string();
  // The longest mount point the folder lies below (the fifth field, blanks written \040).
  std::ifstream in("/proc/self/mountinfo");
  std::string line, best = "/";
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string point;
    for (int i = 0; i < 5; ++i) fields >> point;
    for (size_t at = 0; (at = point.find('\\', at)) != std::string::npos && at + 3 < point.size(); ++at) {
      // Four characters become one, and the loop then steps past it, so a decoded backslash is not
      // read as the start of another escape.
      point.replace(at, 4, 1, static_cast<char>(std::stoi(point.substr(at + 1, 3), nullptr, 8)));
    }
    // The slash after the prefix keeps /mnt/data from claiming /mnt/database; "/" already ends in
    // one.
    const bool below = folder == point || (folder.starts_with(point) && (point == "/" || folder[point.size()] == '/'));
    if (below && point.size() > best.size()) best = point;
  }
  return best;
}

bool CreateFolderPath(std::string_view path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.find('/') == std::string_view::npos) return true;
  if (fs::exists(fs::path(std::string(path)), ec)) return true;
  // The first component is the root (or, for a relative path, the folder it starts from).
  auto slash = path.find('/');
  std::string built(path.substr(0, slash));
  while (slash != std::string_view::npos) {
    const auto next = path.find('/', slash + 1);
    built += path.substr(slash, next == std::string_view::npos ? next : next - slash);
    slash = next;
    if (fs::exists(fs::path(built), ec)) continue;
    // ec may already be set by exists, for instance for a name that is too long, and that ends the
    // walk too.
    if (ec || !fs::create_directory(fs::path(built), ec) || ec) return false;
  }
  return true;
}

}  // namespace tb
