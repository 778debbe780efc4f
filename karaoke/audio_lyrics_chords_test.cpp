/*
 * Loads small songs built in a temporary folder through LoadAudioLyricsChords and checks which
 * source the lyrics and chords came from. The helpers build the byte blocks that a song or a file
 * beside it can hold, and the fixture points the STORE and TMP folders into the temporary one.
 * Most checks read the shared lyric and chord models after a load; others call the network copy
 * functions directly or play the loaded lyrics. Tests that loop over cases reuse one song name, so
 * they remove the companion files after each pass.
 */
#include "karaoke/audio_lyrics_chords.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/audio_song_state.h"
#include "core/named_paths.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/chord_transposition.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/network_song_copy.h"
#include "midi/player_test_fakes.h"
#include "midi/song_texts.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

std::string FixtureBytes(const std::string& name) {
  return tb::testing::ReadBytes(std::string(TB_SOURCE_DIR) + "/karaoke/testdata/" + name);
}
// mutagen's SYLT frame: Hel 1000, lo 1500, LF + Wörld 3000, wide 3400.
std::string SyltMp3() { return FixtureBytes("sylt_latin1_v23.mp3"); }
// The chord text lies between its begin and end marks. "TAG" and 125 spaces make up the 128 bytes
// of an ID3v1 tag, so the block ends where the tag begins, as it would in a tagged MP3.
std::string ChordTail(const std::string& text) {
  return "CHORDSBEGIN0000" + text + "000000CHORDS200TAG" + std::string(125, ' ');
}
std::string Lyrics3Tail(const std::string& text) {
  return "LYRICSBEGININD0000211LYR00000" + text + "000000LYRICS200TAG" + std::string(125, ' ');
}
// One record of a linked lyrics file: the time in four bytes, lowest first, then the text filled
// with zeros to 32 bytes, 36 in all. A time of 700 is written as BC 02 00 00.
std::string LinkedRecord(int32_t time, std::string text) {
  std::string r;
  for (int s = 0; s < 32; s += 8) r.push_back(char(uint32_t(time) >> s));
  text.resize(32, '\0');
  return r + text;
}

// Lets a test choose the current song's chord transposition, which the load adds to
// Song().Transpose.
class SongKeyShift : public testing::FakeCurrentSong {
 public:
  int32_t ChordTransposition() override { return shift; }
  int32_t shift = 0;
};

class AudioLyricsChords : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Paths().StoreFolderPath = dir.Path("STORE");
    Paths().TempFolderPath = dir.Path("TMP");
    std::filesystem::create_directories(Paths().StoreFolderPath);
    std::filesystem::create_directories(Paths().TempFolderPath);
    // Longer than the times used in these tests, because a load that is not kept as read stops at
    // the first SYLT syllable past the song's length.
    AudioState().SongLengthMs = 100000;
    registrations.Add(CurrentSongParamsSlot, &song);
    // Letter case stays as written unless a test asks for a change, so the expected lines can be
    // compared directly.
    Settings().ulcaseKar = 0;
    ForgetLocalSongCopy();
  }
  void TearDown() override {
    ForgetLocalSongCopy();
    KaraokeTest::TearDown();
  }
  std::string Load(const std::string& name, const std::string& bytes, bool keepAsRead = false) {
    const std::string path = dir.Write(name, bytes);
    LoadAudioLyricsChords(path, keepAsRead);
    return path;
  }
  tb::testing::TempFolder dir{"tb_audio_lyrics_chords"};
  SongKeyShift song;
};

