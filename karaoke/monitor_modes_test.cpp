// The karaoke monitor's text modes, driven by the display tick as the window drives them,
// painted at two positions of a generated song and compared with committed pictures; and
// the drawing services' geometry, fitting and count-down conversion.
#include "cmake/reference_image.h"
#include "core/numbered_kinds.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/midi_lyric_lines.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/monitor_text_renderers.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/output_router.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr int kLines = 14;
constexpr int kLineMs = 2000;
constexpr int kFirstMs = 1500;
constexpr int kWidth = 640, kHeight = 400;

class MonitorTest : public testing::KaraokeTest {
 protected:
  // The surface gets its size before ComputeMonitorLineRects runs, because the row rectangles come
  // from the window's height. A test that resizes the surface has to compute them again.
  void SetUp() override {
    KaraokeTest::SetUp();
    ProgramSettings& o = Settings();
    o.KarMonitorFont = 24;
    o.karAntls = false;
    o.Kmon_bar = true;
    MonitorKaraokeSurface().Resize(kWidth, kHeight);
    MonitorKaraokeSurface().SetBackColor(testing::Rgb(20, 20, 60));
    MonitorKaraokeSurface().RedrawRect({0, 0, kWidth, kHeight});
    ApplyMonitorWindowFont();
    KarMonitorState().MonitorMaxTextWidth = kWidth;
    ComputeMonitorLineRects(7);
    Song().msTimeBase = true;
    Song().SongKind = kMidiSong;
  }
  // Counts exact colour matches. With font smoothing on, the glyph edges would take blended
  // colours and drop out of the count.
  static int Count(const QRect& area, int32_t bgr) { return testing::CountPixels(MonitorKaraokeSurface().Image(), area, bgr); }
  const ProgramSettings& o = Settings();
};

TEST_F(MonitorTest, RowRectanglesFollowTheWindowHeight) {
  MonitorKaraokeSurface().Resize(880, 506);
  ComputeMonitorLineRects(7);
  const auto& r = KarMonitorState().MonitorLineRects;
  // A seventh of 506 is 72.29, and the rows end at three to seven sevenths: 216.9 gives 217, 433.7
  // gives 434.
  const int32_t bottoms[] = {217, 289, 361, 434, 506};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(r[k].left, 4);
    EXPECT_EQ(r[k].right, 880);
    EXPECT_EQ(r[k].bottom, bottoms[k - 1]);
  }
  // A row starts 40 pixels above the end of the one before it. Two sevenths are 144.6, so row 1
  // starts at 145 - 40 = 105, and row 5 at 434 - 40 = 394.
  EXPECT_EQ(r[1].top, 105);
  EXPECT_EQ(r[5].top, 394);
  // Five rows: fifths from the first, the last running below the window.
  MonitorKaraokeSurface().Resize(880, 500);
  ComputeMonitorLineRects(5);
  EXPECT_EQ(r[1].top, 100 - 40);
  EXPECT_EQ(r[5].bottom, 600);
}

TEST_F(MonitorTest, LongTextsAreNotMeasured) {
  // 79 characters is the longest text still measured. The next check shows that one more character
  // widens it, so the value is a real measurement and not a fixed one.
  EXPECT_NE(MonitorTextWidth(std::string(79, 'i')), kWidth);
  EXPECT_GT(MonitorTextWidth(std::string(79, 'i')), MonitorTextWidth(std::string(78, 'i')));
  EXPECT_EQ(MonitorTextWidth(std::string(80, 'i')), kWidth);
  EXPECT_EQ(MonitorTextWidth(std::string(90, 'W')), kWidth);
}

