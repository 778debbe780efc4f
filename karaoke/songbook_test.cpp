/*
 * Checks the songbook from the loaded song to its finished texts. The cases fill the shared song,
 * lyric and chord models by hand, run the generation and compare the ChordPro text, the line
 * table, the RTF and the dialog messages. A last case hands the results to other programs, which
 * must be installed, to see that they can read them.
 */
#include "karaoke/songbook.h"

#include <gtest/gtest.h>

#include <mutex>

#include "karaoke/chord_notation.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "platform/os/test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

const SongbookHeading kHeading{"Song", "Artist"};

// Transposition is switched off here, so chord names come out as written unless a case turns it
// on. The recording dialog box keeps the messages for the checks.
class SongbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().ChrdTransposition = false;
    fakes_.Register();
  }
  // The loaded MIDI song's meta events, in order, from event 1.
  static void MidiEvents(std::initializer_list<std::pair<uint8_t, const char*>> events, bool textLyrics = false) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
    Lyrics().LyricsFromTextEvents = textLyrics;
    int32_t p = 1;
    for (const auto& [type, text] : events) {
      SongEvent& e = Song().SongEventList[size_t(p++)];
      e.EventStatus = 0xFF;
      e.EventData1 = type;
      e.sTesto = text;
    }
    // p ends one past the last event written and slot 0 is left alone, so the count is also the
    // index of the last event.
    Song().EventCount = p - 1;
  }
  static const SongbookText& Book() { return Songbook(); }
  testing::PlayerFakes fakes_;
  testing::RecordingDialogBox box_;
};

TEST_F(SongbookTest, MidiChordsStandOverTheSyllableBeforeThem) {
  MidiEvents({{5, "Hel"}, {5, "%C"}, {5, "lo "}, {5, "world"}, {5, "%G"}});
  ASSERT_TRUE(GenerateChordPro(kHeading, false, 0));
  EXPECT_EQ(Book().ChordProText, "{title:Song} \n{subtitle:Artist} \nHel[C]lo world[G]");
  EXPECT_EQ(Book().LyricLines[0], "Hello world");
  // "world" starts at column 6, and the chord line holds "C " by then, so four spaces bring "G"
  // over the "w".
  EXPECT_EQ(Book().ChordLines[0], "C     G ");
}

TEST_F(SongbookTest, ABreakClosesItsLineAndTheNextSyllableOpensTheNext) {
  // The lone "%" comes while the finished first line is still current and the column is 3, from
  // the length of "one". Three spaces of padding and the separator make the four spaces expected
  // below.
  MidiEvents({{5, "one"}, {5, "\r"}, {5, "%"}, {5, "two"}, {5, "%Am"}, {1, "D"}});
  ASSERT_TRUE(GenerateChordPro(kHeading, false, 0));
  EXPECT_EQ(Book().LyricLines[0], "one\r");
  EXPECT_EQ(Book().LyricLines[1], "two");
  // The lone marker adds its separator only; a one-letter text event is a chord.
  EXPECT_EQ(Book().ChordLines[0], "    ");
  // Both chords belong to column 0, where "two" starts; the line is already three characters long,
  // so "D" follows without padding.
  EXPECT_EQ(Book().ChordLines[1], "Am D ");
  EXPECT_EQ(Book().ChordProText.substr(Book().ChordProText.find("} \none")), "} \none\rtwo[Am][D]");
}

TEST_F(SongbookTest, TextEventLyricsSkipHeadersAndChordsAndOpenLinesAtTheirBreaks) {
  // The flag makes type 1 events the lyrics: "@" and "%" texts are left out, and "La " and "la"
  // share a line until the text with a break.
  MidiEvents({{1, "@Ttitle"}, {1, "La "}, {1, "%C"}, {1, "la"}, {1, "\rLa"}}, true);
  ASSERT_TRUE(GenerateChordPro(kHeading, false, 0));
  EXPECT_EQ(Book().LyricLines[0], "La la");
  EXPECT_EQ(Book().LyricLines[1], "\rLa");
  EXPECT_EQ(Book().ChordLines[0], "");
}

