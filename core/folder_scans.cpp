/*
 * Lists the files of one folder or of a whole tree and hands them to the import, the database
 * window, the media explorer or a list in memory. ReadFolder first takes a whole folder into
 * memory and sorts it; ListFilesInFolder and ScanFolderFiles then match the patterns against that
 * copy. ScanFolderTree walks the subfolders through TreeWalk, which calls one of these two for
 * each folder or passes its path on. The registered targets, the lists in FolderScans() and the
 * stop flags are shared by all runs, so targets are registered and flags cleared before a run
 * starts.
 */
#include "core/folder_scans.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <set>
#include <string_view>
#include <utility>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "platform/os/files.h"

namespace tb {

namespace {

// Borrowed pointers, null until registered and tested before each use. Nothing here deletes them,
// so a target must stay alive while it is registered.
FolderScanImport* gImport = nullptr;
FolderScanDatabase* gDatabase = nullptr;
FolderScanExplorer* gExplorer = nullptr;

constexpr size_t kMaxPatterns = 255;

// dev and ino together identify a folder, since inode numbers repeat between devices. They stay 0
// for files that readdir already reports as plain.
struct Entry {
  std::string name;
  std::u32string folded;  // files only: the name folded once for every pattern
  dev_t dev = 0;
  ino_t ino = 0;
};

struct Folder {
  std::vector<Entry> files;    // normal files: plain, not hidden
  std::vector<Entry> folders;  // subfolders, not hidden
};

// Holds DirListingActive for the length of one listing, also when it ends by a failure.
class ListingGuard {
 public:
  // The destructor clears the flag instead of restoring its former value, so guards must not be
  // nested: the inner one would end the outer one's hold.
  ListingGuard() { DirListingActive = true; }
  ~ListingGuard() { DirListingActive = false; }
  ListingGuard(const ListingGuard&) = delete;
  ListingGuard& operator=(const ListingGuard&) = delete;
};

// Unsigned, so that UTF-8 bytes from 0x80 up sort after ASCII. Upper case matters for signs
// between the two alphabets: "ab" comes before "a_" because "B" is 0x42 and "_" is 0x5F.
unsigned char UpperByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// Names come in the order of an NTFS folder (ASCII letters upper-cased) rather than the
// arbitrary one of readdir, so that every listing of the same folder gives the same order.
void SortEntries(std::vector<Entry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
      const unsigned char ua = UpperByte(a.name[i]), ub = UpperByte(b.name[i]);
      if (ua != ub) return ua < ub;
    }
    // A name that begins another comes first. Names that differ only in case are settled by their
    // bytes, "Song.mid" before "song.mid"; without this the unstable sort could leave them in
    // either order.
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
  });
}

// Reads a folder; links are followed. false with errno when it cannot be read.
bool ReadFolder(const std::string& path, Folder& out) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  int fd = ::dirfd(dir);
  for (;;) {
    // Only the end of the folder leaves errno 0: an entry's failed stat must not count.
    errno = 0;
    const dirent* d = ::readdir(dir);
    if (!d) break;
    std::string_view name = d->d_name;
    if (name == "." || name == ".." || os::IsHiddenName(name)) continue;
    // A plain file needs no stat: only folders are told apart by device and inode.
    if (d->d_type == DT_REG) {
      out.files.push_back(Entry{std::string(name), os::FoldedName(name), 0, 0});
      continue;
    }
    struct stat st {};
    // Links, and entries whose type the file system does not report, get here. Flag 0 follows a
    // link, so it counts as what it points to.
    if (::fstatat(fd, d->d_name, &st, 0) != 0) continue;  // a dangling link
    Entry e{std::string(name), {}, st.st_dev, st.st_ino};
    // Devices, sockets and pipes are the system files here: never listed.
    if (S_ISREG(st.st_mode)) {
      e.folded = os::FoldedName(name);
      out.files.push_back(std::move(e));
    } else if (S_ISDIR(st.st_mode)) {
      out.folders.push_back(std::move(e));
    }
  }
  // Kept before closedir, which may change errno. After a failure out may hold the entries read so
  // far, unsorted.
  int err = errno;
  ::closedir(dir);
  if (err != 0) {
    errno = err;
    return false;
  }
  SortEntries(out.files);
  SortEntries(out.folders);
  return true;
}

