#include "core/system_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <ctime>

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "platform/os/machine.h"
#include "platform/os/special_folders.h"

namespace tb {
namespace {

// Registry names compare without regard to case, as they always did.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

uint32_t ParseDword(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string StatxTimeText(const statx_timestamp& t) {
  return LocalTimeText(static_cast<std::time_t>(t.tv_sec));
}

}  // namespace

std::string GetSpecialFolderPath(int folderNumber) {
  switch (folderNumber) {
    case kCsidlDesktop: return os::DesktopFolder();
    case kCsidlPersonal: return os::DocumentsFolder();
    case kCsidlLocalAppData: return os::LocalAppDataFolder();
    case kCsidlProfile: return os::HomeFolder();
    default: return {};  // no 32-bit program files folder, nor any other, on this system
  }
}

uint32_t ReadRegistryDword(std::string_view rootKey, std::string_view keyPath,
                           std::string_view valueName) {
  if (Paths().UserFolderPath.empty()) return 0;
  std::string text;
  ReadTextFileQuiet(Paths().UserFolderPath + "/registry.ini", text);
  const std::string section = std::string(rootKey) + "\\" + std::string(keyPath);
  bool inSection = false;
  size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line =
        TrimSpaces(std::string_view(text).substr(start, end - start), " \t", " \t\r");
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inSection = SameName(line.substr(1, line.size() - 2), section);
    } else if (inSection) {
      const auto eq = line.find('=');
      if (eq != std::string_view::npos &&
          SameName(TrimSpaces(line.substr(0, eq), " \t", " \t\r"), valueName)) {
        return ParseDword(TrimSpaces(line.substr(eq + 1), " \t", " \t\r"));
      }
    }
  }
  return 0;
}

bool GetFileTimes(std::string_view path, std::string& creation, std::string& lastWrite,
                  std::string& lastAccess) {
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct statx st {};
  const bool read = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
  ::close(fd);
  if (!read || S_ISDIR(st.stx_mode)) return false;
  creation = StatxTimeText((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
  lastWrite = StatxTimeText(st.stx_mtime);
  lastAccess = StatxTimeText(st.stx_atime);
  return true;
}

std::string FormatByteSize(uint64_t bytes) {
  struct Step { uint64_t limit, unit; int decimals; const char* suffix; };
  static constexpr Step steps[] = {{1ull << 20, 1ull << 10, 1, " KB"},
                                   {1ull << 30, 1ull << 20, 2, " MB"},
                                   {1ull << 40, 1ull << 30, 2, ""}};
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  for (const Step& s : steps) {
    if (bytes >= s.limit) continue;
    const uint64_t scale = s.decimals == 1 ? 10 : 100;
    // Exact: bytes * scale stays below 2^47.
    uint64_t q = bytes * scale / s.unit;
    const uint64_t r = bytes * scale % s.unit;
    if (2 * r > s.unit || (2 * r == s.unit && (q & 1))) ++q;
    std::string text = std::to_string(q / scale);
    std::string fraction = std::to_string(q % scale);
    fraction.insert(0, static_cast<size_t>(s.decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text + s.suffix;
  }
  return {};
}

double GetTotalMemoryGiB() {
  const uint64_t total = os::TotalMemoryBytes();
  if (total == 0) return 0;
  const std::string text = FormatByteSize(total);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

int GetProcessorCount() { return os::ProcessorCount(); }

int GetCpuMhz() { return static_cast<int>(std::lround(os::ReadCpuInfo().mhz)); }

std::string GetCpuName() { return os::ReadCpuInfo().name; }

}  // namespace tb
