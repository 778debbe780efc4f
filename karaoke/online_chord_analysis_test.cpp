#include "karaoke/online_chord_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>

#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

TEST(OnlineChordAnalysis, AnswerFieldsCountOnlyWhenASemicolonFollows) {
  struct Case { const char* answer; int n; const char* want; };
  for (const Case c : {Case{"OK:120;Am;<TB5CHORD>x", 0, "120"}, Case{"OK:120;Am;<TB5CHORD>x", 1, "Am"},
                       Case{"OK:120;Am", 1, ""}, Case{"OK:;Am;", 0, ""}, Case{"OK:;Am;", 1, ""},
                       Case{"x;OK:120;Am;", 0, ""}, Case{"120;Am;", 0, ""}, Case{"ok:120;", 0, ""},
                       Case{"OK:C'm;", 0, "C'm"}, Case{"OK:1;2;3;", 2, "3"}, Case{"", 0, ""}}) {
    EXPECT_EQ(GetAnswerField(c.answer, c.n), c.want) << c.answer << " " << c.n;
  }
}

TEST(OnlineChordAnalysis, ChordBlockRunsFromItsTagToTheEnd) {
  EXPECT_EQ(ExtractChordBlockFromAnswer("OK:120;Am;<TB5CHORD>0|C;</TB5CHORD>"), "<TB5CHORD>0|C;</TB5CHORD>");
  EXPECT_EQ(ExtractChordBlockFromAnswer("<TB5CHORD>0|C;"), "") << "no OK: is a failure";
  EXPECT_EQ(ExtractChordBlockFromAnswer("OK:120;Am;"), "");
  EXPECT_EQ(ExtractChordBlockFromAnswer("OK:<TB5CHORD>").size(), 10u);
}

TEST(OnlineChordAnalysis, RequestCarriesTheSongAndTheParameterText) {
  Settings().reset();
  EXPECT_EQ(AnalysisParameters("C42", false, false), "codice_cliente:C42|password:mokb|chords:1");
  EXPECT_EQ(AnalysisParameters("C42", true, true), "codice_cliente:C42|password:mokb|chords:1|bpm:1|key:1");
  EXPECT_EQ(AnalysisUrl(), "") << "no service is built in";

  net::testing::LocalTestServer server;
  std::mutex mutex;
  std::string params, song, songName, target;
  server.server.Post("/mt050.php", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    target = req.target;
    params = req.get_file_value("params").content;
    song = req.get_file_value("song").content;
    songName = req.get_file_value("song").filename;
    res.set_content("OK:128;Em;<TB5CHORD>0|Em;</TB5CHORD>", "text/plain");
  });
  server.Start();
  Settings().OnlineAddresses.ChordAnalysis = server.Url("");
  tb::testing::TempFolder dir{"tb_analysis"};
  const std::string path = dir.Path("my song.mp3");
  std::ofstream(path, std::ios::binary) << std::string("ID3\0\x01\x02", 6) << "frames";
  const std::string answer = CurlExec("song=" + path, AnalysisParameters("C42", true, false), AnalysisUrl());
  EXPECT_EQ(answer, "OK:128;Em;<TB5CHORD>0|Em;</TB5CHORD>");
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(target, "/mt050.php?go");
    EXPECT_EQ(params, "codice_cliente:C42|password:mokb|chords:1|bpm:1");
    EXPECT_EQ(song, std::string("ID3\0\x01\x02", 6) + "frames");
    EXPECT_EQ(songName, "my song.mp3");
  }
  // A failed transfer, a missing file and an error page give the empty text.
  EXPECT_EQ(CurlExec("song=" + dir.Path("absent.mp3"), "p", AnalysisUrl()), "");
  EXPECT_EQ(CurlExec("song=" + path, "p", server.Url("/status/500")), "");
  EXPECT_EQ(CurlExec("song=" + path, "p", "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/x"), "");
  // The account code and the password never go over plain http to another machine (this
  // server, reached by an address that is not its loopback name).
  {
    std::lock_guard lock(mutex);
    target.clear();
  }
  const std::string port = server.Url("").substr(server.Url("").rfind(':') + 1);
  EXPECT_EQ(CurlExec("song=" + path, AnalysisParameters("C42", true, false), "http://[::ffff:127.0.0.1]:" + port + "/mt050.php?go"), "");
  std::lock_guard lock(mutex);
  EXPECT_EQ(target, "") << "nothing was sent";
}

}  // namespace
}  // namespace tb
