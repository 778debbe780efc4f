// Rendering: a known song position painted offscreen, the colours of its characters read
// back. The default style draws with the non-antialiased fitted font, so a painted
// character's pixels carry exactly the colour it was drawn in.
#include <QFontMetricsF>

#include "core/numbered_kinds.h"
#include "karaoke/area_layout.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/four_line_renderer.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/two_line_top_renderer.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

class Rendering : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Settings().ModalitaKaraoke = kModernFourLinesMode;
    MainKaraokeSurface().Resize(1000, 700);
    MainKaraokeSurface().SetBackgroundPicture(QImage());
    ApplyKaraokeWindowFont();
    MainKaraokeSurface().RedrawRect({0, 0, 1000, 700});
    LayoutKaraokeLines(9);
    Song().SongKind = kMidiSong;
  }
  static int Count(const QRect& area, int32_t bgr) { return testing::CountPixels(MainKaraokeSurface().Image(), area, bgr); }
  // The columns of characters [from, to) of text drawn at x in the font now selected,
  // a pixel inside at each side, over the rows top..bottom.
  static QRect Chars(const std::string& text, int from, int to, int x, int top, int bottom) {
    const QFontMetricsF m(MainKaraokeSurface().SelectedFont());
    const QString t = DisplayText(text);
    const int a = x + static_cast<int>(m.horizontalAdvance(t.left(from))) + 1;
    const int b = x + static_cast<int>(m.horizontalAdvance(t.left(to))) - 2;
    return QRect(QPoint(a, top), QPoint(b, bottom));
  }
  static QRect RowArea(int k) {
    const KaraokeRect& r = KarFrame().KaraokeRow[k];
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  }
  const ProgramSettings& o = Settings();
};

TEST_F(Rendering, ClassicPaintsTheSungPrefixOverTheBaseLine) {
  Settings().kStyle = 0;
  KaraokeLyrics& k = Lyrics();
  k.LyricLine[0] = "Hello world";
  k.LyricLine[1] = "Next one";
  k.SlotSungText[0] = "HELLO";
  k.SlotRedraw[0] = true;
  DrawKaraokeClassic();
  const KaraokeTextPos pos = KarFrame().KaraokeLinePos[1];
  const KaraokeRect& row = KarFrame().KaraokeRow[2];
  const QRect sung = Chars("Hello world", 0, 5, pos.x, row.top, row.bottom - 1);
  const QRect unsung = Chars("Hello world", 6, 11, pos.x, row.top, row.bottom - 1);
  EXPECT_GT(Count(sung, o.ColoreKaraoke[0]), 100);
  EXPECT_EQ(Count(sung, o.BackText[0]), 0);
  EXPECT_GT(Count(unsung, o.BackText[0]), 100);
  EXPECT_EQ(Count(unsung, o.ColoreKaraoke[0]), 0);
  // The next line: in its own colour with its shadow, never sung.
  EXPECT_GT(Count(RowArea(3), o.ScLineCol), 50);
  EXPECT_GT(Count(RowArea(3), o.OutColorShadow), 0);
  EXPECT_EQ(Count(RowArea(3), o.ColoreKaraoke[0]), 0);
  EXPECT_FALSE(k.SlotRedraw[0]);
  EXPECT_EQ(KarFrame().LastDrawnLineMark, 1);

  // The next tick paints only the grown prefix, over the same base text.
  k.SlotSungText[0] = "HELLO WOR";
  DrawKaraokeClassic();
  EXPECT_GT(Count(Chars("Hello world", 6, 9, pos.x, row.top, row.bottom - 1), o.ColoreKaraoke[0]), 50);
  EXPECT_GT(Count(Chars("Hello world", 9, 11, pos.x, row.top, row.bottom - 1), o.BackText[0]), 20);
  EXPECT_EQ(Count(Chars("Hello world", 9, 11, pos.x, row.top, row.bottom - 1), o.ColoreKaraoke[0]), 0);
}

