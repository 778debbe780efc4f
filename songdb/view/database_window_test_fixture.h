#pragma once
// For the database window's tests: five songs of every kind in the working copy, the window
// shown and active on them, and its explorer on a folder of the test's own.
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>

#include "cmake/reference_image.h"
#include "settings/display_tables.h"
#include "songdb/test_support.h"
#include "songdb/view/database_window.h"
#include "songdb/view/import_explorer_panel.h"
#include "songs/song_grid.h"
#include "testing/temp_folder.h"

namespace tb::testing {


class DatabaseWindowView : public SongDbTest {
 protected:
  DatabaseWindowView() {
    for (int n = 0; n <= 40; ++n) SongLists().SongListNames[size_t(n)] = "List " + std::to_string(n);
    InitKeySignatureNames();
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, Type, Karaoke, Extra3, File, Tempo, TempoP, "
        "Transpose, Volume, Ordine, ChOff) VALUES "
        "(1, 1, 'My Way', 'Sinatra', 'Anka', 'MID', 'K,F', 'swing', '/s/my way.mid', 96, 96, 0, 100, 5, '2,10'),"
        "(2, 1, 'Summer love', 'Dassin', 'Losito', 'MP3', 'K', 'pop', '/s/summer.mp3', 120, 100, 0, 100, 4, NULL),"
        "(3, 2, 'Blue night', 'OBrien', '', 'KAR', '', 'blues', '/s/blue.kar', 120, 120, 2, 90, 3, ''),"
        "(4, 2, 'Love train', 'Amor', 'X', 'TMT', NULL, 'rock', '/s/love.tmt', 0, 0, 0, 100, 2, NULL),"
        "(5, 3, 'Clip', 'Tuber', 'Y', 'YTB', 'F', 'video', 'https://youtu.be/abc', 0, 0, 0, 100, 1, NULL);");
    w = std::make_unique<DataBaseW>();
    w->resize(1100, 520);
    w->Form_Load();
    // The explorer on names that are the same on every machine: its box names the folder,
    // which differs, and shows "/" as on every one.
    w->Frame1->SetFolder(explorer.path());
    w->Frame1->Drive1->setItemText(w->Frame1->Drive1->currentIndex(), QStringLiteral("/"));
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  ~DatabaseWindowView() override { w.reset(); }

  // The cell made current as a click makes it: the editors close.
  void Current(int row, int col) {
    w->DataGrid->setCurrentIndex(w->Grid().Model().index(row - 1, col));
  }
  void ExpectPicture(QWidget* widget, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(widget->grab().toImage(), "songdb/view/testdata/" + name + ".png", &why))
        << why;
  }
  TempFolder explorer{"tb_db_explorer"};
  std::unique_ptr<DataBaseW> w;
};

}  // namespace tb::testing
