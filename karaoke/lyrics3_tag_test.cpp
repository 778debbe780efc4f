#include "karaoke/lyrics3_tag.h"

#include <optional>

#include "audio/audio_song_state.h"
#include "audio/mp3_tail_blocks.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "karaoke/karaoke_test_support.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class Lyrics3Tag : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    // WriteMp3WithLyrics3Tag creates its work files under this path, so it has to point to the
    // test's own folder before any test writes.
    Paths().TempFolderPath = dir.path();
  }
  void TearDown() override {
    KaraokeTest::TearDown();
  }
  // Fills the slots from 0 and leaves those after the list as they were. As BuildLyrics3Text reads
  // one slot past the count, a test that loads a second list resets the lyrics first.
  static void Syllables(const std::vector<std::pair<std::string, int32_t>>& list) {
    KaraokeLyrics& k = Lyrics();
    for (size_t i = 0; i < list.size(); ++i) {
      k.Syllable[i] = list[i].first;
      k.SyllableMs[i] = list[i].second;
    }
    k.SyllableCount = int32_t(list.size());
    k.SyllablesTimed = true;
  }
  tb::testing::TempFolder dir{"tb_lyrics3_tag"};
};

TEST_F(Lyrics3Tag, LinesOpenWithTheirStampsAndEndWithTheMark) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> syllables;
    std::string text;
  };
  // In the first case the last break is at 15200 ms, so the closing line is stamped 15200 + 5000 =
  // 20200 ms, [00:20]. In the last one 3665 seconds are 61 minutes and 5 seconds, shown as
  // [01:05]; with no break at all the closing stamp is reckoned from 0 and gives [00:05].
  const std::vector<Case> cases{
      {"three lines", {{"", 0}, {"Hel", 12300}, {"lo", 12800}, {"\nWorld", 15200}},
       "[00:00]Hello\r[00:15]World\r[00:20]-Converted by Tamboro-"},
      {"a break while the text is only [00:00]", {{"\nOne", 0}, {"two", 900}}, "[00:00]Onetwo\r[00:05]-Converted by Tamboro-"},
      {"a last line of its stamp only", {{"Hi", 1000}, {"\n", 65000}}, "[00:01]Hi\r[01:05]-Converted by Tamboro-"},
      {"the mark already sung", {{"Hi -Converted by Tamboro-", 1000}}, "[00:01]Hi -Converted by Tamboro-"},
      {"CR LF starts one line", {{"A", 5000}, {"\r\nB", 7000}}, "[00:05]A\r[00:07]B\r[00:12]-Converted by Tamboro-"},
      {"minutes within the hour", {{"Late", 3665000}}, "[01:05]Late\r[00:05]-Converted by Tamboro-"},
  };
  for (const Case& c : cases) {
    Lyrics().reset();
    Syllables(c.syllables);
    EXPECT_EQ(BuildLyrics3Text(), c.text) << c.what;
  }
  Lyrics().reset();
  // The first stamp must differ from [00:00] here, since a break right behind that one opens no
  // new line. The nine characters compared are the stamp's 7, the dash and the CR.
  Syllables({{"", 5000}, {"\n", 7000}});
  EXPECT_EQ(BuildLyrics3Text().substr(0, 9), "[00:05]-\r") << "an empty first line shows a dash";
}

TEST_F(Lyrics3Tag, TheTagCountsItsBytesWithCrLf) {
  Syllables({{"", 0}, {"Hel", 12300}, {"lo", 12800}, {"\nWorld", 15200}});
  // These are the lines as they stand in a file, 59 bytes. The tag in memory has CR alone, yet its
  // sizes must count this longer form.
  const std::string lines = "[00:00]Hello\r\n[00:15]World\r\n[00:20]-Converted by Tamboro-\r\n";
  std::string tag = BuildLyrics3Tag();
  EXPECT_EQ(tag.substr(0, 24), "LYRICSBEGININD0000211LYR");
  // Adding 100000 and dropping the first digit pads with zeros: 100059 becomes 00059.
  EXPECT_EQ(tag.substr(24, 5), std::to_string(100000 + lines.size()).substr(1));
  // From the end, 143 bytes are the 128 of the blank ID3v1 tag, the 9 of LYRICS200 and the 6
  // digits of the size, here 59 + 29 = 000088.
  EXPECT_EQ(tag.substr(tag.size() - 143, 15), std::to_string(1000000 + lines.size() + 29).substr(1) + "LYRICS200");
  EXPECT_EQ(tag.substr(tag.size() - 128), "TAG" + std::string(125, '\0'));
}

