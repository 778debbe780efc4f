#include "songs/view/search_ctl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/ui_state.h"
#include "songs/set_list_fill.h"
#include "songs/test_support.h"

namespace tb {
namespace {

using testing::ListedTitles;
using testing::SongsTest;

class SearchCtlTest : public SongsTest {
 protected:
  SearchCtlTest() {
    AddSongs({{5, "Love Me Do", "", "MID", "F", "Beatles", "Lennon", "pop", 120},
              {5, "Rock 'n' Roll Music", "", "MP3", "", "Berry", "Berry", "rock", 150},
              {5, "Glove Story", "", "KAR", "", "Nobody", "Lennon", "ballad", 100},
              {5, "Lonely Heart", "", "MID", "K,F", "Yes", "Anderson", "pop rock", 110},
              {7, "Lovely Day", "", "MP4", "", "Withers", "Withers", "soul", 98}});
    UseOneList();
  }

  // As the main window's list dispatcher: fill, make current, hand the slot to the panel.
  void OpenList(uint8_t slot) {
    if (slot != 10) AggiornaFilesDaDB(slot);
    SongLists().CurrentSlot = slot;
    panel.setSongList(slot);
  }

  std::vector<std::pair<std::string, bool>> finds;
  std::vector<int> opened;
  SearchCtl panel{{[this](uint8_t slot) {
                     opened.push_back(slot);
                     OpenList(slot);
                   },
                   [this](const std::string& text, bool alt) {
                     finds.emplace_back(text, alt);
                     return text == "found";
                   },
                   [](bool) {}, [] { return true; }, [] {}}};
};

TEST(SearchTempoBounds, RangesOneTempoAndNoCondition) {
  struct Case {
    const char* text;
    TempoBounds want;
  };
  for (const Case& c : std::vector<Case>{{"100-120", {100, 120}},
                                         {"120", {120, 120}},
                                         {" 99.5", {100, 100}},
                                         {"100.5-101.5", {100, 102}},
                                         {"", {0, 0}},
                                         {"fast", {0, 0}},
                                         {"100-", {100, 0}},
                                         {"-120", {0, 120}},
                                         {"80-90-100", {80, 90}},
                                         {"99999999999-120", {0, 0}},
                                         {"120-4294967296", {0, 0}}}) {
    EXPECT_EQ(SearchTempoBounds(c.text), c.want) << c.text;
  }
}

TEST_F(SearchCtlTest, EachSearchRefillsTheGridFromTheDatabase) {
  struct Case {
    SearchCtl::Method method;
    const char* text;
    int type;
    std::vector<std::string> titles;
  };
  panel.show();
  OpenList(5);
  for (const Case& c : std::vector<Case>{
           {SearchCtl::kTitle, "lov", 0, {"Love Me Do", "Glove Story"}},
           {SearchCtl::kTitle, "%lo", 0, {"Love Me Do", "Lonely Heart"}},
           {SearchCtl::kTitle, "lo*ar", 0, {"Lonely Heart"}},
           {SearchCtl::kTitle, "rock 'n' roll", 0, {"Rock 'n' Roll Music"}},
           {SearchCtl::kInterpreter, "beat", 0, {"Love Me Do"}},
           {SearchCtl::kAuthor, "lennon", 1, {"Love Me Do", "Glove Story"}},
           {SearchCtl::kAuthor, "lennon", 2, {"Love Me Do", "Glove Story"}},  // nothing found: the grid as it was
           {SearchCtl::kGenre, "rock", 0, {"Rock 'n' Roll Music", "Lonely Heart"}},
           {SearchCtl::kTempo, "100-120", 1, {"Love Me Do", "Glove Story", "Lonely Heart"}},
           {SearchCtl::kTempo, "150", 0, {"Rock 'n' Roll Music"}},
           {SearchCtl::kFavourite, "ignored", 0, {"Love Me Do", "Lonely Heart"}},
           {SearchCtl::kAll, "", 2, {"Rock 'n' Roll Music"}},
       }) {
    panel.Text1->setText(c.text);
    panel.ComboType->setListIndex(c.type);
    panel.Search(c.method);
    EXPECT_EQ(ListedTitles(), c.titles) << c.method << " " << c.text;
  }
}

TEST_F(SearchCtlTest, CounterNoResultAndTheIdSearch) {
  panel.show();
  OpenList(5);
  EXPECT_EQ(panel.LabelTot->text(), "4 / 4");
  EXPECT_EQ(panel.labelStitle->text(), "Search in F5");
  panel.Text1->setText("lov");
  panel.Search(SearchCtl::kTitle);
  EXPECT_EQ(panel.LabelTot->text(), "2 / 4");
  EXPECT_FALSE(panel.LabelNoMatch->isVisibleTo(&panel));
  EXPECT_EQ(SongLists().ShownListNumber, 5);

  panel.Text1->setText("120-100");
  panel.Search(SearchCtl::kTempo);
  EXPECT_TRUE(panel.LabelNoMatch->isVisibleTo(&panel));
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"Love Me Do", "Glove Story"}));
  EXPECT_EQ(panel.LabelTot->text(), "2 / 4");
  panel.Text1->setText("x");  // a change of text hides the notice
  EXPECT_TRUE(panel.Buttons[SearchCtl::kTempo]->isEnabled());

  const auto id = Open()->Scalar("SELECT ID FROM Songs WHERE Title = 'Lonely Heart'").AsLong();
  panel.Text1->setText(QString::number(id) + ".9");
  panel.ComboType->setListIndex(3);
  panel.Search(SearchCtl::kId);
  EXPECT_EQ(ListedTitles(), std::vector<std::string>{"Lonely Heart"});
  EXPECT_EQ(panel.ComboType->ListIndex(), 0);
}

