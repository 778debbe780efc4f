/*
 * Tests the form that packs a multitrack song into a TMT archive and, for a song loaded from such
 * an archive, rewrites it or extracts its tracks. The fixture fills the shared song state with
 * three small tracks; the tests build the form on that state, drive it through button clicks and
 * judge it by its widgets, the recorded message boxes and the files on disk. File dialogs and
 * message boxes are answered by fakes, so an answer has to be set before the click that needs it.
 * Archives are checked from outside the program, by unpacking them with the unzip command.
 */
#include "editor/view/form_tmt_save.h"

#include <gmock/gmock.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "controls/dialog_test_support.h"
#include "core/named_paths.h"
#include "midi/player_test_fakes.h"
#include "settings/test_defaults.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "testing/fake_file_dialogs.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Unpacks the archive and gives the sorted names of what lies directly in the target folder.
// Sorting is needed because directory_iterator promises no order. The folder is not emptied first,
// so a leftover file would be listed too. A failed unzip is recorded, but the function still goes
// on to list.
std::vector<std::string> Listed(const std::string& archive, const std::string& into) {
  EXPECT_EQ(std::system(("unzip -qq -P pelargoniumbox -o '" + archive + "' -d '" + into + "' >/dev/null 2>&1").c_str()), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(into)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectPicture(FormTmtSave& w, const std::string& name) {
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "editor/view/testdata/" + name + ".png", &why)) << why;
}

// A multitrack song of three tracks loaded from a folder.
class FormTmtSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Paths().TempFolderPath = tmp.path();
    Paths().ExportedSongsPath = out.path();
    const char* names[] = {"Lead.mp3", "Bass.mp3", "Drums.wav"};
    // The files get 100, 101 and 102 bytes of a, b and c, so no two tracks share a size or
    // content.
    for (size_t i = 0; i < 3; ++i) {
      MultitrackTrack()[i].TrackName = names[i];
      MultitrackTrack()[i].TrackPath = song.Write(names[i], std::string(100 + i, char('a' + i)));
    }
    // Row 2 alone is barred from transposing, which the first test finds again in the header as
    // bit 2: 1 << 2 = 4.
    MultitrackTrack()[2].TrackNoTranspose = true;
    MultitrackPlayerMap().TrackCount = 3;
    // Makes the first track the main one. Its row then shows no save tick, yet Lead.mp3 is packed
    // and extracted all the same.
    AudioState().AudioFilePath = MultitrackTrack()[0].TrackPath;
    player.Register();
  }
  // The title holds a slash, a colon and a question mark, and the key is longer than the four
  // characters the form shows, so both conversions have something to do.
  static FormTmtSaveHooks Hooks() {
    FormTmtSaveHooks h;
    h.title = [] { return QStringLiteral("AC/DC: Live?"); };
    h.author = [] { return QStringLiteral("Young"); };
    h.interpreter = [] { return QStringLiteral("AC/DC"); };
    h.key = [] { return QStringLiteral("Am   x"); };
    return h;
  }
  testing::TempFolder tmp{"tb_tmtw_tmp"}, song{"tb_tmtw_song"}, out{"tb_tmtw_out"};
  testing::PlayerFakes player;
  testing::RecordingDialogBox box;
  testing::FakeFileDialogs dialogs;
};

TEST_F(FormTmtSaveTest, ANewSongShowsItsTracksAndPacksTheTickedOnes) {
  FormTmtSave w(Hooks());
  w.show();
  EXPECT_FALSE(w.ArchiveMode());
  EXPECT_EQ(w.LabelTmtNumTracks->text(), "TMT tracks :3");
  EXPECT_EQ(w.LabelTrackName[2]->text(), "Drums.wav");
  EXPECT_TRUE(w.CheckSave[0]->isHidden());
  EXPECT_TRUE(w.CheckSave[1]->isVisible() && w.CheckSave[1]->isChecked());
  EXPECT_TRUE(w.CheckSave[3]->isHidden());
  EXPECT_TRUE(w.CheckNotranspose[2]->isChecked());
  EXPECT_EQ(w.TextKey->text(), "Am  ");
  EXPECT_EQ(w.TextGenre->text(), "Created by Tamboro");
  EXPECT_EQ(w.LabelLocatorsTable->text(), "NO cue / locators");
  EXPECT_FALSE(w.OK_save[1]->isEnabled());
  ExpectPicture(w, "form_tmt_save_new");

  // Unticking row 1 must keep Bass.mp3 out of the archive.
  w.CheckSave[1]->setChecked(false);
  dialogs.chosen = out.Path("band.tmt");
  w.OK_save[0]->PerformClick();
  ASSERT_EQ(dialogs.offered.size(), 1u);
  // Only the offered file name gets underscores for the three special characters; the header read
  // back below keeps the title unchanged.
  EXPECT_EQ(dialogs.offered[0], out.Path("AC_DC_ Live_.tmt"));
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.back().text, "File TMT has been created!");
  EXPECT_FALSE(w.isVisible());
  // The header file must be gone from the temp folder once it has been packed.
  EXPECT_FALSE(fs::exists(tmp.Path("_tmtheader.h")));
  EXPECT_THAT(Listed(out.Path("band.tmt"), out.Path("x")), ElementsAre("Drums.wav", "Lead.mp3", "_tmtheader.h"));
  const TmtHeader h = ReadTmtHeader(out.Path("x/_tmtheader.h"));
  EXPECT_EQ(TmtText(h.Title), "AC/DC: Live?");
  EXPECT_EQ(TmtText(h.MainTrack), "Lead.mp3");
  EXPECT_EQ(h.NoTransposeMask, 4);
  // With no picture linked the field is 255 zero bytes, compared in full so that leftover bytes
  // would fail too.
  EXPECT_EQ(h.MediaFile, std::string(255, '\0'));
  EXPECT_EQ(h.LocatorPositions[0], 0);
}

