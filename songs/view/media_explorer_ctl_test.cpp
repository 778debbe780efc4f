#include "songs/view/media_explorer_ctl.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "songs/booking_list.h"
#include "songs/view/media_explorer_test_fixture.h"
#include "testing/registrations.h"
#include "testing/wait_until.h"
#include "video/video_windows.h"

namespace tb {
namespace {

using testing::MediaExplorer;

TEST_F(MediaExplorer, FontMoveSplitterAndWheelKeepTheirLimits) {
  Open();
  // The grid's font buttons in the search row, the lists' in the folder pane.
  struct Case {
    bool lists;
    int button, from, to;
  };
  for (const Case& c : {Case{false, 0, 10, 8}, Case{false, 0, 8, 8}, Case{false, 1, 22, 24}, Case{false, 1, 24, 24},
                        Case{true, 0, 9, 7}, Case{true, 1, 24, 24}}) {
    QWidget* target = c.lists ? static_cast<QWidget*>(w->Folders().Drive1) : w->Flex_Media;
    QFont f = target->font();
    f.setPointSize(c.from);
    target->setFont(f);
    if (c.lists) {
      w->Folders().cmdFont_Click(c.button);
    } else {
      w->SearchBar().cmdFont_Click(c.button);
    }
    EXPECT_EQ(target->font().pointSize(), c.to) << c.lists << " " << c.button << " " << c.from;
    EXPECT_EQ(Settings().Exp_Font, w->Flex_Media->font().pointSize());
    EXPECT_EQ(Settings().exp_font_sx, w->Folders().Drive1->font().pointSize());
  }
  EXPECT_EQ(w->Folders().Dir1->font().pointSize(), 7);  // the lists follow the drive list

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
  const int pane = w->Folders().width();
  for (int x : {10, w->width() - 100}) {
    w->PictureExplorerScroll_MouseMove(x);
    w->PictureExplorerScroll_MouseUp();
    EXPECT_EQ(w->Folders().width(), pane) << x;
  }
  w->PictureExplorerScroll_MouseMove(300);
  w->PictureExplorerScroll_MouseUp();
  EXPECT_EQ(w->Folders().width(), 300);
  EXPECT_EQ(w->Flex_Media->x(), w->PictureExplorerScroll->geometry().right() + 1);

  // The wheel scrolls five lines whatever its size.
  for (int i = 0; i < 40; ++i) tree.Write("many/Song " + std::to_string(i) + ".mid", "x");
  w->Folders().Dir1_Change(tree.Path("many"));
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
  for (const Case& c : {Case{w->SearchBar().titoloRic, true}, Case{w->Flex_Media, false}, Case{w->F10Files().TextF10Name, true},
                        Case{w->F10Files().FileF10, false}, Case{w->F10Files().TextF10Name, true}}) {
    c.focus->setFocus();
    ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == c.focus; })) << c.focus->objectName().toStdString();
    EXPECT_EQ(bool(Ui().ExplorerTextFocus), c.textFocus) << c.focus->objectName().toStdString();
    EXPECT_EQ(selection(), c.focus == w->Flex_Media ? highlight : QColor(0xDC, 0xDC, 0xDD));
  }
  // The name box names the list the save button writes; Enter hands the keys to the grid.
  w->F10Files().TextF10Name->setText("Gig");
  EXPECT_EQ(w->F10Files().ButtonSaveF10->toolTip(), "Save F10List :Gig");
  QTest::keyClick(w->F10Files().TextF10Name, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->Flex_Media);
  EXPECT_FALSE(Ui().ExplorerTextFocus);
  // The search box's placeholder only while it has no focus.
  w->SearchBar().titoloRic->setFocus();
  EXPECT_TRUE(w->SearchBar().titoloRic->placeholderText().isEmpty());
  w->Flex_Media->setFocus();
  EXPECT_EQ(w->SearchBar().titoloRic->placeholderText(), "{Search by title}");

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
  w->Folders().Drive1->setItemText(0, "/home/performer");
  w->Actions().LabelPerc->setText("/music/Alpha.mid");
  w->Actions().LabelTotal->setText("Tot : 4");
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer.png", &why)) << why;
  // The search box with the keys: black; the grid's cursor cell without them: light grey.
  ActivateWindow();
  w->Flex_Media->setCurrentIndex(w->Grid().index(1, 1));
  w->SearchBar().titoloRic->setText("love");
  w->SearchBar().titoloRic->setFocus();
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == w->SearchBar().titoloRic; }));
  EXPECT_TRUE(
      testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer_search_focus.png", &why))
      << why;
  AddSongToF10("/music/Song one.kar", 2, "slow");
  AddSongToF10("/music/Song two.mp3", 0, "");
  w->ButtonOpenF10_Click();
  w->F10Files().TextF10Name->setText("New_F10List");
  w->F10Files().LabelF10dir->setText("../Documents/TamboroPro/USER");
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer_f10.png", &why)) << why;
  // The F10 file list with the keys: white.
  w->F10Files().FileF10->addItem("Gig.F10List");
  w->F10Files().FileF10->setCurrentRow(0);
  w->F10Files().FileF10->setFocus();
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() == w->F10Files().FileF10; }));
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songs/view/testdata/media_explorer_f10_focus.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
