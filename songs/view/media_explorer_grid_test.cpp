#include "songs/view/media_explorer_ctl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "songdb/midi_fixtures.h"
#include "songdb/song_record_maintenance.h"
#include "songdb/song_state.h"
#include "songs/media_saved_edits.h"
#include "songs/view/media_explorer_test_fixture.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::MediaExplorer;

TEST_F(MediaExplorer, FirstShowListsTheFolderByTypeAndTheTreeByScan) {
  Open();
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");
  EXPECT_EQ(w->Grid().RowAt(1)[0], "M");
  EXPECT_EQ(w->Actions().LabelTotal->text(), "Tot : 3");
  EXPECT_TRUE(Ui().MediaExplorerShown);

  w->Folders().Check_TipoFile[10]->setChecked(true);  // JPG
  w->Folders().Check_TipoFile_Click();
  EXPECT_EQ(Settings().mediapatt, "*.mid;*.midi;*.kar;*.mp3;*.wav;*.avi;*.mp4;*.jpg;");
  w->Folders().Dir1_Change(tree.Path("pics"));
  EXPECT_EQ(Listed(), "pics/Photo.JPG");
  EXPECT_EQ(Settings().MedExpDir, tree.Path("pics"));
  w->Folders().Dir1_Change(tree.path());

  // The keyword search of the tree, then the tree walk with the same words.
  w->SearchBar().titoloRic->setText("love");
  w->Check_ScanSubDir_Click();
  EXPECT_EQ(Listed(), "sub/deep/love song.mp3");
  Settings().searchApi = false;
  w->SearchBar().titoloRic->setText("");
  w->Check_ScanSubDir_Click();
  EXPECT_EQ(Listed(), "Alpha.mid sub/Delta.mid sub/deep/Echo.MIDI Gamma.Mp3 pics/Photo.JPG beta.KAR sub/deep/love song.mp3");

  // Right-click on a box shows it alone; again, the boxes come back.
  w->Folders().SoloTypeFilter(2);
  EXPECT_EQ(Listed(), "Gamma.Mp3");
  w->Folders().SoloTypeFilter(2);
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");
}

TEST_F(MediaExplorer, ANewListingStopsTheRunningScanAndFollowsIt) {
  for (int i = 0; i < 200; ++i) tree.Write("many/f" + std::to_string(i) + "/x.mid", "x");
  Open();
  w->SearchBar().titoloRic->setText("");
  // Queued: it runs at the scan's first pass of the event loop.
  bool duringScan = false;
  QMetaObject::invokeMethod(
      w.get(),
      [&] {
        duringScan = w->ScanRunning();
        w->Folders().CmdRefresh_Click();
      },
      Qt::QueuedConnection);
  w->Check_ScanSubDir_Click();
  EXPECT_TRUE(duringScan);
  EXPECT_FALSE(w->ScanRunning());
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");  // the refresh's listing, after the stopped scan
}

TEST_F(MediaExplorer, TheIndexOfAScanComesBackAtTheNextStart) {
  Open();
  w->Check_ScanSubDir_Click();
  const std::string scanned = Listed();
  tree.Write("sub/Later.mid", "x");  // not on disk at the scan
  w->IndicizzaSuFile();
  w.reset();
  Open();
  EXPECT_EQ(Listed(), scanned);
  EXPECT_EQ(w->Folders().Folder(), tree.path());

  // Another folder by then: the folder alone is listed.
  Settings().MedExpDir = tree.Path("sub");
  w.reset();
  Open();
  EXPECT_EQ(Listed(), "sub/Delta.mid sub/Later.mid");
}