TEST_F(MonitorTest, FittingARowByTheFontMode) {
  ProgramSettings& s = Settings();
  MonitorRenderState& m = KarMonitorState();
  const std::string wide = "A line far too wide for the monitor window at this size";
  const int32_t width = MonitorTextWidth(wide);
  ASSERT_GT(width, 400);

  s.modestfont = 0;  // "Nobody": the font stays, the row starts at the left edge
  // 99 is a marker value: finding 4 afterwards proves that the fit wrote the position even though
  // it left the font alone.
  m.MonitorRowPos[1].left = 99;
  FitMonitorRow(width, 400, 1, 1.0f, wide);
  EXPECT_EQ(m.MonitorRowPos[1].left, 4);
  EXPECT_FALSE(MonitorKaraokeSurface().HasFittedFont());

  s.modestfont = 2;  // "Width of the Font": narrower characters, centred in the width
  FitMonitorRow(width, 400, 1, 1.0f, wide);
  ASSERT_TRUE(MonitorKaraokeSurface().HasFittedFont());
  // Measured while the fitted font is still selected, since MonitorTextWidth uses the current
  // font. A fitted width of 390 would start the row at 4 + (400 - 390) / 2 = 9.
  const int32_t fitted = MonitorTextWidth(wide);
  EXPECT_LE(fitted, 400);
  EXPECT_EQ(m.MonitorRowPos[1].left, 4 + (400 - fitted) / 2);
  // Puts the normal font back, so that the narrowed one does not carry over into the next case.
  SetMonitorFontScale(true, 1.0f);

  // An empty text gets a font from the average character width, at the rectangle's edge.
  SetMonitorFontScale(false, 1.0f);
  FitMonitorRow(width, 400, 2, 1.0f, "");
  EXPECT_TRUE(MonitorKaraokeSurface().HasFittedFont());
  EXPECT_EQ(m.MonitorRowPos[2].left, 4);
}

TEST_F(MonitorTest, CountDownTimesBecomeMilliseconds) {
  Settings().mticks = true;
  struct Case {
    double unitsPerMs;
    int32_t want;
  };
  // Ticks are divided by the ticks per millisecond: 4800 / 0.96 = 5000 and 4800 / 2 = 2400. A rate
  // of 0 cannot divide, so the count passes through unchanged.
  for (const Case c : {Case{0.96, 5000}, Case{2.0, 2400}, Case{0.0, 4800}}) {
    Song().UnitsPerMs = c.unitsPerMs;
    EXPECT_EQ(SingStartBarMs(4800), c.want) << c.unitsPerMs;
  }
  Song().SongKind = kAudioSong;
  // A rate of 0.5 would turn 3000 into 6000 if it were applied, so the check fails should audio
  // times ever be converted.
  Song().UnitsPerMs = 0.5;
  EXPECT_EQ(SingStartBarMs(3000), 3000) << "audio times are milliseconds already";

  // While the monitor is recorded at speed 2 the song runs twice as fast, and so does the bar.
  Ui().VideoCaptureSpeed = 2;
  RunFlags().VideoCaptureRunning = true;
  // 2500 / 2 = 1250 exactly. The next value gives 1250.5, which goes down to the even 1250; plain
  // rounding up would give 1251.
  EXPECT_EQ(SingStartBarMs(2500), 1250);
  EXPECT_EQ(SingStartBarMs(2501), 1250) << "to the nearest, a half to the even neighbour";
  Song().SongKind = kMidiSong;
  Song().UnitsPerMs = 2.0;
  // 4800 ticks at 2 per millisecond are 2400 ms, and speed 2 halves that to 1200.
  EXPECT_EQ(SingStartBarMs(4800), 1200) << "ticks to milliseconds first";
  RunFlags().VideoCaptureRunning = false;
  Ui().VideoCaptureSpeed = 1;
  // With the recording flag and the speed back to normal, the tick conversion alone remains.
  EXPECT_EQ(SingStartBarMs(4800), 2400);
}

