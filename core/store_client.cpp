#include "core/store_client.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "core/named_paths.h"
#include "core/text_helpers.h"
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

bool StoreSideFile(const fs::path& path) {
  const std::string ext = AsciiUpper(path.extension().string());
  return ext == ".LOCIMG" || ext == ".TCL" || ext == ".TTL" || ext == ".TTX";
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
  r.maxMemoryBytes = kMaxAnswerBytes;
  net::Response answer = net::Perform(r);
  return answer.ok ? answer.body : answer.error;
}

std::string ZipStoreFiles(const std::string& password) {
  const std::string zip = Paths().TempFolderPath + "/temp_store.zip";
  std::error_code ec;
  fs::remove(zip, ec);
  std::vector<std::string> files;
  for (fs::directory_iterator it(Paths().StoreFolderPath, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && StoreSideFile(it->path())) files.push_back(it->path().string());
  }
  if (files.empty()) return "";
  std::sort(files.begin(), files.end());
  archive::Archive a;
  if (!a.Create(zip, password, archive::Encryption::Aes256)) return "";
  for (const std::string& f : files) {
    if (!a.Add(f)) return "";
  }
  return a.Write() ? zip : "";
}

}  // namespace tb