// "*.mid;" gives "*.mid" and an empty piece, and an empty text gives one empty piece, so the
// result is never empty. Pieces after the 255th are dropped.
std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (pieces.size() < kMaxPatterns) {
    size_t end = patterns.find(';', start);
    pieces.push_back(patterns.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

// Fills the empty last element and adds a new one: {""} becomes {path, ""}, whose last index 1 is
// the number of paths. back() needs at least one element, hence the first test.
void AddFoundFile(const std::string& path) {
  auto& found = FolderScans().ScanFoundFiles;
  if (found.empty()) found.emplace_back();
  found.back() = path;
  found.emplace_back();
}

std::string ChildPath(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

// patterns and pump are references to the arguments of ScanFolderTree, so a walk must not outlive
// that call.
struct TreeWalk {
  std::string& patterns;
  bool explorerFlag;
  int mode;
  bool gridFlag;
  int gridColumn;
  const ScanPump& pump;
  std::set<std::pair<dev_t, ino_t>> visited;  // a linked folder is walked only once

  void Subfolders(const std::string& folder) {
    Folder content;
    // A folder that cannot be read ends only its own branch.
    if (!ReadFolder(folder, content)) return;
    for (const Entry& sub : content.folders) {
      if (!visited.insert({sub.dev, sub.ino}).second) continue;
      std::string path = ChildPath(folder, sub.name);
      // The progress text has its own try block, so a failing report does not cost the folder its
      // scan.
      try {
        if (explorerFlag && gExplorer)
          gExplorer->ANALIZED_PERC(InterfaceTexts().GetOr("please_wait", "Please wait...") + " - " + path);
      } catch (const std::exception&) {
      }
      // Tested at every level, so a stop unwinds the recursion: each outer loop goes on to its
      // next new subfolder and returns here before scanning it.
      if (ScanStopRequested) return;
      try {
        if (mode == kScanCollect) {
          // A copy, because ScanFolderFiles appends "/" to the variable it is given.
          std::string step = path;
          ScanFolderFiles(step, patterns, gridFlag, gridColumn, pump);
        } else if (mode == kScanSubfolders) {
          if (explorerFlag) {
            std::string listed = path;
            ListFilesInFolder(listed, patterns, explorerFlag, false, pump);
          } else if (gDatabase) {
            gDatabase->FolderListAddItem(path);
          }
        }
      } catch (const std::exception&) {
      }
      if (pump) pump();
      Subfolders(path);
    }
  }
};

}  // namespace

void SetFolderScanImport(FolderScanImport* target) { gImport = target; }
void SetFolderScanDatabase(FolderScanDatabase* target) { gDatabase = target; }
void SetFolderScanExplorer(FolderScanExplorer* target) { gExplorer = target; }

FolderScanLists& FolderScans() {
  static FolderScanLists lists;
  return lists;
}
// The reset reaches the lists through FolderScans(), which builds them on first use, so the order
// in which static objects are set up does not matter.
const ProgramStateReset kFolderScansReset("FolderScans", [] { FolderScans().reset(); });

// Explorer mode wins when both flags are set. A file is listed once for each pattern it matches:
// "*.mid;song.*" gives song.mid twice.
std::vector<std::string> ListFilesInFolder(std::string& folder, std::string& patterns,
                                           bool explorerFlag, bool arrayFlag,
                                           const ScanPump& pump) {
  enum class Mode { Import, Array, Explorer };
  const Mode mode = explorerFlag ? Mode::Explorer : arrayFlag ? Mode::Array : Mode::Import;
  std::vector<std::string> result{""};
  if (patterns.empty()) patterns = "*.*";
  const auto pieces = SplitPatterns(patterns);
  if (folder.empty() || folder.back() != '/') folder += '/';

  ListingGuard listing;
  try {
    Folder content;
    if (!ReadFolder(folder, content)) {
      // A folder that is not there simply holds nothing; any other failure ends the listing.
      if (errno != ENOENT && errno != ENOTDIR) return {};
    }
    int added = 0;
    bool stopped = false;
    for (size_t p = 0; p < pieces.size() && !stopped; ++p) {
      // An empty piece searches the folder itself, which finds every file in it.
      const os::WildcardPatterns pattern(pieces[p].empty() ? "*" : pieces[p]);
      const std::string type = GetFileExtension(pieces[p]);
      for (const Entry& file : content.files) {
        if (!pattern.Matches(file.folded)) continue;
        if (file.name.rfind("._", 0) == 0) continue;
        const std::string path = folder + file.name;
        // Counted in characters with the extension: "a.b" has 3 and is left out of the array and
        // the explorer, "a.mid" is kept. The import takes both.
        const bool longName = Utf8Length(file.name) > 3;
        if (mode == Mode::Import) {
          // Tested before each file, so the file in progress is finished; stopped then ends the
          // loop over the patterns as well.
          if (ImportStopRequested) {
            stopped = true;
            break;
          }
          if (gImport) {
            gImport->CopysString(path);
            gImport->InsertingFile(false);
          }
          // p counts patterns, not files: the pump runs after every file matched by the 1st, 11th,
          // 21st pattern and so on.
          if (p % 10 == 0 && pump) pump();
        } else if (mode == Mode::Array) {
          if (longName) {
            result.back() = path;
            result.emplace_back();
          }
        } else if (longName) {
          // Rows start at 1 and go on from folder to folder, so SET_ROWS below gets the total so
          // far, not this folder's share.
          int row = ++FolderScans().ExplorerRows;
          ++added;
          if (gExplorer)
            gExplorer->ADD_ROW(file.name, path, type, false, row);
        }
      }
    }
    if (mode == Mode::Explorer && added > 0 && gExplorer)
      gExplorer->SET_ROWS(FolderScans().ExplorerRows);
  } catch (const std::exception&) {
    return {};
  }
  // In array mode a folder without matches gives one empty element, while a failure gives an empty
  // list.
  if (mode != Mode::Array) return {};
  return result;
}

void ScanFolderFiles(std::string& folder, std::string& patterns, bool gridFlag, int gridColumn,
                     const ScanPump& pump) {
  if (patterns.empty()) patterns = "*.*";
  if (pump) pump();

  std::vector<std::pair<std::string, int>> entries;  // text, grid row
  if (gridFlag) {
    try {
      if (gDatabase) gDatabase->ShowWait("SCANNING :" + folder);
    } catch (const std::exception&) {
    }
    const auto& names = FolderScans().ScanFileNames;
    // Leaves out the first and the last element: four names give rows 1 and 2. Written as k + 1 <
    // size because size - 1 would wrap around for an empty list.
    for (size_t k = 1; k + 1 < names.size(); ++k) entries.emplace_back(names[k], static_cast<int>(k));
  } else {
    int k = 0;
    for (auto& piece : SplitPatterns(patterns)) entries.emplace_back(std::move(piece), k++);
  }

  if (folder.empty() || folder.back() != '/') folder += '/';
  ListingGuard listing;
  Folder content;
  if (!ReadFolder(folder, content)) return;  // every entry would fail the same way
  for (const auto& [entry, row] : entries) {
    // An empty entry is skipped here, whereas an empty piece in ListFilesInFolder finds every
    // file.
    if (entry.empty()) continue;
    try {
      const os::WildcardPatterns pattern(entry);
      for (const Entry& file : content.files) {
        if (!pattern.Matches(file.folded)) continue;
        const std::string path = folder + file.name;
        if (gridFlag && gDatabase) {
          // The cell is selected first, since AGGIORNACampo is given only the value.
          gDatabase->SelectGridCell(row, gridColumn);
          gDatabase->AGGIORNACampo(path);
        }
        AddFoundFile(path);
      }
    } catch (const std::exception&) {
      // Only this entry ends; the next one is searched.
    }
  }
}

void ScanFolderTree(const std::string& folder, std::string& patterns, bool explorerFlag,
                    int mode, bool gridFlag, bool nestedFlag, int gridColumn,
                    const ScanPump& pump) {
  if (pump) pump();
  TreeWalk walk{patterns, explorerFlag, mode, gridFlag, gridColumn, pump, {}};
  if (!nestedFlag) {
    // One empty element, not an empty list, keeps the rule that the last index is the number of
    // paths.
    FolderScans().ScanFoundFiles.assign(1, "");
    // In mode 0 the top folder's own files are not listed, only what lies below it.
    if (mode != 0) {
      std::string top = folder;
      ScanFolderFiles(top, patterns, gridFlag, gridColumn, pump);
    }
  }
  struct stat st {};
  // The top folder counts as visited, so a link further down that leads back to it is not walked
  // again.
  if (!folder.empty() && ::stat(folder.c_str(), &st) == 0) walk.visited.insert({st.st_dev, st.st_ino});
  walk.Subfolders(folder);
}

}  // namespace tb