// A song played through the display tick, the monitor drawn on each tick.
class MonitorModes : public MonitorTest {
 protected:
  // Prepares the song in the order loading needs: syllables first, then the line building, then
  // the start times and redraw flags that the renderers read.
  void SetUp() override {
    MonitorTest::SetUp();
    now_ = 0;
    Settings().BallBnc = true;
    Settings().modestfont = 0;
    Settings().ulcaseKar = 0;
    Ui().KarMonitorOpen = true;
    // The event object outlives a single test. With context_ as the receiver, Qt drops both
    // connections when the fixture goes, so a later test neither draws twice nor calls a lambda
    // whose fixture is gone.
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::DrawMonitorRequested, &context_,
                     [](int mode) { DrawKarMonitor(mode); });
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::MonitorSingStartBarRequested, &context_,
                     [this](int ms) { bars_.push_back(ms); });
    for (int line = 0; line < kLines; ++line) {
      const std::string start = std::string(line > 0 ? "/" : "") + (line % 5 == 2 ? "&" : "");
      const std::string syllables[4] = {start + "Sing ", "a ", "song ", "line " + std::to_string(line)};
      // Syllables are 400 ms apart, so the last one starts 1200 ms into its line and 800 ms remain
      // before the next line.
      for (int s = 0; s < 4; ++s) AddLyric(syllables[s], kFirstMs + line * kLineMs + s * 400);
    }
    Lyrics().ControllerSync = false;
    PrepareMidiLyrics();
    ClearLyricLines();
    Lyrics().LineStartPending = false;
    // One start time per line, equal to the time of its first syllable. The count-down steps
    // through this table.
    for (int line = 0; line < kLines; ++line) Lyrics().SingStartTimes[line] = kFirstMs + line * kLineMs;
    // With every slot flagged, the first tick redraws whatever line it finds.
    Lyrics().SlotRedraw.fill(true);
  }
  void PlayTo(int ms) { testing::PlayLyricsTo(now_, ms); }
  // The ball is a shape kept in circleText and is not painted on the surface, so it has to be
  // added before the picture is compared.
  static QImage Screen() { return testing::WithSingMarker(MonitorKaraokeSurface().Image(), KarMonitorState().circleText); }
  // The name completes the file name: "classic_early" is compared with monitor_classic_early.png.
  // On a mismatch the reason goes into the test's message.
  static void Matches(const QImage& got, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(got, "karaoke/testdata/monitor_" + name + ".png", &why)) << why;
  }
  int now_ = 0;
  std::vector<int> bars_;
  // Declared after bars_, so it is destroyed first and the connections end while the vector they
  // write to still exists.
  QObject context_;
};

constexpr int kEarly = kFirstMs + 1 * kLineMs + 900;
constexpr int kLater = kFirstMs + 5 * kLineMs + 500;

TEST_F(MonitorModes, TextModesAtTwoPositions) {
  struct Case {
    uint8_t mode;
    const char* name;
  };
  for (const Case c : {Case{kMonitorClassicMode, "classic"}, Case{kMonitorFourLinesMode, "four_lines"},
                       Case{kMonitorMusicStandMode, "music_stand"}, Case{kMonitorLineByLineMode, "line_by_line"},
                       Case{kMonitorZoomMode, "zoom"}}) {
    // The previous mode ended at kLater, which is past kEarly, so the song has to start over
    // before each mode.
    Restart();
    Settings().KaraokeMonitorMode = c.mode;
    PlayTo(kEarly);
    Matches(Screen(), std::string(c.name) + "_early");
    PlayTo(kLater);
    Matches(Screen(), std::string(c.name) + "_later");
    EXPECT_FALSE(bars_.empty()) << c.name << ": the count-down ran before the first line";
  }
}

TEST_F(MonitorModes, FourLinesRedrawOnEvenLinesAndEraseOnAJump) {
  Settings().KaraokeMonitorMode = kMonitorFourLinesMode;
  MonitorRenderState& m = KarMonitorState();
  std::vector<int32_t> nextLines;
  for (int line = 0; line < 6; ++line) {
    // Stops 100 ms into each line, after the line change but before its second syllable.
    PlayTo(kFirstMs + line * kLineMs + 100);
    nextLines.push_back(m.MonitorNextLine);
  }
  EXPECT_EQ(nextLines, (std::vector<int32_t>{2, 2, 4, 4, 6, 6}));
  // At line 4 the upper half holds lines 4 and 5 in the base colour, the lower half the
  // next page's in the next-line colour.
  EXPECT_EQ(m.MonitorRowText[0], Lyrics().Line(4));
  EXPECT_EQ(m.MonitorRowText[2], Lyrics().Line(6));
  const auto& r = m.MonitorLineRects;
  // The mode shifts its upper rows up and its lower rows down by 12 pixels. QRect corners are
  // inclusive, so ending at + 11 and starting at + 12 leaves neither a gap nor an overlap.
  const QRect upper(QPoint(0, r[1].top - 12), QPoint(kWidth - 1, r[3].top + 11));
  const QRect lower(QPoint(0, r[3].top + 12), QPoint(kWidth - 1, r[4].bottom + 12));
  EXPECT_GT(Count(lower, o.ScLineCol), 50);
  EXPECT_EQ(Count(upper, o.ScLineCol), 0);

  // A step back is a jump: the whole text area is erased and the page drawn afresh.
  MonitorKaraokeSurface().TextOut(10, kHeight - 40, std::string("stale"));
  ASSERT_GT(Count(QRect(0, kHeight - 40, kWidth, 30), o.ColoreKaraoke[0]) +
                Count(QRect(0, kHeight - 40, kWidth, 30), MonitorKaraokeSurface().ForeColor()), 0);
  m.Modern4LastLine = 40;
  PlayTo(now_);
  EXPECT_EQ(Count(QRect(0, kHeight - 40, 120, 29), MonitorKaraokeSurface().ForeColor()), 0);
}

