/*
 * Checks the web-video search from its single steps up to a whole run. The plain tests feed word
 * splitting, title matching, the answer scanner, links, pictures and addresses directly. The
 * fixture at the end plays the services on a local server, and its test looks at both the shared
 * search state and the requests that arrived. Its list and answer texts are read at request time,
 * so changing them steers the next search.
 */
#include "songs/web_video_search.h"

#include <QBuffer>
#include <QTest>
#include <filesystem>

#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songs/test_support.h"
#include "songs/web_video_list.h"
#include "songs/web_video_test_support.h"

namespace tb {
namespace {

using testing::Jpeg;

// The two counts are separate so an answer can promise more results than it holds. Numbering
// starts at 1, and the keys stand in the order in which ParseSearchAnswer reads them.
std::string Answer(int announced, int given, const std::string& pictures = "") {
  std::string a = "{\"kind\": \"x\", \"totalResults\": " + std::to_string(announced) + ", \"items\": [";
  for (int i = 1; i <= given; ++i) {
    const std::string n = std::to_string(i);
    a += std::string(i > 1 ? "," : "") + "{\"videoId\": \"id" + n + "\", \"title\": \"Title " + n +
         "\", \"description\": \"About " + n + "\", \"thumbnails\": {\"default\": {\"url\": \"" + pictures + "/pic/" + n + ".jpg\"}}}";
  }
  return a + "]}";
}

TEST(WebVideoSearchWords, ShortWordsDoNotCountAndThreeOfFourMatch) {
  struct Case {
    const char* song;
    const char* artist;
    const char* title;
    bool matches;
  };
  // One or two counted words must all be there; of three or four, one may be missing. The last
  // case drops "ho" and needs "non" and "leta", so the apostrophe has to vanish on the way.
  for (const Case& c : {Case{"of a", "", "Of a song", false},                  // nothing counted
                        Case{"Volare", "", "Nel blu dipinto di blu (Volare)", true},
                        Case{"di blu", "Modugno", "Modugno - Nel blu di blu", true},  // "di" is too short
                        Case{"di blu", "Modugno", "Nel blu di blu", false},           // 1 of 2 counted words
                        Case{"penny lane", "beatles", "The Beatles - Lane", true},   // 2 of 3
                        Case{"penny lane", "beatles", "The Beatles", false},
                        Case{"yellow submarine", "the beatles", "Beatles: yellow submarine", true},  // 3 of 4
                        Case{"yellow submarine", "the beatles", "Yellow beatles", false},
                        Case{"Perché", "", "perche ti amo", true},                    // accents made plain
                        Case{"Non ho l'età", "", "Non ho leta per amarti", true}}) {
    EXPECT_EQ(ListTitleMatches(WebVideoSearchWords(c.song, c.artist), c.title), c.matches) << c.song << " / " << c.title;
  }
  EXPECT_EQ(WebVideoSearchWords("a b c d e f g h i j", "").size(), 8u);
  EXPECT_EQ(WebVideoSearchWords("x", "y"), std::vector<std::string>{""}) << "one-letter boxes are left out";
}

TEST(WebVideoSearchAnswer, AnnouncedResultsAreReadWithTheFirstTwoExchanged) {
  const auto many = ParseSearchAnswer(Answer(40, 40));
  ASSERT_TRUE(many);
  // Forty are announced and present, but reading stops at 15, so the exchange touches id1 and id2
  // and the last one is Title 15.
  EXPECT_EQ(many->size(), 15u);
  EXPECT_EQ((*many)[0].videoId, "id2");
  EXPECT_EQ((*many)[1].videoId, "id1");
  EXPECT_EQ((*many)[14].title, "Title 15");
  EXPECT_EQ((*many)[2].description, "About 3");
  EXPECT_EQ((*many)[2].thumbnailAddress, "/pic/3.jpg");
  // The third look for videoId finds nothing, and the two good results are discarded with it.
  EXPECT_FALSE(ParseSearchAnswer(Answer(3, 2))) << "fewer than announced";
  EXPECT_FALSE(ParseSearchAnswer("{\"items\": []}"));
  EXPECT_FALSE(ParseSearchAnswer("{\"totalResults\": x, }"));
  const auto none = ParseSearchAnswer("{\"totalResults\": 0, \"items\": []}");
  // Zero results are an answer, not a failure: the optional is filled and its vector is empty.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  // Covers escaped quotes, a two-byte character, a surrogate pair and an escaped backslash. D83C
  // DFB5 stands for U+1F3B5 and must arrive as F0 9F 8E B5.
  const auto escaped = ParseSearchAnswer(
      "{\"totalResults\": 1, \"items\": [{\"videoId\": \"a_B-9\", \"title\": \"He said \\\"hi\\\", \\u00e8 \\ud83c\\udfb5\", "
      "\"description\": \"x\\\\y\", \"url\": \"https://p/1.jpg\"}]}");
  ASSERT_TRUE(escaped);
  EXPECT_EQ((*escaped)[0].title, "He said \"hi\", \xC3\xA8 \xF0\x9F\x8E\xB5");
  EXPECT_EQ((*escaped)[0].description, "x\\y");
  // A space, a quote, a slash and no character at all. The items key is left out, which the
  // scanner does not mind, as it looks for the single keys.
  for (const char* id : {"a b", "a\\\"onload", "../x", ""}) {
    EXPECT_FALSE(ParseSearchAnswer(std::string("{\"totalResults\": 1, [{\"videoId\": \"") + id +
                                   "\", \"title\": \"t\", \"description\": \"d\", \"url\": \"u\"}]}"))
        << id;
  }
}

TEST(WebVideoSearchLinks, TheIdentifierOfAWatchOrShortLink) {
  struct Case {
    const char* text;
    std::optional<std::string> id;
  };
  // The capital V= is found without regard to case, while Ab_-1 keeps its letters. A quote in the
  // identifier refuses it.
  for (const Case& c : {Case{"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PL1&t=3", "dQw4w9WgXcQ"},
                        Case{"HTTPS://WWW.YOUTUBE.COM/WATCH?feature=x&V=Ab_-1", "Ab_-1"},
                        Case{"https://youtu.be/dQw4w9WgXcQ?t=30", "dQw4w9WgXcQ"},
                        Case{"youtu.be/abc", "abc"},
                        Case{"https://www.youtube.com/watch?x=1", std::nullopt},
                        Case{"https://www.youtube.com/watch?v=a'b", std::nullopt},
                        Case{"https://example.com/watch?v=abc", std::nullopt}}) {
    EXPECT_EQ(VideoIdFromLink(c.text), c.id) << c.text;
    // Being a link is the weaker test: the watch addresses without a usable identifier pass it,
    // and only the example.com one does not.
    EXPECT_EQ(IsWebVideoLink(c.text), std::string_view(c.text).find("example") == std::string_view::npos) << c.text;
  }
}

TEST(WebVideoThumbnails, OnlyAPictureOfAPreviewsSizeIsTaken) {
  auto encoded = [](int w, int h, const char* format) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes.toStdString();
  };
  EXPECT_EQ(ThumbnailFromBytes(encoded(120, 90, "JPG")).size(), QSize(120, 90));
  // A side exactly at the limit is still taken; one pixel more, below, is not.
  EXPECT_EQ(ThumbnailFromBytes(encoded(kLargestThumbnailSide, 2, "PNG")).size(), QSize(kLargestThumbnailSide, 2));
  // A few bytes that unpack to a vast picture, and bytes of no picture.
  EXPECT_TRUE(ThumbnailFromBytes(encoded(kLargestThumbnailSide + 1, 2, "PNG")).isNull());
  EXPECT_TRUE(ThumbnailFromBytes(encoded(2, 4000, "PNG")).isNull());
  // No picture format is recognised, so there is no size and nothing gets decoded.
  EXPECT_TRUE(ThumbnailFromBytes("<html>not found</html>").isNull());
  EXPECT_TRUE(ThumbnailFromBytes("").isNull());
}

TEST(WebVideoSearchAddresses, EveryValueIsEncodedAndAnEmptyHostSendsNothing) {
  ProgramSettings::OnlineAddressTable& a = Settings().OnlineAddresses;
  // These two count on empty addresses, so they have to come before the hosts are set.
  EXPECT_EQ(WebVideoSearchAddress("x", "y", 0), "");
  EXPECT_EQ(WebVideoStatisticsAddress("RIC", "-", "-", "x", false), "");
  a.WebVideoSearch = "https://svc.example/";
  a.WebVideoStatistics = "https://stats.example/";
  a.ServiceUserId = "U 1&x";
  // The ampersand in the artist becomes %26 and cannot start a parameter; the joining pluses
  // become %2B.
  EXPECT_EQ(WebVideoSearchAddress("my song", "me&you", 0),
            "https://svc.example/youtube_search?q=my%2Bsong%2Bme%26you%2Bkaraoke&m=15");
  EXPECT_EQ(WebVideoSearchAddress("my song", "", 1), "https://svc.example/youtube_search?q=my%2Bsong%2B&m=15");
  EXPECT_EQ(WebVideoStatisticsAddress("LAN", "A=B", "id1", "x|y&z", true),
            "https://stats.example/ytbinfo.php?SN=U%201%26x&TY=LAN&TI=A%3DB&LK=id1&SC=x%3Fy%26z&IE=INT");
}

// The whole search against a server of ours: the list, the service with its JPEG pictures,
// and the statistics as the server received them.
class WebVideoSearchRun : public testing::SongsTest {
 protected:
  // The routes are added first because PointWebVideoServicesAt starts the server.
  WebVideoSearchRun() {
    WebVideoList().reset();
    std::filesystem::create_directories(Paths().TempFolderPath);
    server.server.Get("/lists/ytb_list777.txt", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(list, "text/plain");
    });
    server.server.Get("/svc/youtube_search", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(answer, "application/json");
    });
    // Answers both picture paths, /vi/v1/default.jpg for list matches and /pic/1.jpg for service
    // results, with the same red picture.
    server.server.Get(R"(/(vi/\w+/default|pic/\d+)\.jpg)", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(Jpeg(Qt::red), "image/jpeg");
    });
    testing::PointWebVideoServicesAt(server);
    Settings().OnlineAddresses.ServiceUserId = "U1";
  }
  std::vector<std::string> Received(std::string_view prefix) { return testing::Received(server, prefix); }
  // Must stay declared before answer, whose initial value calls server.Url.
  net::testing::LocalTestServer server;
  std::string list = "v1,Volare Modugno\r\nv2,Other song\r\nv3,Volare live\r\n";
  std::string answer = Answer(2, 2, server.Url(""));
};

