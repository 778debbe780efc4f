#include "songs/view/song_list_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <cstdio>

#include "cmake/reference_image.h"
#include "controls/u_combo_box.h"
#include "core/ui_state.h"
#include "songs/booking_list.h"
#include "songs/set_list_names.h"
#include "songs/test_support.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

class SongListManagerTest : public testing::SongsTest {
 protected:
  SongListManagerTest() {
    AddSongListName();
    Settings().SNormal = "Normal";
    Settings().ListOrder = "TITLE";
  }
  // What the sqlite3 program reads of the saved table.
  std::string Sqlite(const std::string& sql) const {
    const std::string command = "sqlite3 -separator '|' '" + Working() + "' \"" + sql + "\"";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[512];
      while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  int saved = 0;
};

TEST_F(SongListManagerTest, SaveWritesTheTableAndTheGroupNames) {
  Booking().F10Count = 3;
  AddSongs({{1, "a"}, {1, "b"}, {40, "c"}, {10, "booked"}});
  SongLists().SongListOrderCode[6] = 25;  // past the last order: none shown, stored as the default
  auto* w = new SongListManager([this] { ++saved; });
  EXPECT_TRUE(Ui().SideWindowOpenFlag);
  EXPECT_EQ(w->NameSongList[9]->text(), "Song list TEMP");
  EXPECT_EQ(w->LabeTotalSong[9]->text(), "(3)") << "the booking list's own count";
  EXPECT_EQ(w->LabeTotalSong[0]->text(), "(2)");
  EXPECT_EQ(w->LabeTotalSong[1]->text(), "(0)");
  EXPECT_EQ(w->LabeTotalSong[39]->text(), "(1)");
  EXPECT_EQ(w->ComboListOrder[0]->ListCount(), 20);
  EXPECT_EQ(w->ComboListOrder[5]->ListIndex(), -1);
  EXPECT_EQ(w->GROUP[1]->text(), "Normal");
  EXPECT_FALSE(w->ComboDefaultOrder->isVisibleTo(w));

  w->NameSongList[2]->setText("  Rock 'n' Roll  ");
  w->CheckStop[2]->setChecked(true);
  w->ComboListOrder[3]->setListIndex(14);
  w->allMel(1);
  w->CheckMelody[15]->setChecked(false);
  w->GROUP[2]->setText("Slow, \"soft\"");
  QPointer<SongListManager> alive(w);
  w->show();
  ASSERT_TRUE(w->cmdOK_Click());
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
  EXPECT_FALSE(Ui().SideWindowOpenFlag);
  EXPECT_EQ(Settings().Sshift, "Slow- soft");
  EXPECT_EQ(Settings().ListOrder, "TITLE");
  EXPECT_EQ(SongLists().SongListNames[3], "Rock 'n' Roll");
  EXPECT_EQ(Sqlite("SELECT Nome, hex(OPZIONI) FROM SongList WHERE ID IN (3, 4, 6, 11, 16) ORDER BY ID"),
            "Rock 'n' Roll|01FFFF\nSongList 4|FFFF0E\nSongList 6|FFFFFF\nSongList 11|FF01FF\nSongList 16|FFFFFF\n");
  AddSongListName();
  EXPECT_EQ(SongLists().SongListOrderCode[6], 0);
  EXPECT_TRUE(SongLists().SongListMelodyOff[12]);
  EXPECT_FALSE(SongLists().SongListMelodyOff[16]);
}

TEST_F(SongListManagerTest, AFailedSaveIsToldAndWritesNothing) {
  testing::RecordingDialogBox box;
  Open()->ExecuteScript(
      "CREATE TRIGGER refuse BEFORE UPDATE ON SongList WHEN NEW.ID = 30 BEGIN SELECT RAISE(ABORT, 'locked'); END;");
  SongListManager w([this] { ++saved; });
  w.NameSongList[0]->setText("First");
  w.GROUP[1]->setText("Changed");
  EXPECT_FALSE(w.cmdOK_Click());
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_NE(box.calls[0].text.find("locked"), std::string::npos);
  EXPECT_EQ(Sqlite("SELECT Nome FROM SongList WHERE ID = 1"), "SongList 1\n");
  EXPECT_EQ(SongLists().SongListNames[1], "SongList 1");
  EXPECT_EQ(Settings().SNormal, "Normal");
  EXPECT_EQ(w.NameSongList[0]->text(), "First");  // the edits stay on screen
}

TEST_F(SongListManagerTest, GroupButtonsTouchTheirTenRowsAndEscClosesOutsideTheCombos) {
  auto* w = new SongListManager([this] { ++saved; });
  w->AllStop(2);
  w->ComboListOrder[25]->setListIndex(3);
  w->ComboListOrder[35]->setListIndex(3);
  w->ResetOrder(2);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(w->CheckStop[size_t(i)]->isChecked(), i >= 20 && i < 30) << i;
  EXPECT_EQ(w->ComboListOrder[25]->ListIndex(), 0);
  EXPECT_EQ(w->ComboListOrder[35]->ListIndex(), 3);
  w->resetStop(2);
  EXPECT_FALSE(w->CheckStop[22]->isChecked());
  EXPECT_FALSE(SongLists().SongListStop[21]);  // only on screen

  QPointer<SongListManager> alive(w);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->ComboListOrder[0]->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  w->NameSongList[0]->setFocus();
  w->NameSongList[0]->setText("Not stored");
  QTest::keyClick(w->NameSongList[0], Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(SongLists().SongListNames[1], "SongList 1");
}

TEST_F(SongListManagerTest, DrawnEditorMatchesItsPicture) {
  SongListManager w([] {});
  w.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "songs/view/testdata/set_list_editor.png", &why)) << why;
}

}  // namespace
}  // namespace tb
