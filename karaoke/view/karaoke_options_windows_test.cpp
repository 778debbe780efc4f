// The option windows of the scrolling and the animated karaoke: what they show for the
// stored settings, what they store back, and what Save applies to the lyric views.
#include <QLabel>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "controls/u_combo_box.h"
#include "karaoke/view/form_animated_kar.h"
#include "karaoke/view/form_scrolling_kar.h"
#include "cmake/reference_image.h"
#include "core/dialog_box.h"
#include "core/named_paths.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/scrolling_karaoke.h"
#include "settings/options_file.h"
#include "slider/custom_slider.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

// Answers each question at once with 1 and keeps its text, so a test neither waits for a user nor
// loses a message.
class RecordingDialogBox : public DialogBoxView {
 public:
  int QueryEx(void*, const std::string& text, const std::string&, const std::string&, int, bool) override {
    texts.push_back(text);
    return 1;
  }
  InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&, const std::string&, int,
                           bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
  std::vector<std::string> texts;
};

// Sends the options file to a temporary folder and dialog boxes to the recorder, so that Save can
// be checked byte by byte.
class KaraokeOptionsWindows : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Paths().OptionsFilePath = dir.filePath("options.dat").toStdString();
    SetDialogBoxView(&box);
  }
  void TearDown() override {
    // The recorder is a member of the fixture and must be unregistered before it is destroyed.
    SetDialogBoxView(nullptr);
    KaraokeTest::TearDown();
  }
  static std::string SavedOptions() {
    return tb::testing::ReadBytes(Paths().OptionsFilePath);
  }
  static void Matches(QWidget& w, const std::string& name) {
    w.show();
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "karaoke/view/testdata/" + name + ".png", &why)) << why;
  }
  QTemporaryDir dir;
  RecordingDialogBox box;
};

TEST_F(KaraokeOptionsWindows, ScrollingOptionsOpenOnTheStoredSettings) {
  FormScrollingKar w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Scrolling karaoke options"));
  EXPECT_EQ(w.ComboDXFilter->Text(), QStringLiteral("Linear Filter (default)"));
  EXPECT_EQ(w.ComboTextRes->Text(), QStringLiteral("1024 x 1024"));
  EXPECT_EQ(w.ComboAniMode->Text(), QStringLiteral("Moving animation with fade"));
  EXPECT_EQ(w.ComboShadow->Text(), QStringLiteral("Normal Border (default)"));
  EXPECT_EQ(w.ComboLines->Text(), QStringLiteral("7 Lines"));
  EXPECT_EQ(w.SliderKarAniSpeed->Pos(), 10);
  EXPECT_EQ(w.LabelScrTime->text(), QStringLiteral("300 ms"));
  EXPECT_EQ(w.LabelKopacity->text(), QStringLiteral("100%"));
  Matches(w, "scrolling_karaoke_options");
  // Filling the boxes from valid settings raises no message.
  EXPECT_TRUE(box.texts.empty());
}

// The stored line count is one more than the label and five more than the list index: 12 shows as
// "11 Lines", and index 0 stores 5.
TEST_F(KaraokeOptionsWindows, ScrollingOptionsStoreWhatTheControlsShow) {
  ProgramSettings& o = Settings();
  o.DXlines = 12;
  o.dxt = 1000;
  o.dxop = 128;
  FormScrollingKar w;
  EXPECT_EQ(w.ComboLines->Text(), QStringLiteral("11 Lines"));
  EXPECT_EQ(w.ComboTextRes->TextLabel->text(), QStringLiteral("1000 x 1000"));
  EXPECT_EQ(w.LabelKopacity->text(), QStringLiteral("50%"));
  // On a scale of 255, 28 is 10.98 percent: the label cuts the fraction off and does not round.
  EXPECT_EQ(OpacityLabelText(28), QStringLiteral("10%"));
  // A double click puts the slider back to its default; nothing is stored before Save.
  o.dxs = 1500;
  w.SliderScrollingTime->setPos(1500);
  w.SliderScrollingTime_DblClick();
  EXPECT_EQ(w.SliderScrollingTime->Pos(), 300);
  EXPECT_EQ(w.LabelScrTime->text(), QStringLiteral("300 ms"));
  EXPECT_EQ(o.dxs, 1500);
  w.ComboLines->setListIndex(0);
  // Discard leaves the settings alone but also leaves the controls as they are, so the Save below
  // still stores index 0 and the slider's 300.
  w.Discard_Click();
  EXPECT_EQ(o.DXlines, 12) << "closing stores nothing";
  w.CmdOK_Click();
  EXPECT_EQ(o.DXlines, 5);
  // Values whose controls were not touched come back unchanged: 1000, and below it 128, although
  // its label only says 50%.
  EXPECT_EQ(o.dxt, 1000);
  EXPECT_EQ(o.dxs, 300);
  EXPECT_EQ(o.dxop, 128);
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
}

