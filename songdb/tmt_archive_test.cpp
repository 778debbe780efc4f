/*
 * Checks the archive functions against outside zip tools in both directions: archives made here
 * are opened with unzip, and archives made with zip are extracted here. The fixture fills the
 * shared track table, song settings and temp folder path, which the functions read instead of
 * taking them as arguments. Each test then compares the names and contents of the files that came
 * out.
 */
#include "songdb/tmt_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/audio_song_state.h"
#include "core/named_paths.h"
#include "settings/program_settings.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using tb::testing::TempFolder;

// Gives 0 when the command succeeds, with its output discarded. A missing tool also gives a
// nonzero result, so a check for failure means something only beside a check for success with the
// same tool.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A multitrack song of three tracks loaded from a folder, with its header in TMP.
class TmtArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().TempFolderPath = tmp.path();
    // Each track has its own length and letter (1000 a, 1001 b, 1002 c), so swapped or cut
    // contents show up.
    for (int i = 0; i < 3; ++i) {
      const std::string name = std::string("Track") + char('0' + i) + ".mp3";
      MultitrackTrack()[size_t(i)].TrackName = name;
      MultitrackTrack()[size_t(i)].TrackPath = song.Write(name, std::string(1000 + size_t(i), char('a' + i)));
    }
    MultitrackPlayerMap().TrackCount = 3;
    TmtHeader h;
    h.Title = "Band";
    h.MainTrack = "Track0.mp3";
    // CreateTmtArchive takes the header from the temp folder, so it has to be there before any
    // test packs.
    ASSERT_TRUE(WriteTmtHeader(tmp.Path("_tmtheader.h"), h));
    CurrentSongSettings().LinkedMedia = song.Write("cover.jpg", "jpeg");
    CurrentSongSettings().LinkedTextFile = song.Write("words.txt", "la la");
  }
  // One folder serves as the program's temp folder, one holds the song's files, and one receives
  // archives and extracted files.
  TempFolder tmp{"tb_tmt_tmp"}, song{"tb_tmt_song"}, out{"tb_tmt_out"};
};

TEST(TmtEntryKinds, ByNameAlone) {
  EXPECT_EQ(TmtEntryKindOf("SONG.Mp3"), TmtEntryKind::Track);
  EXPECT_EQ(TmtEntryKindOf("b.wav"), TmtEntryKind::Track);
  EXPECT_EQ(TmtEntryKindOf("_tmtheader.h"), TmtEntryKind::Header);
  EXPECT_EQ(TmtEntryKindOf("cover.jpg"), TmtEntryKind::Companion);
  EXPECT_EQ(TmtEntryKindOf("tmt_syn.ttx"), TmtEntryKind::Companion);
}

TEST_F(TmtArchive, OursListsAndExtractsWithUnzipUnderThePassword) {
  // Tracks 0 and 2 are flagged, with the picture but not the text. Track1.mp3 and words.txt must
  // therefore be missing below, while the header comes without being asked for.
  TmtTrackFlags save{};
  save[0] = save[2] = true;
  const std::string tmt = out.Path("band.tmt");
  CreateTmtArchive(tmt, true, false, save);
  EXPECT_EQ(Shell("unzip -P pelargoniumbox -t " + tmt), 0);
  EXPECT_NE(Shell("unzip -P wrong -t " + tmt), 0) << "the entries are encrypted";
  ASSERT_EQ(Shell("unzip -P pelargoniumbox -o " + tmt + " -d " + out.Path("x")), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out.Path("x"))) names.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Track0.mp3", "Track2.mp3", "_tmtheader.h", "cover.jpg"}));
  EXPECT_EQ(out.Read("x/Track2.mp3"), std::string(1002, 'c'));
  EXPECT_EQ(TmtText(ReadTmtHeader(out.Path("x/_tmtheader.h")).Title), "Band");
}

