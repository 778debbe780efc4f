// Each main display mode painted at two positions of a generated karaoke song and compared
// with committed pictures; the sing marker is drawn over the area as the window draws it.
#include "cmake/reference_image.h"
#include "core/numbered_kinds.h"
#include "karaoke/area_layout.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/line_by_line_renderer.h"
#include "karaoke/midi_lyric_lines.h"
#include "karaoke/music_stand_renderer.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/six_line_music_stand_renderer.h"
#include "karaoke/video_lyric_strip.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr int kLines = 14;
constexpr int kLineMs = 2000;
constexpr int kFirstMs = 1500;

class LyricModes : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    now_ = 0;
    ProgramSettings& o = Settings();
    o.FontSizeMain = 20;
    o.BallBnc = true;
    o.modestfont = 0;
    MainKaraokeSurface().Resize(640, 400);
    ApplyKaraokeWindowFont();
    MainKaraokeSurface().RedrawRect({0, 0, 640, 400});
    Song().msTimeBase = true;
    Song().SongKind = kMidiSong;
    // A karaoke file's lyric events: four syllables a line, "/" before each new line.
    // Lines 2, 7 and 12 use the alternate colours.
    for (int line = 0; line < kLines; ++line) {
      const std::string start = std::string(line > 0 ? "/" : "") + (line % 5 == 2 ? "&" : "");
      const std::string syllables[4] = {start + "Sing ", "a ", "song ", "line " + std::to_string(line)};
      for (int s = 0; s < 4; ++s) AddLyric(syllables[s], kFirstMs + line * kLineMs + s * 400);
    }
    Lyrics().ControllerSync = false;
    PrepareMidiLyrics();
    ClearLyricLines();  // as the play start leaves them
    Lyrics().LineStartPending = false;
    for (int line = 0; line < kLines; ++line) Lyrics().SingStartTimes[line] = kFirstMs + line * kLineMs;
    Lyrics().SlotRedraw.fill(true);
  }
  void Mode(uint8_t mode) {
    Settings().ModalitaKaraoke = mode;
    ResetKaraokeScreen();
    LayoutKaraokeLines(11);
  }
  // Plays on to ms, one display tick each 100 ms.
  void PlayTo(int ms) { testing::PlayLyricsTo(now_, ms); }
  // The area with the sing marker over it.
  static QImage Screen() { return testing::WithSingMarker(MainKaraokeSurface().Image(), KarFrame().circleText); }
  static void Matches(const QImage& got, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(got, "karaoke/testdata/" + name + ".png", &why)) << why;
  }
  int now_ = 0;
};

// Positions: within the second line of the first page, and within the second page's
// second line with the page turned.
constexpr int kEarly = kFirstMs + 1 * kLineMs + 900;
constexpr int kLater = kFirstMs + 5 * kLineMs + 500;

TEST_F(LyricModes, MainModesAtTwoPositions) {
  struct Case {
    uint8_t mode;
    const char* name;
  };
  for (const Case c : {Case{kClassicMode, "classic"}, Case{kModernFourLinesMode, "four_lines"},
                       Case{kMusicStandMode, "music_stand"}, Case{kMusicStandChordsMode, "music_stand_chords"},
                       Case{kMusicStandSixLinesMode, "music_stand_6"}, Case{kTwoLinesMusicianMode, "two_lines_musician"},
                       Case{kTwoLinesKaraokeMode, "two_lines_karaoke"}, Case{kLineByLineMode, "line_by_line"}}) {
    Restart();
    if (c.mode == kMusicStandChordsMode || c.mode == kTwoLinesMusicianMode) {
      ChordList& ch = Chords();
      ch.HasChords = true;
      for (int line = 0; line < kLines; ++line) ch.ChordLineText[line] = "C       G       Am";
      ch.ChordLineSung[1] = "C       G";
      ch.ChordLineSung[5] = "C";
    }
    Mode(c.mode);
    PlayTo(kEarly);
    Matches(Screen(), std::string(c.name) + "_early");
    PlayTo(kLater);
    Matches(Screen(), std::string(c.name) + "_later");
    // The count-down ran before each line that starts more than a second ahead.
    EXPECT_FALSE(window.singStartBars.empty()) << c.name;
  }
}

