/*
 * Exercises the lyric view through its public calls. A test usually opens the view, stores lines
 * or starts a scroll or an animation, and steps it by calling the tick functions itself, so the
 * results do not depend on real time. It then reads back vertices, layer textures or the finished
 * frame. Movement is checked by numbers, drawing by counting pixels of an exact colour or by
 * comparing a frame with a reference image. Storing a line draws nothing, so a tick must come
 * before pixels are read.
 */
#include "platform/scene/lyric_view.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cmake/reference_image.h"

namespace tb {
namespace {

// Red goes in the lowest byte, the order the view's colour setters read and the reverse of qRgb:
// Rgb(1, 2, 0) is 513.
constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Counts exact matches with the alpha byte masked off. A null area means the whole image, and any
// other area is clipped to it, so pixel() is never asked for a point outside.
int Count(const QImage& image, QRgb colour, const QRect& area = QRect()) {
  const QRect r = area.isNull() ? image.rect() : area & image.rect();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

// Each test gets a fresh fixture and so a fresh view, which stays unstarted until Open is called.
// Tests of the line store, the properties and the mouse work on it in that state.
class LyricView : public ::testing::Test {
 protected:
  // A started view of w x h, shown; its scene is ticked by the test, not by its timer.
  void Open(int w, int h) {
    view.Resize(w, h);
    view.SetVisible(true);
    view.Start("", 0, false, true);
  }
  // The text is taken by value because the setter needs a string it can change: it writes a cut
  // line back.
  void SetLine(int k, std::string text) { view.SET_BACK_LINE(static_cast<int16_t>(k), text); }
  void SetSung(int k, std::string text) { view.SET_KAR_LINE(static_cast<int16_t>(k), text); }
  // Vertices 6 to 11 are the text sprite, and number 6 is its top-left corner.
  float SpriteTop() const { return view.Vertices()[6].y; }
  DxView view;
};

TEST_F(LyricView, ForwardScrollMovesTheTextByTheFractionOfATick) {
  Open(320, 600);
  EXPECT_NEAR(view.ScrollDistance(), 600.0 / 7, 1e-4);
  std::vector<Currency> completed;
  QObject context;  // goes before the list it fills
  QObject::connect(&view, &DxView::AutoScrollTextCompleted, &context, [&](Currency s) { completed.push_back(s); });
  view.AUTO_SCROLL_Y(1000);
  EXPECT_NEAR(view.ScrollStep(), 16.0 / (1000.0 / (600.0 / 7)), 1e-6);
  EXPECT_EQ(view.TimerRunning()->Interval(), 10);
  const double perTick = view.ScrollStep() + 1;  // about 2.371 px per 10 ms tick
  // 36 ticks make 85.37 pixels, still short of the distance of 85.71; the 37th would make 87.74.
  for (int tick = 1; tick <= 36; ++tick) {
    view.Calculate_Scene();
    ASSERT_NEAR(SpriteTop(), -tick * perTick, 1e-3) << tick;
  }
  EXPECT_TRUE(completed.empty());
  view.Calculate_Scene();  // the 37th tick ends it one distance up
  // The end position is the exact distance, not the 87.74 that the steps add up to.
  EXPECT_NEAR(SpriteTop(), -600.0 / 7, 1e-4);
  EXPECT_EQ(completed, std::vector<Currency>{-10000});
  EXPECT_FALSE(view.Scrolling());
  EXPECT_EQ(view.TimerRunning()->Interval(), 40);
}

// Feeds the timer handler made-up times, so that lateness can be tested without waiting.
TEST_F(LyricView, LateTicksRunTheScrollStepsTheirTimeIsDue) {
  Open(320, 600);
  view.AUTO_SCROLL_Y(1000);
  const double perTick = view.ScrollStep() + 1;
  struct Tick {
    Currency elapsed;  // tenths of a millisecond since the scroll's first tick
    int steps;
  };
  // On time, then 45 ms late (the steps of 5 ticks at once), then on time again.
  for (const Tick t : {Tick{0, 1}, Tick{100, 2}, Tick{650, 7}, Tick{700, 8}}) {
    // At 650 the handler works out 650 / 100 + 1 = 7 steps due; 2 were taken before, so this one
    // call takes 5.
    view.TimerRunning_Timer(t.elapsed);
    EXPECT_NEAR(SpriteTop(), -t.steps * perTick, 1e-3) << t.elapsed;
  }
  // 101 steps would be due, but the catch-up loop stops as soon as the 37th ends the scroll.
  view.TimerRunning_Timer(10000);  // a second late: the scroll has ended
  EXPECT_FALSE(view.Scrolling());
  EXPECT_NEAR(SpriteTop(), -600.0 / 7, 1e-4);
}

TEST_F(LyricView, ReverseScrollEndsOneRoundedDistanceDown) {
  Open(320, 600);
  view.AUTO_SCROLL_Y(1000, true);
  view.Calculate_Scene();
  // The first reverse step puts the sprite at 2.371 - 85.714 = -83.343, rounded down to -84.
  EXPECT_FLOAT_EQ(SpriteTop(), std::floor(2.371f - 600.0f / 7));
  while (view.Scrolling()) view.Calculate_Scene();
  // The end position is rounded to the nearest pixel: 85.714 becomes 86.
  EXPECT_FLOAT_EQ(SpriteTop(), 86);
}

TEST_F(LyricView, ScrollNeedsARunningViewATimeAndADistance) {
  view.Resize(320, 600);
  // The view is not started yet, so the call returns without an effect and without throwing.
  view.AUTO_SCROLL_Y(300);
  EXPECT_FALSE(view.Scrolling());
  Open(320, 600);
  // The check comes before the timer is started, so a refused scroll leaves the view at rest.
  EXPECT_THROW(view.AUTO_SCROLL_Y(0), std::domain_error);
  EXPECT_FALSE(view.Scrolling());
}

TEST_F(LyricView, SmoothScrollPicturesAtThreeTicks) {
  Open(320, 240);
  // Must follow Open: without a device this call throws.
  view.SET_TextTextureDef(512, 512);
  view.SET_FONT(LyricViewFont{"DejaVu Sans", 20});
  for (int k = 0; k < 8; ++k) SetLine(k, "Line " + std::to_string(k) + " of the song");
  SetSung(0, "Line 0 of the song");
  SetSung(1, "Line 1 of");
  // Draws the lines before the scroll begins, so the sprite is still at 0 when the counted ticks
  // start.
  view.Calculate_Scene();
  view.AUTO_SCROLL_Y(300);  // 34.29 px in 300 ms: 2.83 px a tick
  // Three ticks make 8.49 of 34.29 pixels, so each picture shows the scroll under way.
  for (int tick = 1; tick <= 3; ++tick) {
    view.Calculate_Scene();
    EXPECT_NEAR(SpriteTop(), -tick * (16.0 / (300.0 / (240.0 / 7)) + 1), 1e-3);
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(view.Frame(), "platform/scene/testdata/scroll_tick" +
                                                            std::to_string(tick) + ".png", &why))
        << why;
  }
}

TEST_F(LyricView, LinesTakeTheirColoursFromTheirMarkers) {
  Open(640, 480);
  // Mode 0 has no outline copies, and the mask pass draws nothing but those.
  view.SET_OUTLINE_MODE(0);
  SetLine(0, "&Hello");
  SetSung(0, "&He");
  SetLine(1, "World");
  SetSung(1, "Wo");
  view.Calculate_Scene();
  const QImage& text = view.TextTexture();
  // With 8 lines on a texture of 1024 rows, each line owns a strip of 128.
  const QRect line0(0, 0, 1024, 128), line1(0, 128, 1024, 128);
  // Antialiased edges take mixed colours, so only the inside of a stroke matches exactly; the
  // counts are therefore low lower bounds.
  EXPECT_GT(Count(text, qRgb(145, 255, 2), line0), 50);   // the alternate line colour
  EXPECT_GT(Count(text, qRgb(220, 220, 0), line0), 50);   // the alternate sung colour
  // White is the normal line colour, so none may be left in a line whose marker picks the
  // alternate one.
  EXPECT_EQ(Count(text, qRgb(255, 255, 255), line0), 0);
  EXPECT_GT(Count(text, qRgb(255, 255, 255), line1), 50);
  EXPECT_GT(Count(text, qRgb(220, 4, 0), line1), 50);
  // Without an outline the mask stays black.
  EXPECT_EQ(Count(view.MaskTexture(), qRgb(0, 0, 0)), 1024 * 1024);
}

TEST_F(LyricView, FrameSubtractsTheMaskAndKeepsTheBrighterText) {
  Open(400, 300);
  QImage picture(64, 64, QImage::Format_RGB32);
  // Chosen against the outline colour 123, 77, 32: taking the brighter value of each channel
  // without a mask would give 123, 120, 200, which is neither of the two.
  picture.fill(QColor(40, 120, 200));
  view.SET_BACKFILLCOLOR(Rgb(0, 0, 0));  // the clear colour
  view.SET_BK_STDPICTURE(picture);
  view.SET_FONT(LyricViewFont{"DejaVu Sans", 40});
  SetLine(2, "Outlined");
  view.Calculate_Scene();
  const QImage& f = view.Frame();
  // The picture has only 4096 pixels of its own, so more than 60000 in the frame show that it
  // fills the background.
  EXPECT_GT(Count(f, qRgb(40, 120, 200)), 400 * 300 / 2);  // the picture
  EXPECT_GT(Count(f, qRgb(255, 255, 255)), 100);           // the line
  // The outline is darker than the picture in blue and green: it shows in its own colour
  // only because the mask turned the picture black under it.
  EXPECT_GT(Count(f, qRgb(123, 77, 32)), 100);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(f, "platform/scene/testdata/frame_outlined.png", &why)) << why;
}

// Rows of the picture that hold white ink, as bands of touching rows: first and last row.
std::vector<std::pair<int, int>> InkBands(const QImage& image) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < image.height(); ++y) {
    // A row without ink is skipped, and the gap in row numbers then starts a new band: ink on rows
    // 3, 4, 5 and 9 gives {3, 5} and {9, 9}.
    if (Count(image, qRgb(255, 255, 255), QRect(0, y, image.width(), 1)) == 0) continue;
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

TEST_F(LyricView, LinesThatWouldReachUnderACoveredBottomAreLeftOut) {
  Open(880, 506);
  view.SET_FONT(LyricViewFont{"DejaVu Sans", 40});
  // Tall letters and descenders overlap in their rows, so each line of this text makes one
  // unbroken band.
  for (int k = 0; k < 8; ++k) SetLine(k, "Jumpy Hold " + std::to_string(k));
  view.Calculate_Scene();
  // Uncovered, the seventh line is cut by the strip a host lays over the bottom 42 pixels.
  const int stripTop = 506 - 42;
  // Lines lie 128 * (506 + 100) / 1024 = 75.75 pixels apart. The seventh starts near 454, just
  // above the strip at 464, and the eighth at 530, outside the frame.
  const auto cut = InkBands(view.Frame());
  // Asserted, not expected, because entry 6 is read next.
  ASSERT_GE(cut.size(), 7u);
  EXPECT_TRUE(cut[6].first < stripTop && cut[6].second >= stripTop);
  // Covered, the lines that fit whole above the strip; uncovered, those above the bottom.
  for (const auto& [covered, whole] : {std::pair{42, 6u}, {0, 7u}}) {
    // A cover of 0 still applies the whole-line rule of TextRows; only a negative one switches it
    // off.
    view.SetCoveredBottom(covered);
    view.Calculate_Scene();
    const auto bands = InkBands(view.Frame());
    ASSERT_EQ(bands.size(), whole) << covered << " pixels covered";
    for (const auto& [first, last] : bands) {
      EXPECT_LT(last, 506 - covered);
      // Two rows of slack allow for the rounding when the text layer is stretched over the view.
      EXPECT_NEAR(last - first, bands[0].second - bands[0].first, 2) << "a whole line at " << first;
    }
    // The extent a host reads covers the line's letters.
    const auto [top, bottom] = view.LineExtent(0);
    // The extent takes in the full font height and the outline, so it may reach beyond the white
    // ink but never fall short of it.
    EXPECT_LE(top, bands[0].first);
    EXPECT_GE(bottom, bands[0].second);
  }
  // Scrolled up by a line, the text shows the line that now fits and none cut.
  view.SetCoveredBottom(42);
  // Moves up by 506 / 7 = 72.3 pixels, less than the 75.75 between lines. The seventh line
  // therefore lands about 3.5 pixels below the sixth one's old place, which the comparison of
  // first rows relies on.
  view.MOVE_TEXTSPRITE(0, -view.ScrollDistance());
  view.Calculate_Scene();
  const auto scrolled = InkBands(view.Frame());
  ASSERT_EQ(scrolled.size(), 6u);
  EXPECT_GT(scrolled.back().first, cut[5].first) << "the seventh line in the sixth one's place";
  EXPECT_LT(scrolled.back().second, stripTop);
}

TEST_F(LyricView, LineStoreCutsLongLinesAndRefusesRowsOutside) {
  std::string longLine(100, 'x');
  // The store needs no started view. The cut text is written back into the caller's string as
  // well.
  view.SET_BACK_LINE(5, longLine);
  EXPECT_EQ(longLine.size(), 80u);
  EXPECT_EQ(view.BackLine(5), std::string(80, 'x'));
  std::string s = "a";
  EXPECT_THROW(view.SET_BACK_LINE(100, s), std::out_of_range);
  EXPECT_THROW(view.SET_KAR_LINE(4, s), std::out_of_range);
  EXPECT_THROW(view.SET_KAR_LINE(-1, s), std::out_of_range);
}

TEST_F(LyricView, ErasedLinesLeaveBothLayersBlackAfterATick) {
  Open(400, 300);
  SetLine(0, "Something");
  view.Calculate_Scene();
  // Makes sure that something was drawn, or the checks for black below would prove nothing.
  EXPECT_LT(Count(view.TextTexture(), qRgb(0, 0, 0)), 1024 * 1024);
  view.ERASE_LINES();
  // ERASE_LINES empties only the store; this tick notices the difference and clears the layers.
  view.Calculate_Scene();
  EXPECT_EQ(Count(view.TextTexture(), qRgb(0, 0, 0)), 1024 * 1024);
  EXPECT_EQ(Count(view.MaskTexture(), qRgb(0, 0, 0)), 1024 * 1024);
}

TEST_F(LyricView, MaxLinesAreClampedAndWrittenBack) {
  Open(400, 300);
  // Pairs of a requested and a stored count. For 3 the count becomes 5, the scroll distance 300 /
  // 4 = 75 and the line distance 1024 / 5 = 204.8, read back as 205.
  for (auto [given, stored] : {std::pair{3, 5}, {20, 12}, {9, 9}}) {
    int32_t n = given;
    view.SET_MAXLINES(n);
    EXPECT_EQ(n, stored);
    EXPECT_EQ(view.MaxLines(), stored);
    EXPECT_FLOAT_EQ(view.ScrollDistance(), 300.0f / (stored - 1));
    EXPECT_EQ(view.GET_YDISTANCE(), static_cast<int32_t>(std::nearbyint(1024.0 / stored)));
  }
  view.SET_TextTextureDef(512, 2048);
  // The texture is square: the first argument sets both sides and the second is ignored.
  EXPECT_EQ(view.TextTexture().size(), QSize(512, 512));
}

TEST_F(LyricView, LostFrameIsRearmedUntilAFrameIsPresented) {
  std::vector<int32_t> codes;
  QObject context;
  QObject::connect(&view, &DxView::DeviceLostError, &context, [&](int32_t, int32_t code) { codes.push_back(code); });
  view.SET_RUN_ONOFF(true);
  EXPECT_FALSE(view.IS_RUNNING());  // never started
  Open(200, 150);
  view.SET_BACKFILLCOLOR(Rgb(9, 9, 9));
  view.STOP_();
  // STOP_ leaves the running flag set, so the tick goes ahead, fails to draw, reports code 3 and
  // arms the recovery.
  view.Calculate_Scene();  // still running, but nothing to draw with
  EXPECT_EQ(codes, std::vector<int32_t>{3});
  EXPECT_FALSE(view.IS_RUNNING());
  EXPECT_TRUE(view.RearmPending());
  EXPECT_TRUE(view.RearmTimerOn());
  view.REARM_VIEW(false);
  EXPECT_TRUE(view.IS_RUNNING());
  // Rearming sets the view running, but the pending flag and the timer are checked only after this
  // tick has presented a frame.
  view.Calculate_Scene();
  EXPECT_FALSE(view.RearmTimerOn());
  EXPECT_FALSE(view.RearmPending());
  // Recovery does not bring back the Rgb(9, 9, 9) set above.
  EXPECT_EQ(view.BackColour(), 1);
}

TEST_F(LyricView, MarginsKeepTheSpritePosition) {
  Open(400, 300);
  view.MOVE_TEXTSPRITE(5, -7);
  int32_t left = 20, right = 30;
  // View and host have the same size here, so margins count one to one.
  view.SET_LEFTRIGHTTEXT(left, right);
  int32_t onlyLeft = 10;
  view.SET_LEFTRIGHTTEXT(onlyLeft);
  EXPECT_EQ(view.RightMargin(), 30);
  const auto& v = view.Vertices();
  EXPECT_FLOAT_EQ(v[6].x, 15);          // X + left margin
  EXPECT_FLOAT_EQ(v[6].y, -7);
  EXPECT_FLOAT_EQ(v[7].x, 400 + 5 - 30);
  EXPECT_FLOAT_EQ(v[8].y, 300 - 7 + 100);
}

TEST_F(LyricView, ZoomsSettleAtTheNormalSize) {
  Open(400, 300);
  view.FIRE_ANIMATION(1, 1.0f, 0.1f, 0.1f);
  int ticks = 0;
  // The limit of 100 keeps a zoom that never settles from hanging the test.
  while (view.AnimationTimerOn() && ticks < 100) {
    view.TimerAnimation_Timer();
    ++ticks;
  }
  EXPECT_GE(ticks, 9);  // the vertical scale reaches 1 at the ninth step, give or take rounding
  EXPECT_LE(ticks, 10);
  EXPECT_FLOAT_EQ(view.AnimScaleX(), 1);
  EXPECT_FLOAT_EQ(view.AnimScaleY(), 1);
  // At scale 1 the background quad covers the view exactly, with corners at 0 and at the full
  // height.
  EXPECT_FLOAT_EQ(view.Vertices()[0].x, 0);
  EXPECT_FLOAT_EQ(view.Vertices()[2].y, 300);
  view.FIRE_ANIMATION(2, 1.0f, 0.1f, 0.1f);
  while (view.AnimationTimerOn()) view.TimerAnimation_Timer();
  EXPECT_FLOAT_EQ(view.AnimScaleY(), 1);
  view.FIRE_ANIMATION(0, 1.0f, 1.0f, 0);
  view.TimerAnimation_Timer();
  EXPECT_FALSE(view.AnimationTimerOn());
  // Type 7 has no movement of its own, and nothing stops its timer.
  view.FIRE_ANIMATION(7, 1.0f, 1.0f, 0);
  view.TimerAnimation_Timer();
  EXPECT_TRUE(view.AnimationTimerOn());
}

TEST_F(LyricView, TintedPulseDriftsDownThenRightThenBack) {
  Open(400, 300);
  // Swells from 1.0 to a turning size of 1.2. The loop below is bounded in case the drift never
  // returns.
  view.FIRE_ANIMATION(4, 1.2f, 1.0f, 0.05f);
  float maxY = 0, maxX = 0;
  bool drifted = false, back = false;
  for (int i = 0; i < 2000 && !back; ++i) {
    view.TimerAnimation_Timer();
    const auto tint = view.Tint();
    if (view.AnimY() > 0 && view.AnimX() == 0 && !drifted) {
      // One drift step gives 253, 254, 254. This is checked only at the first step, since red
      // reaches 0 long before the others and the ratio then fails.
      EXPECT_EQ(255 - tint[0], 2 * (255 - tint[1]));  // red falls twice as fast
      EXPECT_EQ(tint[1], tint[2]);
      drifted = true;
    }
    maxY = std::max(maxY, view.AnimY());
    maxX = std::max(maxX, view.AnimX());
    // The offsets are also 0 before the drift, so the way back counts only once the right end was
    // reached.
    back = maxX >= 50 && view.AnimX() == 0 && view.AnimY() == 0;
  }
  EXPECT_TRUE(drifted);
  EXPECT_TRUE(back);
  EXPECT_GE(maxY, 50);
  EXPECT_TRUE(view.AnimationTimerOn());
  EXPECT_NE(view.Vertices()[0].diffuse, 0xFFFFFFu);
}

TEST_F(LyricView, PropertiesStoreOnlyWhatDiffersFromTheDefaults) {
  std::map<std::string, int32_t> bag;
  view.WriteProperties(bag);
  EXPECT_TRUE(bag.empty());
  // An empty bag must leave the defaults, the logo on and filter 2, in place.
  view.ReadProperties({});
  EXPECT_TRUE(view.ShowTamboroLogo());
  EXPECT_EQ(view.DXFilter(), 2);
  view.SetDXFilter(1);
  view.SetShowTamboroLogo(false);
  view.WriteProperties(bag);
  EXPECT_EQ(bag, (std::map<std::string, int32_t>{{"DxFilter", 1}, {"ShowTamboroLogo", 0}}));
}

TEST_F(LyricView, OnlyARightButtonReleaseIsARightClick) {
  int right = 0;
  QObject context;
  QObject::connect(&view, &DxView::OnRightClick, &context, [&] { ++right; });
  // Button 1 must stay silent; 2 is the right button.
  view.MouseUp(1);
  EXPECT_EQ(right, 0);
  view.MouseUp(2);
  EXPECT_EQ(right, 1);
}

}  // namespace
}  // namespace tb