TEST_F(TmtArchive, ExtractionTakesFlaggedTracksByExactNameAndNeverLeavesTheFolder) {
  // Made by zip -P, with hostile names besides the song's entries.
  const std::string src = song.path();
  fs::create_directories(song.Path("sub"));
  song.Write("sub/art.gif", "gif");
  song.Write("Bass.mp3", "upper");
  // The -y switch below makes zip store this as a link instead of following it, so the archive
  // really holds a link entry.
  fs::create_symlink("/etc/passwd", song.Path("link.txt"));
  const std::string tmt = out.Path("theirs.tmt");
  ASSERT_EQ(Shell("cd " + src + " && cp " + tmp.Path("_tmtheader.h") + " . && zip -P pelargoniumbox -y " + tmt +
                  " Track0.mp3 Track1.mp3 Track2.mp3 _tmtheader.h cover.jpg sub/art.gif Bass.mp3 link.txt"),
            0);
  // Entries that climb out or are absolute, added by rewriting names in place.
  ASSERT_EQ(Shell("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'a'); "
                  "[z.writestr(n, 'x') for n in ('../../evil.txt', '/abs.txt', '..', 'a/../../up.txt')]\" " + tmt),
            0);
  // Slot 1 now matches no entry: Bass.mp3 differs in case, and Track1.mp3 is no longer a name of
  // the song. Of the two flagged tracks only Track0.mp3 can come out.
  MultitrackTrack()[1].TrackName = "bass.mp3";  // the case differs from the entry Bass.mp3
  TmtTrackFlags flags{};
  flags[0] = flags[1] = true;
  ExtractTmtTracks(tmt, out.Path("x"), flags, false, false);
  std::vector<std::string> names;
  // The recursive walk would also list a folder named sub, so the expected names show that the
  // entry was written flat.
  for (const auto& e : fs::recursive_directory_iterator(out.Path("x"))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Track0.mp3", "art.gif", "cover.jpg"}))
      << "no header, no unflagged or mismatched track, the sub folder's file by base name, no link";
  // Seen from out/x, "../../evil.txt" would land beside the out folder and "a/../../up.txt" inside
  // it. These places are looked at directly, as the listing of x cannot show them.
  EXPECT_FALSE(fs::exists(out.Path("evil.txt")));
  EXPECT_FALSE(fs::exists(fs::path(out.path()).parent_path() / "evil.txt"));
  EXPECT_FALSE(fs::exists(out.Path("up.txt")));

  // Tracks only, with the header asked: the header alone.
  ExtractTmtTracks(tmt, out.Path("y"), TmtTrackFlags{}, true, true);
  EXPECT_TRUE(fs::exists(out.Path("y/_tmtheader.h")));
  EXPECT_FALSE(fs::exists(out.Path("y/cover.jpg")));
}

// The archive is made without a password, while ExtractTmtTracks passes the configured one as
// usual; the contents must come out unchanged.
TEST_F(TmtArchive, ArchivesWithoutAPasswordOpenToo) {
  const std::string tmt = out.Path("plain.tmt");
  ASSERT_EQ(Shell("cd " + song.path() + " && zip " + tmt + " Track0.mp3 cover.jpg"), 0);
  TmtTrackFlags flags{};
  flags[0] = true;
  ExtractTmtTracks(tmt, out.Path("x"), flags, false, false);
  EXPECT_EQ(out.Read("x/Track0.mp3"), std::string(1000, 'a'));
  EXPECT_EQ(out.Read("x/cover.jpg"), "jpeg");
}

TEST_F(TmtArchive, RebuildSwapsThePictureAndSkipsMissingFiles) {
  const std::string tmt = out.Path("band.tmt");
  TmtTrackFlags save{};
  save.fill(true);
  const std::string oldPicture = song.Write("old.jpg", "old");
  // The old picture is linked before packing, so that the archive holds something to remove.
  CurrentSongSettings().LinkedMedia = oldPicture;
  CreateTmtArchive(tmt, true, true, save);
  testing::RecordingDialogBox box;
  const std::string newPicture = song.Write("new.jpg", "new");
  // The header is listed because the rebuild does not carry it over by itself. The tracks and
  // words.txt are not listed: they come from the old archive. The missing gone.txt is passed over
  // without a message.
  ASSERT_TRUE(RebuildTmtArchive(tmt, oldPicture, "", {tmp.Path("_tmtheader.h"), newPicture, song.Path("gone.txt")}));
  EXPECT_TRUE(box.calls.empty());
  ASSERT_EQ(Shell("unzip -P pelargoniumbox -o " + tmt + " -d " + out.Path("x")), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out.Path("x"))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Track0.mp3", "Track1.mp3", "Track2.mp3", "_tmtheader.h", "new.jpg",
                                             "words.txt"}));
  // The folder itself stays; only its files are removed.
  EXPECT_TRUE(fs::is_empty(tmp.Path("tmtmp"))) << "the work folder is emptied";

  // An archive that cannot be read is reported, and the file stays as it was.
  const std::string broken = out.Write("broken.tmt", "not a zip");
  // The failure comes from opening the archive, before anything is written. The rebuild turns the
  // exception into one message and returns false.
  EXPECT_FALSE(RebuildTmtArchive(broken, "", "", {newPicture}));
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Error in procedure TMT_REMOVESINGLE");
  EXPECT_EQ(out.Read("broken.tmt"), "not a zip");
}

}  // namespace
}  // namespace tb