TEST_F(Rendering, AlternateColourLineIsCentredWithItsMarkerAndPaintedInTheOtherSet) {
  KaraokeLyrics& k = Lyrics();
  k.LyricLine[0] = "&Alt line";
  k.SlotSungText[0] = "&AL";  // the marker and two letters sung
  k.SlotRedraw[0] = true;
  DrawKaraokeClassic();
  const KaraokeTextPos pos = KarFrame().KaraokeLinePos[1];
  const KaraokeRect& row = KarFrame().KaraokeRow[2];
  const int32_t stored = MainKaraokeSurface().MeasureTextWidth(std::string("&Alt line"));
  EXPECT_EQ(pos.x, RoundHalfEven((row.left + row.right) / 2.0 - stored / 2.0));
  const QRect sung = Chars("Alt line", 0, 2, pos.x, row.top, row.bottom - 1);
  const QRect rest = Chars("Alt line", 3, 8, pos.x, row.top, row.bottom - 1);
  EXPECT_GT(Count(sung, o.ColoreKaraoke[1]), 50);
  EXPECT_EQ(Count(rest, o.ColoreKaraoke[1]), 0);
  EXPECT_GT(Count(rest, o.BackText[1]), 50);
  EXPECT_EQ(Count(RowArea(2), o.BackText[0]), 0);
  EXPECT_EQ(Count(RowArea(2), o.ColoreKaraoke[0]), 0);
}

TEST_F(Rendering, FourLinesRunTheColourDownThePageAndShowTheNextPageAhead) {
  Settings().kStyle = 1;
  KaraokeLyrics& k = Lyrics();
  for (int i = 0; i < 8; ++i) k.LyricLine[i] = "Line number " + std::to_string(i);
  for (int i = 0; i < 3; ++i) k.SlotSungText[i] = k.LyricLine[i];
  k.SlotSungText[3] = "Line";
  k.CurrentLine = 3;
  k.SlotRedraw[0] = true;
  DrawKaraokeModern4Lines();
  const KaraokeFrameState& f = KarFrame();
  // Rows 1 and 2 already hold lines 4 and 5, unsung; row 3 is sung; row 4 is being sung.
  EXPECT_GT(Count(RowArea(1), o.BackText[0]), 100);
  EXPECT_EQ(Count(RowArea(1), o.ColoreKaraoke[0]), 0);
  EXPECT_EQ(Count(RowArea(2), o.ColoreKaraoke[0]), 0);
  EXPECT_GT(Count(RowArea(3), o.ColoreKaraoke[0]), 100);
  EXPECT_EQ(Count(RowArea(3), o.BackText[0]), 0);
  const KaraokeTextPos p3 = f.KaraokeLinePos[3];
  const KaraokeRect& row4 = f.KaraokeRow[4];
  EXPECT_GT(Count(Chars(k.LyricLine[3], 0, 4, p3.x, row4.top, row4.bottom - 1), o.ColoreKaraoke[0]), 50);
  EXPECT_EQ(Count(Chars(k.LyricLine[3], 5, 13, p3.x, row4.top, row4.bottom - 1), o.ColoreKaraoke[0]), 0);
  EXPECT_FALSE(f.PreDrawPending);
  EXPECT_FALSE(f.PageNeedsFullClear);
  EXPECT_EQ(f.LastDrawnLineMark, 4);
  // The shadow of the first row stays level; the rows below carry it 2 px lower.
  const QRect row1 = RowArea(1), row3 = RowArea(3);
  auto topOf = [&](const QRect& area, int32_t colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (Count(QRect(area.left(), y, area.width(), 1), colour) > 0) return y;
    }
    return -1;
  };
  EXPECT_EQ(topOf(row1, o.OutColorShadow), topOf(row1, o.BackText[0]));
  EXPECT_EQ(topOf(row3, o.OutColorShadow), topOf(row3, o.ColoreKaraoke[0]) + 2);

  // The page turns: only the two lower rows are erased, for lines 6 and 7.
  k.CurrentLine = 4;
  k.SlotSungText[0] = "Li";
  k.SlotRedraw[0] = true;
  DrawKaraokeModern4Lines();
  EXPECT_EQ(Count(RowArea(3), o.ColoreKaraoke[0]), 0);
  EXPECT_GT(Count(RowArea(3), o.BackText[0]), 100);
  EXPECT_EQ(Count(RowArea(2), o.ColoreKaraoke[0]), 0);
  const KaraokeTextPos p0 = f.KaraokeLinePos[0];
  const KaraokeRect& row1r = f.KaraokeRow[1];
  EXPECT_GT(Count(Chars(k.LyricLine[4], 0, 2, p0.x, row1r.top, row1r.bottom - 1), o.ColoreKaraoke[0]), 20);
  EXPECT_EQ(f.LastDrawnLineMark, 8);
  EXPECT_TRUE(f.PageNeedsFullClear);
}

