/*
 * Checks the file and path helpers against real files in a temporary folder, and the path
 * splitting against tables of input and expected text. The FileHelpers fixture gives each of its
 * tests a new folder, a dialog recorder and the default interface texts, so that messages can be
 * compared word for word. PathSplitting needs no fixture, since those helpers work on the text
 * alone. The cases that differ only in letter case need a case-sensitive file system.
 */
#include "core/file_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so the folder and the recorded dialog
// calls start fresh. The interface texts and DirListingActive are global and outlive the object,
// which is why SetUp and TearDown put them back.
class FileHelpers : public ::testing::Test {
 protected:
  // The load test replaces "error_title"; without this reset a later test in the same process
  // would see "Errore!" where the save test expects "Error!".
  void SetUp() override { tb::InterfaceTexts().reset(); }
  // Runs also after a failed assertion, so the listing flag set by one test cannot change what
  // FileExists answers in the next.
  void TearDown() override { tb::DirListingActive = false; }

  tb::testing::TempFolder dir_{"tb_file_helpers"};
  tb::testing::RecordingDialogBox view_;
};

TEST_F(FileHelpers, FileExistsCountsOnlyNormalFiles) {
  dir_.Write("song.mid", "x");
  dir_.Write(".hidden", "x");
  fs::create_directory(dir_.Path("empty"));
  fs::create_directory(dir_.Path("holds"));
  dir_.Write("holds/Track.KAR", "x");
  fs::create_directory(dir_.Path("onlyhidden"));
  dir_.Write("onlyhidden/.x", "x");
  fs::create_directory(dir_.Path("sub*"));  // a folder whose literal name has a wildcard

  struct Case { std::string path; bool want; };
  // A literal name keeps its case while a pattern ignores it: with song.mid on disk, "Song.mid" is
  // false but "*.MID" is true. The final slash changes the question too: "holds" is a folder and
  // gives false, "holds/" finds Track.KAR inside it.
  for (const auto& c : {Case{"", false}, Case{"/", false}, Case{"//", false},
                        Case{dir_.Path("song.mid"), true}, Case{dir_.Path("Song.mid"), false},
                        Case{dir_.Path("missing.mid"), false}, Case{dir_.Path(".hidden"), false},
                        Case{dir_.Path("holds"), false}, Case{dir_.Path("holds/"), true},
                        Case{dir_.Path("empty/"), false}, Case{dir_.Path("onlyhidden/"), false},
                        Case{dir_.Path("*.MID"), true}, Case{dir_.Path("so?g.*"), true},
                        Case{dir_.Path("*.mp3"), false}, Case{dir_.Path("holds/*.kar"), true},
                        Case{dir_.Path(".h*"), false}, Case{dir_.Path("sub*"), false},
                        Case{dir_.Path("nowhere/*.mid"), false}}) {
    EXPECT_EQ(tb::FileExists(c.path), c.want) << c.path;
  }
}

TEST_F(FileHelpers, FileExistsTakesALiteralNameBeforeAPattern) {
  // As a pattern list this name would be "x" and "y*.txt", neither of which matches it.
  dir_.Write("x;y*.txt", "x");
  EXPECT_TRUE(tb::FileExists(dir_.Path("x;y*.txt")));
  // No file has this literal name, so it is taken as the patterns "x" and "z*.txt", and the one
  // file present matches neither.
  EXPECT_FALSE(tb::FileExists(dir_.Path("x;z*.txt")));
}

// The folder and the hidden file, which a normal lookup refuses, both count here because only
// their existence is asked. "*" stays false although the folder has entries, as no pattern search
// takes place.
TEST_F(FileHelpers, DuringAListingOnlyAttributesAreRead) {
  dir_.Write(".hidden", "x");
  fs::create_directory(dir_.Path("folder"));
  tb::DirListingActive = true;
  EXPECT_TRUE(tb::FileExists(dir_.Path("folder")));
  EXPECT_TRUE(tb::FileExists(dir_.Path(".hidden")));
  EXPECT_FALSE(tb::FileExists(dir_.Path("*")));
  EXPECT_FALSE(tb::FileExists(dir_.Path("missing")));
}

TEST_F(FileHelpers, AttributesAndFolders) {
  dir_.Write(".hidden", "x");
  fs::create_directory(dir_.Path("folder"));
  EXPECT_TRUE(tb::FileExistsByAttributes(dir_.Path(".hidden")));
  EXPECT_TRUE(tb::FileExistsByAttributes(dir_.Path("folder")));
  EXPECT_FALSE(tb::IsFolder(dir_.Path(".hidden")));
  EXPECT_TRUE(tb::IsFolder(dir_.Path("folder")));
  // "fold?r" would match "folder" if it were expanded; false shows that wildcards are refused, not
  // searched.
  for (const std::string& p :
       {std::string(), dir_.Path("missing"), dir_.Path("*"), dir_.Path("fold?r")}) {
    EXPECT_FALSE(tb::FileExistsByAttributes(p)) << p;
    EXPECT_FALSE(tb::IsFolder(p)) << p;
  }
}

