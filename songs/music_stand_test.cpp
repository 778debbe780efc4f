/*
 * Tests showing a song's text on the music stands, scrolling those stands and turning RTF into
 * HTML. The fixture registers a pair of box pointers, null until a test sets them, so the scroll
 * keys reach fake boxes that record their calls. The loading tests write a file, show it and look
 * at what arrived in window, while the tests of line breaks, pieces and RTF call plain functions
 * on strings. Expected lengths are built from the program's own limits, not from fixed numbers.
 */
#include "songs/music_stand.h"

#include <stdexcept>

#include "core/remote_display_flags.h"
#include "settings/program_settings.h"
#include "songs/rtf_reader.h"
#include "songs/songs_test_support.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

using songs::Stand;

// A box that records what it is asked; its thumb moves one step per line and ten per page.
class FakeBox : public ScrollableText {
 public:
  int32_t ThumbPosition() override { return thumb; }
  void SetRedraw(bool on) override {
    calls.push_back(on ? "redraw on" : "redraw off");
    redraw = on;
  }
  void Scroll(int code, int32_t position) override {
    // Thrown before anything is recorded or moved, so a failing scroll leaves calls and thumb as
    // they were.
    if (failScroll) throw std::runtime_error("scroll");
    calls.push_back("scroll " + std::to_string(code));
    static constexpr int kSteps[] = {-1, 1, -10, 10};
    // Code 4 takes the position as it is and never indexes the table, which ends at 3. The other
    // codes step and stop at 0: from 5, code 2 gives max(0, -5) = 0. There is no stop at the lower
    // end of the text.
    thumb = code == 4 ? position : std::max(0, thumb + kSteps[code]);
  }
  void Refresh() override { calls.push_back("refresh"); }
  int32_t thumb = 0;
  bool redraw = true, failScroll = false;
  std::vector<std::string> calls;
};

class Boxes : public MusicStandBoxes {
 public:
  ScrollableText* VisibleMainStand() override { return main; }
  ScrollableText* VisibleMonitorStand() override { return monitor; }
  // Null stands for a hidden stand; a test points these at boxes of its own.
  ScrollableText* main = nullptr;
  ScrollableText* monitor = nullptr;
};

class MusicStandTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    registrations.Add(MusicStandBoxesSlot, &boxes);
  }
  void TearDown() override {
    SongLoadTest::TearDown();
  }
  Boxes boxes;
  // Declared after boxes and so destroyed before it: the registered address outlives the
  // registrations.
  tb::testing::Registrations registrations;
};

TEST_F(MusicStandTest, ATextFileTakesTheLookOfTheOptions) {
  ProgramSettings& o = Settings();
  o.txtf2 = "Liberation Serif";
  o.txts = 20;
  o.txtbd = true;
  // Three different bytes, so swapped colour channels would show.
  o.txtb = 0x102030;
  o.txtf = 0x00FFFF;
  o.txtc = true;
  ShowLeggioText(dir.Write("Song.txt", "Verse one\r\nChorus\r\n"));
  const songs::StandText& look = window.stands.at(Stand::MainWindow);
  EXPECT_EQ(look.text, "Verse one\r\nChorus\r\n");
  EXPECT_FALSE(look.rich);
  EXPECT_EQ(look.fontName, "Liberation Serif");
  EXPECT_EQ(look.fontSize, 20);
  EXPECT_TRUE(look.bold);
  EXPECT_EQ(look.background, 0x102030);
  EXPECT_EQ(look.foreground, 0x00FFFF);
  EXPECT_TRUE(look.centred);
  // One load fills both stands here; with txtKmon at 1, as in a later test, the main window gets
  // nothing.
  EXPECT_TRUE(window.stands.count(Stand::KaraokeMonitor));
  EXPECT_TRUE(RemoteDisplay().standTextNew);
  EXPECT_EQ(window.autoScrolls, 2);  // "scrllTxt" 2 by default, once per box
}