TEST_F(SongbookTest, AudioChordsGoBeforeTheFirstSyllableAtOrAfterThem) {
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
    KaraokeLyrics& k = Lyrics();
    k.Syllable[1] = "Hel";
    k.SyllableMs[1] = 900;
    k.Syllable[2] = "lo";
    k.SyllableMs[2] = 1200;
    k.Syllable[3] = "\nNext";
    k.SyllableMs[3] = 2000;
    ChordList& c = Chords();
    c.HasChords = true;
    c.ChordCount = 1;
    c.ChordName[1] = "C";
    c.ChordTime[1] = 1000;
    // The end time lies after the last syllable, so once "C" is placed the merge writes the
    // remaining syllables.
    c.ChordTime[2] = kChordEndTime;
  }
  ASSERT_TRUE(GenerateChordPro(kHeading, false, 0));
  // The search finds the end of the heading just before the song text; adding 3 skips the brace,
  // the space and the line break.
  EXPECT_EQ(Book().ChordProText.substr(Book().ChordProText.find("} \nHel") + 3), "Hel[C]lo\nNext");
  EXPECT_EQ(Book().LyricLines[0], "Hello");
  // The chord at 1000 comes after "Hel" at 900 and before "lo" at 1200, so it stands at column 3,
  // where "lo" starts.
  EXPECT_EQ(Book().ChordLines[0], "   C ");
  EXPECT_EQ(Book().LyricLines[1], "\nNext");
}

TEST_F(SongbookTest, AudioWithoutChordsStartsALineAtEachBreak) {
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
    // Without chords the syllables are read from slot 0, so the first line comes from there.
    Lyrics().Syllable[0] = "First";
    Lyrics().Syllable[1] = "\nSecond";
  }
  ASSERT_TRUE(GenerateChordPro(kHeading, false, 0));
  EXPECT_EQ(Book().LyricLines[0], "First");
  EXPECT_EQ(Book().LyricLines[1], "\nSecond");
  EXPECT_EQ(Book().ChordLines[1], "");
}

TEST_F(SongbookTest, TheRtfHoldsTitleSpacersAndPairsInTheChosenOrder) {
  MidiEvents({{5, "a{b}\\"}, {5, "%C"}});
  // One extra line gives a second, empty entry with its own spacer, as the expected text shows.
  const std::optional<std::string> rtf = GenerateChordPro(kHeading, false, 1);
  ASSERT_TRUE(rtf);
  // The sizes are in half points: text of 12 gives \fs24, the title is two points larger at \fs28,
  // and the spacer of 4 gives \fs8.
  const std::string head = "{\\rtf1\\ansi\\deff0{\\colortbl;\\red136\\green0\\blue21;\\red1\\green1\\blue1;\\red12\\green57\\blue91;}"
                           "\\fs28 \\b \\cf3 Song (Artist)\\b0 \\line \\fs24 ";
  EXPECT_EQ(*rtf, head + "\\fs8 \\line \\fs24 \\fs24 \\b0 \\cf1 C \\line \\b \\cf2 a\\{b\\}\\\\\\line " +
                      "\\fs8 \\line \\fs24 \\fs24 \\b0 \\cf1 \\line \\b \\cf2 \\line }");
  Settings().rtfi = 0;
  // Built again from the same table without a new generation: a spacer size of 0 drops the
  // spacers, and orientation 1 puts the lyrics above the chords.
  EXPECT_EQ(BuildSongbookRtf(kHeading, 0, 1), head + "\\fs24 \\b \\cf2 a\\{b\\}\\\\\\line \\b0 \\cf1 C \\line }");
  // An orientation other than 0 or 1 writes neither line, leaving just the size command of the
  // entry.
  EXPECT_EQ(BuildSongbookRtf(kHeading, 0, 2), head + "\\fs24 }");
}

