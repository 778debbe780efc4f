/*
 * Exercises the shared drawing state end to end: a test changes the settings, the panel flags or
 * the main surface, calls one display function, then reads back the frame state, the notices, the
 * font metrics or the pixels themselves. Settings, lyrics, frame and surface are global, so a loop
 * either restarts them for each case or writes again what the case depends on. The last two groups
 * do without the fixture: one checks how face names resolve to families, the other the arithmetic
 * that picks the last event already heard.
 */
#include "core/numbered_kinds.h"
#include "karaoke/display_frame.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include "karaoke/area_layout.h"
#include "karaoke/font_families.h"
#include "karaoke/karaoke_test_support.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {
namespace {
using testing::Rgb;

// Gives the tests an 800 by 600 main surface with the window font applied; a test that needs
// another size or font sets it on top of this.
class DisplayFrame : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    MainKaraokeSurface().Resize(800, 600);
    ApplyKaraokeWindowFont();
  }
  // Bounding box of the pixels of one colour.
  static QRect PixelsOf(int32_t bgr) {
    // The pixels are read as 32-bit values and must match exactly, so a blended edge pixel of
    // antialiased text does not count. A colour that is absent leaves the box null, which isEmpty
    // reports.
    const QImage& img = MainKaraokeSurface().Image();
    const QRgb want = forms::Bgr(static_cast<uint32_t>(bgr)).rgb();
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        // Uniting with a null rectangle gives the other one, so the first match starts the box.
        // The box also spans unmatched pixels between matches.
        if (line[x] == want) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }
};

// The last mode and the out-of-range 12 both lead to the classic mode. With the lyric view
// unusable, the step from the musician mode passes over the scrolling one and lands on the
// two-line karaoke mode.
TEST_F(DisplayFrame, MainModeCycleWrapsAndAvoidsAnUnusableLyricView) {
  struct Case { uint8_t from; bool dxUnusable; uint8_t to; const char* notice; };
  for (auto c : {Case{kLineByLineMode, false, kClassicMode, "Tamboro Classic"},
                 Case{12, false, kClassicMode, "Tamboro Classic"},
                 Case{kClassicMode, false, kModernFourLinesMode, "Modern Style - 4 lines"},
                 Case{kTwoLinesMusicianMode, false, kScrollingKaraokeMode, "Scrolling multi-line karaoke"},
                 Case{kTwoLinesMusicianMode, true, kTwoLinesKaraokeMode, "2 Lines at the top (Karaoke mode)"},
                 Case{kTwoLinesKaraokeMode, false, kLineByLineMode, "Line by line (6 rows)"}}) {
    Restart();
    Settings().ModalitaKaraoke = c.from;
    Ui().DxViewUnusable = c.dxUnusable;
    CycleKaraokeMode(0);
    EXPECT_EQ(Settings().ModalitaKaraoke, c.to) << int(c.from);
    // The whole list is compared, so a case passes only with exactly one notice, which is why each
    // starts from a restart.
    EXPECT_EQ(window.notices, std::vector<std::string>{c.notice}) << int(c.from);
    EXPECT_TRUE(Lyrics().SlotRedraw[3]);
  }
  Restart();
  Settings().ModalitaKaraoke = kMusicStandMode;
  CycleKaraokeMode(0);
  EXPECT_EQ(window.chordLineBuilds, 1);  // the chords mode builds its chord lines
}