TEST_F(MonitorModes, LineByLineCatchesUpAfterASeek) {
  Settings().KaraokeMonitorMode = kMonitorLineByLineMode;
  MonitorRenderState& m = KarMonitorState();
  KaraokeLyrics& k = Lyrics();
  for (int i = 0; i < 40; ++i) *k.LineRef(i) = "Line " + std::to_string(i);
  // With no slot flagged, the line comparison alone decides whether a call redraws.
  k.SlotRedraw.fill(false);
  m.MonitorNextLine = 11;
  k.CurrentLine = 30;
  std::vector<int32_t> steps;
  for (int i = 0; i < 8; ++i) {
    DrawMonitorLineByLine();
    steps.push_back(m.MonitorNextLine);
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{14, 17, 20, 23, 26, 29, 31, 31}));
  // Row 2 holds the current line, so row 1 holds the one before it, 30 - 1 = 29.
  EXPECT_EQ(m.MonitorRowText[1], "Line 29");
  // A redraw asked through slot 0 below the next-redraw line drops it to the line after.
  k.CurrentLine = 20;
  k.SlotRedraw[0] = true;
  DrawMonitorLineByLine();
  // The old value of 31 is first lowered to the current line, 20, and the ordinary step of 1 then
  // gives 21.
  EXPECT_EQ(m.MonitorNextLine, 21);
  EXPECT_EQ(m.MonitorRowText[2], "Line 20");
}

TEST_F(MonitorModes, ClassicAlternateLineOverlaysOnlyItsSungPrefix) {
  // Style 0 draws neither shadow nor outline, so the pixels counted below belong to the text
  // itself.
  Settings().kStyle = 0;
  KaraokeLyrics& k = Lyrics();
  *k.LineRef(0) = "&Abcde";
  *k.LineRef(1) = "&Next";
  k.SlotSungText[0] = "&Abc";  // the marker and three letters
  k.SlotRedraw[0] = true;
  DrawMonitorClassic();
  const MonitorRenderState& m = KarMonitorState();
  const auto& r = m.MonitorLineRects;
  // The two rows stand in the second and fourth rectangles. Each area ends before the other
  // begins, so their colours are counted apart.
  const QRect row0(0, r[2].top, kWidth, r[3].top - r[2].top);
  const QRect row1(0, r[4].top, kWidth, r[5].bottom - r[4].top);
  EXPECT_GT(Count(row0, o.ColoreKaraoke[1]), 30);
  // The unsung "de" must still show the alternate base colour. An overlay of the whole line would
  // leave none of it.
  EXPECT_GT(Count(row0, o.BackText[1]), 30);
  EXPECT_EQ(Count(row0, o.BackText[0]), 0);
  EXPECT_GT(Count(row1, o.ScLineCol), 30) << "a next line shows no alternate colour";
  EXPECT_EQ(Count(row1, o.BackText[1]), 0);
}

