#pragma once
// The repertoire the web monitor's audience chooses from: the database window's list as shown
// (filters, selection, order), one line a record, uploaded to the service over the old one.
#include <cstdint>
#include <string>
#include <vector>

namespace tb::dbw {
class DatabaseGrid;
}

namespace tb {

// Pages of the report for the records of the grid's query: whole grid pages, rounded up.
int32_t WebReportPages(int64_t records);

// One repertoire line (without its line end) from a grid row's cells, column c at index c - 1.
// Fields 1 to 6 lose the separator and the line ends; 7 and 8 are quoted, their quotation
// marks doubled so that a path may hold any character.
std::string RepertoireLine(const std::vector<std::string>& cells);

// ExportRepertoireFile: every row of every page into a new ".rep" file of the TMP folder (the
// grid is left on the last page when there are several); its path, or "" after any error.
std::string ExportRepertoireFile(dbw::DatabaseGrid& grid, int32_t pages);

// UploadWebReport: the file above sent as the account's list to the web monitor service; the
// service's reply or the failure's text, "" when no file was written. The code and the list
// travel only over https (or to this machine).
std::string UploadWebReport(dbw::DatabaseGrid& grid, const std::string& accountCode, int32_t pages);

}  // namespace tb
