/*
 * Drives the background song window through its buttons, sliders and dialogs, and checks what
 * reaches the settings, the shared song list and the timers. The fixture supplies an audio control
 * with null output, a temporary folder for songs and scripted file dialogs. Most tests fill the
 * settings or the list first, build the window, which reads them, then work a control and read the
 * shared state back. The last test compares the drawn window with a stored picture.
 */
#include "audio/view/backtrack_w.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "audio/audio_song_state.h"
#include "background/backtrack_list.h"
#include "background/backtrack_player.h"
#include "cmake/reference_image.h"
#include "controls/dialog_test_support.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/named_paths.h"
#include "platform/audioctl/audio_control.h"
#include "settings/test_support.h"
#include "slider/custom_slider.h"
#include "testing/fake_file_dialogs.h"

namespace tb {
namespace {

class BackgroundWindow : public testing::SettingsTest {
 protected:
  BackgroundWindow() {
    ctl_.ForceNullOutput(true);
    ctl_.Initialise(21, 0, 0, 0, -1, 0);
    // Makes the fixture's control the global one; this has to happen before a test body builds a
    // window.
    SetViz3od(&ctl_);
  }
  // This body runs before the members are destroyed, so the global pointer is cleared while ctl_
  // still exists and does not dangle between tests.
  ~BackgroundWindow() override { SetViz3od(nullptr); }
  // Listed files that exist, in that order.
  void List(std::initializer_list<const char*> names) {
    for (const char* name : names) AddBacktrack(files_.Write(name, "x"));
  }
  // Row texts in list order, so one comparison covers the number, the order and the titles of the
  // songs.
  std::vector<std::string> Shown(const BacktrackW& w) {
    std::vector<std::string> titles;
    for (int i = 0; i < w.ListBackGround->count(); ++i) titles.push_back(w.ListBackGround->item(i)->text().toStdString());
    return titles;
  }
  // Chooses folder (or cancels with "") in the folder dialog as soon as it shows.
  void AnswerFolderDialog(const std::string& folder) {
    // Has to be called before the click that opens the dialog, since the answer is given while
    // that click is still being handled.
    testing::ChooseFolderWhenAsked(QString::fromStdString(folder));
  }

  // Declared before ctl_, which takes its address: members are destroyed in reverse order, so the
  // stream outlives the control.
  audio::AudioStream stream_;
  audioctl::AudioControl ctl_{&stream_};
  testing::TempFolder files_{"tb_bk_songs"};
  testing::FakeFileDialogs dialogs_;
};

// Follows one window through its whole life: the constructor reads the settings and announces
// itself, and Unload writes the settings and the list back and stops both timers.
TEST_F(BackgroundWindow, LoadingShowsAndArmsUnloadingStoresAndDisarms) {
  ProgramSettings& o = Settings();
  o.bkgtimewait = 90000;
  o.bkfi = 300;
  o.bkfo = 700;
  o.bksk = true;
  o.bkvol = 40;
  o.bkfsize = 10;
  // The upper case extension must be accepted; c.ogg exists but is not a listed kind, and gone.mp3
  // below has a usable name but no file. Three of the five entries remain.
  List({"a.mp3", "b.WMA", "c.ogg", "d.mp4"});
  AddBacktrack(files_.Path("gone.mp3"));
  // The spy is set up before the window is built because the signal already fires during
  // construction.
  QSignalSpy loaded(&BacktrackSignals(), &BacktrackEvents::WindowLoadedChanged);
  auto* w = new BacktrackW;
  EXPECT_EQ(Shown(*w), (std::vector<std::string>{"a", "b", "d"}));  // the unusable ones are dropped
  EXPECT_EQ(w->LabelSongNum->text(), "3");
  // 90000 ms is 90 seconds, shown as one minute and 30 seconds.
  EXPECT_EQ(w->ComboWaitTime->Text(), "1 minutes + 30 sec.");
  EXPECT_EQ(w->LabelIN->text(), "300");
  EXPECT_EQ(w->LabelOUT->text(), "700");
  EXPECT_EQ(Backtrack().FadeInMs, 300);
  EXPECT_TRUE(w->CheckAudioSilence->isChecked());
  EXPECT_EQ(w->SliderVol->Pos(), 40);
  EXPECT_TRUE(Backtrack().WindowLoaded);
  EXPECT_TRUE(BacktrackGraphsTimer().isActive());
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_TRUE(loaded.at(0).at(0).toBool());

  // A double click puts a fade back to 500; the chosen step stores its value.
  w->show();
  {
    // Sent straight to the slider, so that no button stays down for the tests after this one.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->SliderOUT, &dbl);
  }
  EXPECT_EQ(w->LabelOUT->text(), "500");
  // The first step stands for 200 ms, which is the value expected in bkgtimewait after the unload.
  w->ComboWaitTime->setListIndex(0);
  // A stop of the transport arms the pause only while the window is loaded; the same call after
  // Unload must leave the timer idle.
  BacktrackOnTransportStop();
  EXPECT_TRUE(BacktrackArmTimer().isActive());
  w->Unload();
  EXPECT_EQ(o.bkgtimewait, 200);
  EXPECT_EQ(o.bkfo, 500);
  // The fade in was not touched, so its loaded value of 300 has to survive the store, while the
  // fade out comes back as 500.
  EXPECT_EQ(o.bkfi, 300);
  EXPECT_FALSE(Backtrack().WindowLoaded);
  EXPECT_FALSE(BacktrackGraphsTimer().isActive());
  EXPECT_FALSE(BacktrackArmTimer().isActive());
  ASSERT_EQ(loaded.size(), 2);
  EXPECT_FALSE(loaded.at(1).at(0).toBool());
  // The list went to its file; stops no longer arm a pause.
  BacktrackList().clear();
  // Emptying the shared list first proves that the three songs come from the file written by
  // Unload and not from memory.
  LoadDefaultBacktrackList();
  EXPECT_EQ(BacktrackList().size(), 3u);
  BacktrackOnTransportStop();
  EXPECT_FALSE(BacktrackArmTimer().isActive());
  // The pointer is taken after Unload, so the window has to outlive that call. qWaitFor runs the
  // event loop, in which the window is then destroyed, and gives up after 60 seconds.
  QPointer<BacktrackW> gone(w);
  EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 60000));
}

