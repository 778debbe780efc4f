#include "core/folder_scans.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

struct FakeImport : tb::FolderScanImport {
  Strings imported;
  std::string pending;
  int stopAfter = -1;      // sets ImportStopRequested after this many files
  int throwAfter = -1;     // fails the listing after this many files
  bool listingSeen = true; // DirListingActive was set at every call
  void CopysString(const std::string& path) override {
    pending = path;
    listingSeen = listingSeen && tb::DirListingActive;
  }
  void InsertingFile(bool saveSingleSettings) override {
    EXPECT_FALSE(saveSingleSettings);
    imported.push_back(pending);
    if (static_cast<int>(imported.size()) == throwAfter) throw std::runtime_error("import");
    if (static_cast<int>(imported.size()) == stopAfter) tb::ImportStopRequested = true;
  }
};

struct FakeDatabase : tb::FolderScanDatabase {
  Strings calls;
  bool stopAfterFirstFolder = false;
  void ShowWait(const std::string& caption) override { calls.push_back("wait " + caption); }
  void SelectGridCell(int row, int col) override {
    calls.push_back("cell " + std::to_string(row) + "," + std::to_string(col));
  }
  void AGGIORNACampo(const std::string& value) override { calls.push_back("set " + value); }
  void FolderListAddItem(const std::string& path) override {
    calls.push_back(path);
    if (stopAfterFirstFolder) tb::ScanStopRequested = true;
  }
};

struct FakeExplorer : tb::FolderScanExplorer {
  Strings rows, progress;
  std::vector<int> setRows;
  void ADD_ROW(const std::string& name, const std::string& fullPath, const std::string& type,
               bool nowRefresh, int curRow) override {
    EXPECT_FALSE(nowRefresh);
    rows.push_back(std::to_string(curRow) + " " + name + " " + type + " " + fullPath);
  }
  void SET_ROWS(int n) override { setRows.push_back(n); }
  void ANALIZED_PERC(const std::string& text) override { progress.push_back(text); }
};

class FolderScans : public ::testing::Test {
 protected:
  void SetUp() override {
    tb::ScanStopRequested = false;
    tb::ImportStopRequested = false;
    tb::SetFolderScanImport(&import);
    tb::SetFolderScanDatabase(&db);
    tb::SetFolderScanExplorer(&explorer);
  }
  void TearDown() override {
    tb::SetFolderScanImport(nullptr);
    tb::SetFolderScanDatabase(nullptr);
    tb::SetFolderScanExplorer(nullptr);
    tb::ScanStopRequested = false;
    tb::ImportStopRequested = false;
  }
  void Touch(const std::string& rel) { tmp_.Write(rel, "x"); }
  // One folder with every kind of name the listings must tell apart.
  void MakeMixedFolder() {
    for (auto n : {"song.mid", "._song.mid", "a.b", "Other.MID", "noext", ".hidden.mid"}) Touch(n);
    fs::create_directories(root / "folder.mid");
    ::mkfifo((root / "pipe.mid").c_str(), 0600);
  }
  // A with subfolders A/B, A/B/C and A/D.
  void MakeTree() {
    for (auto n : {"A/a1.mid", "A/B/b.mid", "A/B/C/c.mid", "A/D/d.mid", "A/D/skip.txt"}) Touch(n);
  }
  tb::testing::TempFolder tmp_{"tb_scans"};
  const fs::path root = tmp_.path();
  const std::string r = tmp_.path();
  FakeImport import;
  FakeDatabase db;
  FakeExplorer explorer;
};

TEST_F(FolderScans, ArrayModeListsNormalFilesByPattern) {
  MakeMixedFolder();
  struct Case { const char* patterns; Strings names; };
  const Case cases[] = {
      {"*.mid", {"Other.MID", "song.mid"}},
      {"", {"noext", "Other.MID", "song.mid"}},  // "*.*": names without a dot too; a.b is short
      {"*.mid;*.*", {"Other.MID", "song.mid", "noext", "Other.MID", "song.mid"}},
      {"*.kar", {}},
  };
  for (const auto& c : cases) {
    std::string folder = r, patterns = c.patterns;
    Strings want;
    for (const auto& n : c.names) want.push_back(r + "/" + n);
    want.push_back("");
    EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, false, true), want) << c.patterns;
    EXPECT_EQ(folder, r + "/");
    EXPECT_EQ(patterns, *c.patterns ? c.patterns : "*.*");
    EXPECT_FALSE(tb::DirListingActive);
  }
}