TEST_F(MonitorModes, MusicStandPreviewsTheNextPage) {
  KaraokeLyrics& k = Lyrics();
  for (int i = 0; i < 15; ++i) *k.LineRef(i) = (i == 13 ? "&" : "") + std::string("Words of ") + std::to_string(i);
  k.CurrentLine = 9;
  k.SlotRedraw[0] = true;
  DrawMonitorMusicStand();
  const MonitorRenderState& m = KarMonitorState();
  EXPECT_EQ(m.MonitorRowText[0], "Words of 8");
  EXPECT_EQ(m.MonitorRowText[3], "Words of 11");
  // "Words of 12 " and "Words of 13 " take 12 characters each, and "Words " fills the 30. The
  // space before the dots is the thirtieth character.
  EXPECT_EQ(m.MonitorRowText[4], "Words of 12 Words of 13 Words ...");
  EXPECT_EQ(m.MonitorNextLine, 12);
  // The last page: the missing lines are empty.
  k.CurrentLine = 13;
  DrawMonitorMusicStand();
  EXPECT_EQ(m.MonitorRowText[4], "  ...");
}

TEST_F(MonitorModes, CountDownRunsOnceForAGapAndStopsWhenItPasses) {
  Song().SongKind = kAudioSong;
  Settings().KaraokeMonitorMode = kMonitorFourLinesMode;
  KaraokeLyrics& k = Lyrics();
  k.SyllableCount = 4;
  k.SingStartTimes[0] = 3000;
  k.SingStartTimes[1] = 3500;
  k.MonitorSingStartIndex = 0;
  k.MonitorSingStartShown = false;
  RendererInputs in;
  in.kind = kAudioSong;
  in.now = 0;
  in.speed = 1.0f;
  // Called twice at the same time on purpose: the second call finds the bar already shown and must
  // not start it again.
  UpdateMonitorCountdown(in);
  UpdateMonitorCountdown(in);
  EXPECT_EQ(bars_, (std::vector<int>{3000}));
  // 200 ms past the first start. The bar is hidden with 0 and the index moves on. The next start
  // is just 300 ms away and raises no bar.
  in.now = 3200;
  UpdateMonitorCountdown(in);
  EXPECT_EQ(bars_, (std::vector<int>{3000, 0}));
  EXPECT_EQ(k.MonitorSingStartIndex, 1);
}

TEST_F(MonitorModes, RowsAtTheEndOfTheLyricTableReadEmptyLines) {
  KaraokeLyrics& k = Lyrics();
  *k.LineRef(4095) = "Second last";
  *k.LineRef(4096) = "Last line";
  // 4096 is the last index of the table and also the first line of a page, so every line after it
  // on that page lies outside.
  k.CurrentLine = 4096;
  k.SlotRedraw[0] = true;
  DrawMonitorLineByLine();
  const MonitorRenderState& m = KarMonitorState();
  EXPECT_EQ(m.MonitorRowText[1], "Second last");
  EXPECT_EQ(m.MonitorRowText[2], "Last line");
  EXPECT_EQ(m.MonitorRowText[4], "");
  k.SlotRedraw[0] = true;
  DrawMonitorMusicStand();
  EXPECT_EQ(m.MonitorRowText[0], "Last line");
  EXPECT_EQ(m.MonitorRowText[4], "  ...");
  k.SlotRedraw[0] = true;
  DrawMonitorClassic();
  EXPECT_EQ(m.MonitorRowText[1], "");
  // The count-down index stops at the end of its table.
  RendererInputs in;
  in.kind = kMidiSong;
  // A time beyond any start in the table, so one call has to run through the last ten entries and
  // stop at 4000 without reading further.
  in.now = 1 << 30;
  in.speed = 1.0f;
  k.MonitorSingStartIndex = 3990;
  UpdateMonitorCountdown(in);
  EXPECT_EQ(k.MonitorSingStartIndex, 4000);
}

TEST_F(MonitorModes, AudioSongWithoutSyllablesDrawsNothing) {
  Song().SongKind = kAudioSong;
  *Lyrics().LineRef(0) = "Unsynchronised words";
  Lyrics().SlotRedraw[0] = true;
  // A deep copy, so that later painting on the surface cannot change the picture it is compared
  // with.
  const QImage before = MonitorKaraokeSurface().Image().copy();
  // These three modes need syllable times. Without them they return before they touch the surface,
  // even with a redraw asked.
  DrawMonitorModern4Lines();
  DrawMonitorMusicStand();
  DrawMonitorLineByLine();
  EXPECT_EQ(MonitorKaraokeSurface().Image(), before);
}