TEST_F(WebVideoSearchRun, ListMatchesFirstThenTheService) {
  ASSERT_TRUE(RunWebVideoSearch("Volare", "", false));
  WebVideoSearchState& s = WebVideoSearch();
  EXPECT_TRUE(s.listMatchesShown);
  ASSERT_EQ(s.results.size(), 2u);
  EXPECT_EQ(s.results[0].videoId, "v1");
  EXPECT_EQ(s.results[0].description, kInternalSearchText);
  // JPEG is lossy, so the red is tested with a margin.
  EXPECT_GT(s.results[0].thumbnail.pixelColor(10, 10).red(), 200);
  EXPECT_EQ(Received("/vi/"), (std::vector<std::string>{"/vi/v1/default.jpg", "/vi/v3/default.jpg"}));

  // Any choice but 0 leaves out the karaoke word, hence q=Volare%2B with just the joining plus.
  s.filterChoice = 1;
  ASSERT_TRUE(RunWebVideoSearch("Volare", "", true)) << "Search more...: the service only";
  EXPECT_FALSE(s.listMatchesShown);
  ASSERT_EQ(s.results.size(), 2u);
  EXPECT_EQ(s.results[0].videoId, "id2");
  EXPECT_FALSE(s.results[0].thumbnail.isNull());
  EXPECT_EQ(Received("/svc/"), std::vector<std::string>{"/svc/youtube_search?q=Volare%2B&m=15"});

  answer = "no json";
  // "such" is the single counted word and is in no list title, so the search goes on to the
  // service, whose text now has no totalResults.
  EXPECT_FALSE(RunWebVideoSearch("zz no such", "", false));
  EXPECT_TRUE(s.results.empty());

  SendWebVideoStatistics(WebVideoStatisticsAddress("RIC", "-", "-", "Vol|are", true));
  // The report leaves on a worker, so the test waits up to 20 seconds for it to arrive.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Received("/stats/").empty(); }, 20000));
  EXPECT_EQ(Received("/stats/"), std::vector<std::string>{"/stats/ytbinfo.php?SN=U1&TY=RIC&TI=%2D&LK=%2D&SC=Vol%3Fare&IE=INT"});
}

}  // namespace
}  // namespace tb