// Both views start with 8 lines. The first Save finds KarMonitorOpen false and changes the main
// view alone; the second, with the flag set, brings the monitor's view to 12 too.
TEST_F(KaraokeOptionsWindows, SaveReachesTheMonitorViewOnlyWhileItIsShown) {
  DxView& main = DxView1();
  DxView& monitor = DxViewK();
  for (DxView* view : {&main, &monitor}) {
    view->Resize(320, 200);
    view->Start("", 0, false, true);
    int32_t lines = 8;
    view->SET_MAXLINES(lines);
  }
  Ui().KarMonitorOpen = false;
  FormScrollingKar w;
  w.ComboLines->setListIndex(7);  // "11 Lines"
  w.CmdOK_Click();
  EXPECT_EQ(main.MaxLines(), 12);
  EXPECT_EQ(monitor.MaxLines(), 8);
  Ui().KarMonitorOpen = true;
  w.CmdOK_Click();
  EXPECT_EQ(monitor.MaxLines(), 12);
  // The views outlive the test, so they are stopped here and do not run on into the next one.
  main.STOP_();
  monitor.STOP_();
}

// The boxes are filled in a fixed order and the first bad value ends the filling. The window is
// still constructed, with one message, the filter box filled and the shadow box empty.
TEST_F(KaraokeOptionsWindows, ScrollingOptionsWithABadStoredValueSayToResetThem) {
  Settings().dxa = 9;
  FormScrollingKar w;
  ASSERT_EQ(box.texts.size(), 1u);
  EXPECT_EQ(box.texts[0], " ERROR WHILE SETTING DX OPTIONS , RESET YOUR SETTINGS");
  EXPECT_EQ(w.ComboDXFilter->Text(), QStringLiteral("Linear Filter (default)")) << "filled before the fault";
  EXPECT_EQ(w.ComboShadow->ListCount(), 0) << "not filled after it";
}

// The inner block destroys the first window before the second is made, so the second can only get
// its choices from the settings.
TEST_F(KaraokeOptionsWindows, AnimatedOptionsKeepTheirChoices) {
  {
    FormAnimatedKar w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Animated karaoke options"));
    EXPECT_EQ(w.ComboVideo->Text(), QStringLiteral("Type 1 animation"));
    EXPECT_EQ(w.ComboTextStyle->Text(), QStringLiteral("Less accurate (Better performance)"));
    EXPECT_EQ(w.ComboFadeIn->Text(), QStringLiteral("1000 ms"));
    EXPECT_EQ(w.ComboFadeOut->Text(), QStringLiteral("800 ms"));
    Matches(w, "animated_karaoke_options");
    // Index 0 is "off" and is stored as 0 ms.
    w.ComboFadeIn->setListIndex(0);
    w.ComboFadeOut->setListIndex(0);
    w.ComboVideo->setListIndex(2);
    w.cmdOK_Click();
  }
  const ProgramSettings& o = Settings();
  EXPECT_EQ(o.anifadein, 0);
  EXPECT_EQ(o.anifadeout, 0);
  EXPECT_EQ(o.anitype, 2);
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
  // A stored duration of 750 must appear on the label and survive a Save in which nobody touched
  // the box.
  Settings().anifadeout = 750;
  FormAnimatedKar again;
  EXPECT_EQ(again.ComboFadeIn->TextLabel->text(), QStringLiteral("off"));
  EXPECT_EQ(again.ComboFadeOut->TextLabel->text(), QStringLiteral("750 ms"));
  again.cmdOK_Click();
  EXPECT_EQ(o.anifadeout, 750);
}

}  // namespace
}  // namespace tb
