#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The classification of one song file, overwritten by every classification and read by the
// caller before the next one.
struct SongFileInfoRecord {
  enum Element { kStatus, kTitle, kInterpreter, kKaraoke, kTempo, kAuthor, kType, kGenre, kExtras };
  std::array<std::string, 9> texts;
  std::string key = "-   ";  // 4 characters
  int32_t multitrackValue = 0;

  std::string& operator[](Element e) { return texts[e]; }
  const std::string& operator[](Element e) const { return texts[e]; }
  void reset() { *this = SongFileInfoRecord{}; }
};
SongFileInfoRecord& SongFileInfo();  // the one instance

// The import's lists of rejected and already stored files, one full path a line (CR LF).
struct ImportReportLists {
  std::string InvalidFileList;
  int64_t InvalidFileCount = 0;
  std::string ExistingFileList;
  int64_t ExistingFileCount = 0;
  // A file a reader could not read: its path and "* - Invalid file" in the user's language.
  void AddInvalid(const std::string& path);
  // A file already in the database; the list names the first 99 of a run.
  void AddExisting(const std::string& path);
  void reset() { *this = ImportReportLists{}; }
};
ImportReportLists& ImportReports();  // the one instance

}  // namespace tb