// Hiding leaves the window loaded, so a transport stop still arms the pause. The stop button ends
// the playing song and unloads, after which the same stop arms nothing. The window is held by a
// QPointer because unloading destroys it.
TEST_F(BackgroundWindow, HidingKeepsTheSongsStopEndsThemAndUnloads) {
  List({"a.mp3"});
  QPointer<BacktrackW> w(new BacktrackW);
  w->show();
  w->CmdHide->PerformClick();
  EXPECT_FALSE(w->isVisible());
  BacktrackOnTransportStop();
  EXPECT_TRUE(BacktrackArmTimer().isActive());
  Backtrack().Active = true;
  w->ButtonStop->PerformClick();
  EXPECT_FALSE(Backtrack().Active);
  EXPECT_FALSE(Backtrack().WindowLoaded);
  BacktrackOnTransportStop();
  EXPECT_FALSE(BacktrackArmTimer().isActive());
}

TEST_F(BackgroundWindow, TheFontStepsByTwoBetweenEightAndTwenty) {
  Settings().bkfsize = 10;
  BacktrackW w;
  // The rows build on each other, starting from size 10: down once gives 8, two more presses stay
  // at 8, five up give 18, one more 20, and three more stay at 20.
  const struct {
    int button, presses, size;
  } cases[] = {{0, 1, 8}, {0, 2, 8}, {1, 5, 18}, {1, 1, 20}, {1, 3, 20}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.presses; ++i) w.cmdFont[size_t(c.button)]->PerformClick();
    EXPECT_EQ(w.ListBackGround->font().pointSize(), c.size);
    EXPECT_EQ(Settings().bkfsize, c.size);
  }
}

TEST_F(BackgroundWindow, ListsAreEditedAndTheSelectionComesBack) {
  List({"a.mp3", "b.mp3"});
  BacktrackW w;
  w.ListBackGround->setCurrentRow(1);
  w.ListBackGround_Click();
  EXPECT_EQ(BacktrackSelIndex(), 1);
  // Row 1 of two is removed, so the selection falls back to row 0; removing that one too leaves no
  // row, which Qt reports as -1.
  w.ButtonRemove->PerformClick();
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"a"}));
  EXPECT_EQ(w.ListBackGround->currentRow(), 0);  // past the end: the last item
  w.ButtonRemove->PerformClick();
  EXPECT_EQ(w.ListBackGround->count(), 0);
  EXPECT_EQ(w.ListBackGround->currentRow(), -1);
  EXPECT_EQ(w.LabelSongNum->text(), "0");
  // A list file that does not read, and a cancelled one, leave the list empty.
  List({"c.mp3"});
  // The song was added to the shared list behind the open window, so the window is refreshed
  // before the load. The failed load must then clear a list that was not empty.
  w.RefreshBacktrackList();
  // The quotation mark is opened and not closed, which makes the list file unreadable.
  dialogs_.chosen = files_.Write("broken.f10list", "\"no");
  w.CmdLoad->PerformClick();
  EXPECT_EQ(w.ListBackGround->count(), 0);
  EXPECT_EQ(box.Texts().back(), "* - Invalid file");
  // Saved and loaded again, a list comes back whole.
  List({"c.mp3", "d.wav"});
  dialogs_.chosen = files_.Path("two.f10list");
  w.CmdSave->PerformClick();
  dialogs_.chosen = files_.Path("two.f10list");
  w.CmdLoad->PerformClick();
  // Exactly two rows show that loading replaces the songs already listed; appending would give
  // four.
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"c", "d"}));
  // Clearing asks first.
  box.answer = 2;
  // Answer 2 to the question keeps both songs, answer 1 clears them.
  w.CommandSvuota->PerformClick();
  EXPECT_EQ(w.ListBackGround->count(), 2);
  box.answer = 1;
  w.CommandSvuota->PerformClick();
  EXPECT_EQ(w.ListBackGround->count(), 0);
}