TEST_F(MonitorTest, ZoomLinesBreakOnceAtTheFirstWordThatOverflows) {
  // The limit is the exact width of the first two words, which shows that a text as wide as the
  // limit still fits.
  const int32_t two = MonitorTextWidth("alpha beta");
  struct Case {
    std::string text;
    int32_t maxWidth;
    std::string want;
  };
  // 39 + 1 + 40 + 1 + 4 = 85 characters.
  const std::string eightyFive = std::string(39, 'i') + " " + std::string(40, 'i') + " " + "wwww";
  // After a break the remaining words are each followed by a space, hence the trailing one in
  // "gamma delta ". The first word stays on the first line even when it is too wide, and a single
  // word is returned as it is.
  for (const Case& c : {Case{"", 10, ""}, Case{"alpha beta", two, "alpha beta"},
                        Case{"alpha beta gamma delta", two, "alpha beta\rgamma delta "},
                        Case{"alpha beta gamma delta", 1, "alpha\rbeta gamma delta "},
                        Case{"Unbreakable", 1, "Unbreakable"},
                        // Two spaces make an empty word, which counts as one.
                        Case{"alpha  beta", MonitorTextWidth("alpha "), "alpha \rbeta "},
                        // 80 characters or more count as the window's width, so they fit.
                        Case{eightyFive, kWidth, eightyFive}}) {
    EXPECT_EQ(FitZoomLine(c.text, c.maxWidth), c.want) << c.text << " in " << c.maxWidth;
  }
}

TEST_F(MonitorModes, ZoomPreviewsTheNextLinesAndBreaksAWideLine) {
  KaraokeLyrics& k = Lyrics();
  MonitorRenderState& m = KarMonitorState();
  *k.LineRef(3) = "A rather long current line that cannot fit on the monitor at all";
  *k.LineRef(4) = "One two";
  *k.LineRef(5) = "&Three";
  *k.LineRef(6) = "Four five six";
  k.CurrentLine = 3;
  k.SlotRedraw[0] = true;
  DrawMonitorZoom();
  // Each of the three lines comes with a space in front, and unlike the music stand's preview this
  // one keeps the marker. The text is shorter than 40 characters, so nothing is cut.
  EXPECT_EQ(m.MonitorRowText[4], " One two &Three Four five six...");
  const size_t cr = m.ZoomLineText.find('\r');
  ASSERT_NE(cr, std::string::npos);
  // The break replaces a space, so the text before it is an unchanged beginning of the stored
  // line.
  EXPECT_EQ(m.ZoomLineText.substr(0, cr), std::string(k.Line(3)).substr(0, cr));
  EXPECT_LE(MonitorTextWidth(m.ZoomLineText.substr(0, cr)), kWidth);
  EXPECT_EQ(m.MonitorRowPos[0].top, m.MonitorLineRects[1].top);
  EXPECT_EQ(m.MonitorNextLine, 4);
  // Long next lines are cut after 40 characters.
  *k.LineRef(4) = std::string(30, 'a');
  *k.LineRef(5) = std::string(30, 'b');
  k.SlotRedraw[0] = true;
  DrawMonitorZoom();
  // Thirty letters, a space and nine letters make the 40; the space in front comes on top of them.
  EXPECT_EQ(m.MonitorRowText[4], " " + std::string(30, 'a') + " " + std::string(9, 'b') + "...");
  // The last lines of the table preview empty lines past it.
  *k.LineRef(4095) = "Near the end";
  k.CurrentLine = 4095;
  k.SlotRedraw[0] = true;
  DrawMonitorZoom();
  EXPECT_EQ(m.ZoomLineText, "Near the end");
  EXPECT_EQ(m.MonitorRowText[4], "   ...");
}

