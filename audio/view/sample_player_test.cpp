/*
 * Runs a real sampler panel on an 800 by 600 parent window, with its pads in a test song database
 * and their files in a temporary folder. A test stores pads first, then shows the panel and calls
 * its handlers or sends it mouse events. The pad menu, the file dialog and the message box get
 * prepared answers. Results are read from the widgets and from SamplePads(), often after
 * LoadSampleBank, which tells a saved change from one made in memory alone.
 */
#include "audio/view/sample_player.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

#include <filesystem>

#include "audio/audio_song_state.h"
#include "sampler/pad_playback.h"
#include "sampler/sample_pads.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/popup_menu.h"
#include "platform/audioctl/audio_control.h"
#include "slider/custom_slider.h"
#include "songdb/test_support.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

// Answers the file dialog at once with whatever `open` holds; while that is empty, no file was
// chosen.
class ChosenFile : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return open; }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> open;
};

// Member order matters: ctl_ is given the address of stream_, and registered_ that of chooser_, so
// the object pointed at is declared first and destroyed last. Panels are locals of the test bodies
// and so go before main_, their parent.
class SamplerPanel : public testing::SongDbTest {
 protected:
  // The folder comes before the copy, since copy_file creates none; it throws if the target
  // already exists. main_ has to be shown, because a child's isVisible() is false while its parent
  // is hidden.
  SamplerPanel() {
    std::filesystem::create_directories(program.path() + "/res");
    std::filesystem::copy_file(std::string(TB_SOURCE_DIR) + "/res/text.gif", program.path() + "/res/text.gif");
    ctl_.ForceNullOutput(true);
    ctl_.Initialise(21, 0, 0, 0, -1, 0);
    SetViz3od(&ctl_);
    main_.resize(800, 600);
    main_.show();
  }
  // Both hooks are global. ctl_ is destroyed right after this body, and a menu runner left in
  // place would answer the next test's menus.
  ~SamplerPanel() override {
    SetPopupMenuRunner(nullptr);
    SetViz3od(nullptr);
  }
  // A file of the pads' folder that exists.
  std::string File(const std::string& name) { return files_.Write(name, "x"); }
  // Goes through the shared pad array, which keeps the last value stored for a pad whatever its
  // bank: after banks 4 and 1 both store pad 1, memory holds bank 1's and the table holds both. A
  // failed save ends this helper, not the calling test.
  void Store(int bank, int pad, const SamplePad& value) {
    SamplePads()[size_t(pad)] = value;
    ASSERT_TRUE(SaveSamplePad(uint8_t(bank), uint8_t(pad)));
  }
  // The pad menu answers with its entry `entry` (0 is "<--").
  void ChooseFromPadMenu(int entry) {
    // value() gives null for an entry past the end, the same as a menu closed without a choice.
    SetPopupMenuRunner([entry](QMenu& menu) { return menu.actions().value(entry); });
  }

  audio::AudioStream stream_;
  audioctl::AudioControl ctl_{&stream_};
  tb::testing::TempFolder files_;
  ChosenFile chooser_;
  InterfaceSlot<FileDialogView>::Scoped registered_ = FileDialogSlot.Register(&chooser_);
  QWidget main_;
};