// The bar matters just where the next mode would be the scrolling one: line by line then goes on
// to classic, while the other two barred cases take their ordinary step. The out-of-range 9 lands
// on scrolling.
TEST_F(DisplayFrame, MonitorModeCycleSkipsTheBarredScrollingMode) {
  struct Case { uint8_t from; bool barred; uint8_t to; const char* notice; };
  for (auto c : {Case{kMonitorLineByLineMode, true, kMonitorClassicMode, "EXT :Tamboro Classic"},
                 Case{kMonitorNoKaraokeMode, true, kMonitorLineByLineMode, "EXT :Line by Line (5 rows)"},
                 Case{kMonitorMusicStandMode, true, kMonitorZoomMode, "EXT :Karaoke Zoom mode"},
                 Case{kMonitorLineByLineMode, false, kMonitorScrollingMode, "EXT :Scrolling multi-line karaoke"},
                 Case{9, false, kMonitorScrollingMode, "EXT :Scrolling multi-line karaoke"}}) {
    Restart();
    Settings().KaraokeMonitorMode = c.from;
    Settings().AnimatedKaraokeOneOff = c.barred;
    CycleKaraokeMode(-1);
    EXPECT_EQ(Settings().KaraokeMonitorMode, c.to) << int(c.from);
    EXPECT_EQ(window.notices, std::vector<std::string>{c.notice});
    EXPECT_EQ(window.monitorBackgrounds, 1);
  }
  // Target 1 names neither window, so both modes must still hold the values a restart leaves and
  // no notice may appear.
  Restart();
  CycleKaraokeMode(1);
  EXPECT_EQ(Settings().ModalitaKaraoke, kModernFourLinesMode);
  EXPECT_EQ(Settings().KaraokeMonitorMode, kMonitorScrollingMode);
  EXPECT_TRUE(window.notices.empty());
}

// The steps run 1, 2, 0, 1, each case going on from the one before, so the order of the list
// matters and there is no restart between them.
TEST_F(DisplayFrame, FontStepsCycleAndSetSizeRowsAndMarker) {
  struct Step { uint8_t step; int size; int32_t marker; int32_t row0Centre; };
  Settings().KaraokeFontStep = 1;
  for (auto want : {Step{2, 36, 24, 86}, Step{0, 18, 14, 164}, Step{1, 26, 20, 133}}) {
    // Cleared in each round, so a mark found set afterwards comes from this step and not from an
    // earlier one.
    Lyrics().SlotRedraw.fill(false);
    NextKaraokeFontStep();
    EXPECT_EQ(Settings().KaraokeFontStep, want.step);
    EXPECT_EQ(Settings().FontSizeMain, want.size);
    EXPECT_EQ(MainKaraokeSurface().WindowFontPoints(), want.size);
    EXPECT_EQ(KarFrame().circleText.height, want.marker);
    const KaraokeRect& r = KarFrame().KaraokeRow[0];
    // Row 0 is compared by its middle: the larger the font, the higher the row stands, from 164 at
    // 18 points to 86 at 36.
    EXPECT_EQ((r.top + r.bottom) / 2, want.row0Centre) << int(want.step);
    EXPECT_TRUE(Lyrics().SlotRedraw[2]);
  }
}

// The sizes stand on both sides of the two limits: 22 and 23, then 48 and 49. The three row
// centres are the same as those of font steps 0, 1 and 2.
TEST_F(DisplayFrame, FontSizePicksTheRowCountOnceTheWindowIsLoaded) {
  Settings().FontSizeMain = 23;
  ApplyKaraokeFontSize();
  EXPECT_EQ(KarFrame().KaraokeRow[0].bottom, 0);  // not loaded yet: nothing happens
  Ui().MainWindowLoaded = true;
  struct Case { uint8_t size; int32_t row0Centre; };
  for (auto c : {Case{22, 164}, Case{23, 133}, Case{48, 133}, Case{49, 86}}) {
    Settings().FontSizeMain = c.size;
    ApplyKaraokeFontSize();
    const KaraokeRect& r = KarFrame().KaraokeRow[0];
    EXPECT_EQ((r.top + r.bottom) / 2, c.row0Centre) << int(c.size);
    EXPECT_EQ(MainKaraokeSurface().WindowFontPoints(), c.size);
  }
}

