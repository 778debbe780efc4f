/*
 * Holds the background songs and their selection in one process-wide state, and fills, edits,
 * filters, shuffles and stores that list. Paths added one by one, from a file choice or from a
 * folder scan pass through AddBacktrack, which enforces the capacity; reading a list file replaces
 * the content and applies the same limit itself. The accessors hand out references into the state,
 * so callers work on the live list, and a program reset puts the state back to empty.
 */
#include "background/backtrack_list.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "songs/booking_list_files.h"

namespace tb {
namespace {

constexpr const char* kDefaultListName = "defbk.tbbktr";
// Upper case, because Kept raises an entry's type to upper case before comparing.
constexpr std::array<const char*, 9> kKeptKinds{"MP3", "WAV", "WMA", "AVI", "WMV", "MPG", "FLV", "MP4", "CDG"};

struct BacktrackState {
  std::vector<FileEntry> list;
  // Edits to the list leave this index as it is, so a reader checks it against the list's size
  // before use.
  int32_t selIndex = 0;
};

BacktrackState& State() {
  static BacktrackState state;
  return state;
}

const ProgramStateReset backtrackReset("backtrack_list", [] { State() = BacktrackState{}; });

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes above 127 can be in a plain char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Kept(const FileEntry& e) {
  const std::string kind = Upper(e.FileType);
  return std::find(kKeptKinds.begin(), kKeptKinds.end(), kind) != kKeptKinds.end() && FileExists(e.FilePath);
}

}  // namespace

std::vector<FileEntry>& BacktrackList() { return State().list; }
int32_t& BacktrackSelIndex() { return State().selIndex; }

FileEntry BacktrackEntry(const std::string& path) {
  FileEntry e;
  e.Title = GetFileNameFromPath(path, false);
  const std::string name = GetFileNameFromPath(path, true);
  // The last three characters whatever the dot's place: "a.mp3" gives "mp3", "a.jpeg" gives "peg".
  // A shorter name is taken whole, since size() - 3 would wrap around.
  e.FileType = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  e.FilePath = path;
  return e;
}

bool AddBacktrack(const std::string& path) {
  if (BacktrackList().size() >= kBacktrackCapacity) return false;
  BacktrackList().push_back(BacktrackEntry(path));
  return true;
}

void AddChosenBacktracks(const std::vector<std::string>& chosen, const std::string& singlePath) {
  if (!singlePath.empty()) {
    AddBacktrack(singlePath);
    return;
  }
  // Starts at 1 because element 0 is the folder: {"/set", "a.wav"} adds "/set/a.wav". An empty
  // vector or a lone folder adds nothing.
  for (size_t i = 1; i < chosen.size(); ++i) AddBacktrack(chosen[0] + "/" + chosen[i]);
}

void AddBacktrackFolder(const std::string& folder, bool skipDuplicates) {
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty loop instead of an exception.
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    if (!item.is_regular_file(ec)) continue;
    const std::string path = folder + "/" + item.path().filename().string();
    if (skipDuplicates && IsBacktrackInList(path)) continue;
    // A full list ends the scan, as no later file could be added either.
    if (!AddBacktrack(path)) return;
  }
}

bool IsBacktrackInList(const std::string& path) {
  const std::string wanted = Upper(path);
  return std::any_of(BacktrackList().begin(), BacktrackList().end(),
                     [&wanted](const FileEntry& e) { return Upper(e.FilePath) == wanted; });
}

void RemoveBacktrack(int32_t index) {
  std::vector<FileEntry>& list = BacktrackList();
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index >= 0 && size_t(index) < list.size()) list.erase(list.begin() + index);
}

void ClearBacktrackList() { BacktrackList().clear(); }

void ShuffleBacktrackList() {
  std::vector<FileEntry>& list = BacktrackList();
  // Also keeps size() - 1 below from wrapping around on an empty list.
  if (list.size() < 2) return;
  std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Fisher-Yates from the end: position i swaps with a random j from 0 to i, itself included, so
  // an entry may stay in place.
  for (size_t i = list.size() - 1; i >= 1; --i) {
    const size_t j = std::uniform_int_distribution<size_t>(0, i)(random);
    if (j != i) std::swap(list[i], list[j]);
  }
}

void FilterBacktrackList() {
  std::vector<FileEntry>& list = BacktrackList();
  list.erase(std::remove_if(list.begin(), list.end(), [](const FileEntry& e) { return !Kept(e); }), list.end());
}

bool ReadBacktrackListFile(const std::string& path) {
  const std::optional<std::string> bytes = os::ReadInputFile(path, kLargestTextFile);
  if (!bytes) return false;
  const std::string text = DecodeText(*bytes);
  // Any number of lines reads; the list keeps its first entries.
  std::optional<std::vector<FileEntry>> entries = ParseF10ListText(text, 7, SIZE_MAX);
  if (!entries) entries = ParseF10ListText(text, 6, SIZE_MAX);
  if (!entries) return false;
  // Cleared only after a parse succeeded, so an unreadable file leaves the list untouched.
  BacktrackList().clear();
  for (const FileEntry& e : *entries) {
    if (BacktrackList().size() >= kBacktrackCapacity) break;
    FileEntry kept;
    kept.Title = e.Title;
    kept.FilePath = e.FilePath;
    kept.FileType = e.FileType;
    BacktrackList().push_back(kept);
  }
  return true;
}

bool WriteBacktrackListFile(const std::string& path) {
  return os::WriteFileAtomic(path, F10ListText(BacktrackList()));
}

void LoadDefaultBacktrackList() {
  std::string path = Paths().UserFolderPath + "/" + kDefaultListName;
  // Only existence decides: a user file that is there but does not parse is not replaced by the
  // program folder's.
  if (!FileExists(path)) path = os::ProgramFolder() + "/" + kDefaultListName;
  BacktrackList().clear();
  ReadBacktrackListFile(path);
}

void SaveDefaultBacktrackList() { WriteBacktrackListFile(Paths().UserFolderPath + "/" + kDefaultListName); }

}  // namespace tb