TEST(MusicStandLines, LongLinesAreBrokenIntoBoundedPieces) {
  const size_t n = kLongestStandLine;
  EXPECT_EQ(BoundedStandLines("short\r\nlines\r\n"), "short\r\nlines\r\n");
  // Exactly n characters still fit: the limit is inclusive.
  EXPECT_EQ(BoundedStandLines(std::string(n, 'a')), std::string(n, 'a'));
  // Characters are counted, not bytes, and a piece never cuts one.
  const std::string wide = "\xC3\xA9";  // é
  std::string many;
  for (size_t i = 0; i < 2 * n + 5; ++i) many += wide;
  std::string want;
  for (size_t i = 0; i < n; ++i) want += wide;
  // 2n + 5 characters make two full pieces and a rest of 5, which is 10 bytes at two bytes each.
  EXPECT_EQ(BoundedStandLines(many), want + "\n" + want + "\n" + many.substr(0, 10));
  // After the piece's last space in its second half; a line after a short one counts anew.
  const std::string words = "x\n" + std::string(n - 10, 'b') + " " + std::string(n, 'c');
  // The b's and the space make n - 9 characters, and the c's no longer fit behind them. The space
  // stays at the end of its piece, and the n c's then fill the next one exactly.
  EXPECT_EQ(BoundedStandLines(words), "x\n" + std::string(n - 10, 'b') + " \n" + std::string(n, 'c'));
  // A space too early is no place to break.
  EXPECT_EQ(BoundedStandLines("d " + std::string(n, 'e')), "d " + std::string(n - 2, 'e') + "\n" + "ee");
}

// The pieces cover the text, each cut after a line's end once it is long enough.
TEST(MusicStandLines, ALongTextIsCutIntoPiecesAtLineEnds) {
  // An empty text still has one piece, ending at 0.
  EXPECT_EQ(StandPieceEnds("", false), std::vector<size_t>{0});
  EXPECT_EQ(StandPieceEnds("one\r\ntwo", false), std::vector<size_t>{8});
  struct Case { std::string line; bool rich; };
  // The three line ends, each alone; a rich line whose escaped &lt;/p&gt; is text and no paragraph
  // end; and lines of the greatest length, which weigh on the byte limit.
  for (const Case& c : {Case{"Line\r\n", false}, Case{"L\n", false}, Case{"\r", false},
                        Case{"<p style=\"margin:0\"><span>A &lt;/p&gt;</span></p>", true},
                        Case{std::string(kLongestStandLine, 'w') + "\r\n", false}}) {
    std::string text;
    // Three full pieces and 7 lines over: the line limit alone asks for four pieces, and the byte
    // limit can only add more.
    for (size_t i = 0; i < 3 * kStandPieceLines + 7; ++i) text += c.line;
    const std::vector<size_t> ends = StandPieceEnds(text, c.rich);
    ASSERT_GE(ends.size(), 4u) << c.line;
    EXPECT_EQ(ends.back(), text.size());
    size_t start = 0;
    for (size_t end : ends) {
      // A hard stop, because the sizes are unsigned: an end before start would wrap to a huge
      // length in the checks below.
      ASSERT_GT(end, start);
      const size_t lines = (end - start) / c.line.size();
      EXPECT_EQ((end - start) % c.line.size(), 0u) << "cut inside a line: " << c.line;
      EXPECT_LE(lines, kStandPieceLines);
      // A piece may pass the byte limit to finish its last line, but by less than that line.
      EXPECT_LT(end - start, kStandPieceBytes + c.line.size());
      start = end;
    }
  }
  // CR LF is one line end, never cut between its two bytes.
  std::string pairs;
  // As many pairs as one piece holds, so the first cut falls right behind the last pair. Were CR
  // and LF counted apart, it would come after about half of them.
  for (size_t i = 0; i < kStandPieceLines; ++i) pairs += "\r\n";
  EXPECT_EQ(StandPieceEnds(pairs + "tail", false), (std::vector<size_t>{pairs.size(), pairs.size() + 4}));
}