// Just one leading marker is taken off, so a doubled one leaves a single "&" in the text, and an
// "&" further in is ordinary text.
TEST_F(DisplayFrame, AlternateColourMarkerOnlyAtTheStart) {
  struct Case { const char* text; const char* want; uint8_t alt; };
  for (auto c : {Case{"&Hello", "Hello", 1}, Case{"&&Hello", "&Hello", 1}, Case{"Rock & roll", "Rock & roll", 0},
                 Case{"", "", 0}}) {
    // The seed 7 differs from both expected results, 0 and 1, so a write to the index shows. With
    // keep set, the same 7 must survive while the text is still stripped.
    KarFrame().AltColorIndex = 7;
    EXPECT_EQ(StripAltColorMarker(c.text, false), c.want);
    EXPECT_EQ(KarFrame().AltColorIndex, c.alt) << c.text;
    KarFrame().AltColorIndex = 7;
    EXPECT_EQ(StripAltColorMarker(c.text, true), c.want);
    EXPECT_EQ(KarFrame().AltColorIndex, 7);
  }
}

// The two chord-showing modes take the console face whatever the font setting. The panel forces it
// on the classic mode too, but not on the two-line karaoke mode.
TEST_F(DisplayFrame, ScreenResetChoosesTheFaceByModeAndPanels) {
  struct Case { uint8_t mode; bool panel; const char* face; };
  for (auto c : {Case{kMusicStandChordsMode, false, "Lucida Console"},
                 Case{kTwoLinesMusicianMode, false, "Lucida Console"}, Case{kClassicMode, false, "Arial"},
                 Case{kClassicMode, true, "Lucida Console"}, Case{kTwoLinesKaraokeMode, true, "Arial"}}) {
    Settings().KaraokeFont = "Arial";
    Settings().ModalitaKaraoke = c.mode;
    Ui().DjPanelShown = c.panel;
    // Shown first, so that the reset has a marker to hide.
    KarFrame().circleText.Visible = true;
    ResetKaraokeScreen();
    EXPECT_EQ(KarFrame().KaraokeFaceName, c.face) << int(c.mode) << c.panel;
    EXPECT_FALSE(KarFrame().circleText.Visible);
  }
}

// The surface is filled with blue, then the back colour alone turns green. Green pixels therefore
// mark exactly what the clearing painted: rows 10 to 89 of 100, and none while the lyric view is
// visible.
TEST_F(DisplayFrame, ClearingKeepsTheBandsAtTopAndBottomAndSparesAVisibleLyricView) {
  KaraokeSurface& s = MainKaraokeSurface();
  s.SetBackColor(Rgb(0, 0, 255));
  s.Resize(200, 100);
  s.SetBackColor(Rgb(0, 255, 0));
  Ui().DxViewVisible = true;
  ClearKaraokeArea();
  EXPECT_TRUE(PixelsOf(Rgb(0, 255, 0)).isEmpty());
  Ui().DxViewVisible = false;
  ClearKaraokeArea();
  EXPECT_EQ(PixelsOf(Rgb(0, 255, 0)), QRect(0, 10, 200, 80));
  EXPECT_EQ(PixelsOf(Rgb(0, 0, 255)), QRect(0, 0, 200, 100));  // the box of both bands
}

// A redraw of a surface that shows its background alone is skipped: whatever was drawn or
// set since then still reaches the image.
TEST_F(DisplayFrame, RedrawAfterTextOrANewPictureRepaintsTheBackground) {
  // Two separate things must end the skipping of redraws: text drawn on the surface, and a new
  // picture set just after a redraw has left the background alone.
  KaraokeSurface& s = MainKaraokeSurface();
  s.SetBackColor(Rgb(0, 0, 255));
  s.Resize(200, 100);
  s.SetForeColor(Rgb(255, 0, 0));
  s.TextOut(10, 10, std::string("Ab"));
  // Without red pixels here, finding none after the redraw would prove nothing.
  ASSERT_FALSE(PixelsOf(Rgb(255, 0, 0)).isEmpty());
  s.RedrawRect({0, 0, 200, 100});
  EXPECT_TRUE(PixelsOf(Rgb(255, 0, 0)).isEmpty());
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(forms::Bgr(static_cast<uint32_t>(Rgb(0, 255, 0))));
  s.SetBackgroundPicture(picture);
  s.RedrawRect({0, 0, 200, 100});
  EXPECT_EQ(PixelsOf(Rgb(0, 255, 0)), QRect(0, 0, 200, 100));
}

