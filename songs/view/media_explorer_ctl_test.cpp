#include "songs/view/media_explorer_ctl.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "cmake/reference_image.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "songdb/midi_fixtures.h"
#include "songdb/song_record_maintenance.h"
#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/favourite_paths.h"
#include "songs/media_index_file.h"
#include "songs/media_saved_edits.h"
#include "songs/song_road.h"
#include "songs/test_support.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/registrations.h"
#include "testing/wait_until.h"
#include "video/video_windows.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::SongsTest;
using testing::TempFolder;

class MediaExplorer : public SongsTest {
 protected:
  MediaExplorer() {
    fs::create_directories(Paths().UserFolderPath);
    for (const char* f : {"Alpha.mid", "beta.KAR", "Gamma.Mp3", "notes.txt", "._Alpha.mid", "abc", "sub/Delta.mid",
                          "sub/deep/Echo.MIDI", "sub/deep/love song.mp3", ".hidden/Hidden.mid", "pics/Photo.JPG",
                          "Unlisted.doc"}) {
      tree.Write(f, "x");
    }
    fs::create_directory_symlink(tree.path(), tree.Path("sub/loop"));
    Settings().MedExpDir = tree.path();
    Settings().mediapatt = "*.mid;*.kar;*.mp3;*.wav;*.mp4;*.avi;";
    Settings().F10Pathdef = Paths().UserFolderPath;
    Settings().searchApi = true;
    Settings().mdsfile = Settings().mdsdir = true;
  }
  ~MediaExplorer() override { ScanStopRequested = false; }

