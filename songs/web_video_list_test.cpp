/*
 * Takes the web-video list from download to grid against a server on this machine, and tries the
 * line parser on its own. The fixture answers the list address with whatever text a test last put
 * in published and counts the requests, so a fresh download can be told from a reuse of the list
 * in memory. The download tests then call AggiornafilesYtb and look at the grid, the flags and the
 * file left behind.
 */
#include "songs/web_video_list.h"

#include <filesystem>

#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "songs/test_support.h"

namespace tb {
namespace {

using testing::ListedTitles;

class WebVideoLists : public testing::SongsTest {
 protected:
  WebVideoLists() {
    WebVideoList().reset();
    std::filesystem::create_directories(Paths().TempFolderPath);
    // The handler reads published when a request comes, so a test can change the list between two
    // calls without a new route.
    server.server.Get("/lists/ytb_list777.txt", [this](const httplib::Request&, httplib::Response& res) {
      ++served;
      res.set_content(published, "text/plain");
    });
    server.Start();
    address = server.Url("/lists/ytb_list777.txt");
  }
  // The grid as the dispatcher leaves it, for each entry: path and type.
  static std::vector<std::string> EntryPaths() {
    std::vector<std::string> paths;
    // Column by column, because a column fills downwards before the next begins; cells without a
    // title, such as the tail of the last column, are left out.
    for (int c = 0; c < FilesGrid().Cols(); ++c)
      for (int r = 0; r < FilesGrid().Rows(); ++r) {
        const FileEntry& e = SongLists().GridEntries.At(r, c);
        if (!e.Title.empty()) paths.push_back(e.FilePath + "/" + e.FileType);
      }
    return paths;
  }

  net::testing::LocalTestServer server;
  std::string published;
  std::string address;
  int served = 0;
};

TEST(WebVideoListReader, LinesBecomeVideosAndBadOnesFailOrGo) {
  using List = std::vector<YoutubeListEntry>;
  EXPECT_EQ(ParseYoutubeList("a1,One\r\nb-2,Two,extra\r\nc_3,Three\r\n"),
            (List{{"a1", "One"}, {"b-2", "Two"}, {"c_3", "Three"}}));
  EXPECT_EQ(ParseYoutubeList("last,No break"), (List{{"last", "No break"}}));
  EXPECT_EQ(ParseYoutubeList(""), List{});
  // The single byte E9 becomes the UTF-8 pair C3 A9 in a title, while in an identifier it costs
  // that line its place.
  EXPECT_EQ(ParseYoutubeList("\xE8t\xE9,Caf\xE9\r\nok,Caf\xE9\r\n"), (List{{"ok", "Caf\xC3\xA9"}}));
  EXPECT_EQ(ParseYoutubeList("a/../b,x\r\n" + std::string(65, 'a') + ",long\r\n" + std::string(64, 'a') + ",fits\r\n"),
            (List{{std::string(64, 'a'), "fits"}}));
  // A line with no comma, the blank one below included, fails the whole list, unlike a bad
  // identifier, which drops just its own line.
  EXPECT_FALSE(ParseYoutubeList("a,1\r\nno comma\r\n"));
  EXPECT_FALSE(ParseYoutubeList("a,1\r\n\r\nb,2\r\n"));
}

TEST_F(WebVideoLists, TheListDownloadsOnceAndFillsTheGrid) {
  published = "v1,First\r\nv2,Second,more\r\nv3,Third\r\nv4,4\r\nv5,5\r\nv6,6\r\nv7,7\r\n";
  Settings().KarIcon = false;
  UseColumns(5);
  AggiornafilesYtb(address, 45, false, false);
  EXPECT_FALSE(SongLists().ListEmptyFlag);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"First", "Second", "Third", "4", "5", "6", "7"}));
  EXPECT_EQ(EntryPaths()[1], "v2/YTB");
  // Seven videos in columns of five: the first column is full and the second holds two, so cell
  // (1, 1) is the seventh.
  EXPECT_EQ(FilesGrid().Rows(), 5);
  EXPECT_EQ(FilesGrid().Cols(), 2);
  EXPECT_EQ(FilesGrid().Cell(1, 1).Picture, CellPicture::Ytb);
  EXPECT_EQ(FilesGrid().Cell(0, 0).ForeColor, int32_t(Settings().Videocol));
  EXPECT_FALSE(std::filesystem::exists(YoutubeListFilePath(false)));

  UseOneList();
  AggiornafilesYtb(address, 45, false, false);  // from memory
  EXPECT_EQ(served, 1);
  EXPECT_EQ(FilesGrid().Rows(), 7);
  EXPECT_EQ(FilesGrid().Cols(), 1);
  // The third argument asks for a new download even though the list is in memory.
  AggiornafilesYtb(address, 45, true, false);
  EXPECT_EQ(served, 2);

  // Just the download: the grid stays.
  FilesGrid().reset();
  AggiornafilesYtb(address, 0, true, true);
  EXPECT_EQ(served, 3);
  EXPECT_EQ(FilesGrid().Rows(), 1);
  EXPECT_EQ(WebVideoList().YoutubeList.size(), 7u);
}

TEST_F(WebVideoLists, ABadLineARefusedDownloadOrAnEmptyListLeaveTheGrid) {
  published = "v1,First\r\nv2,Second\r\n";
  AggiornafilesYtb(address, 45, false, false);
  const std::vector<std::string> shown = ListedTitles();

  published = "v1,First\r\nbroken line\r\n";
  AggiornafilesYtb(address, 45, true, false);
  EXPECT_FALSE(SongLists().ListEmptyFlag);
  EXPECT_EQ(ListedTitles(), shown);
  EXPECT_TRUE(std::filesystem::exists(YoutubeListFilePath(false)));  // kept for a look

  // A missing page, a closed port, another host and an empty address end alike: the flag is up,
  // the list counts as not loaded and the old titles stay.
  for (const std::string& bad : {server.Url("/missing/ytb_list777.txt"),
                                 "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/ytb_list777.txt",
                                 std::string("http://example.com/ytb_list777.txt"), std::string()}) {
    AggiornafilesYtb(bad, 45, true, false);
    EXPECT_TRUE(SongLists().ListEmptyFlag) << bad;
    EXPECT_FALSE(WebVideoList().YoutubeListLoaded) << bad;
    EXPECT_EQ(ListedTitles(), shown) << bad;
  }

  // The slash rules the identifier out, so the text parses to zero videos and, unlike after the
  // failures above, the grid is emptied.
  published = "no/video,x\r\n";  // no line left
  AggiornafilesYtb(address, 45, true, false);
  EXPECT_FALSE(WebVideoList().YoutubeListLoaded);  // the next opening downloads again
  EXPECT_TRUE(ListedTitles().empty());
}

TEST_F(WebVideoLists, TheAddressIsTheSettingsFolder) {
  WebVideoList().ListFolder = "";
  EXPECT_EQ(YoutubeListAddress(false), "");
  WebVideoList().ListFolder = "https://lists.example.org/ytb";
  EXPECT_EQ(YoutubeListAddress(false), "https://lists.example.org/ytb/ytb_list777.txt");
  EXPECT_EQ(YoutubeListAddress(true), "https://lists.example.org/ytb/ytb_list778.txt");
}

}  // namespace
}  // namespace tb
