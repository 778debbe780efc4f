/*
 * Answers questions about paths, reads and writes whole files, and finds the companions of a file
 * whatever the case of their extension. Reading goes through ReadWholeFile, which leaves the
 * reason of a failure in errno; the public forms differ in whether they then show a box, throw or
 * stay quiet. Texts are decoded to UTF-8 on the way in and get a line break at the end on the way
 * out. CompanionFileIndex keeps the listing of one folder, so that repeated lookups there, also
 * from several threads, need not list it again.
 */
#include "core/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <system_error>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"

namespace tb {

// While set, FileExists goes by attributes alone: folders and hidden files then count as well, and
// a path with wildcards never matches.
std::atomic<bool> DirListingActive{false};

namespace {

// A companion is any plain file: its name is never taken as a wildcard pattern.
bool IsPlainFile(const std::string& path) {
  const auto attributes = os::ReadFileAttributes(path);
  return attributes && attributes->regular;
}

bool IsNormalFile(std::string_view path) {
  const auto a = os::ReadFileAttributes(path);
  return a && a->regular && !a->hidden;
}

// Any normal file in the folder whose name matches the pattern (every one without a pattern).
bool FolderHoldsNormalFile(const std::string& folder, std::string_view pattern) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // A folder that cannot be opened or read further ends the loop and counts as holding no match;
  // with the error code passed, neither case throws.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (os::IsHiddenName(name)) continue;
    // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
    // loop.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    if (pattern.empty() || os::WildcardMatch(name, pattern)) return true;
  }
  return false;
}

// The part after the last separator, or the whole text without one. "/a/song.mp3" gives
// "song.mp3", or "song" when wholeName is false; a path that ends in the separator gives an empty
// text.
std::string LastPiece(std::string_view path, char separator, bool wholeName) {
  if (path.empty()) return {};
  const auto cut = path.rfind(separator);
  const std::string_view piece = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (wholeName) return std::string(piece);
  // Callers cut a 3-letter extension with its dot; a shorter piece has nothing to keep.
  const size_t length = Utf8Length(piece);
  return length > 4 ? Utf8Left(piece, length - 4) : std::string();
}

void ShowFileAccessError(std::string_view what, std::string_view path) {
  DialogBox().Query("File access error.\r\n" + std::string(what) + std::string(path),
                    DialogBox().OKOnly(), InterfaceTexts().GetOr("error_title", "Error!"), 0);
}

// The whole file, or false with errno set. Only a regular file of at most maxBytes reads: a
// folder, a pipe or a device never does, nor a file no text or track of ours is as large as.
bool ReadWholeFile(std::string_view path, std::string& bytes, size_t maxBytes) {
  os::InputFile in{std::string(path)};
  if (!in.ok()) return false;
  // Checked before the read, so that an oversized file never takes up memory.
  if (uint64_t(in.size()) > maxBytes) {
    // No system call failed here, so the reason is set by hand for ThrowFileError.
    errno = EFBIG;
    return false;
  }
  bytes = in.Read(0, size_t(in.size()));
  return true;
}

// Takes the reason from errno, so it has to be called straight after the failure, before another
// call can change it.
[[noreturn]] void ThrowFileError(std::string_view what, std::string_view path) {
  throw std::system_error(errno, std::generic_category(), std::string(what) + std::string(path));
}

// The line break is added in any case: a text that already ends in one gets a second.
bool WriteText(std::string_view path, std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  return os::WriteFileAtomic(std::string(path), bytes);
}

}  // namespace

// True for a normal file, for a pattern that matches one, and for a path ending in "/" whose
// folder holds one. Hidden files and folders do not count, except while DirListingActive is set.
bool FileExists(std::string_view path) {
  if (DirListingActive) return FileExistsByAttributes(path);
  if (path.find_first_not_of('/') == std::string_view::npos) return false;  // empty or root
  const auto slash = path.rfind('/');
  // "a.txt" is looked for in ".", "/a.txt" in "/" and "/m/a.txt" in "/m".
  const std::string folder = slash == std::string_view::npos ? std::string(".")
                             : slash == 0                    ? std::string("/")
                                          : std::string(path.substr(0, slash));
  if (slash == path.size() - 1) return FolderHoldsNormalFile(folder, {});
  // Tried before the pattern, so a file whose real name contains a wildcard character is found by
  // that name, and the usual case needs no listing.
  if (IsNormalFile(path)) return true;
  const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  return os::HasWildcards(name) && FolderHoldsNormalFile(folder, name);
}

