/*
 * Drives the media explorer through its F10 list mode and its two sets of favourites, one for
 * folders and one for F10 lists, and checks the grid, the shared booking list and the files on
 * disk after each stage. The fixture supplies a folder tree and stands in for the user: box.answer
 * and box.typed answer the dialogs, pick and fileMenuChoice answer the menus, and the calls made
 * are recorded for comparison. These answers stay set until changed, so each has to be in place
 * before the click that uses it. Tests switch mode with ButtonOpenF10_Click, since several actions
 * work in one mode only.
 */
#include "songs/view/media_explorer_ctl.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/favourite_paths.h"
#include "songs/view/media_explorer_test_fixture.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::MediaExplorer;

TEST_F(MediaExplorer, MarkedRowsImportAndGoIntoTheF10ListThatRoundTrips) {
  Open();
  for (const char* name : {"Alpha.mid", "beta.KAR"}) w->Grid().SetMarked(RowOf(name), true);
  w->CmdImport_Click();
  ASSERT_EQ(imports.size(), 1u);
  // Marked rows are handled from the last to the first, so beta.KAR precedes Alpha.mid although
  // the grid lists it below. The zero byte is built as a string of length 1 because a literal
  // would end at it.
  EXPECT_EQ(imports[0], "MULTI" + std::string(1, '\0') + tree.Path("beta.KAR") + std::string(1, '\0') + tree.Path("Alpha.mid"));
  // The marks are still set after the import, so the same two rows go into the list, again last
  // row first.
  w->ButtonToF10_Click();
  ASSERT_EQ(Booking().F10Count, 2);
  EXPECT_EQ(Booking().F10List[0].FilePath, tree.Path("beta.KAR"));
  EXPECT_EQ(notices.back(), "Selected :2 --> inserted in F10");

  w->ButtonOpenF10_Click();
  EXPECT_TRUE(w->F10ListMode());
  EXPECT_EQ(w->Actions().ButtonOpenF10->text(), "MODE MEDIA EXPLORER");
  EXPECT_EQ(Listed(), "beta.KAR Alpha.mid");
  // The slash cannot be part of a file name; it is saved as an underscore, giving Gig_one.F10list.
  w->F10Files().TextF10Name->setText("Gig/one");
  w->F10Files().ButtonSaveF10_Click();
  const std::string file = Paths().UserFolderPath + "/Gig_one.F10list";
  ASSERT_TRUE(fs::exists(file));
  // Emptied in memory, so that the songs listed next can only have come from the file.
  Booking().reset();
  w->F10Files().OpenF10ListFile(file);
  EXPECT_EQ(Listed(), "beta.KAR Alpha.mid");

  // An emptied working copy saves an empty list.
  w->SetCurrentRow(1);
  // In F10 mode this removes just the grid row, whatever the first argument is; the song files
  // stay for the explorer grid checked at the end.
  w->DeleteCurrentExplorerRow(false, true);
  w->DeleteCurrentExplorerRow(false, true);
  box.answer = 1;
  w->F10Files().ButtonSaveF10_Click();
  ReadF10ListFile(file);
  EXPECT_EQ(Booking().F10Count, 0);
  w->ButtonOpenF10_Click();
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");  // the explorer grid as it was
}

