/*
 * Unpacks a ZIP into one flat folder in three stages: every entry's name is checked, the files are
 * unpacked into a staging folder, and they are then renamed into the target. The list of entries
 * built by the first stage drives the other two. A failure ends the work with its code and text,
 * and once staging exists it is removed on success and failure alike.
 */
#include "platform/archive/whole_extract.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/safe_paths.h"

namespace tb::archive {
namespace {

namespace fs = std::filesystem;

bool HostileEntry(const Archive& zip, int32_t index, const std::string& name) {
  if (zip.IsLink(index) || name.empty() || name.front() == '/' || name.front() == '\\') return true;
  if (name.size() > 1 && name[1] == ':') return true;  // a drive
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    // Only a whole part counts: "a\..\b" is refused like "a/../b", while "a..b" passes.
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string BaseName(const std::string& name) {
  // Cleaning first turns "\" into "/", so "songs\a?.mp3" gives "a_.mp3"; a folder entry such as
  // "songs/" gives an empty name.
  std::string clean = CleanEntryName(name);
  const size_t slash = clean.rfind('/');
  return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

// Unpacks into staging, each file by its base name; the first failure's code.
WholeExtractResult UnpackTo(Archive& zip, const std::string& password, const std::vector<std::string>& entries,
                            const fs::path& staging) {
  std::error_code ec;
  const fs::path unpack = staging / ".unpack";
  for (const std::string& entry : entries) {
    // Emptied for each entry, so that nothing left by the one before can stand in its way.
    fs::remove_all(unpack, ec);
    fs::create_directories(unpack, ec);
    const int32_t code = zip.Extract(entry, password, unpack.string());
    if (code != 0) return {code, zip.LastError()};
    // The file is looked for under its cleaned name with its folders: "a/b.txt" goes from
    // .unpack/a/b.txt to staging/b.txt.
    fs::rename(unpack / CleanEntryName(entry), staging / BaseName(entry), ec);
    if (ec) return {Archive::kWriteFailed, ec.message()};
  }
  fs::remove_all(unpack, ec);
  return {};
}

}  // namespace

WholeExtractResult ExtractWholeByBaseName(const std::string& zipPath, const std::string& password,
                                          const std::string& target, const std::function<void()>& beforeReplace) {
  Archive zip;
  if (!zip.Open(zipPath, password)) return {Archive::kNotOpen, zip.LastError()};
  std::vector<std::string> entries;
  for (int32_t i = 0; i < zip.Count(); ++i) {
    bool folder = false;
    const std::string name = zip.Name(i, &folder);
    if (HostileEntry(zip, i, name)) return {Archive::kUnsafeName, "unsafe entry name: " + name};
    if (!folder && !BaseName(name).empty()) entries.push_back(name);
  }
  if (beforeReplace) beforeReplace();
  std::error_code ec;
  const fs::path to(target);
  // A sibling of the target, "/x/bank.part" for "/x/bank", normally shares its file system, which
  // rename needs.
  const fs::path staging = to.parent_path() / (to.filename().string() + ".part");
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  fs::create_directories(to, ec);
  WholeExtractResult result = UnpackTo(zip, password, entries, staging);
  // Only a whole archive reaches the folder.
  for (const std::string& entry : result.code == 0 ? entries : std::vector<std::string>{}) {
    const std::string name = BaseName(entry);
    fs::rename(staging / name, to / name, ec);
    if (ec) {
      result = {Archive::kWriteFailed, ec.message()};
      break;
    }
  }
  fs::remove_all(staging, ec);
  return result;
}

}  // namespace tb::archive
