/*
 * Holds the one song record and the one pair of import lists, each created on first use and
 * registered for emptying with the program state.
 */
#include "songdb/song_file_info.h"

#include "core/program_reset.h"
#include "songdb/database_controls.h"

namespace tb {

SongFileInfoRecord& SongFileInfo() {
  static SongFileInfoRecord info;
  return info;
}
const ProgramStateReset kSongFileInfoReset("SongFileInfo", [] { SongFileInfo().reset(); });

ImportReportLists& ImportReports() {
  static ImportReportLists lists;
  return lists;
}
const ProgramStateReset kImportReportsReset("ImportReports", [] { ImportReports().reset(); });

void ImportReportLists::AddInvalid(const std::string& path) {
  InvalidFileList += path + DbText("* - Invalid file") + "\r\n";
  ++InvalidFileCount;
}

void ImportReportLists::AddExisting(const std::string& path) {
  // The count goes on after the list stops: the 100th file is counted but not listed.
  if (++ExistingFileCount < 100) ExistingFileList += path + "\r\n";
}

}  // namespace tb