  // The grid's paths relative to the tree, row by row.
  std::string Listed() const {
    std::string out;
    for (int r = 1; r < w->Grid().Rows(); ++r) {
      std::string p = w->Grid().Text(r, 4);
      if (p.starts_with(tree.path())) p = p.substr(tree.path().size() + 1);
      out += (out.empty() ? "" : " ") + p;
    }
    return out;
  }
  void Open() {
    w = std::make_unique<MediaExplorerCtl>(MediaExplorerHooks{[this] { ++nexts; }, [this] { ++performanceViews; },
                                                               [this](const std::string& l) { imports.push_back(l); },
                                                               [this](const std::string& t) { notices.push_back(t); },
                                                               [this](FavouriteKind kind) {
                                                                 shownCaptions = Favourites(kind).Captions;
                                                                 if (pick) pick(ChosenFavourite(kind));
                                                               },
                                                               [this](const std::vector<FlexMenuItem>& items) {
                                                                 menuItems = items;
                                                                 return menuChoice;
                                                               },
                                                               [this] { return fileMenuChoice; },
                                                               [] { return std::string("Next one"); },
                                                               [this](const std::string& note) { subtitles.push_back(note); },
                                                               [this] { ++microphoneKept; },
                                                               [this] { return djPanel; },
                                                               [this] { commands.push_back("monitor"); },
                                                               [this](const QKeyEvent& e) { handedKeys.push_back(e.key()); },
                                                               [this](bool shown) { melodyBar.push_back(shown); },
                                                               [this](bool shown) { splitterBar.push_back(shown); }});
    w->resize(1000, 300);
    w->show();
  }
  // The focus moves, and the focus colours follow, only in the active window.
  void ActivateWindow() {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  int RowOf(const std::string& name) const {
    for (int r = 1; r < w->Grid().Rows(); ++r)
      if (w->Grid().Text(r, 1) == name) return r;
    return 0;
  }

  TempFolder tree{"tb_explorer_tree"};
  TempFolder trash{"tb_explorer_trash"};
  testing::EnvVar xdg{"XDG_DATA_HOME", trash.path().c_str()};
  std::unique_ptr<MediaExplorerCtl> w;
  int nexts = 0, performanceViews = 0, microphoneKept = 0;
  // The grid menu's and the F10 file menu's stand-ins: the items shown and the user's choice.
  std::vector<FlexMenuItem> menuItems;
  int menuChoice = 0, fileMenuChoice = 0;
  std::vector<std::string> subtitles, commands;
  std::vector<int> handedKeys;  // the keys given to the key commands
  std::vector<bool> melodyBar, splitterBar;  // the main window's melody bar and splitter shown or hidden
  bool djPanel = false;
  void RightClickGrid() {
    QTest::mousePress(w->Flex_Media->viewport(), Qt::RightButton, {}, QPoint(60, 10));
  }
  std::vector<std::string> imports, notices;
  // The favourites menu's stand-in: the captions it showed, and the user's click.
  std::array<std::string, kFavouriteSlots + 1> shownCaptions;
  std::function<void(FavouriteChoice&)> pick;
  static std::function<void(FavouriteChoice&)> Click(const std::string& path, int index) {
    return [=](FavouriteChoice& c) { c = {path, index}; };
  }
  std::string LastMessage() const { return box.calls.empty() ? "" : box.calls.back().text; }
};

TEST_F(MediaExplorer, FirstShowListsTheFolderByTypeAndTheTreeByScan) {
  Open();
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");
  EXPECT_EQ(w->Grid().RowAt(1)[0], "M");
  EXPECT_EQ(w->LabelTotal->text(), "Tot : 3");
  EXPECT_TRUE(Ui().MediaExplorerShown);

  w->Check_TipoFile[10]->setChecked(true);  // JPG
  w->Check_TipoFile_Click();
  EXPECT_EQ(Settings().mediapatt, "*.mid;*.midi;*.kar;*.mp3;*.wav;*.avi;*.mp4;*.jpg;");
  w->Dir1_Change(tree.Path("pics"));
  EXPECT_EQ(Listed(), "pics/Photo.JPG");
  EXPECT_EQ(Settings().MedExpDir, tree.Path("pics"));
  w->Dir1_Change(tree.path());

  // The keyword search of the tree, then the tree walk with the same words.
  w->titoloRic->setText("love");
  w->Check_ScanSubDir_Click();
  EXPECT_EQ(Listed(), "sub/deep/love song.mp3");
  Settings().searchApi = false;
  w->titoloRic->setText("");
  w->Check_ScanSubDir_Click();
  EXPECT_EQ(Listed(), "Alpha.mid sub/Delta.mid sub/deep/Echo.MIDI Gamma.Mp3 pics/Photo.JPG beta.KAR sub/deep/love song.mp3");

  // Right-click on a box shows it alone; again, the boxes come back.
  w->SoloTypeFilter(2);
  EXPECT_EQ(Listed(), "Gamma.Mp3");
  w->SoloTypeFilter(2);
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");
}

TEST_F(MediaExplorer, ANewListingStopsTheRunningScanAndFollowsIt) {
  for (int i = 0; i < 200; ++i) tree.Write("many/f" + std::to_string(i) + "/x.mid", "x");
  Open();
  w->titoloRic->setText("");
  // Queued: it runs at the scan's first pass of the event loop.
  bool duringScan = false;
  QMetaObject::invokeMethod(
      w.get(),
      [&] {
        duringScan = w->ScanRunning();
        w->CmdRefresh_Click();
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
  EXPECT_EQ(w->Dir1Path(), tree.path());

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
  w->cmdPlayNext_Click();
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
  w->CmdRefresh_Click();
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

TEST_F(MediaExplorer, MarkedRowsImportAndGoIntoTheF10ListThatRoundTrips) {
  Open();
  for (const char* name : {"Alpha.mid", "beta.KAR"}) w->Grid().SetMarked(RowOf(name), true);
  w->CmdImport_Click();
  ASSERT_EQ(imports.size(), 1u);
  EXPECT_EQ(imports[0], "MULTI" + std::string(1, '\0') + tree.Path("beta.KAR") + std::string(1, '\0') + tree.Path("Alpha.mid"));
  w->ButtonToF10_Click();
  ASSERT_EQ(Booking().F10Count, 2);
  EXPECT_EQ(Booking().F10List[0].FilePath, tree.Path("beta.KAR"));
  EXPECT_EQ(notices.back(), "Selected :2 --> inserted in F10");

  w->ButtonOpenF10_Click();
  EXPECT_TRUE(w->F10ListMode());
  EXPECT_EQ(w->ButtonOpenF10->text(), "MODE MEDIA EXPLORER");
  EXPECT_EQ(Listed(), "beta.KAR Alpha.mid");
  w->TextF10Name->setText("Gig/one");
  w->ButtonSaveF10_Click();
  const std::string file = Paths().UserFolderPath + "/Gig_one.F10list";
  ASSERT_TRUE(fs::exists(file));
  Booking().reset();
  w->OpenF10ListFile(file);
  EXPECT_EQ(Listed(), "beta.KAR Alpha.mid");

  // An emptied working copy saves an empty list.
  w->SetCurrentRow(1);
  w->DeleteCurrentExplorerRow(false, true);
  w->DeleteCurrentExplorerRow(false, true);
  box.answer = 1;
  w->ButtonSaveF10_Click();
  ReadF10ListFile(file);
  EXPECT_EQ(Booking().F10Count, 0);
  w->ButtonOpenF10_Click();
  EXPECT_EQ(Listed(), "Alpha.mid Gamma.Mp3 beta.KAR");  // the explorer grid as it was
}

TEST_F(MediaExplorer, FolderFavouritesAreAddedGoneToAndRemovedWithTheirFileRewritten) {
  Open();
  const std::string file = FavouritesFilePath(kFavouriteFolders);
  w->Dir1_Change(tree.Path("sub"));
  w->CmdAddFav[0]->click();
  EXPECT_EQ(LastMessage(), "Add to 'Favorites'\r\n'" + tree.Path("sub") + "'");
  EXPECT_EQ(Favourites(kFavouriteFolders).Paths[1], tree.Path("sub"));
  EXPECT_NE(testing::ReadBytes(file).find(tree.Path("sub")), std::string::npos);
  box.answer = 2;  // No
  w->CmdAddFav_Click(0);
  EXPECT_EQ(Favourites(kFavouriteFolders).FreeSlot(), 2);
  box.answer = 1;

  // Going there: the menu numbers the first nine; a missing folder is told and left.
  w->Dir1_Change(tree.path());
  Favourites(kFavouriteFolders).Put(12, "/twelfth");
  pick = Click(tree.Path("sub"), 1);
  w->CmdFav[0]->click();
  EXPECT_EQ(shownCaptions[1], "F1 |" + tree.Path("sub"));
  EXPECT_EQ(shownCaptions[12], "/twelfth");
  EXPECT_EQ(Listed(), "sub/Delta.mid");
  pick = Click(tree.Path("gone"), 2);
  w->CmdFav_Click(0);
  EXPECT_EQ(LastMessage(), "Path not found / invalid.\r\n'" + tree.Path("gone") + "'");
  EXPECT_EQ(w->Dir1Path(), tree.Path("sub"));
  const size_t asked = box.calls.size();
  pick = nullptr;  // the menu closed without a choice
  w->CmdFav_Click(0);
  EXPECT_EQ(box.calls.size(), asked);

  // A full list refuses the twenty-first and still writes the file.
  for (int i = 2; i <= kFavouriteSlots; ++i) Favourites(kFavouriteFolders).Put(i, "/f" + std::to_string(i));
  fs::remove(file);
  w->CmdAddFav_Click(0);
  EXPECT_EQ(LastMessage(), "Max number of favorite routes reached, delete a route to insert");
  EXPECT_TRUE(fs::exists(file));

  // Removing the third of five closes the gap; item 0 and the fixed entries are never removed.
  Favourites(kFavouriteFolders) = {};
  for (int i = 1; i <= 5; ++i) Favourites(kFavouriteFolders).Put(i, "/f" + std::to_string(i));
  for (int index : {0, -1}) {
    pick = Click("/", index);
    const size_t before = box.calls.size();
    w->CmdDelFav_Click(0);
    EXPECT_EQ(box.calls.size(), before);
  }
  pick = Click("/f3", 3);
  w->CmdDelFav[0]->click();
  EXPECT_EQ(LastMessage(), "Remove from 'Favorites'\r\n'/f3'");
  const FavouriteList& l = Favourites(kFavouriteFolders);
  EXPECT_EQ(l.Paths[3], "/f4");
  EXPECT_EQ(l.Paths[4], "/f5");
  EXPECT_EQ(l.FreeSlot(), 5);
  std::string expected = "\r\n/f1\r\n/f2\r\n/f4\r\n/f5";
  for (int i = 5; i <= kFavouriteSlots + 1; ++i) expected += "\r\n";  // 16 free entries, the line end
  EXPECT_EQ(testing::ReadBytes(file), expected);
}

TEST_F(MediaExplorer, F10FavouritesNeedASavedListAndAskBeforeAnEditedOneIsReplaced) {
  Open();
  w->ButtonOpenF10_Click();
  w->TextF10Name->setText("Gig");
  w->CmdAddFav[1]->click();
  EXPECT_EQ(LastMessage(), "File not exist. Save file first!");
  EXPECT_EQ(Favourites(kFavouriteF10Lists).FreeSlot(), 1);
  w->ButtonSaveF10_Click();
  const std::string gig = Paths().UserFolderPath + "/Gig.F10list";
  w->CmdAddFav_Click(1);
  EXPECT_EQ(Favourites(kFavouriteF10Lists).Paths[1], gig);

  // An edited list: No keeps it; Yes opens the favourite.
  w->CmdNew_Click();
  w->ButtonOpenF10_Click();
  w->Grid().SetMarked(RowOf("Alpha.mid"), true);
  w->ButtonToF10_Click();
  w->ButtonOpenF10_Click();
  ASSERT_TRUE(w->F10ListEdited());
  const QString edited = w->TextF10Name->text();
  pick = Click(gig, 1);
  box.answer = 2;
  w->CmdFav[1]->click();
  EXPECT_EQ(LastMessage(), "The edited list was not saved. Upload a new list?");
  EXPECT_EQ(w->TextF10Name->text(), edited);
  EXPECT_EQ(Listed(), "Alpha.mid");
  box.answer = 1;
  w->CmdFav_Click(1);
  EXPECT_EQ(w->TextF10Name->text(), "Gig");
  EXPECT_FALSE(w->F10ListEdited());

  // Item 0 closes the menu without a word; a favourite gone from the disk is told and kept.
  const size_t asked = box.calls.size();
  pick = Click("<--", 0);
  w->CmdFav_Click(1);
  EXPECT_EQ(box.calls.size(), asked);
  fs::remove(gig);
  pick = Click(gig, 1);
  w->CmdFav_Click(1);
  EXPECT_EQ(LastMessage(), "Path not found / invalid.\r\n'" + gig + "'");
  EXPECT_EQ(Favourites(kFavouriteF10Lists).Paths[1], gig);
}

TEST_F(MediaExplorer, FunctionKeysOpenTheFirstNineFavouritesOfTheMode) {
  Open();
  Favourites(kFavouriteFolders).Put(1, tree.Path("pics"));
  Favourites(kFavouriteFolders).Put(2, tree.Path("sub"));
  QTest::keyClick(w->Flex_Media, Qt::Key_F2);
  EXPECT_EQ(Listed(), "sub/Delta.mid");
  QTest::keyClick(w->Flex_Media, Qt::Key_F3);  // no third favourite
  EXPECT_EQ(w->Dir1Path(), tree.Path("sub"));
  EXPECT_TRUE(box.calls.empty());

  AddSongToF10(tree.Path("Alpha.mid"), 0, "");
  w->ButtonOpenF10_Click();
  w->TextF10Name->setText("One");
  w->ButtonSaveF10_Click();
  Favourites(kFavouriteF10Lists).Put(1, Paths().UserFolderPath + "/One.F10list");
  w->TextF10Name->setText("Other");
  QTest::keyClick(w->Flex_Media, Qt::Key_F1);
  EXPECT_EQ(w->TextF10Name->text(), "One");
  EXPECT_EQ(Listed(), "Alpha.mid");
}

TEST_F(MediaExplorer, TheGridMenuNamesTheRowOrTheMarksAndRunsTheChoice) {
  tree.Write("Twelve_chars.mid", testing::Smf({testing::Lyrics() + testing::Note()}));
  tree.Write("Eleven_char.mid", testing::Smf({testing::Note()}));
  Open();
  w->SetCurrentRow(RowOf("Twelve_chars.mid"));
  w->Grid().SetText(w->CurrentRow(), 3, "capo 2");
  RightClickGrid();
  ASSERT_EQ(menuItems.size(), 18u);
  EXPECT_EQ(menuItems[0].caption, "Play :Twelve_chars...");
  EXPECT_EQ(menuItems[7].caption, "Play next:Next one");
  EXPECT_EQ(menuItems[12].caption, "Remove files from disk [Ctrl + CANC] : Twelve_chars...");
  EXPECT_FALSE(menuItems[4].visible);  // removal from the F10 list
  EXPECT_TRUE(menuItems[12].visible);
  EXPECT_TRUE(menuItems[2].enabled && menuItems[3].enabled);
  w->SetCurrentRow(RowOf("Eleven_char.mid"));
  RightClickGrid();
  EXPECT_EQ(menuItems[10].caption, "Info :Eleven_char.mid");

  // Marked rows stand in the captions of the items that act on them.
  w->Grid().SetMarked(RowOf("Alpha.mid"), true);
  w->Grid().SetMarked(RowOf("beta.KAR"), true);
  menuChoice = 17;  // Select all
  RightClickGrid();
  EXPECT_EQ(w->Grid().CountMarkedRows(), w->Grid().Rows() - 1);
  menuChoice = 18;  // Reset selection
  RightClickGrid();
  EXPECT_EQ(w->Grid().CountMarkedRows(), 0);
  w->Grid().SetMarked(RowOf("Alpha.mid"), true);
  w->Grid().SetMarked(RowOf("beta.KAR"), true);
  menuChoice = 0;
  QTest::mouseClick(w->cmd_selONOFF, Qt::LeftButton);
  QTest::mouseClick(w->Flex_Media->viewport(), Qt::LeftButton, {},
                    w->Flex_Media->visualRect(w->Grid().index(RowOf("Gamma.Mp3") - 1, 1)).center());
  RightClickGrid();
  for (int item : {3, 5, 13, 14}) EXPECT_TRUE(menuItems[size_t(item - 1)].caption.ends_with(": Selected :3")) << item;

  // The information box reads the file's own tags.
  w->SetCurrentRow(RowOf("Twelve_chars.mid"));
  menuChoice = 11;
  RightClickGrid();
  ASSERT_EQ(box.calls.back().title, "INFO SONG");
  EXPECT_TRUE(LastMessage().starts_with("Filename :Twelve_chars.mid\r\nType :")) << LastMessage();
  EXPECT_NE(LastMessage().find("\r\nLyrics :Y\r\nTempo(midi)  :"), std::string::npos) << LastMessage();
  fs::remove(tree.Path("Eleven_char.mid"));
  w->SetCurrentRow(RowOf("Eleven_char.mid"));
  RightClickGrid();
  EXPECT_EQ(LastMessage(), "Filename :Eleven_char.mid\r\nINVALID OR MISSING FILE!");

  menuChoice = 15;
  w->SetCurrentRow(RowOf("Twelve_chars.mid"));
  RightClickGrid();
  EXPECT_EQ(subtitles, std::vector<std::string>{"capo 2"});

  // Every row with a path goes into the F10 list, in grid order.
  menuChoice = 4;
  RightClickGrid();
  ASSERT_EQ(Booking().F10Count, w->Grid().Rows() - 1);
  EXPECT_EQ(Booking().F10List[0].FilePath, w->Grid().Text(1, 4));
  EXPECT_EQ(notices.front(), "Insert All songs in F10");
  EXPECT_TRUE(w->F10ListEdited());

  // In F10 list mode the menu offers removal from the list instead of from the disk.
  w->ButtonOpenF10_Click();
  menuChoice = 5;
  const int before = w->Grid().Rows();
  w->Grid().MarkAllRows(false);
  RightClickGrid();
  EXPECT_TRUE(menuItems[4].visible);
  EXPECT_FALSE(menuItems[12].visible);
  EXPECT_FALSE(menuItems[2].enabled || menuItems[3].enabled);
  EXPECT_EQ(w->Grid().Rows(), before - 1);
}

TEST_F(MediaExplorer, TheHeaderSortsByKindAndItsDoubleClickRestoresTheWidths) {
  Open();
  QWidget* header = w->Flex_Media->horizontalHeader()->viewport();
  QTest::mousePress(header, Qt::RightButton, {}, QPoint(5, 5));  // over column 0: sorts, then the menu
  EXPECT_EQ(menuItems.size(), 18u);
  std::vector<std::string> kinds;
  for (int r = 1; r < w->Grid().Rows(); ++r) kinds.push_back(w->Grid().Text(r, 0));
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_GE(w->Grid().Text(1, 0), w->Grid().Text(w->Grid().Rows() - 1, 0));
  EXPECT_NE(w->Grid().Text(1, 0), w->Grid().Text(w->Grid().Rows() - 1, 0));

  w->Flex_Media->setColumnWidth(1, 90);
  QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(100, 5));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(w->Flex_Media->columnWidth(c), (std::array{42, 280, 52, 220})[size_t(c)]);

  // Left twice in the titles hands the keys to the folder list, or to the list files.
  for (bool f10 : {false, true}) {
    if (f10) w->ButtonOpenF10_Click();
    w->Flex_Media->setCurrentIndex(w->Grid().index(0, 1));
    w->Flex_Media->setFocus();
    QTest::keyClick(w->Flex_Media, Qt::Key_Left);
    EXPECT_EQ(w->focusWidget(), w->Flex_Media);
    EXPECT_EQ(w->Flex_Media->currentIndex().column(), 1);
    QTest::keyClick(w->Flex_Media, Qt::Key_Left);
    EXPECT_EQ(w->focusWidget(), f10 ? static_cast<QWidget*>(w->FileF10) : w->Dir1);
  }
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
  w->cmdPrenota_Click();
  EXPECT_EQ(shown, std::vector<std::string>{"-3"});
  EXPECT_EQ(microphoneKept, 1);
  EXPECT_EQ(performanceViews, 0);
  Ui().CrossfadeRunning = false;
  djPanel = true;
  w->cmdPrenota_Click();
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

TEST_F(MediaExplorer, TheF10FileListRenamesAndDeletesFromItsMenuAndChangesFolder) {
  Open();
  w->ButtonOpenF10_Click();
  for (const char* name : {"Party", "Other"}) {
    w->TextF10Name->setText(name);
    w->ButtonSaveF10_Click();
  }
  auto select = [&](const QString& name) {
    const auto found = w->FileF10->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    w->FileF10->setCurrentItem(found[0]);
  };
  auto rightClick = [&] { QTest::mousePress(w->FileF10->viewport(), Qt::RightButton, {}, QPoint(5, 5)); };
  const std::string user = Paths().UserFolderPath;
  select("Party.F10list");
  fileMenuChoice = 3;
  box.typed = "Other";  // taken
  rightClick();
  EXPECT_EQ(LastMessage(), "-File exist rename different");
  box.typed = "Gig.f10list";
  select("Party.F10list");
  rightClick();
  EXPECT_TRUE(box.calls.back().inputBox);
  EXPECT_EQ(box.calls.back().input, "Party");
  EXPECT_TRUE(fs::exists(user + "/Gig.F10List"));
  EXPECT_FALSE(fs::exists(user + "/Party.F10list"));
  EXPECT_EQ(w->FileF10->findItems("Gig.F10List", Qt::MatchExactly).size(), 1);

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
  w->FileF10->setCurrentItem(nullptr);
  rightClick();
  EXPECT_EQ(box.calls.size(), asked);

  // Right arrow in the list hands the keys to the grid, the list's choice kept.
  select("Gig.F10List");
  w->FileF10->setFocus();
  QTest::keyClick(w->FileF10, Qt::Key_Right);
  EXPECT_EQ(w->focusWidget(), w->Flex_Media);
  EXPECT_EQ(w->FileF10->currentItem()->text(), "Gig.F10List");

  // The USER button lists that folder again.
  Settings().F10Pathdef = tree.path();
  fs::remove(user + "/Gig.F10List");
  w->Button6_Click();
  EXPECT_EQ(Settings().F10Pathdef, user);
  EXPECT_EQ(w->FileF10->count(), 0);
}

TEST_F(MediaExplorer, FontMoveSplitterAndWheelKeepTheirLimits) {
  Open();
  struct Case {
    int button, from, to;
  };
  for (const Case& c : {Case{0, 10, 8}, Case{0, 8, 8}, Case{1, 22, 24}, Case{1, 24, 24}, Case{2, 9, 7}, Case{3, 24, 24}}) {
    QWidget* target = c.button < 2 ? static_cast<QWidget*>(w->Flex_Media) : w->Drive1;
    QFont f = target->font();
    f.setPointSize(c.from);
    target->setFont(f);
    w->cmdFont_Click(c.button);
    EXPECT_EQ(target->font().pointSize(), c.to) << c.button << " " << c.from;
    EXPECT_EQ(Settings().Exp_Font, w->Flex_Media->font().pointSize());
    EXPECT_EQ(Settings().exp_font_sx, w->Drive1->font().pointSize());
  }
  EXPECT_EQ(w->Dir1->font().pointSize(), 7);  // the lists follow the drive list

  // The move buttons: the first row stays, the rest move, the list counts as edited.
  const std::string first = w->Grid().Text(1, 4), second = w->Grid().Text(2, 4);
  w->SetCurrentRow(1);
  w->ButtonMove_Click(0);
  EXPECT_EQ(w->Grid().Text(1, 4), first);
  EXPECT_TRUE(w->F10ListEdited());
  w->ButtonMove_Click(1);
  EXPECT_EQ(w->Grid().Text(1, 4), second);
  EXPECT_EQ(w->Grid().Text(2, 4), first);
  EXPECT_EQ(w->CurrentRow(), 2);
  w->SetCurrentRow(w->Grid().Rows() - 1);
  const std::string last = w->Grid().Text(w->Grid().Rows() - 1, 4);
  w->ButtonMove_Click(1);
  EXPECT_EQ(w->Grid().Text(w->Grid().Rows() - 1, 4), last);

  // The splitter: too near either edge it stays, released it gives the pane its width.
  const int pane = w->Frame1->width();
  for (int x : {10, w->width() - 100}) {
    w->PictureExplorerScroll_MouseMove(x);
    w->PictureExplorerScroll_MouseUp();
    EXPECT_EQ(w->Frame1->width(), pane) << x;
  }
  w->PictureExplorerScroll_MouseMove(300);
  w->PictureExplorerScroll_MouseUp();
  EXPECT_EQ(w->Frame1->width(), 300);
  EXPECT_EQ(w->Flex_Media->x(), w->PictureExplorerScroll->geometry().right() + 1);

  // The wheel scrolls five lines whatever its size.
  for (int i = 0; i < 40; ++i) tree.Write("many/Song " + std::to_string(i) + ".mid", "x");
  w->Dir1_Change(tree.Path("many"));
  QScrollBar* bar = w->Flex_Media->verticalScrollBar();
  ASSERT_TRUE(testing::WaitUntil([&] {
    QCoreApplication::processEvents();
    return bar->maximum() >= 15;
  }));
  w->SCROLL_FLEX(-1);
  EXPECT_EQ(bar->value(), 5);
  w->SCROLL_FLEX(-960);
  EXPECT_EQ(bar->value(), 10);
  w->SCROLL_FLEX(0);
  w->SCROLL_FLEX(120);
  EXPECT_EQ(bar->value(), 5);
}

TEST_F(MediaExplorer, TheSearchBoxNamesItsScanAndTheModeButtonsKeepOneOn) {
  Open();
  w->titoloRic->setText("love");
  EXPECT_EQ(w->Check_ScanSubDir->text(), "SEARCH in subfolders");
  w->titoloRic->clear();
  EXPECT_EQ(w->Check_ScanSubDir->text(), "Scan Subfolders");
  QTest::mouseClick(w->ButtonSearchMode[1], Qt::LeftButton);
  EXPECT_TRUE(Settings().mdsfile);
  EXPECT_FALSE(Settings().mdsdir);
  QTest::mouseClick(w->ButtonSearchMode[0], Qt::LeftButton);  // both off: the file button comes back
  EXPECT_TRUE(w->ButtonSearchMode[0]->isChecked());
  EXPECT_TRUE(Settings().mdsfile);
  EXPECT_FALSE(Settings().mdsdir);

  // Backspace in the grid starts a search with the old words selected; Esc goes back.
  w->titoloRic->setText("old words");
  w->Flex_Media->setFocus();
  QTest::keyClick(w->Flex_Media, Qt::Key_Backspace);
  EXPECT_EQ(w->focusWidget(), w->titoloRic);
  EXPECT_EQ(w->titoloRic->selectedText(), "old words");
  QTest::keyClick(w->titoloRic, Qt::Key_Escape);
  EXPECT_EQ(w->focusWidget(), w->Flex_Media);

  // Ctrl with K, Y or Q reaches the main window's monitor, crossfade and fade.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::MixNowRequested, &context, [this] { commands.push_back("crossfade"); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::FadeNowRequested, &context, [this] { commands.push_back("fade"); });
  for (Qt::Key key : {Qt::Key_K, Qt::Key_Y, Qt::Key_Q}) QTest::keyClick(w->Flex_Media, key, Qt::ControlModifier);
  EXPECT_EQ(commands, (std::vector<std::string>{"monitor", "crossfade", "fade"}));
}

// The main window's video picture and melody bar leave room for the panel and its splitter bar
// shows above it; the melody bar comes back after it in its melody-bar mode 2.
TEST_F(MediaExplorer, TheVideoPictureAndTheMelodyBarGiveWayToThePanel) {
  struct Pictures : video::VideoWindows {
    FFPlayerSink* MainPicture() override { return nullptr; }
    FFPlayerSink* MonitorPicture() override { return nullptr; }
    void ShowMainPicture(bool) override {}
    void ShowMonitorPicture() override {}
    void LayOutMonitor() override {}
    void LayOutMainPicture() override { ++laidOut; }
    int laidOut = 0;
  } pictures;
  testing::Registrations registrations;
  registrations.Add(video::VideoWindowsSlot, &pictures);
  Open();
  EXPECT_EQ(pictures.laidOut, 1);
  EXPECT_EQ(melodyBar, std::vector<bool>{false});
  EXPECT_EQ(splitterBar, std::vector<bool>{true});
  for (uint8_t mode : {0, 2}) {
    melodyBar.clear();
    splitterBar.clear();
    Settings().Mel_mode = mode;
    w->hide();
    EXPECT_EQ(melodyBar, mode == 2 ? std::vector<bool>{true} : std::vector<bool>{}) << int(mode);
    EXPECT_EQ(splitterBar, std::vector<bool>{false});
    w->show();
  }
}

// The text boxes keep Esc, Insert and the plus keys from the key commands while they have the
// focus; the grid's cursor cell turns light grey when the focus goes; Ctrl+Alt keys in the grid
// are the main window's.
TEST_F(MediaExplorer, TheTextBoxesTakeTheKeysAndTheGridGivesCtrlAltAway) {
  Open();
  ActivateWindow();
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == w->Flex_Media; }));
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const auto selection = [&] { return w->Flex_Media->palette().color(QPalette::Active, QPalette::Highlight); };
  EXPECT_EQ(selection(), highlight);
  EXPECT_FALSE(Ui().ExplorerTextFocus);

  struct Case {
    QWidget* focus;
    bool textFocus;
  };
  w->ButtonOpenF10_Click();  // the F10 panel's boxes show in F10 list mode
  for (const Case& c : {Case{w->titoloRic, true}, Case{w->Flex_Media, false}, Case{w->TextF10Name, true},
                        Case{w->FileF10, false}, Case{w->TextF10Name, true}}) {
    c.focus->setFocus();
    ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == c.focus; })) << c.focus->objectName().toStdString();
    EXPECT_EQ(bool(Ui().ExplorerTextFocus), c.textFocus) << c.focus->objectName().toStdString();
    EXPECT_EQ(selection(), c.focus == w->Flex_Media ? highlight : QColor(0xDC, 0xDC, 0xDD));
  }
  // The name box names the list the save button writes; Enter hands the keys to the grid.
  w->TextF10Name->setText("Gig");
  EXPECT_EQ(w->ButtonSaveF10->toolTip(), "Save F10List :Gig");
  QTest::keyClick(w->TextF10Name, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->Flex_Media);
  EXPECT_FALSE(Ui().ExplorerTextFocus);
  // The search box's placeholder only while it has no focus.
  w->titoloRic->setFocus();
  EXPECT_TRUE(w->titoloRic->placeholderText().isEmpty());
  w->Flex_Media->setFocus();
  EXPECT_EQ(w->titoloRic->placeholderText(), "{Search by title}");

  // The in-grid editor is a text box too.
  w->Flex_Media->setCurrentIndex(w->Grid().index(0, 3));
  w->Flex_Media->edit(w->Flex_Media->currentIndex());
  ASSERT_TRUE(testing::WaitUntil([&] { return w->Flex_Media->viewport()->isAncestorOf(QApplication::focusWidget()); }));
  EXPECT_TRUE(Ui().ExplorerTextFocus);
  w->Flex_Media->setFocus();
  EXPECT_FALSE(Ui().ExplorerTextFocus);

  // Ctrl+Alt with a key goes to the key commands; Ctrl+Alt alone, or a key of the grid's own, does not.
  QTest::keyClick(w->Flex_Media, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(w->Flex_Media, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(w->Flex_Media, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  QTest::keyClick(w->Flex_Media, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(handedKeys, std::vector<int>{Qt::Key_D});
}

TEST_F(MediaExplorer, DrawnModesMatchTheirPictures) {
  Open();
  // Fixed paths and captions where the test's own folders would show.
  w->Grid().FillFromPaths({"/music/Alpha.mid", "/music/Gamma.Mp3", "/music/beta.KAR", "/music/clip.avi"}, 5);
  w->Grid().SetText(2, 2, "-3");
  w->Grid().SetText(2, 3, "capo 2");
  w->Grid().SetMarked(1, true);
  w->Grid().SetMarked(3, true);
  w->Drive1->setItemText(0, "/home/performer");
  w->LabelPerc->setText("/music/Alpha.mid");
  w->LabelTotal->setText("Tot : 4");
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer.png", &why)) << why;
  // The search box with the keys: black; the grid's cursor cell without them: light grey.
  ActivateWindow();
  w->Flex_Media->setCurrentIndex(w->Grid().index(1, 1));
  w->titoloRic->setText("love");
  w->titoloRic->setFocus();
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == w->titoloRic; }));
  EXPECT_TRUE(
      testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer_search_focus.png", &why))
      << why;
  AddSongToF10("/music/Song one.kar", 2, "slow");
  AddSongToF10("/music/Song two.mp3", 0, "");
  w->ButtonOpenF10_Click();
  w->TextF10Name->setText("New_F10List");
  w->LabelF10dir->setText("../Documents/TamboroPro/USER");
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer_f10.png", &why)) << why;
  // The F10 file list with the keys: white.
  w->FileF10->addItem("Gig.F10List");
  w->FileF10->setCurrentRow(0);
  w->FileF10->setFocus();
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == w->FileF10; }));
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer_f10_focus.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