TEST_F(SongbookTest, OtherSongsAndLinesPastTheTableGiveTheirMessages) {
  Song().SongKind = kVideoSong;
  EXPECT_FALSE(GenerateChordPro(kHeading, false, 0));
  EXPECT_FALSE(GenerateChordPro(kHeading, true, 0));
  MidiEvents({{5, "one"}});
  EXPECT_FALSE(GenerateChordPro(kHeading, false, kSongbookLines));
  // Three generations failed but the silent one left no message, so two are recorded.
  ASSERT_EQ(box_.calls.size(), 2u);
  EXPECT_EQ(box_.calls[0].text, "* - Invalid file");
  EXPECT_EQ(box_.calls[1].text, "error in procedure Generate_CHRDPRO");
  EXPECT_EQ(box_.calls[1].title, "Error!");
  EXPECT_EQ(Book().LyricLines[0], "one");  // what was built stays
}

TEST_F(SongbookTest, ChordsFollowTheTranspositionOnlyWithTheOption) {
  Song().Transpose = 2;
  for (auto [on, expected] : {std::pair{false, "C "}, {true, "D "}}) {
    Settings().ChrdTransposition = on;
    // Each round writes the same event slots again, and the generation clears the old book, so the
    // rounds do not add up.
    MidiEvents({{5, "la"}, {5, "%C"}});
    ASSERT_TRUE(GenerateChordPro(kHeading, false, 0));
    EXPECT_EQ(Book().ChordLines[0], expected) << on;
  }
}

// What our songbook files are to other programs: a ChordPro typesetter takes the text without
// a warning and prints our chords and lyrics; an RTF reader finds our lines and colours.
TEST_F(SongbookTest, ChordiiAndUnrtfReadWhatWeWrite) {
  // The break at the end of "re\r" closes the first line, but "Am" still belongs to it because the
  // next line opens with "oh ".
  MidiEvents({{5, "Vo"}, {5, "%C"}, {5, "la"}, {5, "re\r"}, {5, "%Am"}, {5, "oh "}, {5, "oh"}, {5, "%G7"}});
  const std::optional<std::string> rtf = GenerateChordPro({"Volare", "Modugno"}, false, 0);
  ASSERT_TRUE(rtf);
  testing::TempFolder tmp;
  testing::WriteBytes(tmp.Path("song.pro"), Book().ChordProText);
  testing::WriteBytes(tmp.Path("song.rtf"), *rtf);
  using os::testing::RunProgram;
  // The typesetter says nothing, not even a warning.
  const os::testing::ProgramRun chordii = RunProgram({"chordii", "-o", tmp.Path("song.ps"), tmp.Path("song.pro")});
  EXPECT_EQ(chordii.exitCode, 0);
  EXPECT_EQ(chordii.output, "");
  // Ghostscript turns the typeset PostScript back into text, so the check covers what would be
  // printed and not just the exit code.
  const std::string text =
      RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", tmp.Path("song.ps")})
          .output;
  for (const char* part : {"Volare", "Modugno", "oh oh", "Am", "G7"}) EXPECT_NE(text.find(part), std::string::npos) << part << text;
  const std::string plain = RunProgram({"unrtf", "--text", tmp.Path("song.rtf")}).output;
  // Its text output folds runs of spaces: the columns are ours to check, above.
  for (const char* part : {"Volare (Modugno)", "C Am ", "Volare", "oh oh", "G7 "}) {
    EXPECT_NE(plain.find(part), std::string::npos) << part << plain;
  }
  const std::string html = RunProgram({"unrtf", "--html", tmp.Path("song.rtf")}).output;
  // The table's colours in hexadecimal: 136, 0, 21 is 880015 and 12, 57, 91 is 0c395b. Finding all
  // three shows that chords, lyrics and title each keep their own colour.
  for (const char* colour : {"#880015", "#010101", "#0c395b"}) EXPECT_NE(html.find(colour), std::string::npos) << colour;
}

}  // namespace
}  // namespace tb
