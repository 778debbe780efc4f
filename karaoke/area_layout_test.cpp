/*
 * Checks the row geometry, text margins and panel placements against numbers worked out for an 800
 * by 600 surface. Layout puts font, mode and rows in place, the tests then read the shared frame
 * state, and the fixture's window records the margins and placements it is sent. Settings and UI
 * state are read at the time of each call, so a test sets them before it lays out or arranges.
 */
#include "core/numbered_kinds.h"
#include "karaoke/area_layout.h"

#include "karaoke/karaoke_test_support.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

class AreaLayout : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    MainKaraokeSurface().Resize(800, 600);
  }
  // The font has to be applied between the settings and the layout, because the layout reads the
  // window's font size. A call without a mode sets the mode back to 0.
  static void Layout(int points, uint8_t rows, uint8_t mode = 0) {
    Settings().FontSizeMain = static_cast<uint8_t>(points);
    Settings().ModalitaKaraoke = mode;
    ApplyKaraokeWindowFont();
    LayoutKaraokeLines(rows);
  }
  // Top and bottom lie equally far from the row's centre, so halving their sum gives that centre
  // back exactly.
  static int32_t Centre(int k) {
    const KaraokeRect& r = KarFrame().KaraokeRow[k];
    return (r.top + r.bottom) / 2;
  }
  static int32_t Half(int k) {
    const KaraokeRect& r = KarFrame().KaraokeRow[k];
    return (r.bottom - r.top) / 2;
  }
};

TEST_F(AreaLayout, HalfHeightBands) {
  struct Case { int32_t s, want; };
  // Both ends of each band, so a bound moved by one shows up.
  for (auto c : {Case{0, 25}, Case{15, 25}, Case{16, 28}, Case{22, 28}, Case{23, 35}, Case{32, 35},
                 Case{33, 40}, Case{39, 40}, Case{40, 50}, Case{50, 50}, Case{51, 60}}) {
    EXPECT_EQ(KaraokeRowHalfHeight(c.s), c.want) << c.s;
  }
}

TEST_F(AreaLayout, RowsSitOnTheMiddleBandsOfTheWindow) {
  struct Case { int points; uint8_t rows; std::array<int32_t, 6> centres; int32_t half; };
  // 36 points scale to 27, half height 35, and nine rows make bands of 66.67 pixels, whose
  // multiples 2 to 7 give 133 to 467. Eleven rows use multiples 3 to 8 of 54.55, and seven rows
  // use 1 to 6 of 85.71.
  for (auto c : {Case{36, 9, {133, 200, 267, 333, 400, 467}, 35},
                 Case{18, 11, {164, 218, 273, 327, 382, 436}, 25},
                 Case{26, 7, {86, 171, 257, 343, 429, 514}, 28}}) {
    Layout(c.points, c.rows);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(Centre(k), c.centres[k]) << c.points << " row " << k;
      EXPECT_EQ(Half(k), c.half) << c.points << " row " << k;
      EXPECT_EQ(KarFrame().KaraokeRow[k].left, 0);
      EXPECT_EQ(KarFrame().KaraokeRow[k].right, 800);
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(KarFrame().KaraokeLinePos[k].y, KarFrame().KaraokeRow[k + 1].top);
  }
}

TEST_F(AreaLayout, MusicStandRowsTakeTheNextLineScale) {
  Layout(36, 9, kMusicStandMode);  // s2 = round(0.6 * 54) = 32: the same band
  EXPECT_EQ(Half(4), 35);
  Layout(26, 9, kMusicStandChordsMode);  // s = 19 (28 px), s2 = round(22.8) = 23 (35 px)
  EXPECT_EQ(Half(3), 28);
  EXPECT_EQ(Half(4), 35);
  EXPECT_EQ(Half(5), 35);
  // Outside the music stand modes row 5 falls back to the half height of the other rows.
  Layout(26, 9, kClassicMode);
  EXPECT_EQ(Half(5), 28);
}

TEST_F(AreaLayout, FourLineModeSpreadsThePairsAndShadowsFollowTheRows) {
  Layout(36, 9, kClassicMode);
  // A copy, because the second layout overwrites the same frame state.
  const auto plain = KarFrame().KaraokeRow;
  Layout(36, 9, kModernFourLinesMode);
  const auto& rows = KarFrame().KaraokeRow;
  // Rows 0 and 5 belong to neither pair and stay where they were.
  const int shift[6] = {0, -4, -4, 4, 4, 0};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(rows[k].top, plain[k].top + shift[k]) << k;
    EXPECT_EQ(rows[k].bottom, plain[k].bottom + shift[k]) << k;
  }
  for (int k = 3; k <= 5; ++k) {
    const KaraokeRect& s = KarFrame().KaraokeRowShadow[k];
    // The shadow moves only its left and top edges; right and bottom stay equal to the row's.
    EXPECT_EQ(s, (KaraokeRect{rows[k].left - 1, rows[k].top + 1, rows[k].right, rows[k].bottom})) << k;
  }
}

TEST_F(AreaLayout, MixerAndNotepadTakeTheirEdges) {
  Ui().FrameMixerVisible = true;
  Ui().NotepadWidth = 120;
  Settings().notpadsize = 1;
  Layout(36, 9);
  EXPECT_EQ(KarFrame().KaraokeRow[0].left, 251);
  EXPECT_EQ(KarFrame().KaraokeRowShadow[3].left, 250);
  // 800 less the notepad's 120.
  EXPECT_EQ(KarFrame().KaraokeRow[5].right, 680);
  EXPECT_EQ(KarFrame().AreaLeft, 251);
  EXPECT_EQ(window.dxMargins.back(), (std::pair<int32_t, int32_t>{251, 120}));
  Settings().notpadsize = 2;  // the notepad floats: the rows keep the full width
  Layout(36, 9);
  EXPECT_EQ(KarFrame().KaraokeRow[0].right, 800);
}