// The zoom mode needs no syllable times: the line appears in the base colour where the other modes
// leave the window untouched.
TEST_F(MonitorModes, ZoomDrawsAnAudioSongWithoutSyllables) {
  Song().SongKind = kAudioSong;
  Lyrics().SyllableCount = 0;
  *Lyrics().LineRef(0) = "Unsynchronised words";
  Lyrics().SlotRedraw[0] = true;
  DrawMonitorZoom();
  EXPECT_EQ(KarMonitorState().ZoomLineText, "Unsynchronised words");
  EXPECT_GT(Count(QRect(0, 0, kWidth, kHeight), o.BackText[0]), 50);
}

class MonitorScrolling : public MonitorModes {
 protected:
  // Gives the view the twelve rows the renderer fills, and hides it so that the first tick has to
  // show it.
  void SetUp() override {
    MonitorModes::SetUp();
    DxView& view = DxViewK();
    view.Resize(kWidth, kHeight);
    view.Start("", 0, false, true);
    int32_t lines = 12;
    view.SET_MAXLINES(lines);
    view.SET_FONT(LyricViewFont{"DejaVu Sans", 22});
    view.ERASE_LINES();
    view.SetVisible(false);
    Settings().KaraokeMonitorMode = kMonitorScrollingMode;
  }
  // The view is shared between tests, so it is hidden and stopped before the rest of the fixture
  // is taken down.
  void TearDown() override {
    DxViewK().SetVisible(false);
    DxViewK().STOP_();
    MonitorModes::TearDown();
  }
  DxView& view = DxViewK();
};

TEST_F(MonitorScrolling, FeedsTheMonitorViewAtTwoPositions) {
  PlayTo(kEarly);
  EXPECT_TRUE(view.Visible());
  EXPECT_TRUE(KarMonitorState().DxViewVisible);
  EXPECT_EQ(view.BackLine(0), "");
  EXPECT_EQ(view.BackLine(2), "Sing a song line 0");
  EXPECT_EQ(view.BackLine(3), "Sing a song line 1");
  while (view.Scrolling()) view.Calculate_Scene();
  // The scroll is run to its end and one more scene computed, so that the picture shows the rows
  // at rest.
  view.Calculate_Scene();
  Matches(view.Frame(), "scrolling_early");
  PlayTo(kLater);
  EXPECT_EQ(view.BackLine(3), "Sing a song line 5");
  EXPECT_EQ(view.BackLine(11), "Sing a song line 13");
  while (view.Scrolling()) view.Calculate_Scene();
  view.Calculate_Scene();
  Matches(view.Frame(), "scrolling_later");
  EXPECT_FALSE(bars_.empty());
  // CD+G pictures take the monitor from the view.
  Ui().HasCdg = true;
  DrawMonitorScrolling();
  EXPECT_FALSE(view.Visible());
}

TEST_F(MonitorScrolling, AReloadAskedThroughSlotZeroDoesNotScroll) {
  KaraokeLyrics& k = Lyrics();
  MonitorRenderState& m = KarMonitorState();
  for (int i = 0; i < 30; ++i) *k.LineRef(i) = "Row " + std::to_string(i);
  k.SlotRedraw.fill(false);
  k.CurrentLine = 10;
  m.MonitorNextLine = 0;
  DrawMonitorScrolling();
  EXPECT_TRUE(view.Scrolling()) << "a new line scrolls";
  while (view.Scrolling()) view.Calculate_Scene();
  EXPECT_EQ(view.BackLine(3), "Row 10");
  // A jump back leaves the next line above it: nothing happens until slot 0 asks.
  k.CurrentLine = 4;
  DrawMonitorScrolling();
  EXPECT_EQ(view.BackLine(3), "Row 10");
  k.SlotRedraw[0] = true;
  DrawMonitorScrolling();
  EXPECT_FALSE(view.Scrolling());
  EXPECT_EQ(view.BackLine(0), "Row 1");
  EXPECT_EQ(view.BackLine(3), "Row 4");
  EXPECT_EQ(m.MonitorNextLine, 5);
  // At the end of the table the rows past it are empty.
  *k.LineRef(4096) = "Last";
  k.CurrentLine = 4096;
  DrawMonitorScrolling();
  EXPECT_EQ(view.BackLine(3), "Last");
  EXPECT_EQ(view.BackLine(4), "");
  EXPECT_EQ(m.MonitorNextLine, 4097);
}

}  // namespace
}  // namespace tb