TEST_F(MusicStandTest, WhereTheTextShowsAndTheAutoScroll) {
  Settings().txtKmon = 1;
  Settings().scrllTxt = 0;
  ShowLeggioText(dir.Write("a.rtf", "{\\rtf1 {\\b Bold} text\\par}"));
  EXPECT_FALSE(window.stands.count(Stand::MainWindow));
  ASSERT_TRUE(window.stands.count(Stand::KaraokeMonitor));
  EXPECT_TRUE(window.stands.at(Stand::KaraokeMonitor).rich);
  EXPECT_EQ(window.autoScrolls, 0);
  EXPECT_EQ(AutoScrollBlankLines(600, 2, 16), 13);
  EXPECT_EQ(AutoScrollBlankLines(600, 4, 32), 10);
}

TEST_F(MusicStandTest, AFileThatCannotBeReadSaysSo) {
  // Nothing was written at this path, so no stand gets a text and the message names the whole
  // path.
  ShowLeggioText(dir.Path("gone.txt"));
  EXPECT_EQ(window.standError, "error while reading - :" + dir.Path("gone.txt"));
  EXPECT_TRUE(window.stands.empty());
}

TEST_F(MusicStandTest, ScrollingPaintsOnceAndNeverLeavesRedrawOff) {
  FakeBox box;
  box.thumb = 5;
  ScrollTextControl(box, 1, 3, false);
  // Three steps share one redraw off and on, and the refresh comes only once redraw is on again.
  EXPECT_EQ(box.calls, (std::vector<std::string>{"redraw off", "scroll 1", "scroll 1", "scroll 1", "redraw on",
                                                  "refresh"}));
  box.calls.clear();
  // The thumb stands at 8 after the steps above.
  ScrollTextControl(box, 0, 255, false);  // to the top
  EXPECT_EQ(box.thumb, 0);
  box.calls.clear();
  ScrollTextControl(box, 0, 255, false);  // already there: not even a refresh
  // A count of 0 asks nothing of the box either, though the thumb could still move down.
  ScrollTextControl(box, 1, 0, false);
  EXPECT_TRUE(box.calls.empty());
  // From 0, steps of code 0 would stay at 0, so a thumb at 2 shows that true takes another way
  // than stepping up.
  ScrollTextControl(box, 0, 2, true);  // the auto-scroll moves the thumb
  EXPECT_EQ(box.thumb, 2);
  box.failScroll = true;
  // The exception must not leave this call, or the test fails here, and redraw must be back on in
  // spite of it.
  ScrollTextControl(box, 1, 1, false);
  EXPECT_TRUE(box.redraw);
}

TEST_F(MusicStandTest, KeysScrollEveryVisibleStand) {
  ScrollLeggioUp(true);  // both hidden: nothing happens
  FakeBox main, monitor;
  main.thumb = monitor.thumb = 20;
  boxes.main = &main;
  // True scrolls by a page: 20 + 10 = 30. The monitor is still hidden and keeps its 20.
  ScrollLeggioDown(true);
  EXPECT_EQ(main.thumb, 30);
  boxes.monitor = &monitor;
  // False scrolls by a line, now on both: 30 - 1 = 29 and 20 - 1 = 19.
  ScrollLeggioUp(false);
  EXPECT_EQ(main.thumb, 29);
  EXPECT_EQ(monitor.thumb, 19);
}

