/*
 * Checks how paths become keys and how the edits table and its file follow each other. A Python
 * helper reads and writes the same file, so the byte layout is tested against a second
 * implementation and not only against itself. The remaining tests cover short, missing and
 * unwritable files.
 */
#include "songs/media_saved_edits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "songs/media_files_test_support.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using testing::MediaFilesPython;
using testing::TempFolder;

TEST(SavedEditKeys, ShortPathsArePaddedAndLongOnesHashed) {
  const std::string ten = "/m/abc.mid";
  EXPECT_EQ(SavedEditKey(ten), std::string(54, '\0') + ten);
  // 1 + 59 + 4 bytes make exactly 64, the longest path that is kept as it is, with neither padding
  // nor hash.
  const std::string exact = "/" + std::string(59, 'a') + ".mid";
  EXPECT_EQ(SavedEditKey(exact), exact);

  // Two long paths with the same last 64 characters no longer share one key.
  const std::string tail = "/" + std::string(63, 'x');
  // Each path has 68 bytes and differs from the other only in the first four, outside the tail
  // that goes into the key. Only the hash separates them.
  const std::string one = "/one" + tail, two = "/two" + tail;
  const std::string k1 = SavedEditKey(one), k2 = SavedEditKey(two);
  EXPECT_EQ(k1.size(), kSavedEditFieldBytes);
  EXPECT_EQ(k1.substr(0, 32), std::string(32, 'x'));
  EXPECT_NE(k1, k2);
  EXPECT_EQ(k1, SavedEditKey(one));

  // A character the code page cannot hold would meet another path's "?".
  EXPECT_NE(SavedEditKey("/m/日本.mid"), SavedEditKey("/m/中文.mid"));
  EXPECT_EQ(SavedEditKey("/m/Perché.mid").size(), kSavedEditFieldBytes);
  // The é takes one byte in the code page, so the path has 13 bytes and starts after 51 NULs.
  EXPECT_EQ(SavedEditKey("/m/Perché.mid").substr(51), "/m/Perch\xE9.mid");
}

// The order of the members matters: file is built from dir, and table from file.
class SavedEdits : public ::testing::Test {
 protected:
  TempFolder dir;
  std::string file = dir.Path("mediasaves.tmsvs");
  SavedEditsTable table{file};
  size_t FileSize() const { return std::filesystem::file_size(file); }
};

TEST_F(SavedEdits, KeyThenNoteMakeOneRecordThatPythonReads) {
  ASSERT_TRUE(table.StoreSavedEdit("/m/Song.mid", -3, ""));
  EXPECT_EQ(FileSize(), 130u);
  // The same key again replaces its record, so the file does not grow.
  ASSERT_TRUE(table.StoreSavedEdit("/m/Song.mid", -3, "capo 2 – slow"));
  EXPECT_EQ(FileSize(), 130u);
  // Of the 80 characters, 64 are kept.
  ASSERT_TRUE(table.StoreSavedEdit("/m/Other.kar", 12, std::string(80, 'n')));
  EXPECT_EQ(FileSize(), 260u);
  EXPECT_EQ(MediaFilesPython({"read-saves", file}), "/m/Song.mid|capo 2 – slow|-3\n/m/Other.kar|" + std::string(64, 'n') + "|12");

  SavedEditsTable again(file);
  again.LoadSavedEdits();
  ASSERT_EQ(again.Records().size(), 2u);
  EXPECT_EQ(again.Records()[0], (SavedEdit{SavedEditKey("/m/Song.mid"), "capo 2 – slow", -3}));
  EXPECT_EQ(again.Records()[1].note, std::string(64, 'n'));
}

TEST_F(SavedEdits, PythonWrittenFileLoadsAndDropsRecordsWithoutEdits) {
  // The arguments after the file are groups of path, note and shift. Of the four records only
  // "/m/a.mid" has neither note nor shift; "/m/b.mp3" with a blank note stays because of its shift
  // of 5.
  MediaFilesPython({"write-saves", file, "/m/a.mid", "", "0", "/m/b.mp3", "  ", "5", "/m/c.kar", "live", "0",
                    "/m/b.mp3", "second", "7"});
  table.LoadSavedEdits();
  ASSERT_EQ(table.Records().size(), 3u);
  EXPECT_EQ(table.Records()[0].keyShift, 5);
  EXPECT_EQ(table.Lookup().at(SavedEditKey("/m/b.mp3")), 0u);  // the first of two counts
  EXPECT_EQ(FileSize(), 390u);  // written again without the empty record

  // Storing over duplicates keeps one record for the key.
  ASSERT_TRUE(table.StoreSavedEdit("/m/b.mp3", 0, ""));
  EXPECT_EQ(MediaFilesPython({"read-saves", file}), "/m/b.mp3||0\n/m/c.kar|live|0");
  // Now both remaining records are without an edit, so the next load removes the file itself.
  ASSERT_TRUE(table.StoreSavedEdit("/m/c.kar", 0, " "));
  SavedEditsTable later(file);
  later.LoadSavedEdits();  // nothing left that carries an edit
  EXPECT_TRUE(later.Records().empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SavedEdits, ShortOrMissingFilesAreLeftAlone) {
  table.LoadSavedEdits();
  EXPECT_TRUE(table.Records().empty());
  // One byte short of a record: the load must neither rewrite nor delete such a file.
  tb::testing::WriteBytes(file, std::string(129, 'x'));
  table.LoadSavedEdits();
  EXPECT_TRUE(table.Records().empty());
  EXPECT_EQ(FileSize(), 129u);
  // A record and a stray remainder: the remainder is ignored.
  const std::string record = SavedEditBytes({SavedEditKey("/m/x.mid"), "n", 2});
  tb::testing::WriteBytes(file, record + "zz");
  table.LoadSavedEdits();
  ASSERT_EQ(table.Records().size(), 1u);
  EXPECT_EQ(table.Records()[0].keyShift, 2);
}

TEST(SavedEditsFile, AFailedStoreKeepsTheEditInTheTable) {
  TempFolder dir;
  // Neither reading nor replacing the file can succeed while a folder has its name.
  dir.Write("mediasaves.tmsvs/kept", "x");  // a folder where the file should be
  SavedEditsTable table(dir.Path("mediasaves.tmsvs"));
  EXPECT_FALSE(table.StoreSavedEdit("/m/b.mid", 2, "new"));
  ASSERT_EQ(table.Records().size(), 1u);
  EXPECT_EQ(table.Records()[0].note, "new");
  EXPECT_EQ(dir.Read("mediasaves.tmsvs/kept"), "x");
  // Loading clears the table before it reads, so the edit that never reached the disk is gone.
  table.LoadSavedEdits();
  EXPECT_TRUE(table.Records().empty());
}

}  // namespace
}  // namespace tb