// The copy keeps the audio and its ID3v1 tag (last, behind the new Lyrics3 tag), loses the
// ID3v2 tag and the older blocks, and its Lyrics3 tag reads back into the same lines.
TEST_F(Lyrics3Tag, TheWrittenCopyReadsBack) {
  // The size byte 0x0A announces the ten zero bytes that follow the 10-byte header. The explicit
  // length is needed because the literal contains NULs, where a plain conversion would stop.
  const std::string id3v2 = std::string("ID3\3\0\0\0\0\0\x0A", 10) + std::string(10, '\0');
  const std::string audio = "\xFF\xFB\x90\x64" + std::string(200, '\x11');
  const std::string id3v1 = "TAG" + std::string(125, 'v');
  const std::string song = dir.Write("Song.mp3", id3v2 + audio + "<TB5SYNCT>1|x|2|y|/<TB5SYNCT>" + id3v1);
  AudioState().AudioFilePath = song;
  Syllables({{"", 0}, {"Hel", 12300}, {"lo", 12800}, {"\nWorld", 15200}});
  const std::string out = dir.Path("Out.mp3");
  // The destination exists beforehand, so the test also covers replacing an older file.
  dir.Write("Out.mp3", "old");
  WriteMp3WithLyrics3Tag(out);
  const std::string bytes = tb::testing::ReadBytes(out);
  // The audio is 204 bytes, so passing this check also keeps the subtraction of 137 below from
  // wrapping round.
  ASSERT_GT(bytes.size(), audio.size());
  EXPECT_EQ(bytes.substr(0, audio.size()), audio);
  EXPECT_EQ(bytes.find("<TB5SYNCT>"), std::string::npos);
  // The tag starting exactly where the audio ends shows that nothing is left in front of the audio
  // or between the two.
  EXPECT_EQ(bytes.find("LYRICSBEGIN"), audio.size());
  EXPECT_EQ(bytes.substr(bytes.size() - 137), "LYRICS200" + id3v1);
  EXPECT_EQ(tb::testing::ReadBytes(song).substr(0, 3), "ID3") << "the song itself stays";

  Lyrics().reset();
  ReadLyrics3Lyrics(out);
  EXPECT_TRUE(Lyrics().SyllablesTimed);
  EXPECT_EQ(Lyrics().LyricLine[1], "Hello");
  EXPECT_EQ(Lyrics().LyricLine[2], "World");
  // The syllable was sung at 15200 ms, but a stamp holds whole seconds, so 15000 comes back.
  EXPECT_EQ(Lyrics().SyllableMs[2], 15000);

  // Written again over itself, the song holds one tag only.
  AudioState().AudioFilePath = out;
  // Source and destination are the same file here, and the syllables are those just read from it.
  // Equal bytes therefore show that neither the tag nor the closing line is doubled.
  WriteMp3WithLyrics3Tag(out);
  const std::string again = tb::testing::ReadBytes(out);
  EXPECT_EQ(again.find("LYRICSBEGIN"), again.rfind("LYRICSBEGIN"));
  EXPECT_EQ(again, bytes);
}

// The registered file dialog for as long as it lives.
class ChosenSaveFile : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return {}; }
  // An empty chosen plays the user cancelling. The offer is recorded either way, so a test can
  // tell a cancelled dialog from one that was not opened.
  std::optional<std::string> ShowSaveDialog(void*, const std::string& name, const std::string& filter) override {
    offered.push_back(name + " " + filter);
    return chosen;
  }
  std::optional<std::string> chosen;
  std::vector<std::string> offered;

 private:
  // Declared last, so the members the dialog uses are built before it is registered and outlive
  // the registration.
  decltype(FileDialogSlot)::Scoped registration_{FileDialogSlot, this};
};