TEST(PathSplitting, FileNames) {
  struct Case { const char* path; bool whole; const char* want; };
  // The cut is four characters, not the extension: "clip.mpeg" leaves "clip.", and "abcd" leaves
  // nothing. It counts characters, not bytes: "a.città" has 7 and leaves 3, "a.c", whereas cutting
  // 4 of its 8 UTF-8 bytes would leave "a.ci".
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
  // The last dot is looked for in the whole text, so a dot in a folder name counts when the file
  // name has none: "/my.dir/song" gives "dir/song".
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
  // With two levels the parent is added only where there is one: "/Music/song.mid" gives "Music",
  // without a leading slash.
  for (auto c : {Name{"/Music/Pop/song.mid", false, "Pop"}, Name{"/Music/Pop/song.mid", true, "Music/Pop"},
                 Name{"/Music/song.mid", true, "Music"}, Name{"/song.mid", false, ""},
                 Name{"/song.mid", true, ""}, Name{"/Music/Pop/", false, "Pop"},
                 Name{"//server/share/song.mid", true, "server/share"}, Name{"song.mid", true, ""}}) {
    EXPECT_EQ(tb::GetFolderName(c.path, c.two), c.want) << c.path << " " << c.two;
  }
  struct Parent { const char* path; const char* want; };
  // A final slash is dropped before the parent is taken, so "/Music/Pop/" gives "/Music", while
  // GetFolderOfPath only cuts at the last slash and turns "/Music/" into "/Music".
  for (auto c : {Parent{"song.mid", "song.mid"}, Parent{"/Music/song.mid", "/Music"},
                 Parent{"/Music/Pop/", "/Music"}, Parent{"/Music", "/"}, Parent{"/", "/"},
                 Parent{"a//b", "a"}, Parent{"", ""}}) {
    EXPECT_EQ(tb::GetParentFolderName(c.path), c.want) << c.path;
  }
}

TEST_F(FileHelpers, SaveTextFileWritesCrLfAndReportsFailures) {
  tb::SaveTextFile(dir_.Path("lang.def"), "EN", false);
  EXPECT_EQ(dir_.Read("lang.def"), "EN\r\n");
  tb::SaveTextFile(dir_.Path("lang.def"), "IT", false);
  EXPECT_EQ(dir_.Read("lang.def"), "IT\r\n");
  EXPECT_TRUE(view_.calls.empty());

  // The folder "missing" is never created, so each write to this path fails.
  const std::string bad = dir_.Path("missing/lang.def");
  tb::SaveTextFile(bad, "EN", true);
  EXPECT_TRUE(view_.calls.empty());
  tb::SaveTextFile(bad, "EN", false);
  ASSERT_EQ(view_.calls.size(), 1u);
  EXPECT_EQ(view_.calls[0].text, "File access error.\r\nCannot save : " + bad);
  EXPECT_EQ(view_.calls[0].title, "Error!");
  EXPECT_EQ(view_.calls[0].buttons, tb::DialogBox().OKOnly());
  EXPECT_EQ(view_.calls[0].defaultButton, 0);

  EXPECT_THROW(tb::WriteTextFile(bad, "EN"), std::system_error);
  // Line breaks already in the text stay as they are; one CR LF is added at the end.
  tb::WriteTextFile(dir_.Path("w.txt"), "a\r\nb");
  EXPECT_EQ(dir_.Read("w.txt"), "a\r\nb\r\n");
}

TEST_F(FileHelpers, LoadTextFileDecodesAndKeepsTheOutTextOnFailure) {
  tb::InterfaceTexts().Set("error_title", "Errore!");
  // A known value in the out text shows that a failed read leaves it alone instead of clearing it.
  std::string text = "preset";
  const std::string missing = dir_.Path("missing.txt");
  tb::LoadTextFile(missing, text);
  EXPECT_EQ(text, "preset");
  ASSERT_EQ(view_.calls.size(), 1u);
  EXPECT_EQ(view_.calls[0].text, "File access error.\r\nCannot load : " + missing);
  EXPECT_EQ(view_.calls[0].title, "Errore!");

  tb::ReadTextFileQuiet(missing, text);
  EXPECT_EQ(text, "preset");
  tb::ReadTextFileQuiet(dir_.path(), text);  // a folder does not read either
  EXPECT_EQ(text, "preset");
  EXPECT_THROW(tb::ReadTextFile(missing, text), std::system_error);
  EXPECT_EQ(text, "preset");
  // Still the one dialog from LoadTextFile: the quiet and the throwing reader showed none.
  EXPECT_EQ(view_.calls.size(), 1u);

  dir_.Write("utf8.txt", "caff\xC3\xA8\r\n");
  tb::LoadTextFile(dir_.Path("utf8.txt"), text);
  EXPECT_EQ(text, "caff\xC3\xA8\r\n");
  // E8 followed by a space is not valid UTF-8, so the whole file is read as Windows-1252: E8
  // becomes C3 A8 and 80, the euro sign, becomes E2 82 AC.
  dir_.Write("ansi.txt", "caff\xE8 \x80");
  tb::ReadTextFile(dir_.Path("ansi.txt"), text);
  EXPECT_EQ(text, "caff\xC3\xA8 \xE2\x82\xAC");
}

