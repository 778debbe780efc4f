#include "songdb/sync/web_report.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/test_support.h"

namespace tb {
namespace {

// The rows python3's csv module reads from the file, each field as it decoded it (cp1252).
std::vector<std::vector<std::string>> CsvRows(const std::string& path) {
  const std::string command =
      "python3 -c 'import csv,sys\n"
      "for r in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"cp1252\")):\n"
      "  print(\" \".join(f.encode(\"utf-8\").hex() or \"-\" for f in r))' '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << out;
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::istringstream fields(line);
    for (std::string hex; fields >> hex;) {
      std::string text;
      for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2) text += char(std::stoi(hex.substr(i, 2), nullptr, 16));
      row.push_back(text);
    }
    rows.push_back(row);
  }
  return rows;
}

using Row = std::vector<std::string>;

class WebReport : public testing::SongDbTest {
 protected:
  WebReport() {
    std::string name;
    dbw::DBOpzioniDefault(name);
    for (int n = 0; n <= 40; ++n) names[size_t(n)] = "List " + std::to_string(n);
    DbControls().Data1.DatabaseName = Working();
    grid.SetSongListNames(&names);
  }
  void Insert(const std::string& values) {
    Open()->ExecuteScript("INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, Extra3, File, Type, Karaoke) "
                          "VALUES " + values + ";");
  }
  std::array<std::string, 51> names;
  dbw::DatabaseGrid grid{DbControls().Data1};
};

TEST(WebReportPages, WholeGridPagesRoundedUp) {
  const std::pair<int64_t, int32_t> cases[] = {{0, 0}, {1, 1}, {18000, 1}, {18001, 2}, {36001, 3}};
  for (const auto& [records, pages] : cases) EXPECT_EQ(WebReportPages(records), pages) << records;
}

TEST(RepertoireLine, FieldsLoseSeparatorAndLineEndsPathsKeepEverything) {
  const std::string long300(300, 'x');
  struct Case {
    Row cells;
    std::string line;
  };
  const Case cases[] = {
      {{"7", "1 - Rock, Pop", "Hello, world *", "AC/DC", "Author", "a\r\nb", "/s/a,b \"q\".mid", "MID", "K,F"},
       "7,1 - Rock Pop,Hello world,AC/DC,ab,MID,\"K,F\",\"/s/a,b \"\"q\"\".mid\""},
      {{"8", "3", long300, "", "", "", "/" + long300, "MP3", ""},
       "8,3," + std::string(255, 'x') + ",,,MP3,\"\",\"/" + long300 + "\""},
      {{"9", "0 - Zero", "Caf\xc3\xa9", "Art", "", "", "/s/\r\nodd", "KAR", "k"},
       "9,0 - Zero,Caf\xe9,Art,,KAR,\"k\",\"/s/\r\nodd\""},
  };
  for (const Case& c : cases) EXPECT_EQ(RepertoireLine(c.cells), c.line);
}

TEST_F(WebReport, FileReadsBackAsTheGridShowsIt) {
  Insert("(1, 1, 'Hello, world *', 'Sinatra', 'Anka', 'swing', '/s/my, way.mid', 'MID', 'K,F'),"
         "(2, 12, 'Quote \"it\"', 'Dassin', 'X', 'pop', '/s/\"odd\".mp3', 'MP3', '')");
  grid.RefreshList("");
  const std::string path = ExportRepertoireFile(grid, WebReportPages(grid.Model().QueryIds().size()));
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(Paths().TempFolderPath));
  EXPECT_EQ(std::filesystem::path(path).extension(), ".rep");
  EXPECT_EQ(std::filesystem::path(path).stem().string().size(), 8u);
  const std::vector<Row> expected = {
      {"1", "1 - List 1", "Hello world", "Sinatra", "swing", "MID", "K,F", "/s/my, way.mid"},
      {"2", "12 - List 12", "Quote it", "Dassin", "pop", "MP3", "", "/s/\"odd\".mp3"}};
  EXPECT_EQ(CsvRows(path), expected);
}

TEST_F(WebReport, EmptyQueryGivesAnEmptyFileAndPagesEndOnTheLast) {
  grid.RefreshList("");
  const std::string empty = ExportRepertoireFile(grid, 0);
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);

  Open()->ExecuteScript(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 18001) "
      "INSERT INTO Songs (ID, SongList, Title, File, Type) SELECT i, 1, 'T' || i, '/s/' || i, 'MID' FROM n;");
  grid.RefreshList("");
  const int32_t pages = WebReportPages(grid.Model().QueryIds().size());
  ASSERT_EQ(pages, 2);
  const std::vector<Row> rows = CsvRows(ExportRepertoireFile(grid, pages));
  ASSERT_EQ(rows.size(), 18001u);
  EXPECT_EQ(rows.back()[0], grid.Model().TextMatrix(1, 1));
  EXPECT_EQ(grid.GetGridstartPoint(), 18000);
  EXPECT_EQ(grid.Model().Rows(), 2);
}

TEST_F(WebReport, FolderThatCannotBeWrittenGivesNoFile) {
  grid.RefreshList("");
  Paths().TempFolderPath = docs.path() + "/missing/TMP";
  EXPECT_EQ(ExportRepertoireFile(grid, 0), "");
  Settings().OnlineAddresses.VendorHost = "http://127.0.0.1:1";
  EXPECT_EQ(UploadWebReport(grid, "4711", 0), "");
}

class WebReportUpload : public WebReport {
 protected:
  WebReportUpload() {
    service.server.Post("/wm101.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      query = req.get_param_value("action") + " " + req.get_param_value("v") + " " + req.get_param_value("id");
      headers = req.get_header_value("version") + " " + req.get_header_value("codice");
      file = req.has_file("file") ? req.get_file_value("file").content : "(none)";
      res.set_content("ok list stored", "text/plain");
    });
    service.Start();
  }
  net::testing::LocalTestServer service;
  std::mutex mutex;
  std::string query, headers, file;
};

TEST_F(WebReportUpload, ServiceReceivesTheFileAndTheCodes) {
  Insert("(1, 1, 'One', 'A', 'B', 'g', '/s/one.mid', 'MID', 'K')");
  grid.RefreshList("");
  Settings().OnlineAddresses.VendorHost = service.Url("");
  EXPECT_EQ(UploadWebReport(grid, "4711", 1), "ok list stored");
  std::lock_guard lock(mutex);
  EXPECT_EQ(query, "upload 2 4711");
  EXPECT_EQ(headers, "20240301 4711");
  EXPECT_EQ(file, "1,1 - List 1,One,A,g,MID,\"K\",\"/s/one.mid\"\r\n");
}

TEST_F(WebReportUpload, CodeGoesNowhereUnsafe) {
  grid.RefreshList("");
  const std::pair<std::string, std::string> cases[] = {
      {"http://example.com", "4711"}, {"", "4711"}, {service.Url(""), "47\r\nX: 1"}};
  for (const auto& [host, code] : cases) {
    Settings().OnlineAddresses.VendorHost = host;
    EXPECT_NE(UploadWebReport(grid, code, 0).rfind("Error", 0), std::string::npos) << host;
  }
  EXPECT_TRUE(service.Targets().empty());
  EXPECT_TRUE(std::filesystem::is_empty(Paths().TempFolderPath));
}

}  // namespace
}  // namespace tb
