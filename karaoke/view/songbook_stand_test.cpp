/*
 * Checks how the songbook page follows the singing: where each lyric line lands in the page, how
 * the sung part changes colour and when the page should move down a line. SetUp writes a short
 * song into the shared engine state, Load builds its page in view_ and starts the stand, and Sing
 * sets how far the singer has come. The tests then call FollowLyricsInMusicStand and read the
 * colours back from the document, so Load must come before any of those calls.
 */
#include "karaoke/songbook_stand.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>

#include <mutex>

#include "cmake/reference_image.h"
#include "karaoke/songbook.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songs/rtf_reader.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

const char* const kLyrics[] = {"Vola", "re\r", "oh oh\r", "can", "ta\r"};

// The music stand as the main window shows the songbook.
class SongbookStandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().ChrdTransposition = false;
    fakes_.Register();
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
    Lyrics().LyricsFromTextEvents = false;
    // Events are written from index 1, so the nine texts leave p at 10 and EventCount becomes 9.
    int32_t p = 1;
    for (const char* text : {"Vola", "%C", "re\r", "%Am", "oh oh\r", "%F", "can", "ta\r", "%G"}) {
      SongEvent& e = Song().SongEventList[size_t(p++)];
      // Status 0xFF with type 5 is the MIDI lyric meta event; the chord names go in as the same
      // kind of event as the words.
      e.EventStatus = 0xFF;
      e.EventData1 = 5;
      e.sTesto = text;
    }
    Song().EventCount = p - 1;
    for (int i = 0; i < 3; ++i) *Lyrics().LineRef(i) = i == 0 ? "Volare" : i == 1 ? "oh oh" : "canta";
    // The size is fixed and wrapping is off, so that the grabbed pictures do not depend on a
    // layout chosen at run time.
    view_.resize(420, 200);
    view_.setLineWrapMode(QTextEdit::NoWrap);
  }
  void Load(int32_t extraLines) {
    const std::optional<std::string> rtf = GenerateChordPro({"Volare", "Modugno"}, false, extraLines);
    // A failed ASSERT leaves Load alone, not the test that called it.
    ASSERT_TRUE(rtf);
    view_.setHtml(QString::fromStdString(RtfToHtml(*rtf)));
    // As the main window loads it: a block a line, the positions and the picture unchanged.
    const QString text = view_.document()->toPlainText();
    SplitSongbookLines(*view_.document());
    ASSERT_EQ(view_.document()->blockCount(), text.count(QLatin1Char('\n')) + 1);
    StartSongbookStand();
  }
  QString Shown(const SongbookText::Range& r) {
    QTextCursor c(view_.document());
    c.setPosition(r.start);
    c.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
    // A selection that ran over a block's end would hold a paragraph separator, so a range that is
    // too long fails the comparison too.
    return c.selectedText();
  }
  QColor ColourAt(int position) {
    QTextCursor c(view_.document());
    // charFormat() describes the character before the cursor, hence one position further on.
    c.setPosition(position + 1);
    return c.charFormat().foreground().color();
  }
  static void Sing(int32_t line, const std::string& sung) {
    std::lock_guard lock(EngineMutex());
    Lyrics().CurrentLine = line;
    Lyrics().SungText = sung;
  }
  void ExpectPicture(const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(view_.grab().toImage(), "karaoke/view/testdata/" + name + ".png", &why)) << why;
  }
  testing::PlayerFakes fakes_;
  testing::RecordingDialogBox box_;
  QTextEdit view_;
};

TEST_F(SongbookStandTest, TheRecordedRangesHoldTheLyricsWithAndWithoutSpacersEitherWayUp) {
  // Four pages in all, each loaded afresh, since both settings move the positions of the lyrics.
  for (int32_t interline : {4, 0}) {
    for (uint8_t orientation : {uint8_t(0), uint8_t(1)}) {
      Settings().rtfi = interline;
      Settings().rtfo = orientation;
      Load(0);
      const std::vector<QString> expected{QStringLiteral("Volare"), QStringLiteral("oh oh"), QStringLiteral("canta")};
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(Songbook().LyricRanges[i]), expected[i]) << interline << " " << int(orientation) << " " << i;
        EXPECT_EQ(DocumentLineAt(*view_.document(), Songbook().LyricRanges[i].start), Songbook().LyricRanges[i].line);
      }
    }
  }
}

TEST_F(SongbookStandTest, TicksColourTheSungLinesAndScrollOneLineAtATime) {
  Load(4);
  const QColor highlight(222, 0, 0), lyrics(1, 1, 1);
  const auto& ranges = Songbook().LyricRanges;
  Sing(0, "");
  EXPECT_FALSE(FollowLyricsInMusicStand(*view_.document(), 0));
  EXPECT_EQ(ColourAt(0), highlight);  // the title
  EXPECT_EQ(ColourAt(ranges[0].start), lyrics);
  ExpectPicture("music_stand_songbook_start");
  Sing(1, "oh");
  FollowLyricsInMusicStand(*view_.document(), 0);
  EXPECT_EQ(ColourAt(ranges[0].start + 5), highlight);
  EXPECT_EQ(ColourAt(ranges[1].start + 1), highlight);
  EXPECT_EQ(ColourAt(ranges[1].start + 3), lyrics);
  ExpectPicture("music_stand_songbook_second_line");
  Sing(2, "can");
  EXPECT_TRUE(FollowLyricsInMusicStand(*view_.document(), 0));   // 6 > 0 + 5
  EXPECT_FALSE(FollowLyricsInMusicStand(*view_.document(), 1));  // once a line down, no more
  EXPECT_EQ(ColourAt(ranges[1].start + 4), highlight);
  EXPECT_EQ(ColourAt(ranges[2].start + 2), highlight);
  ExpectPicture("music_stand_songbook_third_line");
  // A jump back: the lyrics in their colour again; the title keeps its own.
  ResetMusicStandColors(*view_.document());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ColourAt(ranges[i].start), lyrics) << i;
  EXPECT_EQ(ColourAt(0), highlight);
  // The completed lines come back only past the highest line reached; the sung part at once.
  Sing(2, "cant");
  FollowLyricsInMusicStand(*view_.document(), 0);
  EXPECT_EQ(ColourAt(ranges[1].start), lyrics);
  EXPECT_EQ(ColourAt(ranges[2].start + 3), highlight);
}

TEST_F(SongbookStandTest, EmptyModelLinesHaveNoSongbookLineButTheFirst) {
  Load(0);
  std::lock_guard lock(EngineMutex());
  for (int i = 0; i < 6; ++i) *Lyrics().LineRef(i) = (i == 0 || i == 3) ? "" : "la";
  Lyrics().CurrentLine = 5;
  Lyrics().SungText.clear();
  // n = 5 - 2 + 1 = 4: past the song's three lines, only the ones before are coloured.
  FollowLyricsInMusicStand(*view_.document(), 0);
  EXPECT_EQ(ColourAt(Songbook().LyricRanges[2].start), QColor(222, 0, 0));
}

}  // namespace
}  // namespace tb