// Every place an audio song keeps its lyrics gives the model its timed lines.
TEST_F(AudioLyricsChords, EachKindOfLyricsLoads) {
  struct Case {
    const char* kind;
    std::string song;                       // the song file's bytes
    std::string side, sideBytes;            // a file beside it or in the STORE folder
    int32_t line;
    const char* text;
    int32_t syllable, ms;
  };
  const std::string audio = "\xFF\xFB audio frames ";
  // The syllable index depends on the source: SYLT entries fill the model from 0, so the third is
  // at 2, while a sync block starts at 1, so its second syllable is at 2.
  const std::vector<Case> cases{
      {"SYLT", SyltMp3(), "", "", 1, "W\u00f6rldwide", 2, 3000},
      {"own sync block", audio + "<TB5SYNCT>1200|Hel|1800|lo|/<TB5SYNCT>", "", "", 0, "Hello", 2, 1800},
      {"Lyrics3", audio + Lyrics3Tail("[00:05]First line\r\n[00:09]Second"), "", "", 1, "First line", 2, 9000},
      {"LRC", audio, "Song.lrc", "[00:05.10]First line\r\n[00:09.50]Second line\r\n", 2, "Second line", 2, 9000},
      {"SRT", audio, "Song.SRT", "1\r\n00:00:04,000 --> 00:00:06,000\r\nSub one\r\n\r\n2\r\n00:00:07,500 --> 00:00:09,000\r\nSub two\r\n", 2, "Sub two", 1, 7500},
      {"linked file", SyltMp3(), "STORE/Song.mp3.ttl", LinkedRecord(700, "Lin") + LinkedRecord(900, "ked"), 0, "Linked", 1, 900},
      {"side sync file", audio, "STORE/Song.mp3.ttx", "<TB5SYNCT>400|Si|600|de|/<TB5SYNCT>", 0, "Side", 2, 600},
  };
  for (const Case& c : cases) {
    Restart();
    if (!c.side.empty()) dir.Write(c.side, c.sideBytes);
    Load("Song.mp3", c.song);
    const KaraokeLyrics& k = Lyrics();
    EXPECT_TRUE(k.SyllablesTimed) << c.kind;
    EXPECT_EQ(k.LyricLine[size_t(c.line)], c.text) << c.kind;
    EXPECT_EQ(k.SyllableMs[size_t(c.syllable)], c.ms) << c.kind;
    // Only the ".ttl" case may report linked lyrics. Its song also holds a SYLT frame, so the line
    // "Linked" shows that the frame was passed over.
    EXPECT_TRUE(LinkedLyricsFound() == (c.side.find(".ttl") != std::string::npos)) << c.kind;
    std::filesystem::remove_all(dir.Path("STORE"));
    // Removing a name that does not exist is no error, which covers the cases without a side file
    // and those already removed with STORE.
    std::filesystem::remove(dir.Path(c.side.empty() ? "none" : c.side));
    TearDown();
  }
}

// What is inside the file is read only where the song's kind allows it; chords come from
// the sync block, else from the tail block.
TEST_F(AudioLyricsChords, CdgWavAndLinkedChordsDecideWhatIsRead) {
  // One song holds SYLT lyrics, a chord sync block that begins with Am and a tail block that
  // begins with G, so the first chord found tells which block was read.
  const std::string withBlocks =
      SyltMp3() + "<TB5CHORD>500|Am|/<TB5CHORD>" + ChordTail("[00:02.00]G\r\n[00:03.00]D\r\n[00:04.00]Em\r\n");
  struct Case {
    const char* what;
    bool cdg, wav, wavkf, linkedChords;
    bool timed;
    const char* firstChord;
  };
  // A CD+G song skips the lyrics but still reads the chord block. A WAV without wavkf skips both
  // and is left with the tail's G. A linked chords file keeps the Am block from being read.
  for (const Case c : {Case{"plain MP3", false, false, true, false, true, "Am"},
                       Case{"CD+G song", true, false, true, false, false, "Am"},
                       Case{"WAV with wavkf", false, true, true, false, true, "Am"},
                       Case{"WAV without wavkf", false, true, false, false, false, "G"},
                       Case{"linked chords", false, false, true, true, true, "F"}}) {
    Restart();
    AudioState().HasCdg = c.cdg;
    AudioState().IsWav = c.wav;
    Settings().wavkf = c.wavkf;
    // One 20-byte record: the time 100 in four bytes, lowest first, then the name "F" filled with
    // zeros to 16 bytes.
    if (c.linkedChords) dir.Write("STORE/Song.mp3.tcl", std::string("\x64\0\0\0F", 5) + std::string(15, '\0'));
    Load("Song.mp3", withBlocks);
    EXPECT_EQ(Lyrics().SyllablesTimed, c.timed) << c.what;
    EXPECT_TRUE(Chords().HasChords) << c.what;
    EXPECT_EQ(LinkedChordsFound(), c.linkedChords) << c.what;
    std::string first;
    // The sources need not begin at the same entry, so the first name that is not empty is taken.
    for (int32_t i = 0; i <= Chords().ChordCount && first.empty(); ++i) first = Chords().ChordName[size_t(i)];
    EXPECT_EQ(first, c.firstChord) << c.what;
    std::filesystem::remove_all(dir.Path("STORE"));
    TearDown();
  }
}

