#include "songdb/sync/video_link_files.h"

#include <filesystem>

#include "core/md5_digest.h"
#include "core/text_helpers.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/test_support.h"
#include "songdb/web_video_link.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class VideoLinkFiles : public testing::SongDbTest {
 protected:
  VideoLinkFiles() {
    std::string name;
    dbw::DBOpzioniDefault(name);
    DbControls().Data1.DatabaseName = Working();
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, Extra1, File, Type) VALUES "
        "(5, 1, 'What? a/b', 'Tuber', 'Writer', 'Am', 'https://youtu.be/abc?start=30', 'YTB'),"
        "(6, 1, 'What? a/b', 'Other', '', '', 'https://youtu.be/xyz', 'YTB'),"
        "(7, 1, 'Plain', 'Midi', '', '', '/s/plain.mid', 'MID');");
    grid.RefreshList("");
    service.Start();
    Settings().OnlineAddresses.VendorInfoHost = service.Url("");
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  int RowOf(const std::string& id) {
    for (int r = 1; r < grid.Model().Rows(); ++r) {
      if (grid.Model().TextMatrix(r, 1) == id) return r;
    }
    return 0;
  }
  dbw::DatabaseGrid grid{DbControls().Data1};
  net::testing::LocalTestServer service;
  tb::testing::TempFolder out{"tb_ytb_out"};
};

TEST_F(VideoLinkFiles, ChosenLinksRoundTripThroughTheReadersWithTheirNotice) {
  grid.State().SelectionList = "5,6,7,";
  const std::string last = SaveVideoLinkFiles(grid, out.path(), 0);
  // One title, two records: a file each; the MIDI record gets none.
  EXPECT_EQ(Files(), (std::vector<std::string>{"What ab_5.ytb", "What ab_6.ytb"}));
  EXPECT_EQ(fs::path(last).filename(), RowOf("6") > RowOf("5") ? "What ab_6.ytb" : "What ab_5.ytb");
  const std::string first = out.path() + "/What ab_5.ytb";
  EXPECT_EQ(ReadYoutubeLink(first), "https://youtu.be/abc?start=30");
  const std::vector<std::string> lines = ReadYoutubeLinkLines(first);
  EXPECT_EQ(lines, (std::vector<std::string>{UnscrambleText("https://youtu.be/abc?start=30"), "What? a/b", "Tuber",
                                             "Writer", "Am"}));
  EXPECT_EQ(grid.State().SelectionList, "");
  // Each notice was answered before the next record.
  ASSERT_EQ(service.Targets().size(), 2u);
  const std::string expected = "/tbytbget.php?ID=" + UrlEncode(UnscrambleText("https://youtu.be/abc?start=30"), false) +
                               "&TIT=What%3F%20a%2Fb&INT=Tuber&AUT=Writer$KEY=Am";
  const std::vector<std::string> targets = service.Targets();
  EXPECT_NE(std::find(targets.begin(), targets.end(), expected), targets.end());
}

TEST_F(VideoLinkFiles, RowsAreChosenByRowAllRecordsOrTheCurrentOne) {
  EXPECT_EQ(SaveVideoLinkFiles(grid, "", 0), "");
  // One row, also a record of another type, which writes nothing.
  EXPECT_EQ(SaveVideoLinkFiles(grid, out.path(), RowOf("7")), "");
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fs::path(SaveVideoLinkFiles(grid, out.path(), RowOf("6"))).filename(), "What ab_6.ytb");
  // Nothing chosen: the current row.
  fs::remove_all(out.path());
  fs::create_directories(out.path());
  grid.Model().SetRow(RowOf("5"));
  SaveVideoLinkFiles(grid, out.path(), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"What ab_5.ytb"}));
  // The all-records mode takes every row and ends.
  grid.Select_All_Grid();
  SaveVideoLinkFiles(grid, out.path(), 0);
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_FALSE(grid.State().WholeGridSelected);
}

TEST_F(VideoLinkFiles, UnreachableServiceStillWritesTheFiles) {
  Settings().OnlineAddresses.VendorInfoHost = "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort());
  EXPECT_FALSE(SaveVideoLinkFiles(grid, out.path(), RowOf("5")).empty());
  EXPECT_EQ(Files().size(), 1u);
}

}  // namespace
}  // namespace tb
