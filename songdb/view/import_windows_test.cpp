// The database tool window's import frame and the explorer panel, offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_controls.h"
#include "songdb/songdb_events.h"
#include "songdb/test_support.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/import_explorer_panel.h"

namespace tb {
namespace {

// Gives each test a temporary folder of songs beside the test database, whose working copy the
// constructor binds before a window is built.
class ImportWindowsTest : public testing::SongDbTest {
 protected:
  ImportWindowsTest() { BindToWorkingCopy(DbControls().Data1); }
  std::string Smf() {
    // The length of 34 is needed because the text holds zero bytes and would otherwise end after
    // "MThd". It is 14 bytes of header, 8 of track header and 12 of events: one note on, its note
    // off and the end of the track.
    return std::string("MThd\0\0\0\6\0\1\0\1\1\xE0MTrk\0\0\0\x0C\0\x90\x3C\x40\x10\x80\x3C\0\0\xFF\x2F\0", 34);
  }
  testing::TempFolder songs{"tb_explorer_songs"};
};

TEST_F(ImportWindowsTest, ImportFrameOpensOnTheRememberedListAndGroup) {
  // The choices are set before the window exists because its constructor reads them. List 13 is
  // the third of its group, so Shift is ticked and the index is 2.
  RememberedImportChoices().ImportTargetList = 13;
  RememberedImportChoices().MutedChannelChoice[15] = 1;
  RememberedImportChoices().MutedChannelChoice[1] = 1;
  DataBaseF window;
  EXPECT_TRUE(window.LsSh->isChecked());
  EXPECT_FALSE(window.LsCtrl->isChecked());
  EXPECT_EQ(window.cmbImportList->ListIndex(), 2);
  EXPECT_EQ(window.NameSongList->text(), "SongList 13");
  // Channel choices count from 0, so entries 1 and 15 read as 2 and 16.
  EXPECT_EQ(window.labelCH->text(), "2,16");
  window.LsSh->setChecked(false);
  window.SelectImportListGroup();
  EXPECT_EQ(window.cmbImportList->ListCount(), 9) << "list 10 is reserved";
  // The position in the group survives the change: the third entry is list 3 plain, 13 with Shift
  // and 33 with both boxes.
  EXPECT_EQ(window.NameSongList->text(), "SongList 3");
  window.LsSh->setChecked(true);
  window.LsCtrl->setChecked(true);
  window.SelectImportListGroup();
  EXPECT_EQ(window.NameSongList->text(), "SongList 33");
  window.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(window.grab().toImage(), "songdb/view/testdata/import_frame.png", &why)) << why;
}

TEST_F(ImportWindowsTest, ImportButtonRenamesTheListAndImportsTheChosenFiles) {
  RememberedImportChoices().ImportTargetList = 2;
  DataBaseF window;
  songs.Write("a.mid", Smf());
  songs.Write("b.MID", Smf());
  // The folder and the names are parted by zero characters, the form the explorer panel hands
  // over; the result is the number of files taken.
  EXPECT_EQ(window.openCommonDialog(songs.path() + std::string(1, '\0') + "a.mid" + '\0' + "b.MID"), 2);
  EXPECT_EQ(window.LabelTotalSongs->text(), "2");
  // The new name is only text in the box until the import writes it to the row of list 2.
  window.NameSongList->setText("Ballads");
  window.CmdImport_Click();
  auto db = Open();
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE SongList = 2").AsLong(), 2);
  EXPECT_EQ(db->Scalar("SELECT Nome FROM SongList WHERE ID = 2").AsText(), "Ballads");
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.front().text, "Import of 2 songs in Ballads");
  EXPECT_EQ(RememberedImportChoices().ImportTargetList, 2);
}