bool IsPlainFileName(std::string_view name) {
  // The length 3 takes in the zero byte, at which the literal would otherwise end. Both kinds of
  // slash are refused, so an accepted name cannot lead into another folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Anything that has attributes counts here, folders and hidden files included.
bool FileExistsByAttributes(std::string_view path) {
  return !os::HasWildcards(path) && os::ReadFileAttributes(path).has_value();
}

bool IsFolder(std::string_view path) {
  if (os::HasWildcards(path)) return false;
  const auto a = os::ReadFileAttributes(path);
  return a && a->directory;
}

std::string GetFileNameFromPath(std::string_view path, bool wholeName) {
  return LastPiece(path, '/', wholeName);
}

// A query part stays in the name: "x/a.mp3?v=1" gives "a.mp3?v=1".
std::string GetUrlFileName(std::string_view text, bool wholeName) {
  return LastPiece(text, '/', wholeName);
}

// Expects a bare name, as the last dot is looked for in the whole text. The extension comes
// without its dot and in its own case: "a.tar.GZ" gives "GZ", and "a" or "a." gives an empty text.
std::string GetFileExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// Without a closing slash. A file directly under the root gives an empty text, not "/".
std::string GetFolderOfPath(std::string_view path) {
  const auto p = path.rfind('/');
  return p == std::string_view::npos || p == 0 ? std::string() : std::string(path.substr(0, p));
}

// For "/music/rock/a.mp3" the result is "rock", or "music/rock" with twoLevels.
std::string GetFolderName(std::string_view path, bool twoLevels) {
  const auto p = path.rfind('/');
  if (p == std::string_view::npos || p == 0) return {};
  const std::string_view folderPath = path.substr(0, p);
  const auto q = folderPath.rfind('/');
  // A relative path with a single folder, such as "rock/a.mp3", ends here with an empty text.
  if (q == std::string_view::npos) return {};
  const std::string_view folderName = folderPath.substr(q + 1);
  if (!twoLevels) return std::string(folderName);
  const std::string_view parentPath = folderPath.substr(0, q);
  const auto r = parentPath.rfind('/');
  // No slash before the parent's name, as in "/rock/a.mp3" or "music/rock/a.mp3": only the
  // folder's own name is given.
  if (r == std::string_view::npos) return std::string(folderName);
  return std::string(parentPath.substr(r + 1)) + "/" + std::string(folderName);
}

// "/a/b/" gives "/a" and "/a" gives "/". The root and a text without a slash come back unchanged,
// so a caller that climbs upwards has to stop when the result equals what it passed.
std::string GetParentFolderName(std::string_view path) {
  std::string_view p = path;
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  const auto slash = p.rfind('/');
  if (slash == std::string_view::npos || p == "/") return std::string(path);
  std::string_view parent = p.substr(0, slash);
  while (!parent.empty() && parent.back() == '/') parent.remove_suffix(1);
  if (parent.empty()) return "/";
  return std::string(parent);
}

void SaveTextFile(std::string_view path, std::string_view text, bool silent) {
  if (!WriteText(path, text) && !silent) ShowFileAccessError("Cannot save : ", path);
}

void WriteTextFile(std::string_view path, std::string_view text) {
  if (!WriteText(path, text)) ThrowFileError("Cannot save : ", path);
}

// On failure the user sees a box and text keeps its former content. ReadTextFile throws instead,
// and ReadTextFileQuiet gives no sign at all.
void LoadTextFile(std::string_view path, std::string& text) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, kLargestTextFile)) {
    ShowFileAccessError("Cannot load : ", path);
    return;
  }
  text = DecodeText(bytes);
}