TEST_F(FormTmtSaveTest, PictureAndTextFilesWithinTheirLimits) {
  FormTmtSave w(Hooks());
  struct Case { const char* name; std::uintmax_t bytes; bool text; bool taken; };
  // 33554432 is 32 * 1024 * 1024 and still passes; one byte more does not. A txt file passes with
  // 65534 bytes and fails with 65535, while an rtf of 100000 bytes is taken.
  for (const Case& c : {Case{"exact.jpg", 33554432, false, true}, Case{"over.jpg", 33554433, false, false},
                        Case{"track.mp3", 10, false, false}, Case{"notes.txt", 65534, true, true},
                        Case{"long.txt", 65535, true, false}, Case{"big.rtf", 100000, true, true}}) {
    const std::string path = song.Write(c.name, "");
    // Growing an empty file gives it the wanted size in zero bytes without a 32 MiB buffer in the
    // test.
    fs::resize_file(path, c.bytes);
    // Each case starts without links or messages, as a refused file is expected to leave its link
    // empty.
    CurrentSongSettings().LinkedMedia.clear();
    CurrentSongSettings().LinkedTextFile.clear();
    box.calls.clear();
    dialogs.chosen = path;
    if (c.text) {
      w.ButtonText->PerformClick();
    } else {
      w.buttonMedia->PerformClick();
    }
    const std::string& linked = c.text ? CurrentSongSettings().LinkedTextFile : CurrentSongSettings().LinkedMedia;
    EXPECT_EQ(linked, c.taken ? path : "") << c.name;
    const bool warned = !box.calls.empty();
    // A file of the wrong kind is turned away without a message; only a breach of a size limit
    // warns.
    EXPECT_EQ(warned, !c.taken && std::string(c.name) != "track.mp3") << c.name;
    if (warned) {
      EXPECT_THAT(box.calls[0].text, HasSubstr(c.text ? "Maximum size 65535" : "Maximum size allowed 32MB"));
    }
  }
}

TEST_F(FormTmtSaveTest, AnArchiveLosesItsRemovedPictureAndGivesTheTickedTracks) {
  const std::string picture = song.Write("old.jpg", "jpeg");
  CurrentSongSettings().LinkedMedia = picture;
  ASSERT_TRUE(WriteTmtHeader(tmp.Path("_tmtheader.h"), TmtHeader{}));
  TmtTrackFlags all;
  all.fill(true);
  const std::string archive = out.Path("band.tmt");
  CreateTmtArchive(archive, true, false, all);
  AudioState().MultitrackFile = true;
  MultitrackPath() = archive;
  {
    // The first form ends with this block, so the second one below is built after the archive has
    // been rewritten.
    FormTmtSave w(Hooks());
    w.show();
    EXPECT_TRUE(w.ArchiveMode());
    EXPECT_EQ(w.CheckSave[1]->text(), "Extract");
    EXPECT_FALSE(w.buttonMedia->isEnabled());
    EXPECT_TRUE(w.OK_save[1]->isEnabled());
    w.LabelMedia->setText("... /songs/old.jpg");  // the same picture wherever the test runs
    ExpectPicture(w, "form_tmt_save_archive");
    // Answer 1 confirms the removal, which frees the picture button for a new choice.
    box.answer = 1;
    w.cmdRemoveMedia->PerformClick();
    EXPECT_TRUE(w.buttonMedia->isEnabled());
    w.OK_save[0]->PerformClick();
    EXPECT_EQ(box.calls.back().text, "Operation completed!");
  }
  EXPECT_THAT(Listed(archive, out.Path("x")), ElementsAre("Bass.mp3", "Drums.wav", "Lead.mp3", "_tmtheader.h"));
  EXPECT_EQ(ReadTmtHeader(out.Path("x/_tmtheader.h")).MediaFile, std::string(255, '\0'));

  fs::create_directories(out.Path("tracks"));
  FormTmtSave w(Hooks());
  w.show();
  // In archive mode the ticks choose what is extracted, so Bass.mp3 must stay behind.
  w.CheckSave[1]->setChecked(false);
  testing::ChooseFolderWhenAsked(QString::fromStdString(out.Path("tracks")));
  w.OK_save[1]->PerformClick();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out.Path("tracks"))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("Drums.wav", "Lead.mp3")) << "rows 0 and 2, no header";
}

}  // namespace
}  // namespace tb