TEST_F(MediaExplorer, FolderFavouritesAreAddedGoneToAndRemovedWithTheirFileRewritten) {
  Open();
  const std::string file = FavouritesFilePath(kFavouriteFolders);
  w->Folders().Dir1_Change(tree.Path("sub"));
  w->Folders().Fav.CmdAddFav->click();
  EXPECT_EQ(LastMessage(), "Add to 'Favorites'\r\n'" + tree.Path("sub") + "'");
  // The first favourite goes into slot 1; slot 0 is never filled by adding.
  EXPECT_EQ(Favourites(kFavouriteFolders).Paths[1], tree.Path("sub"));
  EXPECT_NE(testing::ReadBytes(file).find(tree.Path("sub")), std::string::npos);
  box.answer = 2;  // No
  w->Folders().CmdAddFav_Click();
  // Slot 1 is taken and the No added nothing, so slot 2 is still the next free one.
  EXPECT_EQ(Favourites(kFavouriteFolders).FreeSlot(), 2);
  box.answer = 1;

  // Going there: the menu numbers the first nine; a missing folder is told and left.
  w->Folders().Dir1_Change(tree.path());
  // Put far beyond the ninth slot to show that its caption carries no function key.
  Favourites(kFavouriteFolders).Put(12, "/twelfth");
  pick = Click(tree.Path("sub"), 1);
  w->Folders().Fav.CmdFav->click();
  EXPECT_EQ(shownCaptions[1], "F1 |" + tree.Path("sub"));
  EXPECT_EQ(shownCaptions[12], "/twelfth");
  EXPECT_EQ(Listed(), "sub/Delta.mid");
  pick = Click(tree.Path("gone"), 2);
  w->Folders().CmdFav_Click();
  EXPECT_EQ(LastMessage(), "Path not found / invalid.\r\n'" + tree.Path("gone") + "'");
  EXPECT_EQ(w->Folders().Folder(), tree.Path("sub"));
  // Comparing the number of dialogs before and after proves that none appeared.
  const size_t asked = box.calls.size();
  pick = nullptr;  // the menu closed without a choice
  w->Folders().CmdFav_Click();
  EXPECT_EQ(box.calls.size(), asked);

  // A full list refuses the twenty-first and still writes the file.
  for (int i = 2; i <= kFavouriteSlots; ++i) Favourites(kFavouriteFolders).Put(i, "/f" + std::to_string(i));
  // Slot 1 still holds the folder added above, so the loop from 2 fills the list. Removing the
  // file first makes its return proof that the refused add wrote it.
  fs::remove(file);
  w->Folders().CmdAddFav_Click();
  EXPECT_EQ(LastMessage(), "Max number of favorite routes reached, delete a route to insert");
  EXPECT_TRUE(fs::exists(file));

  // Removing the third of five closes the gap; item 0 and the fixed entries are never removed.
  Favourites(kFavouriteFolders) = {};
  for (int i = 1; i <= 5; ++i) Favourites(kFavouriteFolders).Put(i, "/f" + std::to_string(i));
  for (int index : {0, -1}) {
    pick = Click("/", index);
    const size_t before = box.calls.size();
    w->Folders().CmdDelFav_Click();
    EXPECT_EQ(box.calls.size(), before);
  }
  pick = Click("/f3", 3);
  w->Folders().Fav.CmdDelFav->click();
  EXPECT_EQ(LastMessage(), "Remove from 'Favorites'\r\n'/f3'");
  const FavouriteList& l = Favourites(kFavouriteFolders);
  // With /f3 gone, /f4 moves from slot 4 to 3 and /f5 from 5 to 4, which leaves slot 5 as the
  // first free one.
  EXPECT_EQ(l.Paths[3], "/f4");
  EXPECT_EQ(l.Paths[4], "/f5");
  EXPECT_EQ(l.FreeSlot(), 5);
  // The leading line break is the empty slot 0, which the file keeps as a line of its own.
  std::string expected = "\r\n/f1\r\n/f2\r\n/f4\r\n/f5";
  for (int i = 5; i <= kFavouriteSlots + 1; ++i) expected += "\r\n";  // 16 free entries, the line end
  EXPECT_EQ(testing::ReadBytes(file), expected);
}

TEST_F(MediaExplorer, F10FavouritesNeedASavedListAndAskBeforeAnEditedOneIsReplaced) {
  Open();
  w->ButtonOpenF10_Click();
  w->F10Files().TextF10Name->setText("Gig");
  w->F10Files().Fav.CmdAddFav->click();
  EXPECT_EQ(LastMessage(), "File not exist. Save file first!");
  EXPECT_EQ(Favourites(kFavouriteF10Lists).FreeSlot(), 1);
  w->F10Files().ButtonSaveF10_Click();
  const std::string gig = Paths().UserFolderPath + "/Gig.F10list";
  w->F10Files().CmdAddFav_Click();
  EXPECT_EQ(Favourites(kFavouriteF10Lists).Paths[1], gig);

  // An edited list: No keeps it; Yes opens the favourite.
  w->F10Files().CmdNew_Click();
  // Songs can be added only outside F10 mode, so the test leaves it, adds Alpha.mid and comes
  // back. ButtonToF10_Click is what marks the list as edited.
  w->ButtonOpenF10_Click();
  w->Grid().SetMarked(RowOf("Alpha.mid"), true);
  w->ButtonToF10_Click();
  w->ButtonOpenF10_Click();
  ASSERT_TRUE(w->F10ListEdited());
  const QString edited = w->F10Files().TextF10Name->text();
  pick = Click(gig, 1);
  box.answer = 2;
  w->F10Files().Fav.CmdFav->click();
  EXPECT_EQ(LastMessage(), "The edited list was not saved. Upload a new list?");
  EXPECT_EQ(w->F10Files().TextF10Name->text(), edited);
  EXPECT_EQ(Listed(), "Alpha.mid");
  box.answer = 1;
  w->F10Files().CmdFav_Click();
  EXPECT_EQ(w->F10Files().TextF10Name->text(), "Gig");
  // Opening a saved list clears the edited mark, so the next favourite is opened without a
  // question.
  EXPECT_FALSE(w->F10ListEdited());

  // Item 0 closes the menu without a word; a favourite gone from the disk is told and kept.
  const size_t asked = box.calls.size();
  pick = Click("<--", 0);
  w->F10Files().CmdFav_Click();
  EXPECT_EQ(box.calls.size(), asked);
  fs::remove(gig);
  pick = Click(gig, 1);
  w->F10Files().CmdFav_Click();
  EXPECT_EQ(LastMessage(), "Path not found / invalid.\r\n'" + gig + "'");
  EXPECT_EQ(Favourites(kFavouriteF10Lists).Paths[1], gig);
}

