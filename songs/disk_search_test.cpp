#include "songs/disk_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/ui_state.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using testing::TempFolder;

struct RowSink : FolderScanExplorer {
  std::vector<std::string> rows, progress;
  size_t stopAfter = 0;
  void ADD_ROW(const std::string&, const std::string& fullPath, const std::string&, bool nowRefresh, int) override {
    EXPECT_TRUE(nowRefresh);
    rows.push_back(fullPath);
    if (stopAfter && rows.size() == stopAfter) ScanStopRequested = true;
  }
  void SET_ROWS(int) override {}
  void ANALIZED_PERC(const std::string& text) override { progress.push_back(text); }
};

TEST(DiskSearch, KeywordPatterns) {
  struct Case {
    const char* text;
    std::vector<std::string> patterns;
    int required;
  };
  for (const Case& c : {
           Case{"", {"**"}, 1},
           Case{"beatles", {"*beatles*"}, 1},
           Case{"love song", {"*love*", "*song*"}, 2},
           Case{"a b", {"*a*b*"}, 1},
           Case{"let it be", {"*let*", "*it*be*"}, 2},
           Case{"one two six", {"*one*", "*two*", "*six*"}, 3},
           Case{"one to six", {"*one*", "*six*"}, 2},
           Case{"a b c", {"*a*b*c*"}, 1},
           Case{"red blue green black", {"*red*", "*blue*", "*green*", "*black*"}, 3},
           Case{"red a b c", {"*red*", "*a*b*c*"}, 2},
           Case{"a b c d", {"*a*b*c*d*"}, 1},
           Case{"1 2 3 4 5 6 7 8 9 10", {"*8 9 10*", "*1*2*3*4*5*6*7*"}, 2},  // the 8th keeps the rest
           Case{"  x  ", {"*x*"}, 1},
           Case{"perché l'amore", {"*perche*", "*l?amore*"}, 2},
       }) {
    const KeywordPatternSet set = BuildKeywordPatterns(c.text);
    EXPECT_EQ(set.patterns, c.patterns) << c.text;
    EXPECT_EQ(set.RequiredMatches, c.required) << c.text;
  }
}

class DiskSearchTree : public ::testing::Test {
 protected:
  TempFolder root;
  RowSink sink;
  std::string Search(std::string_view words, bool names = true, bool folders = true,
                     std::string_view types = "*.mid;*.midi;*.kar;*.mp3") {
    auto found = SearchFilesOnDisk(root.path(), words, types, names, folders, &sink);
    EXPECT_EQ(found.at(0), "");
    std::vector<std::string> rel;
    for (size_t i = 1; i < found.size(); ++i) rel.push_back(found[i].substr(root.path().size() + 1));
    std::sort(rel.begin(), rel.end());
    std::string out;
    for (const auto& r : rel) out += (out.empty() ? "" : " ") + r;
    return out;
  }
  void SetUp() override {
    ScanStopRequested = false;
    for (const char* f : {"Music/Beatles/Help/Yesterday.mp3", "Music/Beatles/Help/Yesterday.doc",
                          "x/beatles_medley.MID", "x/._beatles.mid", "x/Love Song.kar", "x/Song of love.mp3",
                          "x/lovely.mp3", "y/Perché.mid", "y/Perche\xCC\x81 no.mid", "y/Perche.midi",
                          ".hidden/beatles.mid", "y/let it be.mid", "y/be it let.mid"}) {
      root.Write(f, "x");
    }
    std::filesystem::create_directory_symlink(root.path(), root.Path("x/loop"));
    std::filesystem::create_symlink(root.Path("x/lovely.mp3"), root.Path("y/linked love.mp3"));
  }
  void TearDown() override { ScanStopRequested = false; }
};

TEST_F(DiskSearchTree, FindsByNameFolderTypeAndAccents) {
  EXPECT_EQ(Search("beatles"), "Music/Beatles/Help/Yesterday.mp3 x/beatles_medley.MID");
  EXPECT_EQ(Search("beatles", true, false), "x/beatles_medley.MID");
  EXPECT_EQ(Search("love song"), "x/Love Song.kar x/Song of love.mp3");
  EXPECT_EQ(Search("let it be"), "y/let it be.mid");
  EXPECT_EQ(Search("perché"), "y/Perche.midi y/Perche\xCC\x81 no.mid y/Perché.mid");
  EXPECT_EQ(Search("perche", true, true, "*.mid"), "y/Perche\xCC\x81 no.mid y/Perché.mid");
  EXPECT_EQ(Search("love", false, false), "");
  // Every file of the types; the link loop is not walked and the linked file counts once.
  EXPECT_EQ(Search("", true, false, "*.mp3"),
            "Music/Beatles/Help/Yesterday.mp3 x/Song of love.mp3 x/lovely.mp3 y/linked love.mp3");
}

TEST_F(DiskSearchTree, FirstHitsShowAtOnceAndStopKeepsWhatWasFound) {
  for (int i = 0; i < 60; ++i) root.Write("many/hit" + std::to_string(i) + ".mid", "x");
  Search("hit");
  EXPECT_EQ(sink.rows.size(), 51u);
  sink.rows.clear();
  Search("h");  // one character: no live rows
  EXPECT_TRUE(sink.rows.empty());

  sink.stopAfter = 5;
  const auto found = SearchFilesOnDisk(root.path(), "hit", "*.mid", true, true, &sink);
  EXPECT_EQ(found.size(), 6u);
}

TEST_F(DiskSearchTree, ProgressEveryThousandFoldersWhileTheExplorerIsShown) {
  for (int i = 0; i < 1000; ++i) std::filesystem::create_directory(root.Path("d" + std::to_string(i)));
  Ui().MediaExplorerShown = true;
  Search("zz");
  Ui().MediaExplorerShown = false;
  ASSERT_EQ(sink.progress.size(), 1u);
  EXPECT_TRUE(sink.progress[0].starts_with("Please wait... - " + root.path() + "/")) << sink.progress[0];
  sink.progress.clear();
  Search("zz");
  EXPECT_TRUE(sink.progress.empty());
}

}  // namespace
}  // namespace tb
