/*
 * Checks the animation presets, the clearing of the lyric views and the webcam messages against
 * the real settings, interface state and main view. The clearing tests count signals from
 * karaoke::Events instead of looking at a monitor window. The view and the settings are shared by
 * the whole program, so the fixture and the case tables set what they depend on before each call.
 */
#include "karaoke/karaoke_utility.h"

#include <utility>
#include <vector>

#include "core/numbered_kinds.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/scrolling_karaoke.h"

namespace tb {
namespace {

// Each mode is compared field by field, so a failure names the mode and the value that differs.
// The durations vary to show the scaling: 2000 ms must give a step of 2.0 and 10 ms a step of
// 0.01, while mode 0 must give 0.005 even with 9000 ms.
TEST(KaraokeAnimation, PresetsOfEachMode) {
  struct Case {
    int32_t mode, ms;
    KaraokeAnimation want;
  };
  for (const Case& c : {Case{0, 9000, {0, 1.0f, 1.0f, 0.005f}}, Case{1, 2000, {1, 0.1f, 0.1f, 2.0f}},
                        Case{2, 500, {1, 1.0f, 0.1f, 0.5f}}, Case{3, 10, {2, 1.0f, 0.1f, 0.01f}},
                        Case{4, 1000, {4, 1.3f, 1.0f, 1.0f}}, Case{5, 1000, {3, 1.3f, 1.0f, 1.0f}},
                        Case{6, 1000, {5, 1.3f, 1.0f, 1.0f}}, Case{7, 1000, {6, 1.3f, 1.0f, 1.0f}}}) {
    // The assertion ends the test on an empty result, before got is dereferenced below.
    const std::optional<KaraokeAnimation> got = KaraokeAnimationPreset(c.mode, c.ms);
    ASSERT_TRUE(got) << c.mode;
    EXPECT_EQ(got->atype, c.want.atype) << c.mode;
    EXPECT_FLOAT_EQ(got->param1, c.want.param1) << c.mode;
    EXPECT_FLOAT_EQ(got->param2, c.want.param2) << c.mode;
    EXPECT_FLOAT_EQ(got->pstep, c.want.pstep) << c.mode;
  }
  // 8 and -1 are the nearest values outside the known range of 0 to 7.
  EXPECT_FALSE(KaraokeAnimationPreset(8, 1000));
  EXPECT_FALSE(KaraokeAnimationPreset(-1, 1000));
}

TEST(KaraokeAnimation, FiresOnTheViewOnlyForAKnownMode) {
  DxView view;
  // The unknown modes go first: once a known mode has started the timer, a later check could not
  // tell whether they had started it too.
  FireKaraokeAnimation(view, 8, 1000);
  FireKaraokeAnimation(view, -1, 1000);
  EXPECT_FALSE(view.AnimationTimerOn());
  FireKaraokeAnimation(view, 5, 1000);
  EXPECT_TRUE(view.AnimationTimerOn());
  EXPECT_FLOAT_EQ(view.AnimScaleX(), 1.3f);
  EXPECT_FLOAT_EQ(view.AnimScaleY(), 1.0f);
}

// Starts each test with a hidden main view that holds one old line, and records the two signals
// that clearing can send.
class ClearDxViewLyricsTest : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    // The base class puts the default settings back, so the background colour has to be set after
    // this call or it would be lost.
    KaraokeTest::SetUp();
    DxView1().SetVisible(false);
    DxView1().Resize(64, 48);
    std::string text = "old line";
    DxView1().SET_BACK_LINE(0, text);
    Settings().BGcl = testing::Rgb(14, 13, 12);
    // With context_ as receiver the connection ends when the fixture is destroyed. The lambdas
    // capture this, and the events object outlives a single test, so an unbound connection would
    // call into a dead fixture.
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ShowTabletButtonRequested, &context_,
                     [this] { ++tablets; });
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ClearMonitorLyricViewRequested, &context_,
                     [this](int bgr) { monitorClears.push_back(bgr); });
  }
  void TearDown() override {
    // The main view outlives the fixture, so it is hidden again for whichever test runs next.
    DxView1().SetVisible(false);
    KaraokeTest::TearDown();
  }
  int tablets = 0;
  std::vector<int> monitorClears;

 private:
  QObject context_;
};

TEST_F(ClearDxViewLyricsTest, ClearsTheMainViewAndShowsItInScrollingMode) {
  Settings().ModalitaKaraoke = kScrollingKaraokeMode;
  ClearDxViewLyrics();
  EXPECT_TRUE(DxView1().Visible());
  EXPECT_TRUE(Ui().DxViewVisible);
  EXPECT_EQ(tablets, 1);
  EXPECT_EQ(DxView1().BackColour(), testing::Rgb(14, 13, 12));
  EXPECT_EQ(DxView1().BackLine(0), "");
  EXPECT_TRUE(monitorClears.empty());
}

