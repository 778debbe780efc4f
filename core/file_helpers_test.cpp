#include "core/file_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/dialog_box.h"
#include "core/interface_texts.h"

namespace fs = std::filesystem;

namespace {

// Records every message box instead of showing one.
class FakeDialogView : public tb::DialogBoxView {
 public:
  struct Shown { std::string text, title, buttons; int defaultButton; };
  std::vector<Shown> shown;

  int QueryEx(void*, const std::string& inText, const std::string& inTitle,
              const std::string& pipeButtons, int defaultButton, bool) override {
    shown.push_back({inText, inTitle, pipeButtons, defaultButton});
    return 1;
  }
  std::string InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int, bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
};

class FileHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tb_file_helpers_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    tb::SetDialogBoxView(&view_);
    tb::InterfaceTexts().reset();
  }
  void TearDown() override {
    tb::SetDialogBoxView(nullptr);
    tb::DirListingActive = false;
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
  FakeDialogView view_;
};

TEST_F(FileHelpers, FileExistsCountsOnlyNormalFiles) {
  Put("song.mid", "x");
  Put(".hidden", "x");
  fs::create_directory(Path("empty"));
  fs::create_directory(Path("holds"));
  Put("holds/Track.KAR", "x");
  fs::create_directory(Path("onlyhidden"));
  Put("onlyhidden/.x", "x");
  fs::create_directory(Path("sub*"));  // a folder whose literal name has a wildcard

  struct Case { std::string path; bool want; };
  for (const auto& c : {Case{"", false}, Case{"/", false}, Case{"//", false},
                        Case{Path("song.mid"), true}, Case{Path("Song.mid"), false},
                        Case{Path("missing.mid"), false}, Case{Path(".hidden"), false},
                        Case{Path("holds"), false}, Case{Path("holds/"), true},
                        Case{Path("empty/"), false}, Case{Path("onlyhidden/"), false},
                        Case{Path("*.MID"), true}, Case{Path("so?g.*"), true},
                        Case{Path("*.mp3"), false}, Case{Path("holds/*.kar"), true},
                        Case{Path(".h*"), false}, Case{Path("sub*"), false},
                        Case{Path("nowhere/*.mid"), false}}) {
    EXPECT_EQ(tb::FileExists(c.path), c.want) << c.path;
  }
}

TEST_F(FileHelpers, FileExistsTakesALiteralNameBeforeAPattern) {
  // As a pattern list this name would be "x" and "y*.txt", neither of which matches it.
  Put("x;y*.txt", "x");
  EXPECT_TRUE(tb::FileExists(Path("x;y*.txt")));
  EXPECT_FALSE(tb::FileExists(Path("x;z*.txt")));
}

TEST_F(FileHelpers, DuringAListingOnlyAttributesAreRead) {
  Put(".hidden", "x");
  fs::create_directory(Path("folder"));
  tb::DirListingActive = true;
  EXPECT_TRUE(tb::FileExists(Path("folder")));
  EXPECT_TRUE(tb::FileExists(Path(".hidden")));
  EXPECT_FALSE(tb::FileExists(Path("*")));
  EXPECT_FALSE(tb::FileExists(Path("missing")));
}

TEST_F(FileHelpers, AttributesAndFolders) {
  Put(".hidden", "x");
  fs::create_directory(Path("folder"));
  EXPECT_TRUE(tb::FileExistsByAttributes(Path(".hidden")));
  EXPECT_TRUE(tb::FileExistsByAttributes(Path("folder")));
  EXPECT_FALSE(tb::IsFolder(Path(".hidden")));
  EXPECT_TRUE(tb::IsFolder(Path("folder")));
  for (const std::string& p : {std::string(), Path("missing"), Path("*"), Path("fold?r")}) {
    EXPECT_FALSE(tb::FileExistsByAttributes(p)) << p;
    EXPECT_FALSE(tb::IsFolder(p)) << p;
  }
}

TEST(PathSplitting, FileNames) {
  struct Case { const char* path; bool whole; const char* want; };
  for (auto c : {Case{"/Music/song.mid", true, "song.mid"}, Case{"/Music/song.mid", false, "song"},
                 Case{"song.mid", true, "song.mid"}, Case{"/Music/", true, ""},
                 Case{"/x/abcd", false, ""}, Case{"/x/a.b", false, ""}, Case{"/Music/", false, ""},
                 Case{"", true, ""}, Case{"", false, ""}, Case{"/m/clip.mpeg", false, "clip."},
                 Case{"/m/città.mid", false, "città"}, Case{"/m/a.città", false, "a.c"}}) {
    EXPECT_EQ(tb::GetFileNameFromPath(c.path, c.whole), c.want) << c.path << " " << c.whole;
  }
  EXPECT_EQ(tb::GetUrlFileName("https://example.org/media/video.mp4", true), "video.mp4");
  EXPECT_EQ(tb::GetUrlFileName("https://example.org/media/video.mp4", false), "video");
  EXPECT_EQ(tb::GetUrlFileName("https://example.org/", false), "");
}