// The plain glyph is measured first in its own colour; each outlined drawing at the same place
// must then widen that box by the reach on all four sides. Style 5 with reach 8 makes it 16 pixels
// wider and higher, and styles 1 and 0 leave it as it was.
TEST_F(DisplayFrame, OutlineCopiesReachAsTheStyleSays) {
  SetKaraokeFontScale(true, 1.0f);  // the non-antialiased fitted font: exact colours
  KaraokeSurface& s = MainKaraokeSurface();
  s.SetForeColor(Rgb(0, 0, 200));
  s.TextOut(300, 100, std::string("I"));
  const QRect glyph = PixelsOf(Rgb(0, 0, 200));
  ASSERT_FALSE(glyph.isEmpty());
  struct Case { uint8_t style; int reach; };
  for (auto c : {Case{5, 8}, Case{4, 4}, Case{3, 3}, Case{2, 2}, Case{1, 0}, Case{0, 0}}) {
    // The cases run from the longest reach down, so an outline left from the case before would
    // hide a shorter one.
    s.RedrawRect({0, 0, 800, 600});
    Settings().kStyle = c.style;
    DrawOutlinedText(s, "I", 300, 100, Rgb(200, 0, 0));
    EXPECT_EQ(PixelsOf(Rgb(200, 0, 0)), glyph.adjusted(-c.reach, -c.reach, c.reach, c.reach)) << int(c.style);
  }
}

// At scale 1 the fitted font has a cell 54 pixels high with characters 27 wide on average, each
// within 2 pixels since the font matcher may not hit them exactly.
TEST_F(DisplayFrame, FittedFontHasTheCellHeightAndAverageWidthAsked) {
  SetKaraokeFontScale(true, 1.0f);
  ASSERT_TRUE(MainKaraokeSurface().HasFittedFont());
  const QFontMetricsF m(MainKaraokeSurface().SelectedFont());
  EXPECT_NEAR(m.height(), 54, 2);
  EXPECT_NEAR(m.averageCharWidth(), 27, 2);
  EXPECT_EQ(MainKaraokeSurface().SelectedFont().styleStrategy(), QFont::NoAntialias);
  Settings().modestfont = 0;
  SetKaraokeFontScale(true, 0.5f);  // "Nobody": the fonts stay as they are
  EXPECT_TRUE(MainKaraokeSurface().HasFittedFont());
  // With method 1 the scale acts on the window font, and 0.5 gives 18 points.
  Settings().modestfont = 1;
  SetKaraokeFontScale(true, 0.5f);
  EXPECT_EQ(MainKaraokeSurface().WindowFontPoints(), 18);
}

// Method 0 leaves an overlong line as it is, 1 takes a smaller window font, 2 narrows the
// characters and keeps their height. Only method 2 centres the result: a line fitted to 660 in 700
// would start at 20 + 20 = 40, while the others start at the area's left edge, 20.
TEST_F(DisplayFrame, WideLineIsFittedByTheChosenMethod) {
  LayoutKaraokeLines(9);
  KarFrame().AreaLeft = 20;
  const std::string line(60, 'W');
  for (uint8_t method : {0, 1, 2}) {
    Settings().modestfont = method;
    // Method 1 shrinks the window font, so each round applies the full-size font again before it
    // measures.
    ApplyKaraokeWindowFont();
    SetKaraokeFontScale(true, 1.0f);
    const int32_t wide = MainKaraokeSurface().MeasureTextWidth(line);
    // The line must really be too wide, or the fitting checks would have nothing to show.
    ASSERT_GT(wide, 700);
    FitKaraokeLine(wide, 700, 2, 1.0f, line);
    const int32_t fitted = MainKaraokeSurface().MeasureTextWidth(line);
    if (method == 2) {
      EXPECT_LE(fitted, 700);  // narrower characters, about 20 px spare each side
      EXPECT_GT(fitted, 600);
      EXPECT_EQ(KarFrame().KaraokeLinePos[2].x, 20 + (700 - fitted) / 2);
      EXPECT_NEAR(QFontMetricsF(MainKaraokeSurface().SelectedFont()).height(), 54, 2);
    } else {
      EXPECT_EQ(KarFrame().KaraokeLinePos[2].x, 20);
    }
    if (method == 1) {
      EXPECT_LT(MainKaraokeSurface().WindowFontPoints(), 36);
    }
    if (method == 0) {
      EXPECT_EQ(fitted, wide);
    }
  }
}