// The Lyrics3 tag is the fallback of songs whose SYLT frame gave fewer than five lines.
TEST_F(AudioLyricsChords, Lyrics3IsReadOnlyAfterFewLines) {
  // The frame begins with the encoding, the language, times in milliseconds, the content type and
  // an empty descriptor. Each syllable is its text, a zero byte and a four-byte time, highest byte
  // first.
  auto sylt = [](int lines) {
    // A file of our own SYLT tag: lines + 1 syllables, each after the first on a new line.
    std::string frame = std::string("\0eng\2\1", 6) + std::string("\0", 1);
    for (int i = 0; i <= lines; ++i) {
      frame += (i == 0 ? std::string("a") : "\nline" + std::to_string(i)) + std::string("\0", 1);
      const uint32_t t = 1000u * uint32_t(i + 1);
      frame += std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
    }
    const size_t n = frame.size();
    const std::string f = "SYLT" + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + std::string(2, '\0') + frame;
    const size_t m = f.size();
    // An ID3 tag size has seven bits to a byte, so the two low bytes are enough for these short
    // tags.
    return std::string("ID3\3\0\0", 6) + std::string{char(0), char(0), char(m >> 7), char(m & 127)} + f + "\xFF\xFB";
  };
  // Each LF at the front moves one line on, so CurrentLine ends at 4 or at 5. Only 4 is below the
  // limit of five, and there the tail's text replaces the syllables.
  for (const auto& [lines, lyrics3] : {std::pair{4, true}, std::pair{5, false}}) {
    Restart();
    Load("Song.mp3", sylt(lines) + Lyrics3Tail("[00:05]From the tail\r\n[00:09]and on\r\n"));
    EXPECT_EQ(Lyrics().Syllable[1].find("From the tail") != std::string::npos, lyrics3) << lines;
    TearDown();
  }
}

TEST_F(AudioLyricsChords, LetterCaseAndLineSplitOnlyWhenNotKeptAsRead) {
  struct Case {
    int16_t lettercase;
    bool optimize, keep;
    const char* line0;
    int32_t count;
  };
  // Case 1 gives capitals, 2 small letters and 0 no change. Splitting turns the one line break
  // into an entry of its own, so four syllables become five; keeping as read prevents both
  // changes.
  for (const Case c : {Case{1, false, false, "HELLO", 4}, Case{2, false, false, "hello", 4}, Case{0, false, false, "Hello", 4},
                       Case{1, true, true, "Hello", 4}, Case{0, true, false, "Hello", 5}}) {
    Restart();
    Settings().ulcaseKar = c.lettercase;
    Settings().mp3txt_optimize = c.optimize;
    Load("Song.mp3", SyltMp3(), c.keep);
    EXPECT_EQ(Lyrics().LyricLine[0], c.line0) << c.lettercase << c.keep;
    EXPECT_EQ(Lyrics().SyllableCount, c.count) << c.optimize << c.keep;
    TearDown();
  }
  // An untimed song keeps its letters.
  Settings().ulcaseKar = 1;
  Lyrics().LyricLine[0] = "plain";
  // Without timed syllables the load returns before the letter case is applied, so capitals are
  // asked for here and must not appear.
  Load("Plain.mp3", "\xFF\xFB no lyrics");
  EXPECT_FALSE(Lyrics().SyllablesTimed);
  EXPECT_EQ(Lyrics().LyricLine[0], "plain");
}