TEST_F(FolderScans, NamesComeInTheOrderOfTheirUpperCaseAsciiLetters) {
  for (const char* name : {"b.mid", "\xC3\xA9t\xC3\xA9.MID", "_x.mid", "a.mid", "Ab.mid", "A.mid"}) Touch(name);
  std::string folder = r, patterns = "*.mid";
  Strings want;
  for (const char* n : {"A.mid", "a.mid", "Ab.mid", "b.mid", "_x.mid", "\xC3\xA9t\xC3\xA9.MID"}) want.push_back(r + "/" + n);
  want.push_back("");
  EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, false, true), want);
}

TEST_F(FolderScans, DanglingLinksLeaveTheRestOfTheFolderListed) {
  fs::create_directories(root / "links");
  for (int i = 0; i < 20; ++i) fs::create_symlink(root / "gone.mid", root / "links" / ("dead" + std::to_string(i) + ".mid"));
  Touch("links/song.mid");
  std::string folder = r + "/links", patterns = "*.mid";
  EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, false, true), (Strings{r + "/links/song.mid", ""}));
}

TEST_F(FolderScans, ArrayModeOfMissingOrBrokenFolders) {
  Touch("file.mid");
  fs::create_symlink(root / "loop", root / "loop");
  struct Case { std::string folder; Strings want; };
  for (const auto& c : {Case{r + "/missing", {""}}, Case{r + "/file.mid", {""}},
                        Case{r + "/loop", {}}}) {
    std::string folder = c.folder, patterns = "*.mid";
    EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, false, true), c.want) << c.folder;
    EXPECT_FALSE(tb::DirListingActive);
  }
}

TEST_F(FolderScans, ImportModeHandsOverEveryFileUntilStopped) {
  MakeMixedFolder();
  std::string folder = r, patterns = "*.mid;*.b";
  int pumped = 0;
  EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, false, false, [&] { ++pumped; }), Strings{});
  EXPECT_EQ(import.imported, (Strings{r + "/Other.MID", r + "/song.mid", r + "/a.b"}));
  EXPECT_TRUE(import.listingSeen);
  EXPECT_EQ(pumped, 2);  // after the files of the first pattern only

  import.imported.clear();
  import.stopAfter = 1;
  folder = r;
  tb::ListFilesInFolder(folder, patterns, false, false);
  EXPECT_EQ(import.imported, Strings{r + "/Other.MID"});

  // A failure during the import ends the listing and clears the flag.
  tb::ImportStopRequested = false;
  import.imported.clear();
  import.stopAfter = -1;
  import.throwAfter = 1;
  folder = r;
  EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, false, false), Strings{});
  EXPECT_EQ(import.imported.size(), 1u);
  EXPECT_FALSE(tb::DirListingActive);
}

TEST_F(FolderScans, ExplorerRowsContinueAcrossFolders) {
  Touch("one/x.mid");
  Touch("one/Y.KAR");
  Touch("two/z.mid");
  Touch("three/abc");
  for (auto sub : {"one", "three", "two"}) {
    std::string folder = r + "/" + sub, patterns = "*.mid;*.kar";
    EXPECT_EQ(tb::ListFilesInFolder(folder, patterns, true, true), Strings{});
  }
  EXPECT_EQ(explorer.rows, (Strings{"1 x.mid mid " + r + "/one/x.mid",
                                    "2 Y.KAR kar " + r + "/one/Y.KAR",
                                    "3 z.mid mid " + r + "/two/z.mid"}));
  EXPECT_EQ(explorer.setRows, (std::vector<int>{2, 3}));  // none for the folder without rows
}

TEST_F(FolderScans, ScanFolderFilesSkipsEmptyPatterns) {
  for (auto n : {"x.mid", "y.kar", "a.b", "z.txt"}) Touch(n);
  struct Case { const char* patterns; Strings names; };
  const Case cases[] = {
      {"*.mid;;*.kar", {"x.mid", "y.kar"}},
      {"*.mid;*.kar", {"x.mid", "y.kar"}},
      {"*.mid;", {"x.mid"}},
      {"*.b", {"a.b"}},  // short names count in this step
  };
  for (const auto& c : cases) {
    tb::FolderScans().reset();
    std::string folder = r, patterns = c.patterns;
    tb::ScanFolderFiles(folder, patterns, false, 0);
    Strings want;
    for (const auto& n : c.names) want.push_back(r + "/" + n);
    want.push_back("");
    EXPECT_EQ(tb::FolderScans().ScanFoundFiles, want) << c.patterns;
    EXPECT_EQ(folder, r + "/");
  }
}

