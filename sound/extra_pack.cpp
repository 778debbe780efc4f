/*
 * Compares the installed sound pack with the MD5 the service gives and fetches a new pack when
 * asked. A caller gets the current digest first, tests the installed pack against it, and passes
 * the same digest to the install. The download is checked in the temporary folder before it takes
 * the installed pack's place.
 */
#include "sound/extra_pack.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/http_requests.h"
#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr const char* kPackName = "H_dataNimbus.tsf2";
constexpr int32_t kCheckTimeoutMs = 10000;

// The service's base address when the pack may come from it.
std::string PackServer() { return TrustedDownloadBase(Settings().OnlineAddresses.ExtraPackServer); }

bool SameDigest(const std::string& a, const std::string& b) {
  // toupper needs a value in the unsigned char range, hence the casts for negative chars.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The file's MD5, "" for a missing or unreadable file.
std::string FileDigest(const std::string& path) {
  try {
    return fmdhash().HashFile(path);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::string ExtraPackPath() { return Paths().UserFolderPath + "/" + kPackName; }

std::string CurrentExtraPackMd5() {
  const std::string server = PackServer();
  if (server.empty()) return {};
  std::string answer = HttpGetText(server + "get_md5_from_file.php?file=" + kPackName, kCheckTimeoutMs);
  const bool hex = std::all_of(answer.begin(), answer.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
  // all_of is true for an empty answer, so the length must be tested as well.
  return answer.size() == 32 && hex ? answer : std::string();
}

bool ExtraPackMatches(const std::string& md5) {
  const std::string installed = FileDigest(ExtraPackPath());
  // Without the empty test, a missing pack would match an empty md5.
  return !installed.empty() && SameDigest(installed, md5);
}

bool InstallCurrentExtraPack(const std::string& md5) {
  const std::string server = PackServer();
  // The length test also keeps an empty md5 from equalling the empty digest of an unreadable
  // download.
  if (server.empty() || md5.size() != 32) return false;
  const std::string download = Paths().TempFolderPath + "/" + kPackName;
  std::error_code ec;
  const bool fetched = DownloadUrlToFile(server + kPackName, download, "");
  if (fetched && SameDigest(FileDigest(download), md5)) {
    // Rename replaces an existing pack. A failure is left in ec and goes on to the clean-up below.
    std::filesystem::rename(download, ExtraPackPath(), ec);
    if (!ec) return true;
  }
  std::filesystem::remove(download, ec);
  return false;
}

}  // namespace tb