TEST(PathSplitting, ExtensionsAndFolders) {
  struct Ext { const char* name; const char* want; };
  for (auto c : {Ext{"archive.tar.gz", "gz"}, Ext{"song", ""}, Ext{"song.", ""}, Ext{"", ""},
                 Ext{".hidden", "hidden"}, Ext{"/my.dir/song", "dir/song"}}) {
    EXPECT_EQ(tb::GetFileExtension(c.name), c.want) << c.name;
  }
  struct Folder { const char* path; const char* want; };
  for (auto c : {Folder{"/Music/song.mid", "/Music"}, Folder{"/Music/", "/Music"},
                 Folder{"/song.mid", ""}, Folder{"song.mid", ""}, Folder{"a/b", "a"}}) {
    EXPECT_EQ(tb::GetFolderOfPath(c.path), c.want) << c.path;
  }
  struct Name { const char* path; bool two; const char* want; };
  for (auto c : {Name{"/Music/Pop/song.mid", false, "Pop"}, Name{"/Music/Pop/song.mid", true, "Music/Pop"},
                 Name{"/Music/song.mid", true, "Music"}, Name{"/song.mid", false, ""},
                 Name{"/song.mid", true, ""}, Name{"/Music/Pop/", false, "Pop"},
                 Name{"//server/share/song.mid", true, "server/share"}, Name{"song.mid", true, ""}}) {
    EXPECT_EQ(tb::GetFolderName(c.path, c.two), c.want) << c.path << " " << c.two;
  }
  struct Parent { const char* path; const char* want; };
  for (auto c : {Parent{"song.mid", "song.mid"}, Parent{"/Music/song.mid", "/Music"},
                 Parent{"/Music/Pop/", "/Music"}, Parent{"/Music", "/"}, Parent{"/", "/"},
                 Parent{"a//b", "a"}, Parent{"", ""}}) {
    EXPECT_EQ(tb::GetParentFolderName(c.path), c.want) << c.path;
  }
}

TEST_F(FileHelpers, SaveTextFileWritesCrLfAndReportsFailures) {
  tb::SaveTextFile(Path("lang.def"), "EN", false);
  EXPECT_EQ(Get("lang.def"), "EN\r\n");
  tb::SaveTextFile(Path("lang.def"), "IT", false);
  EXPECT_EQ(Get("lang.def"), "IT\r\n");
  EXPECT_TRUE(view_.shown.empty());

  const std::string bad = Path("missing/lang.def");
  tb::SaveTextFile(bad, "EN", true);
  EXPECT_TRUE(view_.shown.empty());
  tb::SaveTextFile(bad, "EN", false);
  ASSERT_EQ(view_.shown.size(), 1u);
  EXPECT_EQ(view_.shown[0].text, "File access error.\r\nCannot save : " + bad);
  EXPECT_EQ(view_.shown[0].title, "Error!");
  EXPECT_EQ(view_.shown[0].buttons, tb::DialogBox().OKOnly());
  EXPECT_EQ(view_.shown[0].defaultButton, 0);

  EXPECT_THROW(tb::WriteTextFile(bad, "EN"), std::system_error);
  tb::WriteTextFile(Path("w.txt"), "a\r\nb");
  EXPECT_EQ(Get("w.txt"), "a\r\nb\r\n");
}

TEST_F(FileHelpers, LoadTextFileDecodesAndKeepsTheOutTextOnFailure) {
  tb::InterfaceTexts().Set("error_title", "Errore!");
  std::string text = "preset";
  const std::string missing = Path("missing.txt");
  tb::LoadTextFile(missing, text);
  EXPECT_EQ(text, "preset");
  ASSERT_EQ(view_.shown.size(), 1u);
  EXPECT_EQ(view_.shown[0].text, "File access error.\r\nCannot load : " + missing);
  EXPECT_EQ(view_.shown[0].title, "Errore!");

  tb::ReadTextFileQuiet(missing, text);
  EXPECT_EQ(text, "preset");
  tb::ReadTextFileQuiet(dir_, text);  // a folder does not read either
  EXPECT_EQ(text, "preset");
  EXPECT_THROW(tb::ReadTextFile(missing, text), std::system_error);
  EXPECT_EQ(text, "preset");
  EXPECT_EQ(view_.shown.size(), 1u);

  Put("utf8.txt", "caff\xC3\xA8\r\n");
  tb::LoadTextFile(Path("utf8.txt"), text);
  EXPECT_EQ(text, "caff\xC3\xA8\r\n");
  Put("ansi.txt", "caff\xE8 \x80");
  tb::ReadTextFile(Path("ansi.txt"), text);
  EXPECT_EQ(text, "caff\xC3\xA8 \xE2\x82\xAC");
}

TEST_F(FileHelpers, ByteArrays) {
  Put("three.bin", std::string("\x01\xFF\x00", 3));
  std::vector<uint8_t> bytes;
  tb::LoadFileToByteArray(Path("three.bin"), bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x01, 0xFF, 0x00, 0x00}));

  Put("ten.bin", "0123456789");
  tb::SaveByteArrayToFile(Path("ten.bin"), {0xAB, 0xCD});
  EXPECT_EQ(Get("ten.bin"), "\xAB\xCD");

  EXPECT_THROW(tb::LoadFileToByteArray(Path("missing.bin"), bytes), std::system_error);
  EXPECT_THROW(tb::SaveByteArrayToFile(Path("missing/x.bin"), {1}), std::system_error);
}

}  // namespace