TEST_F(AreaLayout, ArrangementStartsTheRowsPastTheMixerOrTheMargin) {
  struct Case { bool mixer; int32_t detail; int32_t jstfscr; int32_t left; int32_t dxLeft; int32_t piano; };
  // The mixer's 251 plus 300 of detail beats a margin of 1 but not one of 600, where the piano
  // stays at 251. Without the mixer the detail width has no effect, and a margin of 1 leaves the
  // text margin at 0.
  for (auto c : {Case{true, 300, 1, 551, 551, 551}, Case{true, 300, 600, 600, 599, 251},
                 Case{true, 0, 1, 251, 251, 251}, Case{false, 300, 1, 1, 0, 0}}) {
    // Each case has to start afresh, as exactly one placement is expected below.
    Restart();
    Layout(36, 9);
    Ui().FrameMixerVisible = c.mixer;
    Ui().ChannelDetailWidth = c.detail;
    Settings().jstfscr = c.jstfscr;
    // Cleared so that a set flag afterwards shows the reset made by the arrangement.
    Lyrics().SlotRedraw.fill(false);
    ArrangeKaraokeArea(false);
    EXPECT_EQ(KarFrame().KaraokeRow[2].left, c.left) << c.jstfscr;
    EXPECT_EQ(KarFrame().KaraokeRowShadow[4].left, c.left - 1);
    EXPECT_EQ(KarFrame().AreaLeft, c.left);
    EXPECT_EQ(window.dxMargins.back().first, c.dxLeft);
    ASSERT_EQ(window.placements.size(), 1u);
    EXPECT_EQ(window.placements[0].pianoLeft, c.piano);
    EXPECT_TRUE(window.placements[0].lockUpdates);
    EXPECT_TRUE(Lyrics().SlotRedraw[0]);  // the screen was reset
  }
}

// With the mixer 549 of the 800 pixels remain, so three chord columns take 183 each and the chord
// grid starts at 251 + 30. Without it the columns are 266.67, rounded to 267.
TEST_F(AreaLayout, LowerPanelsShareTheMixerEdge) {
  Ui().FrameMixerVisible = true;
  Ui().MediaScrollWidth = 30;
  Settings().Chordbarcells = 3;
  ArrangeKaraokeArea(true);
  const LowerPanelPlacement& p = window.placements.at(0);
  EXPECT_FALSE(p.lockUpdates);
  EXPECT_EQ(p.imageCdgLeft, 251);
  EXPECT_EQ(p.imageCdgWidth, 549);
  EXPECT_EQ(p.leggioWidth, 549);
  EXPECT_EQ(p.chordFlexLeft, 281);
  EXPECT_EQ(p.chordColumnWidth, 183);
  EXPECT_EQ(p.webLeft, 251);
  Ui().FrameMixerVisible = false;
  ArrangeKaraokeArea(true);
  const LowerPanelPlacement& q = window.placements.at(1);
  EXPECT_EQ(q.imageCdgLeft, 0);
  EXPECT_EQ(q.imageCdgWidth, 800);
  EXPECT_EQ(q.chordFlexLeft, 30);
  EXPECT_EQ(q.chordColumnWidth, 267);
}

TEST_F(AreaLayout, AreaIsRearrangedOnlyWhenTheLowestUsedRowRunsUnderTheList) {
  struct Case { uint8_t mode; int32_t listTop; bool arranged; };
  // The loop below changes the mode without a new layout, so these bottoms hold for all its cases:
  // 439 for row 4, which includes the shift of 4, and 502 for row 5.
  Layout(36, 9, kModernFourLinesMode);
  const int32_t row4Bottom = KarFrame().KaraokeRow[4].bottom;
  const int32_t row5Bottom = KarFrame().KaraokeRow[5].bottom;
  // One pixel short triggers the arrangement and an exact fit does not. Modes without a lowest row
  // to check are left alone even with the list at 0.
  for (auto c : {Case{kModernFourLinesMode, row4Bottom - 1, true},
                 Case{kModernFourLinesMode, row4Bottom, false},
                 Case{kMusicStandSixLinesMode, row5Bottom - 1, true},
                 Case{kMusicStandMode, row5Bottom, false}, Case{kClassicMode, 0, false},
                 Case{kNoKaraokeMode, 0, false}, Case{kTwoLinesMusicianMode, 0, false},
                 Case{kScrollingKaraokeMode, 0, false}, Case{kTwoLinesKaraokeMode, 0, false},
                 Case{kLineByLineMode, 0, false}}) {
    // Emptied so that the count covers this case alone.
    window.placements.clear();
    Settings().ModalitaKaraoke = c.mode;
    Ui().FrameListTop = c.listTop;
    CheckKaraokeAreaFits();
    EXPECT_EQ(window.placements.size(), c.arranged ? 1u : 0u) << int(c.mode) << " " << c.listTop;
  }
  window.placements.clear();
  Settings().ModalitaKaraoke = kModernFourLinesMode;
  // The list alone would leave room at 449, but 11 pixels of chord grid bring the limit to 438,
  // one above the row's bottom at 439.
  Ui().FrameListTop = row4Bottom + 10;
  Ui().ChordFlexHeight = 11;  // the chord grid sits above the list
  CheckKaraokeAreaFits();
  EXPECT_EQ(window.placements.size(), 1u);
}

}  // namespace
}  // namespace tb