// Each row changes one condition of the scrolling case. With a linked PDF, MediaImgMode 2 keeps
// the view hidden and 1 lets it show; TabletPosMode 2 stops only the tablet request, not the view.
TEST_F(ClearDxViewLyricsTest, WhatKeepsTheViewHidden) {
  struct Case {
    const char* what;
    uint8_t mode;
    bool songbook, pdf;
    uint8_t mediaImgMode, tabletPos;
    bool shown;
    int tablets;
  };
  for (const Case& c : {Case{"classic mode", kTwoLinesKaraokeMode, false, false, 0, 0, false, 0},
                        Case{"songbook", kScrollingKaraokeMode, true, false, 0, 0, false, 0},
                        Case{"pdf on the main monitor", kScrollingKaraokeMode, false, true, 2, 0, false, 0},
                        Case{"pdf elsewhere", kScrollingKaraokeMode, false, true, 1, 0, true, 1},
                        Case{"tablet kept away", kScrollingKaraokeMode, false, false, 0, 2, true, 0}}) {
    // ClearDxViewLyrics can show the view but doesn't hide it, so a view shown by one case would
    // spoil the next without this reset. The old line is put back for the same reason.
    DxView1().SetVisible(false);
    tablets = 0;
    Settings().ModalitaKaraoke = c.mode;
    Settings().MediaImgMode = c.mediaImgMode;
    Settings().TabletPosMode = c.tabletPos;
    Ui().SongbookMode = c.songbook;
    Ui().SongHasLinkedPdf = c.pdf;
    std::string text = "old line";
    DxView1().SET_BACK_LINE(0, text);
    ClearDxViewLyrics();
    EXPECT_EQ(DxView1().Visible(), c.shown) << c.what;
    EXPECT_EQ(tablets, c.tablets) << c.what;
    EXPECT_EQ(DxView1().BackLine(0), "") << c.what;  // cleared in every case
  }
}

// The monitor is cleared only when it is open, in its scrolling mode and not taken by a PDF. With
// a PDF, MediaImgMode 1 blocks the request while 2 and 3 let it through.
TEST_F(ClearDxViewLyricsTest, ClearsTheMonitorViewInItsScrollingMode) {
  struct Case {
    bool open;
    uint8_t monitorMode;
    bool pdf;
    uint8_t mediaImgMode;
    bool cleared;
  };
  for (const Case& c : {Case{true, kMonitorScrollingMode, false, 0, true}, Case{false, kMonitorScrollingMode, false, 0, false},
                        Case{true, 2, false, 0, false}, Case{true, kMonitorScrollingMode, true, 1, false},
                        Case{true, kMonitorScrollingMode, true, 2, true}, Case{true, kMonitorScrollingMode, true, 3, true}}) {
    monitorClears.clear();
    Ui().KarMonitorOpen = c.open;
    Settings().KaraokeMonitorMode = c.monitorMode;
    Ui().SongHasLinkedPdf = c.pdf;
    Settings().MediaImgMode = c.mediaImgMode;
    ClearDxViewLyrics();
    // Comparing whole vectors also catches a request sent twice. The colour expected is 14 + 256 *
    // 13 + 65536 * 12 = 789774.
    EXPECT_EQ(monitorClears, c.cleared ? std::vector<int>{testing::Rgb(14, 13, 12)} : std::vector<int>{})
        << c.open << " " << int(c.monitorMode) << " " << c.pdf << " " << int(c.mediaImgMode);
  }
}

class WebcamFontTest : public testing::KaraokeTest {};

TEST_F(WebcamFontTest, SendsTheFontAndColoursInOrder) {
  ProgramSettings& o = Settings();
  o.KarMonitorFont = 52;
  o.OutColorShadow = 0x102030;
  o.BackText = {1, 2};
  o.ScLineCol = 3;
  o.ColoreKaraoke = {4, 0xFFFFFF};
  o.wfps = 1;
  o.wkaroff = true;
  MainKaraokeSurface().SetWindowFont("Arial", 20, true, false);
  std::vector<std::pair<int, std::string>> sent;
  SendKaraokeFontToWebcam([&](int code, const std::string& text) {
    sent.emplace_back(code, text);
    return true;
  });
  // Colours travel as decimal text: 0x102030 becomes 1056816 and 0xFFFFFF becomes 16777215. Bold
  // gives weight 700, and the zeros of 148 and 149 are fixed, whatever the font.
  const std::vector<std::pair<int, std::string>> want = {
      {144, "Arial"}, {145, "52"}, {146, "700"}, {147, "0"}, {148, "0"}, {149, "0"}, {128, "1056816"},
      {129, "1"},     {130, "2"},  {131, "3"},   {132, "4"}, {133, "16777215"},      {160, "1"}, {161, "1"}};
  EXPECT_EQ(sent, want);
}

// The sender refuses the first message, so exactly one try shows that the loop stopped there.
TEST_F(WebcamFontTest, StopsWhenTheOverlayIsNotThere) {
  int tries = 0;
  SendKaraokeFontToWebcam([&](int, const std::string&) {
    ++tries;
    return false;
  });
  EXPECT_EQ(tries, 1);
}

}  // namespace
}  // namespace tb