TEST_F(MediaExplorer, FunctionKeysOpenTheFirstNineFavouritesOfTheMode) {
  Open();
  Favourites(kFavouriteFolders).Put(1, tree.Path("pics"));
  Favourites(kFavouriteFolders).Put(2, tree.Path("sub"));
  // The key's number is the slot: F2 opens slot 2, the folder sub, and not pics in slot 1.
  QTest::keyClick(w->Flex_Media, Qt::Key_F2);
  EXPECT_EQ(Listed(), "sub/Delta.mid");
  QTest::keyClick(w->Flex_Media, Qt::Key_F3);  // no third favourite
  EXPECT_EQ(w->Folders().Folder(), tree.Path("sub"));
  EXPECT_TRUE(box.calls.empty());

  AddSongToF10(tree.Path("Alpha.mid"), 0, "");
  w->ButtonOpenF10_Click();
  w->F10Files().TextF10Name->setText("One");
  w->F10Files().ButtonSaveF10_Click();
  Favourites(kFavouriteF10Lists).Put(1, Paths().UserFolderPath + "/One.F10list");
  // Another name is typed first, so that seeing One again proves the key opened the favourite.
  w->F10Files().TextF10Name->setText("Other");
  QTest::keyClick(w->Flex_Media, Qt::Key_F1);
  EXPECT_EQ(w->F10Files().TextF10Name->text(), "One");
  EXPECT_EQ(Listed(), "Alpha.mid");
}

TEST_F(MediaExplorer, TheF10FileListRenamesAndDeletesFromItsMenuAndChangesFolder) {
  Open();
  w->ButtonOpenF10_Click();
  for (const char* name : {"Party", "Other"}) {
    w->F10Files().TextF10Name->setText(name);
    w->F10Files().ButtonSaveF10_Click();
  }
  // A failed ASSERT inside the lambda returns from the lambda alone; the test itself would go on.
  auto select = [&](const QString& name) {
    const auto found = w->F10Files().FileF10->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    w->F10Files().FileF10->setCurrentItem(found[0]);
  };
  auto rightClick = [&] { QTest::mousePress(w->F10Files().FileF10->viewport(), Qt::RightButton, {}, QPoint(5, 5)); };
  const std::string user = Paths().UserFolderPath;
  select("Party.F10list");
  fileMenuChoice = 3;
  box.typed = "Other";  // taken
  rightClick();
  EXPECT_EQ(LastMessage(), "-File exist rename different");
  // The typed ending is not doubled: the file becomes Gig.F10List, with the ending's case set by
  // the rename.
  box.typed = "Gig.f10list";
  select("Party.F10list");
  rightClick();
  EXPECT_TRUE(box.calls.back().inputBox);
  // The box offers the present name without its ending.
  EXPECT_EQ(box.calls.back().input, "Party");
  EXPECT_TRUE(fs::exists(user + "/Gig.F10List"));
  EXPECT_FALSE(fs::exists(user + "/Party.F10list"));
  EXPECT_EQ(w->F10Files().FileF10->findItems("Gig.F10List", Qt::MatchExactly).size(), 1);

  select("Other.F10list");
  fileMenuChoice = 4;
  box.answer = 2;  // No
  rightClick();
  EXPECT_EQ(LastMessage(), "Remove files from disk :Other.F10list");
  EXPECT_TRUE(fs::exists(user + "/Other.F10list"));
  box.answer = 1;
  select("Other.F10list");
  rightClick();
  EXPECT_FALSE(fs::exists(user + "/Other.F10list"));
  // With nothing selected the menu does not open.
  const size_t asked = box.calls.size();
  w->F10Files().FileF10->setCurrentItem(nullptr);
  rightClick();
  EXPECT_EQ(box.calls.size(), asked);

  // Right arrow in the list hands the keys to the grid, the list's choice kept.
  select("Gig.F10List");
  w->F10Files().FileF10->setFocus();
  QTest::keyClick(w->F10Files().FileF10, Qt::Key_Right);
  EXPECT_EQ(w->focusWidget(), w->Flex_Media);
  EXPECT_EQ(w->F10Files().FileF10->currentItem()->text(), "Gig.F10List");

  // The USER button lists that folder again.
  Settings().F10Pathdef = tree.path();
  // Gig.F10List is still shown in the list at this point; a count of 0 afterwards shows that the
  // folder was read again.
  fs::remove(user + "/Gig.F10List");
  w->F10Files().Button6_Click();
  EXPECT_EQ(Settings().F10Pathdef, user);
  EXPECT_EQ(w->F10Files().FileF10->count(), 0);
}

}  // namespace
}  // namespace tb