TEST_F(Rendering, EmptyMidiLineStandsWhereTheNextLineBegins) {
  KaraokeLyrics& k = Lyrics();
  k.LyricLine[0] = "";
  k.LyricLine[1] = "Second line";
  k.LyricLine[2] = "";
  k.LyricLine[3] = "";
  k.SlotRedraw[0] = true;
  DrawKaraokeModern4Lines();
  const KaraokeFrameState& f = KarFrame();
  EXPECT_EQ(f.KaraokeLinePos[0].x, f.KaraokeLinePos[1].x);
  EXPECT_EQ(f.KaraokeLineWidth[2], 0);  // two empty lines in a row: the first keeps 0
  const KaraokeRect& r = f.KaraokeRow[3];
  EXPECT_EQ(f.KaraokeLinePos[2].x, (r.left + r.right) / 2);
}

TEST_F(Rendering, MusicianModeColoursThePlayedChords) {
  Settings().ModalitaKaraoke = kTwoLinesMusicianMode;
  ChordList& c = Chords();
  c.HasChords = true;
  Lyrics().LyricLine[0] = "Sing it now and then";
  Lyrics().LyricLine[1] = "Next";
  c.ChordLineText[0] = "C       G";
  c.ChordLineSung[0] = "C";
  c.ChordLineText[1] = "Am";
  Lyrics().SlotRedraw[0] = true;
  DrawKaraokeTwoLinesTop(false);
  const KaraokeFrameState& f = KarFrame();
  SetKaraokeFontScale(true, 0.5f);  // the chord rows' font, to find their columns
  const KaraokeTextPos p0 = f.KaraokeLinePos[0], p1 = f.KaraokeLinePos[1];
  const QRect played = Chars(c.ChordLineText[0], 0, 1, p0.x, p0.y - 16, p0.y - 1);
  const QRect ahead = Chars(c.ChordLineText[0], 8, 9, p0.x, p0.y - 16, p0.y - 1);
  const QRect next = Chars("Am", 0, 2, p1.x, p1.y - 16, p1.y - 1);
  EXPECT_GT(Count(played, o.ChrdCol), 10);
  EXPECT_EQ(Count(played, o.ChrdColBk), 0);
  EXPECT_GT(Count(ahead, o.ChrdColBk), 10);
  EXPECT_EQ(Count(ahead, o.ChrdCol), 0);
  EXPECT_GT(Count(next, o.ChrdColBk), 10);
  EXPECT_EQ(Count(next, o.ChrdCol), 0);
}

TEST_F(Rendering, KaraokeTopModeNeverWritesChordLines) {
  ChordList& c = Chords();
  c.HasChords = true;
  Lyrics().LyricLine[0] = "Sing";
  Lyrics().LyricLine[1] = "";
  c.ChordLineText[0] = "C G";
  c.ChordLineText[1] = "Am";
  c.ChordLineSung[0] = "C";
  Lyrics().SlotRedraw[0] = true;
  Lyrics().SlotSungText[0] = "SI";
  DrawKaraokeTwoLinesTop(true);
  const QRect all(0, 0, 1000, 700);
  EXPECT_EQ(Count(all, o.ChrdCol), 0);
  EXPECT_EQ(Count(all, o.ChrdColBk), 0);
  EXPECT_GT(Count(all, o.ColoreKaraoke[0]), 50);
  const KaraokeRect& r0 = KarFrame().KaraokeRow[0];
  EXPECT_EQ(KarFrame().KaraokeLinePos[1].x, (r0.left + r0.right) / 2);  // empty: centred on 0
}

TEST_F(Rendering, DjPanelStopsTheClassicAndFourLineRenderersOnly) {
  Ui().DjPanelShown = true;
  Lyrics().LyricLine[0] = "Dance";
  Lyrics().SlotSungText[0] = "DA";
  const QRect all(0, 0, 1000, 700);
  for (auto draw : {&DrawKaraokeClassic, &DrawKaraokeModern4Lines}) {
    Lyrics().SlotRedraw[0] = true;
    draw();
    EXPECT_EQ(Count(all, o.BackText[0]), 0);
    EXPECT_EQ(Count(all, o.ColoreKaraoke[0]), 0);
  }
  Lyrics().SlotRedraw[0] = true;
  DrawMainKaraoke();  // a lower panel: the two-line top renderer takes over
  EXPECT_GT(Count(all, o.ColoreKaraoke[0]), 20);
}