TEST_F(BackgroundWindow, TheAddButtonTakesTheChosenFile) {
  BacktrackW w;
  // An empty optional stands for a cancelled dialog; the add button must then leave the list as it
  // was.
  dialogs_.chosen.reset();
  EXPECT_TRUE(w.ChooseBacktrackFiles().empty()) << "cancelled";
  w.ButtonAdd->PerformClick();
  EXPECT_EQ(w.ListBackGround->count(), 0);
  const std::string song = files_.Write("e.mp3", "x");
  dialogs_.chosen = song;
  EXPECT_EQ(w.ChooseBacktrackFiles(), std::vector<std::string>{song});
  // The part before the bar is the text the user reads, the part after it holds the patterns that
  // do the filtering.
  EXPECT_EQ(dialogs_.filters.back(), "File A/V (*.mp3;*.wma;*.wav;*.mp4;*.avi;*.mpg;*.wmv)|"
                                     "*.mp3;*.wma;*.wav;*.mp4;*.avi;*.mpg;*.wmv");
  w.ButtonAdd->PerformClick();
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"e"}));
}

TEST_F(BackgroundWindow, PicturesComeFromAFolderOrOneFileNeverBoth) {
  BacktrackW w;
  // Cancelling the folder leaves the box unticked.
  AnswerFolderDialog("");
  w.CheckRandomImages->click();
  EXPECT_FALSE(w.CheckRandomImages->isChecked());
  EXPECT_FALSE(Settings().bkimgrand);
  // A folder without pictures says so and unticks it.
  testing::TempFolder empty{"tb_bk_nopics"}, pictures{"tb_bk_pics"};
  // The folder holds a file that is no picture, so the total of 0 shows that pictures are counted
  // and not files.
  empty.Write("notes.txt", "x");
  AnswerFolderDialog(empty.path());
  w.CheckRandomImages->click();
  EXPECT_EQ(box.Texts().back(), "Total image/s:0");
  EXPECT_FALSE(w.CheckRandomImages->isChecked());
  // A folder with one picture turns random pictures on.
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(pictures.Path("one.jpg"))));
  AnswerFolderDialog(pictures.path());
  w.CheckRandomImages->click();
  EXPECT_EQ(box.Texts().back(), "Total image/s:1");
  EXPECT_TRUE(Settings().bkimgrand);
  EXPECT_EQ(w.LabelRandomFolder->text().toStdString(), pictures.path());
  EXPECT_FALSE(w.BackImg->pixmap().isNull());
  // A picture above 16 MB is refused and changes nothing.
  const std::string huge = pictures.Path("huge.bmp");
  { std::ofstream(huge) << "x"; }
  // 16 << 20 is 16777216 bytes, so this file is one byte over the limit. Its content is no picture
  // at all, yet the expected message is about the size.
  std::filesystem::resize_file(huge, (16u << 20) + 1);
  dialogs_.chosen = huge;
  w.ImgAdd->PerformClick();
  EXPECT_EQ(box.Texts().back(), "Image file too large! \r\n Maximum size allowed 16MB");
  EXPECT_TRUE(Settings().bkimgrand);
  EXPECT_TRUE(Settings().bkgimg2.empty());
  // A fixed picture turns the random ones off.
  dialogs_.chosen = pictures.Path("one.jpg");
  // Choosing a fixed picture has to clear both the tick and the stored flag, or the two sources
  // would be on together.
  w.ImgAdd->PerformClick();
  EXPECT_FALSE(w.CheckRandomImages->isChecked());
  EXPECT_FALSE(Settings().bkimgrand);
  EXPECT_EQ(Settings().bkgimg2, pictures.Path("one.jpg"));
  w.ImgRemove->PerformClick();
  EXPECT_TRUE(Settings().bkgimg2.empty());
  EXPECT_TRUE(w.BackImg->pixmap().isNull());
}

// The settings, the window size and the shown texts are all fixed before the grab, because a
// change in one of them would alter the picture being compared.
TEST_F(BackgroundWindow, TheWindowWithSongsAndOneOfThemPlaying) {
  List({"Autumn leaves.mp3", "Blue moon.mp3", "Cheek to cheek.wav"});
  Settings().bkgtimewait = 5000;
  Settings().bkfi = 800;
  Settings().bkfo = 1200;
  Settings().bkvol = 70;
  Settings().bkfsize = 10;
  Settings().Bkresume = true;
  BacktrackW w;
  w.resize(680, 420);
  w.show();
  BacktrackSelIndex() = 1;
  w.RestoreBacktrackSelection();
  // The signals are emitted by hand, so the title, length and time appear without a song being
  // played.
  emit BacktrackSignals().SongShown("Blue moon", true);
  emit BacktrackSignals().LengthShown("03:12");
  emit BacktrackSignals().TimeShown("01:05");
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "audio/view/testdata/backtrack_w.png", &why)) << why;
}

}  // namespace
}  // namespace tb
