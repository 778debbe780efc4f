#include "songdb/view/ctr_catalogue.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "controls/kaw_button.h"
#include "core/ui_state.h"
#include "cmake/reference_image.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/sync/catalogue_refresh.h"
#include "songdb/test_support.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

// Twelve songs of three artists; song ranks run against the file's order.
std::string CatalogueText() {
  const char* songs[] = {"Love Me Tender", "Lovely Day", "Blue Suede Shoes", "Hound Dog", "Jailhouse Rock",
                         "Imagine", "Yesterday", "Let It Be", "Help", "Volare", "Azzurro", "Caruso"};
  std::string text;
  for (int n = 0; n < 12; ++n) {
    const int artist = n < 5 ? 1 : n < 9 ? 2 : 3;
    const char* names[] = {"", "Elvis", "Beatles", "Italia"};
    text += std::to_string(artist) + "|" + names[artist] + "|" + std::to_string(artist) + "|ua|" +
            std::to_string(100 + n) + "|" + songs[n] + "|" + std::to_string(12 - n) + "|us" + std::to_string(n) +
            "|f.avi,KAR,1,,\r\n";
  }
  return text;
}

class CatalogueView : public testing::SongDbTest {
 protected:
  CatalogueView() {
    service.server.Get("/admin/temp/catalogue.csv", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(served, "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorInfoHost = service.Url("");
    Ui().MainWindowLoaded = true;
  }
  ~CatalogueView() override { delete w; }

  void OpenWith(const std::string& catalogue) {
    RebuildCatalogue(CatalogueDatabasePath(), *ParseCatalogueFile(catalogue));
    w = new CtrCatalogue({[this] { ++placed; }, [] { return 40; }, {}});
    w->resize(1000, 320);
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->isVisible(); }));
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const CatalogueRow& r : w->Model->Rows()) out.push_back(r.titleSong);
    return out;
  }
  void Select(int row) { w->GridCat->setCurrentIndex(w->Model->index(row, 1)); }
  int ColumnX(int column) const { return w->GridCat->columnViewportPosition(column) + 5; }

  net::testing::LocalTestServer service;
  std::string served = CatalogueText();
  testing::RecordingDialogBox box;
  CtrCatalogue* w = nullptr;
  int placed = 0;
};

TEST_F(CatalogueView, ShowsTheCatalogueAndFiltersFromTheThirdCharacter) {
  OpenWith(CatalogueText());
  EXPECT_TRUE(Ui().CatalogueShown);
  EXPECT_TRUE(box.calls.empty());  // enough songs: no download asked
  EXPECT_EQ(w->Model->rowCount(), 12);
  EXPECT_EQ(w->cmd_Download->Caption(), "No song selected");
  EXPECT_EQ(w->GridCat->columnWidth(1), (1000 - w->GridCat->x() - 10) / 4);
  EXPECT_TRUE(w->GridCat->isColumnHidden(0));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songdb/view/testdata/catalogue.png", &why)) << why;

  QTest::keyClicks(w->TextSong, "lo");
  EXPECT_EQ(w->Model->rowCount(), 12);
  QTest::keyClick(w->TextSong, 'v');
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Love Me Tender", "Lovely Day"}));
  QTest::keyClicks(w->TextArtist, "ital");  // the artist box's change filters by both texts
  EXPECT_TRUE(Titles().empty());
  w->TextArtist->clear();
  w->TextSong->clear();
  EXPECT_EQ(w->Model->rowCount(), 12);
  w->hide();
  EXPECT_FALSE(Ui().CatalogueShown);
}