TEST(RtfReader, KeepsTheTextAndItsLook) {
  const std::string html = RtfToHtml(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator Writer;}\\pard\\qc\\fs32 {\\b Title}\\par\\pard Caf\\'e9 \\cf1 red\\cf0\\line"
      " \\u8364?uro {\\pict 0123abcd}end\\par}");
  // The font table, the generator group and the picture data are not song text and must leave no
  // trace.
  EXPECT_EQ(html.find("Arial"), std::string::npos);
  EXPECT_EQ(html.find("Writer"), std::string::npos);
  EXPECT_EQ(html.find("0123abcd"), std::string::npos);
  EXPECT_NE(html.find("align=\"center\""), std::string::npos);
  // \fs counts half points, so 32 becomes 16pt.
  EXPECT_NE(html.find("font-size:16pt; font-weight:bold\">Title</span>"), std::string::npos);
  EXPECT_NE(html.find("Caf\xC3\xA9 "), std::string::npos);
  // The first semicolon of the colour table closes entry 0, the default colour; \cf1 is therefore
  // the red behind it.
  EXPECT_NE(html.find("color:#ff0000\">red"), std::string::npos);
  EXPECT_NE(html.find("<br>"), std::string::npos);
  EXPECT_NE(html.find("\xE2\x82\xACuro"), std::string::npos);  // the "?" fallback is skipped
  // The text right behind the picture group must survive the skipping.
  EXPECT_NE(html.find("end</span></p>"), std::string::npos);
}

// A paragraph longer than a box should lay out whole goes on in paragraphs of its own, cut at
// a space when there is one; a shorter one stays whole.
TEST(RtfReader, AHugeParagraphIsCut) {
  const size_t n = kLongestStandLine;
  auto paragraphs = [](const std::string& html) {
    std::vector<std::string> texts;
    // Reads from behind a span's tag to the next end of a paragraph, which is right only while
    // each paragraph holds a single span.
    for (size_t at = html.find("<span"); at != std::string::npos; at = html.find("<span", at + 1)) {
      const size_t from = html.find('>', at) + 1;
      texts.push_back(html.substr(from, html.find("</span></p>", from) - from));
    }
    return texts;
  };
  const std::string word(n - 1, 'w');
  EXPECT_EQ(paragraphs(RtfToHtml("{\\rtf1 " + word + "}")), std::vector<std::string>{word});
  // With the x the first paragraph has n characters; the cut takes the space behind it, which
  // appears in neither part.
  EXPECT_EQ(paragraphs(RtfToHtml("{\\rtf1 " + word + "x y z\\par}")), (std::vector<std::string>{word + "x", "y z"}));
  // Without a space the first cut waits until n + n / 4 characters. Two such pieces take 2.5n of
  // the 3n and leave about n / 2 for the third.
  const std::vector<std::string> solid = paragraphs(RtfToHtml("{\\rtf1\\qc " + std::string(3 * n, 's') + "}"));
  ASSERT_EQ(solid.size(), 3u);
  EXPECT_EQ(solid[0].size(), n + n / 4);
  EXPECT_EQ(solid[0] + solid[1] + solid[2], std::string(3 * n, 's'));
  // The paragraphs made by cutting must keep the centring of the one they came from.
  EXPECT_EQ(RtfToHtml("{\\rtf1\\qc " + std::string(3 * n, 's') + "}").find("align=\"left\""), std::string::npos);
}

TEST(RtfReader, AnyInputGivesSafeHtml) {
  // Empty, unbalanced, cut short, with bad hex digits, a number too big for 32 bits and deep
  // nesting: coming back at all is part of the test.
  for (const char* rtf : {"", "}}}}{", "{\\rtf1 <script>&\"</script>}", "\\", "{\\u-1\\'zz\\fs999999999999 x",
                          "{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{ deep"}) {
    const std::string html = RtfToHtml(rtf);
    EXPECT_EQ(html.find("<script>"), std::string::npos) << rtf;
  }
  // The brackets must arrive escaped; a reader that dropped them would pass the loop above.
  EXPECT_NE(RtfToHtml("{\\rtf1 <b>}").find("&lt;b&gt;"), std::string::npos);
}

}  // namespace
}  // namespace tb::testing