TEST_F(FileHelpers, ByteArrays) {
  // The length is given because the literal holds a NUL, at which a plain C string would end after
  // two bytes. The three bytes load as four elements, the last being the added 0.
  dir_.Write("three.bin", std::string("\x01\xFF\x00", 3));
  std::vector<uint8_t> bytes;
  tb::LoadFileToByteArray(dir_.Path("three.bin"), bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x01, 0xFF, 0x00, 0x00}));

  dir_.Write("ten.bin", "0123456789");
  // Two bytes replace ten, so any tail of the old content would show.
  tb::SaveByteArrayToFile(dir_.Path("ten.bin"), {0xAB, 0xCD});
  EXPECT_EQ(dir_.Read("ten.bin"), "\xAB\xCD");

  EXPECT_THROW(tb::LoadFileToByteArray(dir_.Path("missing.bin"), bytes), std::system_error);
  EXPECT_THROW(tb::SaveByteArrayToFile(dir_.Path("missing/x.bin"), {1}), std::system_error);
}

// The index answers as the direct search does, and sees a folder that changed since.
TEST_F(FileHelpers, CompanionIndexAnswersAsTheSearchAndFollowsTheFolder) {
  dir_.Write("song.TTL", "x");
  dir_.Write("song.Ttl", "x");
  dir_.Write("other.ttl", "x");
  std::filesystem::create_directories(dir_.Path("folder.ttl"));
  tb::CompanionFileIndex index;
  // Asks the index and the direct search, fails if they differ, and returns the direct answer with
  // "" for none; each check below therefore covers both.
  const auto both = [&](const std::string& base, const std::string& ext) {
    const auto direct = tb::FindCompanionFile(dir_.Path(base), ext);
    EXPECT_EQ(index.Find(dir_.Path(base), ext), direct) << base << ext;
    return direct.value_or("");
  };
  // No exact song.ttl exists yet and two names match in another case; the expected one is first in
  // byte order, as "T" (0x54) comes before "t" (0x74).
  EXPECT_EQ(both("song", ".ttl"), dir_.Path("song.TTL")) << "the first name of another case";
  EXPECT_EQ(both("folder", ".ttl"), "") << "a folder is no companion";
  EXPECT_EQ(both("none", ".ttl"), "");
  dir_.Write("song.ttl", "x");
  EXPECT_EQ(both("song", ".ttl"), dir_.Path("song.ttl")) << "the exact name first, once it is there";
  std::filesystem::remove(dir_.Path("other.ttl"));
  EXPECT_EQ(both("other", ".TTL"), "");
  // Base and extension are simply joined, so this asks for "songttl".
  EXPECT_EQ(both("song", "ttl"), "") << "an extension without its dot";
}

// A lookup may take the listing as it stands when its folder was looked at since a given time:
// a file that came after that look is seen only by a lookup that asks for a later one (or
// for none, the default), and a lookup in another folder looks at that folder.
TEST_F(FileHelpers, CompanionIndexTakesAListingLookedAtSinceTheTimeGiven) {
  std::filesystem::create_directories(dir_.Path("other"));
  tb::CompanionFileIndex index;
  using Clock = tb::CompanionFileIndex::Clock;
  // Taken before the first lookup, so every look the index makes in this test counts as made since
  // then.
  const Clock::time_point start = Clock::now();
  const auto find = [&](const std::string& base, std::string_view ext, Clock::time_point since) {
    return index.FindEach(dir_.Path(base), {ext}, since)[0].value_or("");
  };
  EXPECT_EQ(find("song", ".cdg", start), "");
  dir_.Write("song.cdg", "x");
  dir_.Write("other/song.cdg", "x");
  EXPECT_EQ(find("song", ".cdg", start), "") << "the listing looked at since the start";
  EXPECT_EQ(find("other/song", ".cdg", start), dir_.Path("other/song.cdg")) << "another folder";
  // The index keeps one folder's listing. The lookup in "other" replaced it, so this folder has to
  // be listed again and song.cdg appears even with the old time.
  EXPECT_EQ(find("song", ".cdg", start), dir_.Path("song.cdg")) << "the folder listed again after the other";
  dir_.Write("song.lrc", "x");
  EXPECT_EQ(find("song", ".lrc", Clock::now()), dir_.Path("song.lrc")) << "a look asked for after the file came";
  dir_.Write("song.srt", "x");
  // The default time is later than any look can be, so the folder is checked again.
  EXPECT_EQ(index.Find(dir_.Path("song"), ".srt"), dir_.Path("song.srt")) << "by default";
}

}  // namespace
