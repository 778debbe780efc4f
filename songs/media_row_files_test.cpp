/*
 * Checks the cell text rules, the rename and delete operations and the F10 list helpers. The file
 * operations run on real files in temporary folders beside a song database, and each test looks at
 * both sides: what is on disk and how many songs still name the path. The F10 tests cover list
 * file names, renames and the conversion between grid rows and entries.
 */
#include "songs/media_row_files.h"

#include <filesystem>

#include "songdb/song_record_maintenance.h"
#include "songs/media_f10_lists.h"
#include "songs/test_support.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using testing::SongsTest;
using testing::TempFolder;
namespace fs = std::filesystem;

TEST(MediaCellText, NormalisedAsTheEditorAsks) {
  struct Case {
    const char* typed;
    bool fileName;
    const char* want;
  };
  // The numeric cases run with the limits -12 to 12. 7.5 and 2.5 lie halfway and go to the even
  // neighbours 8 and 2; -0.2 rounds to a negative zero, which has to print as plain "0". Text
  // without a number counts as 0, but empty text stays empty.
  for (const Case& c : {Case{"7.5", false, "8"}, Case{"2.5", false, "2"}, Case{"40", false, "12"}, Case{"-40", false, "-12"},
                        Case{"abc", false, "0"}, Case{"", false, ""}, Case{"-0.2", false, "0"},
                        Case{"Live", true, "Live.mp3"}, Case{"Live.Mp3", true, "Live.Mp3"}, Case{"a?b:c", true, "a_b_c.mp3"},
                        Case{"x/y.mp3", true, "x_y.mp3"}}) {
    // The file name mode has numeric off, so its zero maximum and minimum are not applied.
    const CellEditorMode mode = c.fileName ? CellEditorMode{false, false, 0, 0, true, true, true} : kKeyCellEditor;
    EXPECT_EQ(NormaliseCellText(c.typed, mode, "/m/Song.MP3"), c.want) << c.typed;
  }
}

// The members are built in the order declared: data must stand before xdg, which takes its path.
// With XDG_DATA_HOME pointing there, the trash lies inside the temporary folder and the test can
// read what was moved into it.
class MediaRowFiles : public SongsTest {
 protected:
  TempFolder media;
  TempFolder data{"tb_explorer_trash"};
  testing::EnvVar xdg{"XDG_DATA_HOME", data.path().c_str()};
  // Passing false deletes nothing, so this serves as a plain count.
  int64_t SongsOf(const std::string& path) const { return DeleteSongByFile(path, false); }
};

TEST_F(MediaRowFiles, RenameNeverReplacesAndTheSongsFollow) {
  const std::string song = media.Write("Song.mp3", "a"), other = media.Write("Other.mp3", "b");
  AddSongs({{1, "Song", song, "MP3"}});
  EXPECT_FALSE(RenameExplorerFile(song, "Other.mp3"));  // taken
  EXPECT_EQ(media.Read("Other.mp3"), "b");
  // A refused rename must leave the record on the old path.
  EXPECT_EQ(SongsOf(song), 1);
  EXPECT_FALSE(RenameExplorerFile(song, "../up.mp3"));
  const auto renamed = RenameExplorerFile(song, "Live.mp3");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(*renamed, media.Path("Live.mp3"));
  EXPECT_EQ(media.Read("Live.mp3"), "a");
  EXPECT_EQ(SongsOf(song), 0);
  EXPECT_EQ(SongsOf(*renamed), 1);
  EXPECT_FALSE(RenameExplorerFile(song, "Again.mp3"));  // gone already
}