// The width of 80 characters is reported as the surface width, even for narrow letters that take
// far less; 79 are truly measured. TextExtentWidth has no such rule, so 80 wide letters come out
// beyond 2500.
TEST_F(DisplayFrame, EightyCharactersMeasureAsTheWholeWindow) {
  MainKaraokeSurface().Resize(2500, 600);
  EXPECT_EQ(MainKaraokeSurface().MeasureTextWidth(std::string(80, 'i')), 2500);
  EXPECT_LT(MainKaraokeSurface().MeasureTextWidth(std::string(79, 'i')), 2500);
  EXPECT_GT(TextExtentWidth(MainKaraokeSurface(), std::string(80, 'W')), 2500);
}

TEST(FontFamilies, WindowsFacesResolveToTheirMetricTwins) {
  struct Case { const char* face; const char* family; };
  for (auto c : {Case{"Calibri", "Carlito"}, Case{"Arial", "Liberation Sans"}, Case{"verdana", "DejaVu Sans"},
                 Case{"Times New Roman", "Liberation Serif"}, Case{"Courier New", "Liberation Mono"},
                 Case{"Lucida Console", "DejaVu Sans Mono"}}) {
    EXPECT_EQ(FontFamilyFor(c.face), c.family);
    EXPECT_EQ(QFontInfo(FontForFace(c.face)).family().toStdString(), c.family) << c.face;
  }
  EXPECT_EQ(FontFamilyFor("Comic Sans MS"), "Comic Sans MS");
}

// The synth is heard its latency after the sequencer plays: a MIDI song's events are stepped
// once the song has gone that far past them; a jump back and no latency step at once.
TEST(HeardMidiEvent, StepsTheEventsHeardByNow) {
  SongModel song;
  song.UnitsPerMs = 2;  // ticks per ms
  // The list is filled from index 1, event i falling on tick i x 100, so the heard index can be
  // read straight off a position.
  for (int32_t i = 1; i <= 5; ++i) song.SongEventList[i].EventTime = i * 100;
  struct Case { double position; int32_t sent, stepped; double delayMs; int32_t heard; };
  // At 2 ticks per ms a delay of 5 ms takes off 10 ticks: position 420 becomes 410, past event 4
  // at tick 400, while position 400 becomes 390 and still stands at event 3.
  const Case cases[] = {
      {500, 5, 0, 0, 5},     // no latency: what is sent
      {500, 5, 0, 60, 3},    // 120 ticks back: events 1 to 3
      {500, 5, 4, 60, 4},    // never back past the one stepped
      {420, 4, 2, 5, 4},     // just heard
      {400, 4, 2, 5, 3},
      {300, 2, 4, 60, 2},    // a jump back comes at once
      {10000, 5, 0, 60, 5},  // a jump ahead, long heard
  };
  for (const Case& c : cases) {
    song.SongPosition = c.position;
    EXPECT_EQ(HeardMidiEvent(song, c.sent, c.stepped, c.delayMs), c.heard) << c.position << " " << c.delayMs;
  }
}

}  // namespace
}  // namespace tb
