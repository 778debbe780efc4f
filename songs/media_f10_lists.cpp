#include "songs/media_f10_lists.h"

#include <algorithm>
#include <filesystem>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "songdb/song_files.h"

namespace tb {
namespace {

constexpr std::string_view kF10Extension = ".f10list";

}  // namespace

FileEntry F10EntryOfRow(const MediaGridModel::Row& row, const FileEntry& before) {
  FileEntry e = before;
  e.Title = row[1];
  e.KeyNumber = WholeNumberOf(row[2]);
  e.SecondText = row[3];
  e.FilePath = row[4];
  e.SongID = WholeNumberOf(row[5]);
  e.IsKaraoke = row[6] == "True";
  const std::string name = GetFileNameFromPath(row[4], true);
  const size_t dot = name.rfind('.');
  e.FileType = Utf8Left(dot == std::string::npos ? name : name.substr(dot + 1), 3);
  return e;
}

MediaGridModel::Row F10RowOfEntry(const FileEntry& entry) {
  return {KindLetter(TrimSpaces(entry.FileType)), entry.Title, std::to_string(entry.KeyNumber),
          entry.SecondText, entry.FilePath, std::to_string(entry.SongID), entry.IsKaraoke ? "True" : "False"};
}

std::vector<std::string> F10ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > kF10Extension.size() && it->is_regular_file(ec) &&
        EqualIgnoringAsciiCase(name.substr(name.size() - kF10Extension.size()), kF10Extension))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProposeF10ListName(const std::vector<std::string>& listed) {
  std::string proposal = "New_F10List";
  int n = 0;
  for (const std::string& name : listed) {
    if (EqualIgnoringAsciiCase(name, proposal + ".F10List")) proposal = "New_F10List_" + std::to_string(++n);
  }
  return proposal;
}

std::string F10ListFilePath(const std::string& folder, std::string_view typedName) {
  std::string name = SanitizeFileName(typedName);
  // A name of dots alone would point at the folder or its parent.
  if (name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  return folder + "/" + name + ".F10list";
}

std::string WithoutF10Extension(std::string_view name) {
  std::string out(name);
  for (size_t at; (at = AsciiLower(out).find(kF10Extension)) != std::string::npos;) out.erase(at, kF10Extension.size());
  return out;
}

std::string F10FolderLabel(std::string_view folder) {
  if (Utf8Length(folder) <= 30) return std::string(folder);
  size_t start = folder.size() - 30;
  while (start < folder.size() && (static_cast<unsigned char>(folder[start]) & 0xC0) == 0x80) ++start;
  std::string tail(folder.substr(start));
  const size_t slash = tail.find('/');
  return "../" + (slash == std::string::npos ? tail : tail.substr(slash + 1));
}

F10Rename RenameF10ListFile(const std::string& path, std::string_view answer) {
  const std::string name = WithoutF10Extension(answer);
  if (name.empty()) return F10Rename::Nothing;
  const std::string folder = GetFolderOfPath(path);
  const std::string target = F10ListFilePath(folder, name);
  const std::string stem = GetFileNameFromPath(target, true).substr(0, target.size() - folder.size() - 1 - kF10Extension.size());
  // A list of that name with its extension in another case is the same list to the performer.
  for (const std::string& listed : F10ListFiles(folder))
    if (listed.size() == stem.size() + kF10Extension.size() && listed.starts_with(stem)) return F10Rename::Exists;
  return MoveNoReplace(path, folder + "/" + stem + ".F10List") ? F10Rename::Renamed : F10Rename::Failed;
}

}  // namespace tb
