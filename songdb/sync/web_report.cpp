#include "songdb/sync/web_report.h"

#include <fstream>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "platform/net/http_client.h"
#include "settings/program_settings.h"
#include "songdb/database_grid.h"

namespace tb {
namespace {

constexpr size_t kFieldChars = 255;
constexpr int64_t kMaxReplyBytes = 1024 * 1024;

std::string Cut(const std::string& ansi) { return ansi.substr(0, kFieldChars); }

std::string WithoutCommas(const std::string& ansi) {
  std::string out;
  for (char c : Cut(ansi)) {
    if (c != ',') out += c;
  }
  return out;
}

std::string Quoted(const std::string& ansi) {
  std::string out = "\"";
  for (char c : ansi) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace

int32_t WebReportPages(int64_t records) {
  const int64_t rows = dbw::DatabaseGrid::Get_GRID_MAX_ROWS();
  return static_cast<int32_t>((records + rows - 1) / rows);
}

std::string RepertoireLine(const std::vector<std::string>& cells) {
  auto cell = [&](size_t col) { return col <= cells.size() ? Utf8ToCp1252(cells[col - 1]) : std::string(); };
  std::string line = WithoutCommas(cell(1));
  for (size_t col : {2, 3, 4, 6, 8}) line += "," + CleanCsvField(WithoutCommas(cell(col)), "");
  return line + "," + Quoted(Cut(cell(9))) + "," + Quoted(cell(7));
}

std::string ExportRepertoireFile(dbw::DatabaseGrid& grid, int32_t pages) {
  const std::string path = Paths().TempFolderPath + "/" + RandomAlnumString(8) + ".rep";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const dbw::DatabaseGridModel& model = grid.Model();
  for (int32_t page = 1; page <= pages && out; ++page) {
    if (pages > 1) {
      grid.Set_GridStartPoint(dbw::DatabaseGrid::Get_GRID_MAX_ROWS() * (page - 1));
      grid.Fill_DB_GRID();
    }
    for (int row = 1; row < model.Rows(); ++row) {
      std::vector<std::string> cells;
      for (int col = 1; col <= 9; ++col) cells.push_back(model.TextMatrix(row, col));
      out << RepertoireLine(cells) << "\r\n";
    }
  }
  out.close();
  return out ? path : std::string();
}

std::string UploadWebReport(dbw::DatabaseGrid& grid, const std::string& accountCode, int32_t pages) {
  const std::string& host = Settings().OnlineAddresses.VendorHost;
  // Checked first: a code that could not go leaves no file behind for nothing.
  if (host.empty() || !net::SecureOrLoopback(host)) return "Error: the web monitor's address is not https";
  if (!net::SafeHeaderValue(accountCode)) return "Error: the account code holds a line break";
  const std::string path = ExportRepertoireFile(grid, pages);
  if (!FileExists(path)) return "";
  net::Request r;
  r.method = "POST";
  r.url = host + "/wm101.php?action=upload&v=2&id=" + UrlEncode(accountCode, false);
  r.headers = {"version: 20240301", "codice: " + accountCode};
  r.form.push_back({"file", "", path});
  r.maxBodyBytes = kMaxReplyBytes;
  const net::Response answer = net::Perform(r);
  return answer.ok ? answer.body : answer.error;
}

}  // namespace tb