TEST_F(SamplerPanel, ABankButtonShowsItsPadsByKindAndLightsOnlyItself) {
  Store(4, 1, {80, File("horn.wav"), true});
  Store(4, 2, {100, files_.Path("gone.mp3"), false});  // removed from disk
  Store(4, 3, {100, File("words.txt"), false});
  Store(1, 1, {100, File("first.mp3"), false});
  SamplePlayer panel(&main_);
  panel.show();
  EXPECT_TRUE(SamplerVisible());
  EXPECT_EQ(panel.LabeName[1]->text(), "first");
  panel.Option1_Click(4);
  EXPECT_EQ(CurrentBank(), 4);
  for (int k = 1; k <= kSampleBanks; ++k) EXPECT_EQ(panel.Option1[size_t(k)]->Value(), k == 4 ? 1 : 0) << k;
  EXPECT_EQ(panel.LabeName[1]->text(), "horn");
  EXPECT_EQ(panel.LabeName[1]->toolTip(), "horn");
  EXPECT_EQ(panel.SampleVol[1]->Pos(), 80);
  EXPECT_EQ(panel.CheckLoop[1]->Value(), 1);
  EXPECT_EQ(panel.LabeName[1]->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_EQ(panel.LabeName[2]->palette().color(QPalette::WindowText), QColor(128, 128, 128));
  EXPECT_TRUE(panel.SampleImage[3]->isVisible());
  EXPECT_FALSE(panel.SamplePlay[3]->isVisible());
  EXPECT_FALSE(panel.SampleVol[3]->isVisible());
  EXPECT_EQ(panel.LabeName[4]->text(), "No file load");
  EXPECT_TRUE(panel.SamplePlay[4]->isVisible());
  panel.hide();
  EXPECT_FALSE(SamplerVisible());
}

TEST_F(SamplerPanel, ThePadMenuLoadsDeletesOrLeavesAPad) {
  Store(1, 5, {30, File("drum.wav"), true});
  SamplePlayer panel(&main_);
  panel.show();
  ChooseFromPadMenu(0);
  panel.LabeName_Click(5);
  EXPECT_EQ(SamplePads()[5].FilePath, files_.Path("drum.wav"));
  EXPECT_TRUE(box.calls.empty());

  // A name with an apostrophe is refused with its message; the pad keeps its file.
  ChooseFromPadMenu(1);
  chooser_.open = File("l'amour.wav");
  panel.LabeName_Click(5);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Superscript character ('), invalid in file name. Rename the file first");
  EXPECT_EQ(box.calls[0].title, "Error!");
  ASSERT_TRUE(LoadSampleBank(1));
  EXPECT_EQ(SamplePads()[5].FilePath, files_.Path("drum.wav"));

  chooser_.open = File("bell.mp3");
  panel.LabeName_Click(5);
  EXPECT_EQ(panel.LabeName[5]->text(), "bell");
  ASSERT_TRUE(LoadSampleBank(1));
  EXPECT_EQ(SamplePads()[5].FilePath, files_.Path("bell.mp3"));

  // Deleting shows the empty pad at once and keeps its volume and loop; the file stays.
  ChooseFromPadMenu(2);
  // Answer 2 declines the question and 1 accepts it; the menu runner still picks entry 2 for the
  // second call.
  box.answer = 2;
  panel.LabeName_Click(5);
  EXPECT_EQ(box.calls.back().text, "Remove 'bell from the database?");
  EXPECT_EQ(panel.LabeName[5]->text(), "bell");
  box.answer = 1;
  panel.LabeName_Click(5);
  EXPECT_EQ(panel.LabeName[5]->text(), "No file load");
  EXPECT_EQ(SamplePads()[5].Volume, 30);
  EXPECT_TRUE(SamplePads()[5].Loop);
  EXPECT_TRUE(std::filesystem::exists(files_.Path("bell.mp3")));
  ASSERT_TRUE(LoadSampleBank(1));
  EXPECT_EQ(SamplePads()[5].FilePath, "");
}

TEST_F(SamplerPanel, LoopVolumeAndResetReachTheTable) {
  Store(2, 1, {100, File("a.wav"), false});
  SamplePlayer panel(&main_);
  panel.show();
  panel.Option1_Click(2);
  panel.CheckLoop[1]->PerformClick();
  panel.SampleVol_Scroll(1, 40);
  ASSERT_TRUE(LoadSampleBank(2));
  EXPECT_EQ(SamplePads()[1], (SamplePad{40, files_.Path("a.wav"), true}));
  box.answer = 1;
  // Pressed while bank 2 is on show: the reset empties that bank's pad in the table and brings the
  // panel back to bank 1.
  panel.CmdReset_Click();
  EXPECT_EQ(CurrentBank(), 1);
  EXPECT_EQ(panel.Option1[1]->Value(), 1);
  ASSERT_TRUE(LoadSampleBank(2));
  EXPECT_EQ(SamplePads()[1], SamplePad{});
  EXPECT_TRUE(std::filesystem::exists(files_.Path("a.wav")));
}

TEST_F(SamplerPanel, ADraggedPanelIsPulledBackInsideButAnAlignedOneStays) {
  SamplePlayer panel(&main_);
  // Moving before show() makes 10, 20 the home place that the title's double click returns to.
  panel.move(10, 20);
  panel.show();
  ASSERT_TRUE(panel.Is_Aligned());
  panel.move(900, -40);  // where the layout may put an aligned panel
  panel.KeepSamplerInsideParent();
  EXPECT_EQ(panel.pos(), QPoint(900, -40));

  panel.LabelTitle_DblClick();
  EXPECT_EQ(panel.pos(), QPoint(10, 20));
  // Each event is made just before it is sent: the events of one device share their point.
  {
    // The local point is 5, 5 in both events, so the travel comes from the global points: 900
    // right and 50 up from 10, 20 gives 910, -30.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(panel.LabelTitle, &press);
  }
  {
    QMouseEvent drag(QEvent::MouseMove, QPointF(5, 5), QPointF(1000, 50), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel.LabelTitle, &drag);
  }
  EXPECT_FALSE(panel.Is_Aligned());
  EXPECT_EQ(panel.pos(), QPoint(910, -30));
  // The pull back comes from the panel's timer, which needs the event loop to run. Here x goes
  // from 910 to the right edge and y from -30 to 0.
  EXPECT_TRUE(tb::testing::WaitUntil([&] {
    QApplication::processEvents();
    return panel.pos() == QPoint(800 - panel.width(), 0);
  }));
}

TEST_F(SamplerPanel, AMultitrackSongKeepsThePanelHidden) {
  AudioState().MultitrackLoaded = true;
  SamplePlayer panel(&main_);
  panel.show();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(SamplerVisible());
  // The flag is shared state and must be put back; the checks above are EXPECT, so a failed one
  // still reaches this line.
  AudioState().MultitrackLoaded = false;
}

TEST_F(SamplerPanel, ThePanelWithAudioTextAndEmptyPads) {
  Store(1, 1, {100, File("Intro horn.wav"), true});
  Store(1, 2, {60, files_.Path("missing.mp3"), false});
  Store(1, 3, {100, File("lyrics.txt"), false});
  Settings().SampleComp = true;
  SamplePlayer panel(&main_);
  panel.show();
  // Lights the lamp directly, without playing the pad, so the picture does not depend on a running
  // player.
  panel.ActiveCH(1);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "audio/view/testdata/sample_player.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