TEST_F(MediaRowFiles, DeletedFilesGoToTheTrashBeforeTheirSongs) {
  const std::string song = media.Write("Gone.kar", "k");
  // Two songs share one file, so a single delete has to remove both records.
  AddSongs({{1, "Gone", song, "KAR"}, {2, "Gone too", song, "KAR"}});
  EXPECT_EQ(DeleteExplorerFile(media.Path("Missing.kar")), FileDeletion::Missing);
  EXPECT_EQ(DeleteExplorerFile(song), FileDeletion::Deleted);
  EXPECT_FALSE(fs::exists(song));
  EXPECT_EQ(SongsOf(song), 0);
  EXPECT_EQ(testing::ReadBytes(data.Path("Trash/files/Gone.kar")), "k");

  // A file the trash refuses keeps its songs.
  const std::string kept = media.Write("locked/Kept.kar", "k");
  AddSongs({{1, "Kept", kept, "KAR"}});
  // Moving a file out of a folder needs write permission on that folder. Execute permission stays,
  // so the file is still found and the result is Refused, not Missing.
  fs::permissions(media.Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  const FileDeletion result = DeleteExplorerFile(kept);
  // Restored before any check or early return, so that the folder can be cleaned up whatever the
  // outcome.
  fs::permissions(media.Path("locked"), fs::perms::owner_all);
  if (::geteuid() == 0) return;  // root moves it all the same
  EXPECT_EQ(result, FileDeletion::Refused);
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(SongsOf(kept), 1);
}

TEST(MediaF10Lists, FilesNamesAndRenames) {
  TempFolder dir;
  dir.Write("Party.F10list", "x");
  dir.Write("gig.F10LIST", "x");
  dir.Write("New_F10List.f10list", "x");
  dir.Write("notes.txt", "x");
  const auto files = F10ListFiles(dir.path());
  // The order is by byte value, so capitals come before the lower-case "gig".
  EXPECT_EQ(files, (std::vector<std::string>{"New_F10List.f10list", "Party.F10list", "gig.F10LIST"}));
  EXPECT_EQ(ProposeF10ListName(files), "New_F10List_1");
  EXPECT_EQ(ProposeF10ListName({"New_F10List.f10list", "New_F10List_1.f10list"}), "New_F10List_2");
  // Only the numbered name is taken here, so the plain one is proposed.
  EXPECT_EQ(ProposeF10ListName({"New_F10List_1.f10list"}), "New_F10List");
  EXPECT_EQ(F10ListFilePath("/l", "a/b:c"), "/l/a_b_c.F10list");
  EXPECT_EQ(F10ListFilePath("/l", ".."), "/l/_...F10list");
  EXPECT_EQ(F10FolderLabel("/home/user/lists"), "/home/user/lists");
  EXPECT_EQ(F10FolderLabel("/home/performer/Documents/TamboroPro/USER"), "../Documents/TamboroPro/USER");

  EXPECT_EQ(RenameF10ListFile(dir.Path("Party.F10list"), "Party"), F10Rename::Exists);
  // The existing file is "gig.F10LIST": a name that differs only in the case of its extension
  // counts as taken.
  EXPECT_EQ(RenameF10ListFile(dir.Path("Party.F10list"), "gig.f10list"), F10Rename::Exists);
  // Nothing is left of the name once the extension is taken off.
  EXPECT_EQ(RenameF10ListFile(dir.Path("Party.F10list"), ".F10LIST"), F10Rename::Nothing);
  EXPECT_EQ(RenameF10ListFile(dir.Path("Party.F10list"), "Gig2.f10list"), F10Rename::Renamed);
  EXPECT_TRUE(fs::exists(dir.Path("Gig2.F10List")));
  EXPECT_EQ(RenameF10ListFile(dir.Path("Party.F10list"), "Again"), F10Rename::Failed);
}

TEST(MediaF10Lists, GridRowsAndEntries) {
  const FileEntry before{"old", "/x", "MID", 9, false, "", 4, 0};
  struct Case {
    const char* path;
    const char* type;
  };
  // The type is the first three characters of the extension with their case kept, "mpeg" giving
  // "mpe". Without an extension they come from the file name, "README" giving "REA".
  for (const Case& c : {Case{"/m/Song.mid", "mid"}, Case{"/m/Clip.mpeg", "mpe"}, Case{"/m/README", "REA"}}) {
    const FileEntry e = F10EntryOfRow({"M", "Title", "-3", "note", c.path, "12", "True"}, before);
    EXPECT_EQ(e.FileType, c.type) << c.path;
    EXPECT_EQ(e.KeyNumber, -3);
    EXPECT_EQ(e.SongID, 12);
    EXPECT_TRUE(e.IsKaraoke);
    EXPECT_EQ(e.ListNumber, 4);  // left as it was
    EXPECT_EQ(F10RowOfEntry(e)[1], "Title");
  }
  // The list number 10 has no column in the row, which is why the way back takes it from the
  // earlier entry.
  EXPECT_EQ(F10RowOfEntry({"T", "/m/a.kar", "KAR", 0, false, "n", 10, 2}),
            (MediaGridModel::Row{"M", "T", "2", "n", "/m/a.kar", "0", "False"}));
}

}  // namespace
}  // namespace tb