TEST_F(MediaExplorer, BookingFollowsTheRowsAndKeepsTheKeyShift) {
  Open();
  w->SetCurrentRow(RowOf("Alpha.mid"));
  w->CommitCell(2, "-3.4");
  w->BookExplorerRow();
  EXPECT_EQ(NextSongSlot().File, tree.Path("Alpha.mid"));
  EXPECT_EQ(NextSongSlot().Title, "Alpha");
  w->MDautoprenota();
  EXPECT_EQ(NextSongSlot().File, tree.Path("Gamma.Mp3"));
  w->MDautoprenota();
  w->MDautoprenota();  // past the last row nothing more is booked
  EXPECT_EQ(NextSongSlot().File, tree.Path("beta.KAR"));
  w->Actions().cmdPlayNext_Click();
  EXPECT_EQ(nexts, 1);

  // Typed into the key column: a whole number within an octave, kept for the file.
  const int gamma = RowOf("Gamma.Mp3");
  w->Flex_Media->setCurrentIndex(w->Grid().index(gamma - 1, 2));
  QTest::keyClick(w->Flex_Media, Qt::Key_4);
  auto* editor = w->Flex_Media->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->text(), "4");
  editor->setText("40");
  w->Flex_Media->itemDelegate()->setModelData(editor, &w->Grid(), w->Flex_Media->currentIndex());  // the commit
  EXPECT_EQ(w->Grid().Text(gamma, 2), "12");
  // A letter in the title column jumps to the next title it begins.
  w->Flex_Media->setCurrentIndex(w->Grid().index(0, 1));
  QTest::keyClick(w->Flex_Media, Qt::Key_G);
  EXPECT_EQ(w->CurrentRow(), gamma);
  // The title column opens no editor of its own: a rename alone edits it.
  const auto editing = [&]() -> QLineEdit* {
    for (QLineEdit* e : w->Flex_Media->viewport()->findChildren<QLineEdit*>())
      if (!e->isHidden()) return e;
    return nullptr;
  };
  ASSERT_FALSE(editing());
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Exclam, Qt::ShiftModifier}, {Qt::Key_G, Qt::ShiftModifier},
                                       {Qt::Key_F2, Qt::NoModifier}}) {
    QTest::keyClick(w->Flex_Media, key, modifiers);
    EXPECT_FALSE(editing()) << key;
  }
  // In the key column only a printable character opens one.
  w->Flex_Media->setCurrentIndex(w->Grid().index(gamma - 1, 2));
  QTest::keyClick(w->Flex_Media, Qt::Key_Colon, Qt::ShiftModifier);
  EXPECT_FALSE(editing());
  QTest::keyClick(w->Flex_Media, Qt::Key_R, Qt::ControlModifier);
  QLineEdit* rename = editing();
  ASSERT_TRUE(rename);
  EXPECT_EQ(w->Flex_Media->currentIndex().column(), 1);
  QTest::keyClick(rename, Qt::Key_Escape);  // nothing renamed
  EXPECT_FALSE(editing());

  // The key shift was kept for the file and comes back with the next listing.
  w->Folders().CmdRefresh_Click();
  EXPECT_EQ(w->Grid().Text(RowOf("Alpha.mid"), 2), "-3");
  SavedEditsTable saved;
  saved.LoadSavedEdits();
  ASSERT_EQ(saved.Records().size(), 2u);
  EXPECT_EQ(saved.Records()[0].keyShift, -3);
  EXPECT_EQ(saved.Records()[1].keyShift, 12);
}

TEST_F(MediaExplorer, TheSongCheckMarksLyricsAndLeavesThePlayingSongAlone) {
  tree.Write("Alpha.mid", testing::Smf({testing::Lyrics() + testing::Note()}));
  tree.Write("beta.KAR", testing::Smf({testing::Note()}));
  Open();
  CurrentSongSlot().File = "/playing/now.mid";
  for (int pass = 0; pass < 2; ++pass) {  // a second check keeps one mark
    w->SetCurrentRow(RowOf("Alpha.mid"));
    w->MDCheck();
  }
  EXPECT_EQ(w->Grid().Text(RowOf("Alpha.mid"), 0), "M[k]");
  w->SetCurrentRow(RowOf("beta.KAR"));
  w->MDCheck();
  EXPECT_EQ(w->Grid().Text(RowOf("beta.KAR"), 0), "M");
  EXPECT_EQ(CurrentSongSlot().File, "/playing/now.mid");
}

