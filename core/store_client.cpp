#include "core/store_client.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "core/named_paths.h"
#include "platform/archive/archive.h"
#include "platform/net/http_client.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMaxAnswerBytes = 1024 * 1024;

int64_t SizeOf(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return -1;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// Whether the bare name matches one of the ";"-separated patterns, case ignored.
bool MatchesMask(const std::string& name, const std::string& mask) {
  for (size_t start = 0; start <= mask.size();) {
    size_t end = mask.find(';', start);
    if (end == std::string::npos) end = mask.size();
    const std::string pattern = mask.substr(start, end - start);
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string TransferStoreFile(const std::string& serviceBase, const StoreTransfer& t) {
  const int64_t size = SizeOf(t.filePath);
  const bool upload = t.action.empty();
  if (upload && size < 0) return "NF :";
  if (upload && size > std::numeric_limits<int32_t>::max()) return "";
  if (serviceBase.empty()) return "Error: no store service address";
  if (!net::SecureOrLoopback(serviceBase)) return "Error: the store service's address is not https";
  for (const std::string* v : {&t.accountCode, &t.zip, &t.syncId, &t.folder}) {
    if (!net::SafeHeaderValue(*v)) return "Error: a value holds a line break";
  }
  net::Request r;
  r.method = "POST";
  r.url = serviceBase + "/wu020.php?action=" + (upload ? std::string("upload") : t.action);
  // An empty piece still goes, as an empty header.
  auto header = [](const std::string& name, const std::string& value) {
    return value.empty() ? name + ";" : name + ": " + value;
  };
  r.headers = {"version: 20240301", header("codice", t.accountCode), header("zip", t.zip), header("id", t.syncId),
               header("folder", t.folder)};
  if (!t.filePath.empty()) {
    // A request that names a missing file still names it.
    r.form.push_back(size >= 0 ? net::Request::FormPart{"song", "", t.filePath}
                               : net::Request::FormPart{"song", t.filePath, ""});
  }
  // Small files go without a progress display.
  if (!upload || size > kQuietUploadBytes) r.uploadProgress = t.progress;
  r.pump = t.pump;
  r.stop = t.stop;
  r.maxBodyBytes = kMaxAnswerBytes;
  net::Response answer = net::Perform(r);
  return answer.ok ? answer.body : answer.error;
}

std::string ZipFolderFiles(const std::string& folder, const std::string& mask, const std::string& archivePath,
                           const std::string& password) {
  std::error_code ec;
  fs::remove(archivePath, ec);
  std::vector<std::string> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && MatchesMask(it->path().filename().string(), mask)) {
      files.push_back(it->path().string());
    }
  }
  if (files.empty()) return "";
  std::sort(files.begin(), files.end());
  archive::Archive a;
  if (!a.Create(archivePath, password, archive::Encryption::Aes256)) return "";
  for (const std::string& f : files) {
    if (!a.Add(f)) return "";
  }
  return a.Write() ? archivePath : "";
}

std::string ZipSongListFiles() {
  const std::string& tmp = Paths().TempFolderPath;
  return ZipFolderFiles(tmp, "*.tls", tmp + "/temp_tls.zip", "");
}

std::string ZipSongListCompatFiles() {
  const std::string& tmp = Paths().TempFolderPath;
  return ZipFolderFiles(tmp + "/compat", "*.tls", tmp + "/temp_tls_compat.zip", "");
}

std::string ZipStoreFiles(const std::string& password) {
  return ZipFolderFiles(Paths().StoreFolderPath, "*.locimg;*.tcl;*.ttl;*.ttx", Paths().TempFolderPath + "/temp_store.zip",
                        password);
}

}  // namespace tb