TEST_F(ImportWindowsTest, ExplorerListsMatchingFilesWhateverTheirCase) {
  songs.Write("Beta.MID", Smf());
  // The panel lists files by name alone, so any content will do.
  songs.Write("alpha.mp3", "x");
  songs.Write("._alpha.mp3", "x");
  songs.Write("notes.doc", "x");
  songs.Write("Live/Song.kar", Smf());
  songs.Write("Live/Deep/x.mid", Smf());
  ImportExplorerPanel panel;
  panel.SetFolder(songs.path());
  // Left out are the "._" companion, the .doc, which has no type box, and the folder Live. Sorting
  // ignores case, or "Beta.MID" would come first.
  EXPECT_EQ(panel.Files(), (std::vector<std::string>{"alpha.mp3", "Beta.MID"}));
  panel.Check_TipoFile_RightClick(2);  // MP3 alone
  EXPECT_EQ(panel.Pattern(), "*.mp3");
  EXPECT_EQ(panel.Files(), std::vector<std::string>{"alpha.mp3"});
  panel.Check_TipoFile_RightClick(2);  // the only ticked box: all again
  EXPECT_EQ(panel.Files().size(), 2u);
  for (QCheckBox* box : panel.Check_TipoFile) box->setChecked(false);
  EXPECT_EQ(panel.Pattern(), "NONSELNIENT");
  EXPECT_TRUE(panel.Files().empty());
  // From no ticks at all Groove sets its five types, and their pieces follow in table order.
  panel.Check_Groove->setChecked(true);
  EXPECT_EQ(panel.Pattern(), "*.mid;*.midi;*.kar;*.mp3;*.wav;*.wma");
  EXPECT_FALSE(panel.Check_TipoFile[4]->isEnabled());
  panel.Check_TipoFile_RightClick(0);
  EXPECT_EQ(panel.Pattern(), "*.mid;*.midi;*.kar;*.mp3;*.wav;*.wma") << "no right click while GROVE is ticked";
  panel.Check_Groove->setChecked(false);
  EXPECT_TRUE(panel.Check_TipoFile[4]->isEnabled());
  // The ticks don't come back with the enabling, so the groove types still filter the rest of this
  // test.
  EXPECT_FALSE(panel.Check_TipoFile[4]->isChecked());

  panel.CmdImport_Click();
  EXPECT_EQ(box.calls.back().text, "Select at least one song.");
  panel.CmdSelAllFile_Click();
  panel.CmdImport_Click();
  ASSERT_NE(panel.LastImportWindow(), nullptr);
  EXPECT_EQ(panel.LastImportWindow()->LabelTotalSongs->text(), "2");
  EXPECT_TRUE(panel.LastImportWindow()->ADD->isHidden());
  panel.LastImportWindow()->close();

  // Clicks the button instead of calling the handler, which reads the toggle value that the click
  // sets to 1.
  panel.Check_ScanSubDir->PerformClick();
  ASSERT_TRUE(panel.FolderList->isVisibleTo(&panel));
  // The starting folder, Live and Live/Deep, each parent before its children.
  ASSERT_EQ(panel.FolderList->count(), 3);
  EXPECT_EQ(panel.FolderList->item(1)->text().toStdString(), songs.Path("Live"));
  EXPECT_EQ(panel.FolderList->item(2)->text().toStdString(), songs.Path("Live/Deep"));
  panel.CmdSelAllFile_Click();
  panel.CmdImport_Click();
  ASSERT_NE(panel.LastImportWindow(), nullptr);
  EXPECT_EQ(panel.LastImportWindow()->LabelTotalSongs->text(), "3 Folder/s");
  panel.LastImportWindow()->CmdImport_Click();
  // Quick import (ticked at the start) takes the MP3 unread: four songs of the three folders.
  EXPECT_EQ(Open()->Scalar("SELECT count(*) FROM Songs").AsLong(), 4);
  // The four are alpha.mp3, Beta.MID, Live/Song.kar and Live/Deep/x.mid.
  EXPECT_EQ(box.calls.back().text, "Import of 4 songs in SongList 1");
}

// The box names the folder the lists show, also one the options bring back at a start, and
// a drive chosen in it is the folder then.
TEST_F(ImportWindowsTest, TheFolderBoxNamesTheFolderShown) {
  songs.Write("Live/Song.kar", Smf());
  ImportExplorerPanel panel;
  emit songdb::Events().ExplorerFolderSet(songs.path());
  EXPECT_EQ(panel.Drive1->currentText().toStdString(), songs.path());
  // The folder holds only the sub-folder Live, and its songs aren't listed from here.
  EXPECT_EQ(panel.Files(), std::vector<std::string>{});
  panel.Dir1_Activated(1);  // "Live", after ".."
  EXPECT_EQ(panel.Drive1->currentText().toStdString(), songs.Path("Live"));
  EXPECT_EQ(panel.Files(), std::vector<std::string>{"Song.kar"});
  panel.Drive1->setCurrentIndex(panel.Drive1->findText(QStringLiteral("/")));
  // Called by hand because setCurrentIndex in code doesn't emit activated.
  panel.Drive1_Change();
  EXPECT_EQ(panel.Drive1->currentText(), QStringLiteral("/"));
  // Drive1_Change refills the box, which drops the entry added for Live.
  EXPECT_EQ(panel.Drive1->findText(QString::fromStdString(songs.Path("Live"))), -1);
}

TEST_F(ImportWindowsTest, ExplorerPanelPicture) {
  songs.Write("Beta.MID", Smf());
  songs.Write("alpha.mp3", "x");
  songs.Write("Live/Song.kar", Smf());
  ImportExplorerPanel panel;
  panel.SetFolder(songs.path());
  // The box names the folder, which differs from machine to machine: "/" is the same on all.
  panel.Drive1->setItemText(panel.Drive1->currentIndex(), QStringLiteral("/"));
  panel.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "songdb/view/testdata/explorer_panel.png", &why)) << why;
}

}  // namespace
}  // namespace tb