TEST_F(MediaExplorer, RenameAndDeleteTakeTheDatabaseSongsAlong) {
  AddSongs({{1, "Alpha", tree.Path("Alpha.mid")}, {1, "Gamma", tree.Path("Gamma.Mp3"), "MP3"}});
  Open();
  box.answer = 1;
  w->SetCurrentRow(RowOf("Alpha.mid"));
  tree.Write("Other.mid", "o");
  w->CommitCell(1, "Other");  // taken: refused and told
  EXPECT_EQ(tree.Read("Other.mid"), "o");
  EXPECT_TRUE(fs::exists(tree.Path("Alpha.mid")));
  EXPECT_EQ(w->Grid().Text(RowOf("Alpha.mid"), 4), tree.Path("Alpha.mid"));
  EXPECT_NE(box.Texts().back().find("could not be renamed"), std::string::npos);
  w->CommitCell(1, "First");
  const int row = RowOf("First.mid");
  ASSERT_GT(row, 0);
  EXPECT_EQ(w->Grid().Text(row, 4), tree.Path("First.mid"));
  EXPECT_EQ(DeleteSongByFile(tree.Path("First.mid"), false), 1);
  EXPECT_EQ(DeleteSongByFile(tree.Path("Alpha.mid"), false), 0);

  // Marked rows go to the trash with one question; a file already gone is listed.
  w->Grid().SetMarked(RowOf("First.mid"), true);
  w->Grid().SetMarked(RowOf("Gamma.Mp3"), true);
  fs::remove(tree.Path("Gamma.Mp3"));
  const size_t asked = box.calls.size();
  EXPECT_TRUE(w->RunOnMarkedRows(0));
  ASSERT_EQ(box.calls.size(), asked + 2);
  EXPECT_TRUE(box.calls[asked].text.starts_with("Selected :2\r\nRemove files from disk"));
  EXPECT_NE(box.calls[asked + 1].text.find(tree.Path("Gamma.Mp3")), std::string::npos);
  EXPECT_FALSE(fs::exists(tree.Path("First.mid")));
  EXPECT_TRUE(fs::exists(trash.Path("Trash/files/First.mid")));
  EXPECT_EQ(DeleteSongByFile(tree.Path("First.mid"), false), 0);
  EXPECT_EQ(DeleteSongByFile(tree.Path("Gamma.Mp3"), false), 1);
  EXPECT_EQ(Listed(), "Gamma.Mp3 beta.KAR");
}

TEST_F(MediaExplorer, BookingShowsTheKeyShiftKeepsTheMicrophoneAndLeavesTheDjPanel) {
  Open();
  std::vector<std::string> shown;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&](midi::Caption c, const std::string& text) {
                     if (c == midi::Caption::Tonalita2) shown.push_back(text);
                   });
  w->SetCurrentRow(RowOf("Gamma.Mp3"));
  w->CommitCell(2, "-3");
  Ui().CrossfadeRunning = true;  // the booking is refused, the key shift still shown
  w->Actions().cmdPrenota_Click();
  EXPECT_EQ(shown, std::vector<std::string>{"-3"});
  EXPECT_EQ(microphoneKept, 1);
  EXPECT_EQ(performanceViews, 0);
  Ui().CrossfadeRunning = false;
  djPanel = true;
  w->Actions().cmdPrenota_Click();
  EXPECT_EQ(NextSongSlot().File, tree.Path("Gamma.Mp3"));
  EXPECT_EQ(performanceViews, 1);
  // End in the grid: nothing follows the current song.
  std::string next;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&](midi::Caption c, const std::string& text) {
                     if (c == midi::Caption::TitleNext) next = text;
                   });
  QTest::keyClick(w->Flex_Media, Qt::Key_End);
  EXPECT_EQ(next, "STOP");
}

}  // namespace
}  // namespace tb