TEST_F(Rendering, GateLeavesTheAreaToLogoCdgPdfAndTextFile) {
  Lyrics().LyricLine[0] = "Gate";
  Lyrics().SlotSungText[0] = "GA";
  const QRect all(0, 0, 1000, 700);
  struct Case { void (*set)(); int highlights; };
  for (auto c : {Case{[] { Ui().LogoVisible = true; }, 0},
                 Case{[] { Ui().HasCdg = true; }, 1},
                 Case{[] { Ui().SongHasLinkedPdf = true; }, 1},
                 Case{[] { Ui().SeekBusy = true; }, 0},
                 Case{[] { Ui().TextFile = "/songs/a.txt"; }, 1}}) {
    Restart();
    Lyrics().LyricLine[0] = "Gate";
    Lyrics().SlotSungText[0] = "GA";
    Lyrics().SlotRedraw[0] = true;
    c.set();
    DrawKaraokeClassic();
    EXPECT_EQ(Count(all, o.BackText[0]) + Count(all, o.ColoreKaraoke[0]), 0);
    EXPECT_EQ(window.highlights, c.highlights);
  }
  EXPECT_FALSE(Lyrics().SlotRedraw[0]);
  EXPECT_EQ(KarFrame().LastDrawnLineMark, 1);
}

TEST_F(Rendering, SingMarkerFollowsTheSungTextOnlyWithoutFitting) {
  Settings().BallBnc = true;
  Lyrics().LyricLine[0] = "Marker";
  Lyrics().SlotSungText[0] = "Mar";
  Lyrics().SlotRedraw[0] = true;
  DrawKaraokeClassic();
  EXPECT_FALSE(KarFrame().circleText.Visible);  // "Width of the Font" never moves it
  Settings().modestfont = 0;
  Ui().BeatBlink = true;
  Lyrics().SlotRedraw[0] = true;
  DrawKaraokeClassic();
  const SingMarkerShape& m = KarFrame().circleText;
  const KaraokeTextPos pos = KarFrame().KaraokeLinePos[1];
  EXPECT_TRUE(m.Visible);
  EXPECT_EQ(m.left, pos.x + MainKaraokeSurface().MeasureTextWidth(std::string("Mar")));
  EXPECT_EQ(m.top, pos.y - 20);
  EXPECT_EQ(m.FillColor, o.BackText[0]);
}

TEST_F(Rendering, CountDownRunsBeforeSingStartsMoreThanASecondAhead) {
  KaraokeLyrics& k = Lyrics();
  k.SingStartTimes[0] = 3000;
  k.SingStartTimes[1] = 3500;
  k.SingStartTimes[2] = 9000;
  UpdateSingStartBar(2000, 1000, 1.0f);  // exactly one second: no bar
  EXPECT_TRUE(window.singStartBars.empty());
  UpdateSingStartBar(1999, 1000, 0.5f);
  EXPECT_EQ(window.singStartBars, std::vector<int32_t>{2002});
  UpdateSingStartBar(1500, 1000, 1.0f);  // already running
  EXPECT_EQ(window.singStartBars.size(), 1u);
  UpdateSingStartBar(3600, 1000, 1.0f);  // both starts passed: the bar goes
  EXPECT_EQ(window.singStartBars.back(), 0);
  EXPECT_EQ(k.SingStartIndex, 2);
  UpdateSingStartBar(5000, 1000, 0.0f);  // no speed, no bar
  EXPECT_EQ(window.singStartBars.size(), 2u);
  UpdateSingStartBar(5000, 1000, 1.0f);
  EXPECT_EQ(window.singStartBars.back(), 4000);
}

TEST_F(Rendering, DisplayTickStepsThePassedEventsThenDraws) {
  KaraokeLyrics& k = Lyrics();
  k.ControllerSync = false;
  k.LyricsFromTextEvents = false;
  k.LyricLine[0] = "Tick tock";
  Settings().ModalitaKaraoke = kClassicMode;
  AddLyric("Tick", 100);
  AddLyric(" tock", 200);
  Song().PlayIndex = 1;
  KaraokeDisplayTick();
  EXPECT_EQ(k.SlotSungText[0], "TICK");
  EXPECT_EQ(KarFrame().LastSteppedEvent, 1);
  EXPECT_GT(Count(QRect(0, 0, 1000, 700), o.ColoreKaraoke[0]), 50);
  Song().PlayIndex = 2;
  KaraokeDisplayTick();
  EXPECT_EQ(k.SlotSungText[0], "TICK TOCK");
}

}  // namespace
}  // namespace tb
