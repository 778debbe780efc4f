/*
 * Checks the signals and slot changes of the label functions against a recording window that keeps
 * the last value it was sent. The tests set slots, audio flags, HasCdg and SongKind by hand in
 * place of a real load, then call one function and compare. A colour of -2 means that no signal
 * arrived, as distinct from -1, which is sent to keep a label's ground.
 */
#include "songs/song_labels.h"

#include "core/numbered_kinds.h"
#include "settings/program_settings.h"
#include "songs/songs_test_support.h"

namespace tb::testing {
namespace {

using L = midi::Caption;

class SongLabelsTest : public SongLoadTest {};

// "kar" and "gif" show that the lookup ignores case. An unknown or empty type gives kNoSong, which
// is how ColourOfType comes to return nothing. SongTypeOfPath shortens ".midi" to "MID" and turns
// the ending into capitals.
TEST_F(SongLabelsTest, MediaKindsOfTheTypes) {
  const struct {
    const char* type;
    uint8_t kind;
  } cases[] = {
      {"MID", kMidiSong}, {"kar", kMidiSong}, {"MGV", kMidiSong}, {"MP3", kAudioSong}, {"CDG", kAudioSong},
      {"ZIP", kAudioSong}, {"AGV", kAudioSong}, {"TMT", kAudioSong}, {"WMA", kAudioSong}, {"AVI", kVideoSong},
      {"PDF", kDocumentSong}, {"gif", kDocumentSong}, {"RTF", kDocumentSong}, {"YTB", kWebVideoSong},
      {"XYZ", kNoSong}, {"", kNoSong},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaKindOfType(c.type), c.kind) << c.type;
  EXPECT_EQ(SongTypeOfPath("/songs/a.midi"), "MID");
  EXPECT_EQ(SongTypeOfPath("/songs/a.Kar"), "KAR");
}

TEST_F(SongLabelsTest, TitleColourAndTypeByTheEnding) {
  const ProgramSettings& o = Settings();
  struct Case {
    const char* path;
    const char* entryType;
    bool agv, multitrack, cdg;
    int32_t colour;
    const char* typeText;
  };
  // The label text follows the path and not the slot: the MGV row expects "MID" and the AGV row
  // "MP3". Only the multitrack row replaces it, with "TMT".
  const Case cases[] = {
      {"/s/a.mid", "MID", false, false, false, o.Midicol, "MID"},
      {"/s/a.midi", "MID", false, false, false, o.Midicol, "MID"},
      {"/s/a.mid", "MGV", false, false, false, o.MGVsongcol, "MID"},
      {"/s/a.mp3", "MP3", false, false, false, o.Audiocol, "MP3"},
      {"/s/a.mp3", "AGV", true, false, false, o.AGVsongcol, "MP3"},
      {"/s/a.mp3", "MP3", false, true, false, o.tmtcolr, "TMT"},
      {"/s/a.mp3", "MP3", false, false, true, o.Cdgcol, "MP3"},
      {"/s/a.zip", "ZIP", false, false, false, o.Cdgcol, "ZIP"},
      {"/s/a.txt", "TXT", false, false, false, o.Textcol, "TXT"},
      {"/s/a.pdf", "PDF", false, false, false, o.IMGsongcol, "PDF"},
      {"/s/a.avi", "AVI", false, false, false, o.Videocol, "AVI"},
  };
  for (const Case& c : cases) {
    // All four inputs are set on every pass, since they live in shared state. If the multitrack
    // flag stayed on from its row, the CD+G row after it would read "TMT" where "MP3" is expected.
    CurrentSongSlot().Type = c.entryType;
    AudioState().IsAgv = c.agv;
    AudioState().MultitrackFile = c.multitrack;
    Ui().HasCdg = c.cdg;
    // Put back for each row, so a call that sends no colour fails here and cannot pass on the
    // previous row's value.
    window.titleColour = -2;
    SetSongTypeLabel(c.path);
    EXPECT_EQ(window.titleColour, c.colour) << c.path << " " << c.entryType;
    EXPECT_EQ(window.typeText[0], c.typeText) << c.path;
    // The type label stands on the title's colour, its text in "ListBG".
    EXPECT_EQ(window.typeGround[0], c.colour) << c.path;
    EXPECT_EQ(window.typeFore[0], o.ListBG);
  }
}

TEST_F(SongLabelsTest, AnUnlistedEndingOrNextTypeKeepsItsColour) {
  NextSongSlot().Type = "pdf";
  SetSongTypeLabel("/s/a.xyz");
  // No colour belongs to "XYZ", so TitleColourSet is not emitted and the starting -2 is still
  // there.
  EXPECT_EQ(window.titleColour, -2);
  EXPECT_EQ(window.nextColour, Settings().IMGsongcol);
  EXPECT_EQ(window.typeText[1], "PDF");
  EXPECT_EQ(NextSongSlot().Type, "PDF");  // upper-cased in place
  // Clears the colour recorded for "PDF"; otherwise the check after the second call could not show
  // that "QQQ" sent none.
  window.nextColour = -2;
  NextSongSlot().Type = "QQQ";
  SetSongTypeLabel("/s/a.mid");
  EXPECT_EQ(window.nextColour, -2);
  EXPECT_EQ(window.typeGround[1], -1);  // the label keeps its ground
}

TEST_F(SongLabelsTest, AWebVideoReadsYtbWhateverThePath) {
  {
    // The block ends before the call below because SetSongTypeLabel takes the same mutex to read
    // SongKind.
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kWebVideoSong;
  }
  SetSongTypeLabel("/s/a.mp3");
  EXPECT_EQ(window.typeText[0], "YTB");
  // The .mp3 path yields a colour of its own first; the video colour follows it and is the last
  // one recorded.
  EXPECT_EQ(window.titleColour, Settings().Videocol);
}

TEST_F(SongLabelsTest, ResetLeavesNoSongLoaded) {
  // Both slots and SongKind start filled, so the empty values checked below must come from the
  // reset.
  CurrentSongSlot() = Entry("Song", "/s/a.mid", "MID", 12);
  NextSongSlot() = Entry("Next", "/s/b.mid", "MID", 13);
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
  }
  ResetSongDisplay();
  EXPECT_EQ(Kind(), kNoSong);
  EXPECT_EQ(window.captions[L::LabelTitle], "No song Loaded");
  EXPECT_EQ(window.captions[L::TitleNext], "STOP");
  EXPECT_EQ(window.captions[L::TotMillsc], "00:00");
  EXPECT_EQ(window.captions[L::LabelSignature], "N/A");
  EXPECT_EQ(window.titleColour, Settings().orphcol);
  EXPECT_EQ(window.typeText[0], "-");
  // 0 is the black ground the reset sends, not the -1 that would keep the old one.
  EXPECT_EQ(window.typeGround[1], 0);
  EXPECT_EQ(CurrentSongSlot().Id, 0);
  EXPECT_EQ(CurrentSongSlot().File, "");
  EXPECT_EQ(NextSongSlot().File, "");
  // The empty type is three blanks, keeping the three-character width, not an empty string.
  EXPECT_EQ(NextSongSlot().Type, "   ");
}

// With "STOP" booked the next-song line is cleared, the booked entry stays for the list.
TEST_F(SongLabelsTest, ClearingTheNextSongLabelsKeepsTheBookedEntry) {
  NextSongSlot() = Entry("Next", "/s/b.mid", "MID", 13);
  // Stale texts are put in first, so that finding them empty proves they were cleared.
  window.captions[L::Interpreter2] = "Old singer";
  window.captions[L::Author2] = "Old author";
  ClearNextSongLabels();
  EXPECT_EQ(window.captions[L::TitleNext], "STOP");
  EXPECT_EQ(window.captions[L::Interpreter2], "");
  EXPECT_EQ(window.captions[L::Author2], "");
  EXPECT_EQ(window.captions[L::Key2], "-");
  EXPECT_EQ(window.typeText[1], "-");
  // The label shows "-" while the slot keeps its file: the call changes what is displayed and not
  // the entry.
  EXPECT_EQ(NextSongSlot().File, "/s/b.mid");
}

}  // namespace
}  // namespace tb::testing
