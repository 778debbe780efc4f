/*
 * Checks the index file in both directions: text built from a grid is read by a Python script and
 * by ParseMediaIndex, and a file written by the script is read back here. Hand-made texts then
 * cover counts that do not fit the paths, and the last test covers writes that must leave the disk
 * as it was. Files are made in temporary folders, so the real index in the program's data folder
 * is not touched.
 */
#include "songs/media_index_file.h"

#include <gtest/gtest.h>

#include "songs/media_files_test_support.h"
#include "songs/media_grid_model.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using testing::MediaFilesPython;
using testing::TempFolder;

TEST(MediaIndexFile, GridRoundTripsThroughPython) {
  TempFolder dir;
  MediaGridModel grid;
  // The comma and the non-ASCII letters must survive; inside quotes a comma does not end the
  // value.
  std::vector<std::string> found{"", "/m/b/Zeta.mid", "/m/Ärger über.kar", "/m/a,b.mp3"};
  grid.FillRowsFromList(found, 0);
  // Without the trim the fill's spare row would be written as an empty path and the count would be
  // 5.
  grid.TrimTrailingRow();
  const std::string file = dir.Path("mediaindex.idx");
  ASSERT_TRUE(WriteMediaIndexFile(file, grid.BuildIndexList("/m")));
  // Eleven bytes are the first two lines: five for the quoted 4 with its CR LF and six for the
  // quoted folder.
  EXPECT_EQ(tb::testing::ReadBytes(file).substr(0, 11), "\"4\"\r\n\"/m\"\r\n");
  EXPECT_EQ(MediaFilesPython({"read-index", file}), "4\n/m\n/m/b/Zeta.mid\n/m/Ärger über.kar\n/m/a,b.mp3");

  MediaFilesPython({"write-index", file, "3", "/x/y", "/x/y/one.mid", "/x/y/z/Two, three.MP3"});
  const auto index = ReadMediaIndexFile(file);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->folder, "/x/y");
  EXPECT_EQ(index->rows, 3);
  EXPECT_EQ(index->paths, (std::vector<std::string>{"/x/y/one.mid", "/x/y/z/Two, three.MP3"}));
  EXPECT_TRUE(index->complete);
}

TEST(MediaIndexFile, QuotesGoBareAndWhatNoFormHoldsIsLeftOut) {
  // The 7 given here is not used, as the count comes from the paths written: three of the six fit
  // a form, plus one for the header row, gives 4. The line feed, the quote with a comma and the
  // leading quote drop out; a carriage return inside a name stays.
  const MediaIndexLines lines{"7",          "/m/\"live\"",        "/m/say \"hi\".mid", "/m/ok.kar", "/m/two\nlines.mp3",
                              "/m/cr\r.mp3", "/m/\"a\", b\".mid", "\"lead.mid",     ""};
  const auto index = ParseMediaIndex(MediaIndexText(lines));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->folder, "/m/\"live\"");
  EXPECT_EQ(index->rows, 4);
  EXPECT_EQ(index->paths, (std::vector<std::string>{"/m/say \"hi\".mid", "/m/ok.kar", "/m/cr\r.mp3"}));
  EXPECT_TRUE(index->complete);
  // A folder no form holds is written empty rather than cut.
  EXPECT_EQ(ParseMediaIndex(MediaIndexText({"1", "/m/\"a\", b", ""}))->folder, "");
}

TEST(MediaIndexFile, CountsThatDisagreeWithTheFile) {
  struct Case {
    const char* text;
    int rows;
    size_t paths;
    bool complete;
  };
  // The paths wanted are the rounded count less one, limited to those held: 9 wants 8, finds 1 and
  // is incomplete, while 2.6 rounds to 3 and takes 2. A count that is no number wants none, so
  // that result is complete with just the header row.
  for (const Case& c : {
           Case{"\"9\"\r\n\"/m\"\r\n\"/m/a.mid\"\r\n", 2, 1, false},        // announces more than it holds
           Case{"\"2\"\r\n\"/m\"\r\n\"/m/a.mid\"\r\n\"/m/b.mid\"\r\n", 2, 1, true},  // holds more
           Case{"\"2.6\"\r\n\"/m\"\r\n\"/m/a.mid\"\r\n\"/m/b.mid\"\r\n", 3, 2, true},  // rounded
           Case{"\"2\"\r\n\"/m\"\r\n\"\"\r\n", 2, 1, true},                   // an empty scan
           Case{"\"x\"\r\n\"/m\"\r\n", 1, 0, true},
           Case{"\"99999999999999999999\"\r\n\"/m\"\r\n", 1, 0, false},
       }) {
    const auto index = ParseMediaIndex(c.text);
    ASSERT_TRUE(index) << c.text;
    EXPECT_EQ(index->rows, c.rows) << c.text;
    EXPECT_EQ(index->paths.size(), c.paths) << c.text;
    EXPECT_EQ(index->complete, c.complete) << c.text;
  }
  // One line holds the count but no folder, so there is no index at all.
  EXPECT_FALSE(ParseMediaIndex("\"3\"\r\n"));
  EXPECT_FALSE(ReadMediaIndexFile("/nonexistent/mediaindex.idx"));
}

TEST(MediaIndexFile, AFailedOrEmptyWriteKeepsTheOldFile) {
  TempFolder dir;
  const std::string file = dir.Write("mediaindex.idx", "\"2\"\r\n\"/old\"\r\n\"/old/a.mid\"\r\n");
  // A list under three elements holds no scan; the call reports success without touching the file.
  EXPECT_TRUE(WriteMediaIndexFile(file, MediaIndexLines{"", ""}));  // no scan in this run
  EXPECT_EQ(ReadMediaIndexFile(file)->folder, "/old");
  // A target that cannot be replaced (here a folder in its place) fails and stays as it was.
  const std::string blocked = dir.Path("blocked.idx");
  // A folder with a file in it stands where the index should go, so the replacement has to fail.
  dir.Write("blocked.idx/kept", "x");
  EXPECT_FALSE(WriteMediaIndexFile(blocked, MediaIndexLines{"2", "/new", "/new/b.mid", ""}));
  EXPECT_EQ(dir.Read("blocked.idx/kept"), "x");
  // The two entries are the old index file and the blocked.idx folder.
  EXPECT_EQ(dir.EntryCount(), 2u);  // no temporary left behind
}

}  // namespace
}  // namespace tb
