#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Set by the folder listings while they walk a folder; FileExists then only reads attributes.
extern std::atomic<bool> DirListingActive;

// A normal file (not hidden, not a folder) of that name exists; a name with wildcards is
// searched in its folder when no file has that literal name; a path ending in "/" asks for
// any normal file in that folder. A bare root never counts.
bool FileExists(std::string_view path);
// A name read from a file that may become a path below a folder: not empty, no "/" or backslash,
// no NUL, and neither "." nor "..".
bool IsPlainFileName(std::string_view name);
// The companion file base + extension, its extension in any case of its letters (the exact
// one first); nothing when there is none.
std::optional<std::string> FindCompanionFile(const std::string& base, const std::string& extension);
// FindCompanionFile's answers from the file names of the last folder asked about, listed
// again only once that folder has changed: a run over many songs then lists a folder once,
// not once per song and companion. Safe to share between threads.
class CompanionFileIndex {
 public:
  using Clock = std::chrono::steady_clock;
  CompanionFileIndex();
  ~CompanionFileIndex();
  std::optional<std::string> Find(const std::string& base, const std::string& extension);
  // The same for several extensions of one base, the folder looked at once: one answer each.
  // A listing of that folder whose change was last looked for at lookedSince or later is
  // taken as it stands; by default the folder is looked at on every call.
  std::vector<std::optional<std::string>> FindEach(const std::string& base,
                                                   std::initializer_list<std::string_view> extensions,
                                                   Clock::time_point lookedSince = Clock::time_point::max());

 private:
  struct Listing;
  std::unique_ptr<Listing> listing_;
};

// Any file or folder of that name, hidden ones included; false for wildcards.
bool FileExistsByAttributes(std::string_view path);
bool IsFolder(std::string_view path);

// Last "/" piece; unless wholeName is set, without its last 4 characters (empty when the
// piece has no more than 4).
std::string GetFileNameFromPath(std::string_view path, bool wholeName);
std::string GetUrlFileName(std::string_view text, bool wholeName);
// Text after the last "."; empty without a dot.
std::string GetFileExtension(std::string_view name);
// Text before the last "/"; empty when there is none or only a leading one.
std::string GetFolderOfPath(std::string_view path);
// Name of the folder holding the file; with twoLevels "parent/folder".
std::string GetFolderName(std::string_view path, bool twoLevels);
// Parent path without a trailing "/"; the path itself where it has no parent (a bare name,
// the root).
std::string GetParentFolderName(std::string_view path);

// Whole text files: written as UTF-8 plus CR LF, atomically; read as UTF-8 when valid, else
// Windows-1252. The out text keeps its value when reading fails.
// Save and Load tell the user about a failure (Save unless silent); Write and Read throw
// std::system_error; ReadTextFileQuiet says nothing.
// Only a regular file is read, and only up to these sizes: a larger one fails with EFBIG.
constexpr size_t kLargestTextFile = size_t{16} << 20;
constexpr size_t kLargestByteArrayFile = size_t{32} << 20;  // an MP3+ second track
void SaveTextFile(std::string_view path, std::string_view text, bool silent);
void WriteTextFile(std::string_view path, std::string_view text);
void LoadTextFile(std::string_view path, std::string& text);
void ReadTextFile(std::string_view path, std::string& text);
void ReadTextFileQuiet(std::string_view path, std::string& text);

// The file's L bytes plus one 0 element (L + 1 elements); throws std::system_error.
void LoadFileToByteArray(std::string_view path, std::vector<uint8_t>& bytes);
// Afterwards the file holds exactly these bytes (atomic rewrite); throws std::system_error.
void SaveByteArrayToFile(std::string_view path, const std::vector<uint8_t>& bytes);

}  // namespace tb