TEST_F(CatalogueView, TheMenuColumnsOrderStaysForFiltersButNotForTheRefresh) {
  OpenWith(CatalogueText());
  EXPECT_FALSE(w->GridCat_RightClick(ColumnX(3)));  // no selected row: no menu
  Select(0);
  ASSERT_TRUE(w->GridCat_RightClick(ColumnX(3)));
  EXPECT_EQ(w->MenuColumn(), 3);
  EXPECT_EQ(w->popFilterArtist->text(), "Filter Artist : Elvis");
  EXPECT_EQ(w->popBuyThisSong->text(), "DOWNLOAD COMPLETE SONG:Love Me Tender..");
  w->PopOrder_Click(false);
  EXPECT_EQ(Titles().front(), "Caruso");  // rank 1
  QTest::keyClicks(w->TextSong, "lov");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Lovely Day", "Love Me Tender"}));
  w->CmdFiltRemove_Click();
  EXPECT_EQ(w->TextSong->text(), "");
  EXPECT_EQ(Titles().front(), "Caruso");
  Select(0);  // Caruso, of artist 3
  w->popFilterArtist_Click();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Caruso", "Azzurro", "Volare"}));

  box.answer = 1;
  w->CmdRefresh_Click();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text, "Download and update the BASIC ONLINE catalog?");
  EXPECT_EQ(box.calls[1].text, "CATALOGUE UPDATED");
  EXPECT_EQ(Titles().front(), "Love Me Tender");  // the file's order
  EXPECT_EQ(w->Model->rowCount(), 12);
  EXPECT_EQ(w->Order().column, "rankSong");  // kept for the next choice
}

TEST_F(CatalogueView, AnEmptyCatalogueAsksForTheDownloadAtOnce) {
  served = "7|Mina|1|a|70|Grande grande grande|1|u|f\r\n";
  box.answer = 2;  // No: nothing is fetched
  OpenWith("1|Old|1|a|5|Kept|1|u|f\r\n");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Info");
  EXPECT_EQ(Titles(), std::vector<std::string>{"Kept"});
  box.answer = 1;
  w->CmdRefresh_Click();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Grande grande grande"});
  Select(0);
  EXPECT_EQ(w->cmd_Download->Caption(), "-->DOWNLOAD COMPLETE SONG:Grande grande grande..");
}

TEST_F(CatalogueView, TheFontStopsAtItsBounds) {
  OpenWith(CatalogueText());
  QTest::keyClick(w->GridCat, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w->GridCat->font().pointSizeF(), 11.75);
  for (int n = 0; n < 8; ++n) w->cmd_Font_Click(1);
  EXPECT_DOUBLE_EQ(w->GridCat->font().pointSizeF(), 21.75);  // the first size past 20
  for (int n = 0; n < 9; ++n) QTest::keyClick(w->GridCat, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w->GridCat->font().pointSizeF(), 7.75);  // the first size at or below 8
}

TEST_F(CatalogueView, TheBarOnlyHeightHidesTheGridAndKeysBringItBack) {
  OpenWith(CatalogueText());
  w->CmdHide_Click();
  EXPECT_EQ(w->height(), 66);
  EXPECT_TRUE(w->IS_HIDDEN());
  w->CmdHide_Click();
  EXPECT_EQ(w->height(), 320);
  EXPECT_FALSE(w->IS_HIDDEN());
  w->Control_Hide();
  QTest::keyClick(w->TextSong, Qt::Key_Down);
  EXPECT_FALSE(w->IS_HIDDEN());
  EXPECT_EQ(placed, 4);
}

TEST_F(CatalogueView, TheShopLinkCarriesDemoForAShortUserId) {
  struct Case {
    std::string user, s;
  } cases[] = {{"", "demo"}, {"ab", "demo"}, {"abc", "abc"}, {"a b&", "a%20b%26"}};
  CatalogueRow row;
  row.idSong = 12;
  row.idArtist = 3;
  row.urlSong = "x y&z=1";
  for (const Case& c : cases) {
    Settings().OnlineAddresses.ServiceUserId = c.user;
    EXPECT_EQ(CtrCatalogue::ShopPageUrl(row),
              Settings().OnlineAddresses.VendorInfoHost + "/rcs002.php?t=TP&s=" + c.s + "&i=12&a=3&u=x%20y%26z%3D1");
  }
}

}  // namespace
}  // namespace tb