void ReadTextFile(std::string_view path, std::string& text) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, kLargestTextFile)) ThrowFileError("Cannot load : ", path);
  text = DecodeText(bytes);
}

void ReadTextFileQuiet(std::string_view path, std::string& text) {
  std::string bytes;
  if (ReadWholeFile(path, bytes, kLargestTextFile)) text = DecodeText(bytes);
}

// The result is one byte longer than the file. When the read fails, bytes is left as it was.
void LoadFileToByteArray(std::string_view path, std::vector<uint8_t>& bytes) {
  std::string data;
  if (!ReadWholeFile(path, data, kLargestByteArrayFile)) ThrowFileError("Cannot load : ", path);
  bytes.assign(data.begin(), data.end());
  bytes.push_back(0);  // the MP3+ frame writer embeds this extra zero
}

// Writes the bytes as given, so the zero that LoadFileToByteArray adds goes into the file too
// unless the caller removes it.
void SaveByteArrayToFile(std::string_view path, const std::vector<uint8_t>& bytes) {
  if (!os::WriteFileAtomic(std::string(path), std::span<const uint8_t>(bytes))) {
    ThrowFileError("Cannot save : ", path);
  }
}

// Only the extension may differ in case: "/m/a" with ".cdg" finds "/m/a.CDG" but not "/m/A.cdg".
// The exact name is tried first, which spares the listing.
std::optional<std::string> FindCompanionFile(const std::string& base, const std::string& extension) {
  const std::string exact = base + extension;
  if (IsPlainFile(exact)) return exact;
  namespace fs = std::filesystem;
  const fs::path wanted(exact);
  const std::string name = wanted.filename().string();
  // The minimum keeps the subtraction from wrapping around when the name is shorter than the
  // extension.
  const std::string stem = name.substr(0, name.size() - std::min(name.size(), extension.size()));
  std::error_code ec;
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  std::vector<std::string> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    // Equal length comes first, so that the cut at the stem's end lies within the candidate. The
    // file system is asked last, only for names that already match.
    if (candidate.size() == name.size() && candidate.compare(0, stem.size(), stem) == 0 &&
        EqualIgnoringAsciiCase(candidate.substr(stem.size()), extension) &&
        IsPlainFile(it->path().string())) {
      found.push_back(it->path().string());
    }
  }
  if (found.empty()) return std::nullopt;
  // A folder is listed in no fixed order; taking the smallest path makes the choice repeatable.
  // Capitals sort first, so ".CDG" wins over ".Cdg".
  return *std::min_element(found.begin(), found.end());
}

// The listing of a single folder; a lookup in another folder replaces it.
struct CompanionFileIndex::Listing {
  // Looked up by several threads at once, listed by one alone: a thread that sleeps for the
  // lock on a busy machine waits for a core again once woken.
  std::shared_mutex mutex;
  std::string folder;
  // The folder's modification time as read before it was listed. It means something only while
  // listed is true.
  timespec stamp{};
  bool listed = false;
  // When the folder's change was last looked for, the look found the listing current.
  std::atomic<CompanionFileIndex::Clock::time_point> lookedAt{};
  // Every file by its name with the extension after the last dot in lower case.
  std::unordered_map<std::string, std::vector<std::string>> byKey;
};

namespace {

// "Song.One.CDG" becomes "Song.One.cdg": the stem keeps its case, so only names that differ in the
// extension's case share a key.
std::string CompanionKey(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot) + AsciiLower(name.substr(dot));
}

}  // namespace

// Constructor and destructor stand here because Listing is a complete type only from its
// definition above on.
CompanionFileIndex::CompanionFileIndex() : listing_(std::make_unique<Listing>()) {}
CompanionFileIndex::~CompanionFileIndex() = default;

std::optional<std::string> CompanionFileIndex::Find(const std::string& base, const std::string& extension) {
  // FindEach gives exactly one result for each extension, so the first is there even when nothing
  // was found.
  return std::move(FindEach(base, {extension})[0]);
}