// A tail block's chords lie at 1 to the count, so the load's transposition and a later shift
// reach every one of them, the last included.
TEST_F(AudioLyricsChords, ChordsTakeTheSongsTransposition) {
  Song().Transpose = 2;
  song.shift = 1;
  Load("Song.mp3", "\xFF\xFB" + ChordTail("[00:02.00]C\r\n[00:04.00]Am\r\n[00:06.00]G7\r\n"));
  ASSERT_TRUE(Chords().HasChords);
  auto names = [] {
    std::vector<std::string> n;
    // Reading one entry past the count would also show a name left beyond the last chord.
    for (int32_t i = 0; i <= Chords().ChordCount + 1; ++i)
      if (!Chords().ChordName[size_t(i)].empty()) n.push_back(Chords().ChordName[size_t(i)]);
    return n;
  };
  // The load moves the chords by 2 + 1 = 3 semitones: C to Eb, Am to Cm, G7 to Bb7. The later
  // shift of 2 starts from these names.
  EXPECT_EQ(names(), (std::vector<std::string>{"Eb", "Cm", "Bb7"}));
  EXPECT_EQ(Chords().ChordName[size_t(Chords().ChordCount)], "Bb7");
  int32_t offset = 0;
  ASSERT_TRUE(ShiftChordTransposition(offset, 2));
  EXPECT_EQ(names(), (std::vector<std::string>{"F", "Dm", "C7"}));
}

// A network song is read from one local copy, made again only when the song changed; a copy
// that cannot be made leaves the song's own path.
TEST_F(AudioLyricsChords, TheLocalCopyOfANetworkSong) {
  // The temporary folder is no network share, so a load would read the song in place; the copy
  // function is therefore called directly.
  EXPECT_FALSE(IsOnNetworkShare(dir.path()));
  const std::string song = dir.Write("share/Song.mp3", "first");
  const std::string copy = Paths().TempFolderPath + "/temp_cfta.mp3";
  EXPECT_EQ(LocalCopyForReading(song), copy);
  EXPECT_EQ(tb::testing::ReadBytes(copy), "first");
  // Changing the copy itself shows whether it is written again: "reused" would be overwritten by
  // "first".
  dir.Write("TMP/temp_cfta.mp3", "reused");
  EXPECT_EQ(LocalCopyForReading(song), copy);
  EXPECT_EQ(tb::testing::ReadBytes(copy), "reused") << "the same song is not copied twice";
  // The new text differs in length too, so the change does not rest on the file time alone.
  dir.Write("share/Song.mp3", "second, longer");
  EXPECT_EQ(LocalCopyForReading(song), copy);
  EXPECT_EQ(tb::testing::ReadBytes(copy), "second, longer") << "a changed song is copied again";
  EXPECT_FALSE(std::filesystem::exists(copy + ".part"));

  std::filesystem::remove_all(Paths().TempFolderPath);
  EXPECT_EQ(LocalCopyForReading(song), song) << "no TMP folder: the song is read where it is";
  std::filesystem::create_directories(Paths().TempFolderPath);
  EXPECT_EQ(LocalCopyForReading(song), copy) << "a failed copy is tried again";
  EXPECT_EQ(LocalCopyForReading(dir.Path("share/missing.mp3")), dir.Path("share/missing.mp3"));
}

// Loaded lyrics play: the advance after a seek shows the sung part at the song's times.
TEST_F(AudioLyricsChords, LoadedSyltLyricsPlayAtTheirTimes) {
  Settings().ulcaseKar = 1;
  Load("Song.mp3", SyltMp3());
  SeekAudioLyrics(0);
  const KaraokeLyrics& k = Lyrics();
  AdvanceAudioLyrics(1200);
  EXPECT_EQ(k.SlotSungText[0], "HEL");
  // "lo" and the LF syllable at 3000 are passed but "wide" at 3400 is not, so five characters of
  // the second line are sung. The two-byte letter counts as one.
  AdvanceAudioLyrics(3200);
  EXPECT_EQ(k.AudioCurrentLine, 1);
  EXPECT_EQ(k.SlotSungText[1], "W\u00d6RLD");
  EXPECT_EQ(k.SlotLineText[1], "W\u00d6RLDWIDE");
}

}  // namespace
}  // namespace tb