TEST_F(LyricModes, ScrollingModeFeedsTheLyricView) {
  DxView& view = DxView1();
  view.Resize(640, 400);
  view.Start("", 0, false, true);
  int32_t lines = 12;
  view.SET_MAXLINES(lines);
  view.SET_FONT(LyricViewFont{"DejaVu Sans", 22});
  Mode(kScrollingKaraokeMode);
  PlayTo(kEarly);
  EXPECT_TRUE(view.Visible());
  EXPECT_TRUE(Ui().DxViewVisible);
  EXPECT_EQ(view.BackLine(0), "");
  EXPECT_EQ(view.BackLine(1), "");
  EXPECT_EQ(view.BackLine(2), "Sing a song line 0");
  EXPECT_EQ(view.BackLine(3), "Sing a song line 1");
  while (view.Scrolling()) view.Calculate_Scene();
  view.Calculate_Scene();
  Matches(view.Frame(), "scrolling_early");
  PlayTo(kLater);
  EXPECT_EQ(view.BackLine(3), "Sing a song line 5");
  EXPECT_EQ(view.BackLine(11), "Sing a song line 13");
  EXPECT_TRUE(view.Scrolling());  // the scroll of the last new line runs on the view's ticks
  view.Calculate_Scene();
  Matches(view.Frame(), "scrolling_later");
  // A CD+G song takes the area from the view.
  Ui().HasCdg = true;
  DrawKaraokeScrolling();
  EXPECT_FALSE(view.Visible());
  view.SetVisible(false);
  view.STOP_();
}

TEST_F(LyricModes, VideoStripWritesTheLineAndTheNextOnBothStrips) {
  MainVideoStripSurface().Resize(640, 120);
  MonitorVideoStripSurface().Resize(480, 110);
  Ui().KarMonitorFontSize = 18;
  Song().SongKind = kVideoSong;
  Lyrics().AudioCurrentLine = 2;  // an alternate-colour line
  Lyrics().SlotSungText[2] = "&SING A";
  Lyrics().SlotRedraw[1] = true;
  DrawVideoLyricStrip(true);
  Matches(MainVideoStripSurface().Image(), "video_strip_main");
  Matches(MonitorVideoStripSurface().Image(), "video_strip_monitor");
  const ProgramSettings& o = Settings();
  auto count = [](const QImage& img, int32_t bgr) { return testing::CountPixels(img, img.rect(), bgr); };
  // The base text in the alternate colour, the sung part in the normal sung colour.
  EXPECT_GT(count(MainVideoStripSurface().Image(), o.BackText[1]), 50);
  EXPECT_GT(count(MainVideoStripSurface().Image(), o.ColoreKaraoke[0]), 50);
  EXPECT_EQ(count(MainVideoStripSurface().Image(), o.ColoreKaraoke[1]), 0);
  EXPECT_GT(count(MainVideoStripSurface().Image(), o.ScLineCol), 20);
  EXPECT_EQ(KarFrame().StripLastDrawnLineMark, 3);
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

TEST_F(LyricModes, PagesAtTheEndOfTheLineTableReadEmptyLinesPastIt) {
  KaraokeLyrics& k = Lyrics();
  for (int line = 4090; line <= 4096; ++line) k.LyricLine[line] = "End " + std::to_string(line);
  k.CurrentLine = 4095;
  k.SlotSungText[3] = "End";
  for (auto draw : {&DrawKaraokeMusicStand, &DrawKaraokeMusicStand6, &DrawKaraokeLineByLine}) {
    MainKaraokeSurface().RedrawRect({0, 0, 640, 400});
    KarFrame().LastDrawnLineMark = 0;
    k.SlotRedraw[0] = true;
    draw();
    const QImage& img = MainKaraokeSurface().Image();
    const QRgb sung = forms::Bgr(static_cast<uint32_t>(Settings().ColoreKaraoke[0])).rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == sung;
    EXPECT_GT(n, 20);
  }
  // Line by line: rows past the table are empty lines, centred on width 0.
  EXPECT_EQ(KarFrame().KaraokeLineWidth[5], 0);
  EXPECT_GT(KarFrame().KaraokeLineWidth[4], 0);
}

TEST_F(LyricModes, ZeroTimeBaseCountsAsOneUnitAMillisecond) {
  Song().msTimeBase = false;
  Song().InitialMsPerTick = 0;
  Song().SongPosition = 0;
  Lyrics().SingStartTimes[0] = 5000;
  Lyrics().SlotRedraw[0] = true;
  DrawKaraokeLineByLine();
  EXPECT_EQ(window.singStartBars, std::vector<int32_t>{5000});
}

}  // namespace
}  // namespace tb