// The export asks for a name only for an MP3 with timed lyrics, and writes only what the user
// agreed to; the copy is a plain MP3 to mutagen, its lyrics in the Lyrics3 tag.
TEST_F(Lyrics3Tag, TheExportAsksThenWrites) {
  testing::RecordingDialogBox box;
  ChosenSaveFile dialog;
  Paths().ExportedSongsPath = dir.Path("EXPORTED");
  // The colon and the question mark cannot stay in the proposed file name; both are expected back
  // as underscores.
  Ui().LabelTitleCaption = "Me: my song?";
  std::string frames;
  // Each frame is 4 + 413 = 417 bytes, the length of an unpadded Layer III frame at 128 kbit/s and
  // 44100 Hz, so mutagen finds the next header where it expects it.
  for (int i = 0; i < 10; ++i) frames += "\xFF\xFB\x90\x64" + std::string(413, '\0');
  // The size 0x0F covers the 15 bytes of the TIT2 frame: a 10-byte frame header, the encoding byte
  // and the four letters.
  const std::string title = std::string("ID3\3\0\0\0\0\0\x0F", 10) + std::string("TIT2\0\0\0\5\0\0\0Song", 15);
  const std::string song = dir.Write("Song.mp3", title + frames + "TAG" + std::string(125, '\0'));
  AudioState().AudioFilePath = song;
  Song().SongKind = kAudioSong;
  Syllables({{"", 0}, {"Hel", 12300}, {"lo", 12800}, {"\nWorld", 15200}});

  AudioState().IsZip = true;
  ExportMp3WithLyrics(nullptr);
  AudioState().IsZip = false;
  // One syllable is still refused, as the export wants more than one; the text stays loaded and
  // the count is put back to 4 below.
  Lyrics().SyllableCount = 1;
  ExportMp3WithLyrics(nullptr);
  EXPECT_EQ(box.Texts(), (std::vector<std::string>{"Cannot save or modify in ZIP file, please unzip before",
                                                   "This is allowed only for mp3+lyrics files"}));
  EXPECT_TRUE(dialog.offered.empty());

  Lyrics().SyllableCount = 4;
  box.calls.clear();
  ExportMp3WithLyrics(nullptr);  // cancelled
  ASSERT_EQ(dialog.offered.size(), 1u);
  EXPECT_EQ(dialog.offered[0], dir.Path("EXPORTED") + "/Me_ my song_.mp3 File MP3  (*.mp3)|*.mp3");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text.substr(0, 46), "An audio file containing the karaoke-text will");

  const std::string out = dir.Write("Out.mp3", "kept");
  dialog.chosen = out;
  // The answer also goes to the note shown first, but the export ignores that result and acts on
  // the overwrite question alone.
  box.answer = 2;  // No to the overwrite
  ExportMp3WithLyrics(nullptr);
  EXPECT_EQ(box.calls.back().text, "File already exists, overwrite the file?");
  EXPECT_EQ(tb::testing::ReadBytes(out), "kept");

  box.answer = 1;
  ExportMp3WithLyrics(nullptr);
  // Emptied first, so the lines checked next can come only from the written file.
  Lyrics().reset();
  ReadLyrics3Lyrics(out);
  EXPECT_EQ(Lyrics().LyricLine[1], "Hello");
  EXPECT_EQ(Lyrics().LyricLine[2], "World");
  const char* script =
      "import sys\n"
      "from mutagen.mp3 import MP3\n"
      "f = MP3(sys.argv[1])\n"
      "print(f.info.sample_rate, f.info.bitrate, sorted(f.tags.keys()))\n";
  // mutagen reads the blank ID3v1 tag's genre byte 0 as a TCON entry, so that key appears for both
  // files. TIT2 stood in the ID3v2 tag and is gone from the copy.
  EXPECT_EQ(testing::PythonOutput(script, song), "44100 128000 ['TCON', 'TIT2']\n");
  EXPECT_EQ(testing::PythonOutput(script, out), "44100 128000 ['TCON']\n") << "only the blank ID3v1 tag is left";
}

TEST_F(Lyrics3Tag, TailRemoversKeepToTheirLimits) {
  struct Case {
    const char* what;
    std::string before, after;
    void (*remove)(const std::string&);
  };
  const std::string lyr = "LYRICSBEGIN" + std::string(20, 'l') + "LYRICS200";
  const std::string col = "COLORSBEGININD0000211LYR" + std::string(5, 'c') + "COLORS200";
  const std::string chd = "CHORDSBEGIN" + std::string(10, 'h') + "CHORDS200";
  const std::string tag = "TAG" + std::string(125, 't');
  // The fillers put the spans right at the limits: 11 + 63980 + 9 = 64000 bytes are cut and 64001
  // stay, and a lyric span of 11 + 31981 + 9 = 32001 stays as well. Of four chord spans the three
  // passes leave one.
  const std::vector<Case> cases{
      {"a Lyrics3 tag: the chord block and ID3v1 tag after it stay", "audio" + lyr + chd + tag, "audio" + chd + tag,
       RemoveLyrics3Tag},
      {"a version-1 tag", "audio" + ("LYRICSBEGIN" + std::string(20, 'l') + "LYRICSEND") + tag, "audio" + tag,
       RemoveLyrics3Tag},
      {"no end marker", "a" + ("LYRICSBEGIN" + std::string(100, 'x')), "a" + ("LYRICSBEGIN" + std::string(100, 'x')),
       RemoveLyrics3Tag},
      {"no LYRICSBEGIN", std::string(70000, 'a'), std::string(70000, 'a'), RemoveLyrics3Tag},
      {"a tag of 64001 bytes", "a" + ("LYRICSBEGIN" + std::string(63981, 'x') + "LYRICS200") + tag,
       "a" + ("LYRICSBEGIN" + std::string(63981, 'x') + "LYRICS200") + tag, RemoveLyrics3Tag},
      {"a tag of 64000 bytes", "a" + ("LYRICSBEGIN" + std::string(63980, 'x') + "LYRICS200") + tag, "a" + tag,
       RemoveLyrics3Tag},
      {"lyric and colour spans", "a" + lyr + "b" + col + "c" + lyr + "d", "abcd", RemoveLyricsAndColorBlocks},
      {"a lyric span of 32001", "a" + ("LYRICSBEGIN" + std::string(31981, 'x') + "LYRICS200") + "b",
       "a" + ("LYRICSBEGIN" + std::string(31981, 'x') + "LYRICS200") + "b", RemoveLyricsAndColorBlocks},
      {"three chord spans of four", chd + chd + chd + chd + "z", chd + "z", RemoveChordsBeginBlocks},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("tail.mp3", c.before);
    c.remove(path);
    EXPECT_EQ(tb::testing::ReadBytes(path), c.after) << c.what;
  }
}

}  // namespace
}  // namespace tb