TEST_F(FolderScans, TreeCollectsDepthFirst) {
  MakeTree();
  std::string patterns = "*.mid";
  int pumped = 0;
  tb::ScanFolderTree(r + "/A", patterns, false, tb::kScanCollect, false, false, 0,
                     [&] { ++pumped; });
  EXPECT_EQ(tb::FolderScans().ScanFoundFiles,
            (Strings{r + "/A/a1.mid", r + "/A/B/b.mid", r + "/A/B/C/c.mid", r + "/A/D/d.mid", ""}));
  EXPECT_GE(pumped, 4);

  // Stopped before the call: the top folder's files, then nothing.
  tb::ScanStopRequested = true;
  tb::ScanFolderTree(r + "/A", patterns, false, tb::kScanCollect, false, false, 0);
  EXPECT_EQ(tb::FolderScans().ScanFoundFiles, (Strings{r + "/A/a1.mid", ""}));

  // A missing top folder gives an empty result.
  tb::ScanStopRequested = false;
  tb::ScanFolderTree(r + "/none", patterns, false, tb::kScanCollect, false, false, 0);
  EXPECT_EQ(tb::FolderScans().ScanFoundFiles, Strings{""});
}

TEST_F(FolderScans, TreeWalksLinkedFoldersOnce) {
  MakeTree();
  fs::create_directory_symlink(root / "A", root / "A/B/up");
  std::string patterns = "*.mid";
  tb::ScanFolderTree(r + "/A", patterns, false, tb::kScanCollect, false, false, 0);
  EXPECT_EQ(tb::FolderScans().ScanFoundFiles.size(), 5u);
}

TEST_F(FolderScans, TreeAddsSubfoldersToTheFolderList) {
  MakeTree();
  fs::create_directories(root / "A/.git/objects");
  std::string patterns;
  tb::ScanFolderTree(r + "/A", patterns, false, tb::kScanSubfolders, false, false, 0);
  EXPECT_EQ(db.calls, (Strings{r + "/A/B", r + "/A/B/C", r + "/A/D"}));

  // Stop pressed during the walk: this level and every level above end.
  db.calls.clear();
  db.stopAfterFirstFolder = true;
  tb::ScanFolderTree(r + "/A", patterns, false, tb::kScanSubfolders, false, false, 0);
  EXPECT_EQ(db.calls, Strings{r + "/A/B"});
}

TEST_F(FolderScans, TreeFillsTheExplorerWithEverySubfolder) {
  MakeTree();
  tb::InterfaceTexts().Set("please_wait", "Attendere...");
  std::string patterns = "*.mid";
  tb::ScanFolderTree(r + "/A", patterns, true, tb::kScanSubfolders, false, false, 0);
  EXPECT_EQ(explorer.rows, (Strings{"1 b.mid mid " + r + "/A/B/b.mid",
                                    "2 c.mid mid " + r + "/A/B/C/c.mid",
                                    "3 d.mid mid " + r + "/A/D/d.mid"}));
  EXPECT_EQ(explorer.setRows, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(explorer.progress, (Strings{"Attendere... - " + r + "/A/B", "Attendere... - " + r + "/A/B/C",
                                        "Attendere... - " + r + "/A/D"}));
}

TEST_F(FolderScans, GridVariantStoresTheNewPathOfEachRow) {
  MakeTree();
  tb::FolderScans().ScanFileNames = {"", "B.MID", "missing.mid", "d.mid", "a1.mid"};
  std::string patterns;
  tb::ScanFolderTree(r + "/A", patterns, false, tb::kScanCollect, true, false, 7);
  EXPECT_EQ(db.calls, (Strings{"wait SCANNING :" + r + "/A",
                               "wait SCANNING :" + r + "/A/B", "cell 1,7", "set " + r + "/A/B/b.mid",
                               "wait SCANNING :" + r + "/A/B/C",
                               "wait SCANNING :" + r + "/A/D", "cell 3,7", "set " + r + "/A/D/d.mid"}));
  EXPECT_EQ(tb::FolderScans().ScanFoundFiles, (Strings{r + "/A/B/b.mid", r + "/A/D/d.mid", ""}));
  EXPECT_EQ(patterns, "*.*");
}

}  // namespace