TEST_F(SearchCtlTest, ButtonsSuitTheSlot) {
  struct Case {
    uint8_t slot;
    bool database, genre;
  };
  for (const Case& c : {Case{5, true, true}, Case{43, true, true}, Case{10, false, true}, Case{41, false, false},
                        Case{45, false, false}}) {
    panel.setSongList(c.slot);
    for (auto m : {SearchCtl::kAll, SearchCtl::kInterpreter, SearchCtl::kAuthor, SearchCtl::kTitle, SearchCtl::kId,
                   SearchCtl::kTempo})
      EXPECT_EQ(panel.Buttons[m]->isEnabled(), c.database) << int(c.slot) << " " << m;
    EXPECT_EQ(panel.Buttons[SearchCtl::kGenre]->isEnabled(), c.genre) << int(c.slot);
    EXPECT_EQ(panel.ComboType->isVisibleTo(&panel), c.database) << int(c.slot);
    EXPECT_TRUE(panel.Buttons[SearchCtl::kFavourite]->isEnabled());
  }
  EXPECT_EQ(panel.FrameSearch->title(), "Search in The whole database");
}

TEST_F(SearchCtlTest, OutsideTheDatabaseOnlyTheShownListIsSearched) {
  OpenList(5);
  OpenList(10);
  panel.Text1->setText("found");
  panel.Search(SearchCtl::kGenre);
  panel.Text1->setText("missing");
  panel.Search(SearchCtl::kInList);
  EXPECT_EQ(finds, (std::vector<std::pair<std::string, bool>>{{"found", true}, {"missing", false}}));
  EXPECT_TRUE(panel.LabelNoMatch->isVisibleTo(&panel));
  // The favourites of the booking list: no query, the grid as it was and the notice.
  panel.Search(SearchCtl::kFavourite);
  EXPECT_EQ(ListedTitles().size(), 4u);
  EXPECT_TRUE(panel.LabelNoMatch->isVisibleTo(&panel));
  panel.Search(42);  // no such method
}

TEST_F(SearchCtlTest, TheWholeDatabaseBoxOpensItAndIsSaved) {
  Settings().defsearchall = true;
  OpenList(5);
  panel.show();
  EXPECT_EQ(opened, std::vector<int>{43});
  EXPECT_EQ(panel.LabelTot->text(), "5 / 5");
  EXPECT_TRUE(panel.Text1->hasFocus() || !panel.isActiveWindow());
  QTest::mouseClick(panel.CheckAllDB, Qt::LeftButton);
  EXPECT_FALSE(Settings().defsearchall);
  panel.CheckAllDB->setFocus();
  QTest::keyClick(panel.CheckAllDB, Qt::Key_Space);  // the keyboard changes the mark only
  EXPECT_TRUE(panel.CheckAllDB->isChecked());
  EXPECT_FALSE(Settings().defsearchall);
  EXPECT_EQ(opened.size(), 1u);

  panel.hide();
  OpenList(41);
  panel.show();
  EXPECT_FALSE(panel.CheckAllDB->isChecked());
  EXPECT_FALSE(panel.CheckAllDB->isEnabled());
}

TEST_F(SearchCtlTest, TheTimerHidesThePanelWithTheListAndTellsTheList) {
  bool frameShown = true;
  int placed = 0;
  SearchCtl timed{{[](uint8_t) {}, [](const std::string&, bool) { return false; }, [](bool) {},
                   [&] { return frameShown; }, [&] { ++placed; }}};
  timed.show();
  EXPECT_TRUE(timed.Timer1.isActive());
  SongLists().ShownListNumber = 7;
  timed.Timer1_Timer();
  EXPECT_TRUE(timed.LabelWhereSong->text().isEmpty());  // not before the main window has loaded
  Ui().MainWindowLoaded = true;
  timed.Timer1_Timer();
  EXPECT_EQ(timed.LabelWhereSong->text(), "[F 7]");
  frameShown = false;
  timed.Timer1_Timer();
  EXPECT_FALSE(timed.isVisible());
  EXPECT_EQ(placed, 1);  // the pad placed again
}

TEST_F(SearchCtlTest, DrawnPanelMatchesItsPicture) {
  OpenList(5);
  panel.show();
  panel.Text1->setText("love");
  panel.Search(SearchCtl::kTitle);
  panel.Text1->clearFocus();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "songs/view/testdata/search_panel.png", &why)) << why;
}

}  // namespace
}  // namespace tb
