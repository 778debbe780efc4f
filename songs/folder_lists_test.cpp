#include "songs/folder_lists.h"

#include <filesystem>
#include <fstream>

#include "songs/songs_events.h"
#include "songs/test_support.h"

namespace tb {
namespace {

using testing::ListedTitles;
using testing::SongsTest;

// Small but real song files: a Standard MIDI File, a KAR, an MP3 frame, documents.
const std::string kMidi("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0", 26);
// The length is given, as for kMidi, whose zero bytes would otherwise end the string early.
const std::string kMp3("\xff\xfb\x90\x64", 4);

class FolderLists : public SongsTest {
 protected:
  // Files already in the folder stay, so a second call adds to them.
  std::string MakeFolder(const std::vector<std::pair<std::string, std::string>>& files) const {
    const std::string folder = docs.Path("songs");
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    return folder;
  }
};

TEST_F(FolderLists, AFolderOfSongsFillsTheGrid) {
  // Seven of these nine belong in the list; notes.doc has no listed extension and .hidden.mid is a
  // hidden name.
  const std::string folder = MakeFolder({{"b groove.mid", kMidi}, {"A Song.KAR", kMidi}, {"c live.mp3", kMp3},
                                         {"d words.txt", "la la\r\n"}, {"e sheet.pdf", "%PDF-1.4\n"},
                                         {"f cover.jpg", "\xff\xd8\xff"}, {"g long.midi", kMidi},
                                         {"notes.doc", "x"}, {".hidden.mid", kMidi}});
  // A folder whose name fits the pattern, to show that only regular files are taken.
  std::filesystem::create_directories(folder + "/sub.mid");
  Aggiornafiles(folder, 41);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"A Song", "b groove", "c live", "d words", "e sheet",
                                                      "f cover", "g long."}));
  const GridEntryArray& e = SongLists().GridEntries;
  EXPECT_EQ(e.At(0, 0).FileType, "KAR");
  EXPECT_EQ(e.At(0, 0).FilePath, folder + "/A Song.KAR");
  // The seventh file: with five rows to a column it goes to row 1 of the second column.
  EXPECT_EQ(e.At(1, 1).FileType, "MID");  // .midi
  EXPECT_EQ(e.At(0, 0).SongID, 0);
  EXPECT_EQ(e.At(0, 0).ListNumber, 0);
  EXPECT_EQ(SongLists().ShownListNumber, 41);
  const SongGridModel& g = FilesGrid();
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.PictureAlignment(), 8);
  EXPECT_EQ(g.Cell(2, 0).ForeColor, Settings().Audiocol);
  EXPECT_EQ(g.Cell(3, 0).ForeColor, Settings().Textcol);
  EXPECT_EQ(g.Cell(4, 0).ForeColor, Settings().IMGsongcol);
  EXPECT_EQ(g.Cell(0, 0).Picture, CellPicture::None);
  // The same folder as list 44, the one slot whose songs get the Kar picture.
  Aggiornafiles(folder, 44);
  EXPECT_EQ(FilesGrid().Cell(0, 0).Picture, CellPicture::Kar);
}

TEST_F(FolderLists, ACdgHidesOnlyItsOwnMp3) {
  UseOneList();
  // Sorted, the names are one.cdg, one.MP3, two.cdg, twox.mp3. The first pair becomes one row,
  // while twox.mp3 differs from two.cdg in length and keeps its own.
  const std::string folder = MakeFolder({{"one.cdg", "g"}, {"one.MP3", kMp3}, {"two.cdg", "g"}, {"twox.mp3", kMp3}});
  Aggiornafiles(folder, 42);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"one", "two", "twox"}));
  EXPECT_EQ(SongLists().GridEntries.At(0, 0).FilePath, folder + "/one.mp3");
  EXPECT_EQ(SongLists().GridEntries.At(0, 0).FileType, "cdg");
  EXPECT_EQ(FilesGrid().Rows(), 5);  // the shape follows the files
}

TEST_F(FolderLists, AMissingFolderIsReportedAndKept) {
  std::vector<int> picks;
  // Ends the connection when the test is over, so the lambda can't be called once picks is gone.
  QObject context;
  QObject::connect(&songs::Events(), &songs::SongsEvents::FolderPickRequested, &context,
                   [&](uint8_t slot) { picks.push_back(slot); });
  const std::string gone = docs.Path("unplugged/disk");
  Settings().DefaultFolder = gone;
  Aggiornafiles(gone, 41);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "'" + gone + "'Invalid path. Choose a path for your files.");
  EXPECT_EQ(box.calls[0].title, "Error!");
  EXPECT_EQ(Settings().DefaultFolder, gone);
  EXPECT_EQ(SongLists().CurrentSlot, 41);
  EXPECT_FALSE(FilesGrid().Visible());
  EXPECT_EQ(picks, std::vector<int>{41});
  // The marker for a forgotten folder takes the same way as a missing disk: it can't be listed, so
  // slot 42 asks for a folder too.
  Aggiornafiles("<empty>", 42);
  EXPECT_EQ(picks, (std::vector<int>{41, 42}));
}

TEST_F(FolderLists, AFolderWithoutSongsShowsAnEmptyList) {
  // Filled once before the file is removed, so the test shows that the old title leaves the grid.
  Aggiornafiles(MakeFolder({{"a.mid", kMidi}}), 41);
  std::filesystem::remove(docs.Path("songs/a.mid"));
  Aggiornafiles(docs.Path("songs"), 41);
  EXPECT_TRUE(ListedTitles().empty());
  EXPECT_TRUE(FilesGrid().Cell(0, 0).Text.empty());
}

TEST_F(FolderLists, ClearingForgetsTheFolderOnlyOnYes) {
  Settings().DefaultFolder = "/music";
  SongLists().CurrentSlot = 41;
  // Any answer but 1 counts as a refusal and must leave both the setting and the current slot
  // alone.
  box.answer = 2;
  ClearFolderList("1");
  EXPECT_EQ(Settings().DefaultFolder, "/music");
  EXPECT_EQ(SongLists().CurrentSlot, 41);
  box.answer = 1;
  ClearFolderList("1");
  EXPECT_EQ(Settings().DefaultFolder, "<empty>");
  EXPECT_EQ(SongLists().CurrentSlot, 0);
}

}  // namespace
}  // namespace tb