// Gives one result for each extension, in the same order. The folder is checked under the shared
// lock, and the exclusive one is taken only when the listing has to be replaced. The lock last
// taken is held to the end, because the lookups read the map.
std::vector<std::optional<std::string>> CompanionFileIndex::FindEach(const std::string& base,
                                                                     std::initializer_list<std::string_view> extensions,
                                                                     Clock::time_point lookedSince) {
  namespace fs = std::filesystem;
  const size_t slash = base.rfind('/');
  // For "/a" the slash is at 0, and the minimum length of 1 keeps the folder "/" from becoming
  // empty.
  const std::string folder = slash == std::string::npos ? "." : base.substr(0, std::max<size_t>(slash, 1));
  const std::string stem = slash == std::string::npos ? base : base.substr(slash + 1);
  Listing& l = *listing_;
  std::shared_lock<std::shared_mutex> shared(l.mutex);
  // A folder's look by path costs more than the rest of a lookup, most of all with several
  // threads walking the same folders.
  const bool recent = l.listed && folder == l.folder && l.lookedAt.load(std::memory_order_relaxed) >= lookedSince;
  // Taken before the look at the folder, so the time kept is never later than the look itself.
  const Clock::time_point looked = recent ? Clock::time_point{} : Clock::now();
  struct stat st {};
  const bool listable = recent || ::stat(folder.c_str(), &st) == 0;
  // Reads the listing anew at each call, since another thread may have replaced it while the lock
  // was changed. A folder that cannot be looked at is never stale, so the listing in place is
  // kept.
  const auto stale = [&] {
    return !recent && listable &&
           (!l.listed || folder != l.folder || st.st_mtim.tv_sec != l.stamp.tv_sec || st.st_mtim.tv_nsec != l.stamp.tv_nsec);
  };
  std::unique_lock<std::shared_mutex> unique;
  if (stale()) {
    // A shared lock cannot be turned into an exclusive one; keeping it while waiting for the other
    // would block this thread on itself.
    shared.unlock();
    unique = std::unique_lock<std::shared_mutex>(l.mutex);
  }
  // Several threads may store this under the shared lock, which is why the time is atomic. It also
  // serves when another thread brought the listing up to date during the change of locks.
  if (!recent && listable && !stale()) l.lookedAt.store(looked, std::memory_order_relaxed);
  if (unique && stale()) {
    l.folder = folder;
    // The time read before the listing, so a file added meanwhile makes the folder differ from the
    // stamp at the next look.
    l.stamp = st.st_mtim;
    l.listed = true;
    l.lookedAt.store(looked, std::memory_order_relaxed);
    l.byKey.clear();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      if (!it->is_regular_file(kind)) continue;
      const std::string name = it->path().filename().string();
      l.byKey[CompanionKey(name)].push_back(name);
    }
  }
  std::vector<std::optional<std::string>> found;
  found.reserve(extensions.size());
  for (const std::string_view extension : extensions) {
    // The key splits at the last dot: another extension goes the listing's way.
    if (extension.empty() || extension[0] != '.' || extension.find('.', 1) != std::string_view::npos) {
      // FindCompanionFile takes no lock, so calling it with this one held cannot block.
      found.push_back(FindCompanionFile(base, std::string(extension)));
      continue;
    }
    const std::string name = stem + std::string(extension);
    // When the folder cannot be looked at, the map may still hold another folder's names and must
    // not be searched.
    const auto at = listable ? l.byKey.find(CompanionKey(name)) : l.byKey.end();
    if (at == l.byKey.end()) {
      found.emplace_back();
      continue;
    }
    const std::vector<std::string>& names = at->second;
    // The exact name wins and keeps the path as the caller wrote it; otherwise the smallest name
    // is taken, as in FindCompanionFile. A base without a folder then gives "./a.CDG", and the
    // root adds no second slash.
    if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(base + std::string(extension));
    else found.push_back((folder == "/" ? "" : folder) + "/" + *std::min_element(names.begin(), names.end()));
  }
  return found;
}

}  // namespace tb
