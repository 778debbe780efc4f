/*
 * Runs the save functions on small real files in temporary folders and compares the bytes they
 * leave. The base fixture writes a song that already has a lyric block, fills the shared edit list
 * through Entries and registers a loader that only notes what it is asked to load, so both the
 * file and the reloads can be checked. The derived fixture packs a real two-track archive and
 * proves its saves by unpacking that archive again. Songs, flags and edit list are reached through
 * global accessors, so a test must set the ones its branch depends on before it calls the save.
 */
#include "songdb/sync_save.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "audio/audio_song_state.h"
#include "core/named_paths.h"
#include "karaoke/side_sync_file.h"
#include "karaoke/sync_edit_list.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "settings/test_support.h"
#include "songdb/song_settings.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_state.h"
#include "songdb/tmt_archive.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Keeps the requests in call order as "audio <path>" or "video <path>", so one list shows which
// loader was chosen, for which file and how often.
class RecordingLoader : public SyncSongLoader {
 public:
  void LoadAudioSong(const std::string& path) override {
    loads.push_back("audio " + path);
    // A multitrack save takes its song from AudioFilePath and asks for that file's size, so a load
    // has to leave an existing path here. After an archive reload this is the archive's own path,
    // which is enough for a second save in the same test.
    AudioState().AudioFilePath = path;
  }
  void LoadVideoSong(const std::string& path) override { loads.push_back("video " + path); }
  std::vector<std::string> loads;
};

// The block layout is time|text| pairs between an opening marker and the same marker with a slash.
// This one holds an empty start entry at 0 and one entry at 5.
const std::string kOldLyrics = "<TB5SYNCT>0||5|old words|/<TB5SYNCT>";
// An MP3 with an ID3v2 tag in front of its first frame.
const std::string kMp3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x04TAGS", 14) + std::string("\xFF\xFB\x90\x00", 4) +
                         std::string(400, '\0');

// The song starts with an old lyric block, so a save that appended instead of replacing would show
// up in the byte comparisons.
class SyncSaveTest : public SettingsTest {
 protected:
  void SetUp() override {
    Song().SongKind = kAudioSong;
    song_ = Paths().MediaAndTextPath + "/Song.wav";
    Write(song_, "RIFF----WAVEdata" + kOldLyrics);
    CurrentSongSlot().File = song_;
  }
  // The entries "slot text" at times 100, 200, ... after the start entry.
  static void Entries(std::initializer_list<const char*> texts, bool chords = false) {
    SyncEditListModel& l = SyncEditList();
    l.ChordMode = chords;
    int32_t slot = 0;
    for (const char* t : texts) {
      l.Texts[size_t(slot)] = t;
      l.Times[size_t(slot)] = slot * 100;
      ++slot;
    }
    // BuildSyncBlock reads up to and including NextIndex, so it must be the last filled slot:
    // three texts get times 0, 100 and 200 and a NextIndex of 2. Later slots are not cleared, and
    // this index is what keeps texts of a longer earlier call out of the block.
    l.NextIndex = slot - 1;
  }
  std::string song_;
  RecordingLoader loader_;
  // Declared after loader_ so that it is destroyed first and the slot never outlives the loader it
  // points to.
  InterfaceSlot<SyncSongLoader>::Scoped loaderSlot_{SyncSongLoaderSlot, &loader_};
};

TEST_F(SyncSaveTest, SyllablesReplaceTheSongsOwnBlockAndTheSongLoadsAgain) {
  // The bar inside a syllable is dropped, and so is the break before the closing entry at 0.
  Entries({"", "He|l", "lo\n", ""});
  // Without this the last slot would have time 300 and the break would stay. With 0 the body ends
  // in "lo\n|0||", the one ending from which BuildSyncBlock cuts the line break.
  SyncEditList().Times[3] = 0;
  SaveSyncToSongFile(song_, 0);
  const std::string bytes = Read(song_);
  EXPECT_EQ(bytes, "RIFF----WAVEdata<TB5SYNCT>0||100|Hel|200|lo|0||/<TB5SYNCT>");
  // An in-file save loads the song twice, before the SYLT step and after it, so the check is on
  // the path and not on the number of loads.
  EXPECT_THAT(loader_.loads, ::testing::Each("audio " + song_));
  EXPECT_FALSE(fs::exists(Paths().TempFolderPath + "/temp.tmp3"));
}

TEST_F(SyncSaveTest, ANewDestinationLeavesTheSongAsItWas) {
  Entries({"", "one ", "two ", "three"});
  const std::string copy = Paths().MediaAndTextPath + "/Copy.wav";
  SaveSyncToSongFile(copy, 0);
  EXPECT_EQ(Read(song_), "RIFF----WAVEdata" + kOldLyrics);
  EXPECT_EQ(Count(Read(copy), "<TB5SYNCT>0||100|one |200|two |300|three|/<TB5SYNCT>"), 1u);
  EXPECT_EQ(loader_.loads.back(), "audio " + copy);
  // The count override saves the first slots only.
  SaveSyncToSongFile(copy, 2);
  // The override becomes NextIndex, which is inclusive: 2 saves slots 0, 1 and 2, and "three"
  // falls out. The copy is built from the song again, not from the earlier copy, so it holds just
  // one block.
  EXPECT_EQ(Count(Read(copy), "<TB5SYNCT>0||100|one |200|two |/<TB5SYNCT>"), 1u);
}

// Chords always get their block; an MP3's lyrics get a SYLT frame, and under two syllables
// neither a block nor a frame.
TEST_F(SyncSaveTest, ChordsAndTheSyltFrameOfAnMp3) {
  // Chord mode skips slots with empty text, so nothing but the leading "0||" that BuildSyncBlock
  // adds itself is left between the markers. The old lyric block stays in the file, hence the
  // check on the ending alone.
  Entries({"", "", ""}, true);
  SaveSyncToSongFile(song_, 0);
  EXPECT_THAT(Read(song_), ::testing::EndsWith("<TB5CHORD>0||/<TB5CHORD>"));

  const std::string mp3 = Paths().MediaAndTextPath + "/Song.mp3";
  Write(mp3, kMp3 + kOldLyrics);
  CurrentSongSlot().File = mp3;
  AudioState().AudioFilePath = mp3;
  Entries({"", "Sing ", "a ", "song"});
  SaveSyncToSongFile(mp3, 0);
  std::string bytes = Read(mp3);
  EXPECT_EQ(bytes.substr(0, 3), "ID3");
  EXPECT_EQ(Count(bytes, "SYLT"), 1u);
  // The old tag's content does not survive next to the new SYLT frame.
  EXPECT_EQ(Count(bytes, "TAGS"), 0u);
  EXPECT_EQ(Count(bytes, "<TB5SYNCT>0||100|Sing |200|a |300|song|/<TB5SYNCT>"), 1u);

  Entries({"", "alone", ""});
  SaveSyncToSongFile(mp3, 0);
  bytes = Read(mp3);
  // One syllable makes the save ask InsertSyltFrame for removal, and with no frame left the file
  // begins directly with its first audio frame.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFB\x90\x00", 4));
  EXPECT_EQ(Count(bytes, "<TB5SYNCT>"), 0u);
}

TEST_F(SyncSaveTest, AVideoKeepsItsSyncInItsSideFile) {
  Song().SongKind = kVideoSong;
  // The side file's extension is added to the full file name, so Song.wav gives Song.wav.ttx.
  const std::string side = Paths().StoreFolderPath + "/Song.wav.ttx";
  Entries({"", "solo"});  // one syllable: the side file still takes it
  SaveSyncToSongFile(song_, 0);
  EXPECT_EQ(Read(side), "<TB5SYNCT>0||100|solo|/<TB5SYNCT>");
  // The first save created the side file in one write. This one finds it there and takes the other
  // branch, which swaps the block in a ".tmp" copy and renames it.
  Entries({"", "two ", "words"});
  SaveSyncToSongFile(song_, 0);
  EXPECT_EQ(Read(side), "<TB5SYNCT>0||100|two |200|words|/<TB5SYNCT>");
  EXPECT_FALSE(fs::exists(side + ".tmp"));  // edited beside and put in place
  EXPECT_EQ(Read(song_), "RIFF----WAVEdata" + kOldLyrics);
  EXPECT_EQ(loader_.loads.back(), "video " + song_);
}

TEST_F(SyncSaveTest, AFailureLeavesTheDestinationAlone) {
  Entries({"", "one ", "two"});
  const std::string copy = Paths().MediaAndTextPath + "/Copy.wav";
  Write(copy, "before");
  // The size check on the missing song throws before a working copy is made or a loader called, so
  // neither the destination nor the load list can change.
  CurrentSongSlot().File = Paths().MediaAndTextPath + "/missing.wav";
  EXPECT_THROW(SaveSyncToSongFile(copy, 0), std::system_error);
  EXPECT_EQ(Read(copy), "before");
  EXPECT_TRUE(loader_.loads.empty());
}

// A multitrack song of two tracks packed in its archive, loaded: its header and main track
// unpacked in TMP.
class MultitrackSyncSave : public SyncSaveTest {
 protected:
  void SetUp() override {
    SyncSaveTest::SetUp();
    const std::string names[] = {"Main.mp3", "Drums.mp3"};
    for (size_t i = 0; i < 2; ++i) {
      MultitrackTrack()[i].TrackName = names[i];
      // The tails differ in letter and length, ten "a" against eleven "b", so swapped or mixed-up
      // tracks cannot compare equal.
      MultitrackTrack()[i].TrackPath = tracks_.Write(names[i], kMp3 + std::string(10 + i, char('a' + i)));
    }
    MultitrackPlayerMap().TrackCount = 2;
    TmtHeader h;
    h.MainTrack = "Main.mp3";
    ASSERT_TRUE(WriteTmtHeader(Header(), h));
    TmtTrackFlags all{};
    all.fill(true);
    CreateTmtArchive(tmt_, false, false, all);
    fs::copy_file(MultitrackTrack()[0].TrackPath, main_);
    MultitrackPath() = tmt_;
    CurrentSongSlot().File = tmt_;
    AudioState().AudioFilePath = main_;
    // Both flags are needed for the archive road; either one alone makes the save treat the song
    // as an ordinary file.
    AudioState().MultitrackLoaded = AudioState().MultitrackFile = true;
  }
  // The flags are global and would send later tests down the archive road.
  void TearDown() override { AudioState().MultitrackLoaded = AudioState().MultitrackFile = false; }
  static std::string Header() { return Paths().TempFolderPath + "/_tmtheader.h"; }
  // What the next load finds: the archive's header and companions unpacked afresh into TMP.
  void UnpackAgain() {
    // The save leaves its own header and side file in TMP. They are removed first so that what is
    // read afterwards can only have come out of the archive.
    fs::remove(Header());
    fs::remove(Paths().TempFolderPath + "/tmt_syn.ttx");
    ExtractTmtTracks(tmt_, Paths().TempFolderPath, TmtTrackFlags{}, true, false);
  }
  TempFolder tracks_{"tb_tmt_tracks"};
  std::string tmt_ = Paths().MediaAndTextPath + "/Band.tmt";
  std::string main_ = Paths().TempFolderPath + "/Main.mp3";
};

TEST_F(MultitrackSyncSave, TimedLyricsArePackedIntoTheArchiveAndSungOnTheNextLoad) {
  Entries({"", "Sing ", "a ", "song"});
  std::vector<std::string> traces;
  Ui().DebugMode = true;
  // Declared after traces, so it is destroyed first and takes the connection with it before the
  // captured vector goes.
  QObject listener;
  QObject::connect(&midi::Events(), &midi::MidiEvents::DebugTraced, &listener,
                   [&traces](const std::string& line) { traces.push_back(line.substr(line.find(' '))); });
  SaveSyncToSongFile(tmt_, 0);
  Ui().DebugMode = false;
  // The side-file road for an archive loads once, after the repack; the main track is never loaded
  // by itself.
  EXPECT_EQ(loader_.loads, std::vector<std::string>{"audio " + tmt_});
  EXPECT_EQ(traces, (std::vector<std::string>{" TMT_Close : mCurFile.path= " + tmt_ + "\r\n",
                                              " TMT_RESAVE : mCurFile.path=" + tmt_ + "\r\n", " CaricoMP3File : \r\n"}));
  EXPECT_EQ(Read(main_), Read(MultitrackTrack()[0].TrackPath)) << "the track itself is not rewritten";
  UnpackAgain();
  EXPECT_TRUE(ReadTmtHeader(Header()).HasLyrics);
  // Emptied so that the syllables checked below can only come from the unpacked side file.
  Lyrics().reset();
  LoadSideSyncFile(main_, Paths().TempFolderPath + "/tmt_syn.ttx");
  const auto& k = Lyrics();
  ASSERT_TRUE(k.SyllablesTimed);
  // After the start entry.
  EXPECT_EQ(k.Syllable[2], "Sing ");
  // Slot n of the edit list is read back at index n + 1: "Sing " was slot 1 at 100 and is entry 2
  // here.
  EXPECT_EQ(k.SyllableMs[2], 100);
  EXPECT_EQ(k.Syllable[4], "song");
  EXPECT_EQ(k.SyllableMs[4], 300);
  // Both tracks are still in it.
  ExtractTmtTracks(tmt_, tracks_.Path("again"), TmtTrackFlags{true, true}, false, true);
  EXPECT_EQ(Read(tracks_.Path("again/Drums.mp3")), Read(MultitrackTrack()[1].TrackPath));

  // Under two syllables the header says the song has no lyrics.
  Entries({"", "alone", ""});
  SaveSyncToSongFile(tmt_, 0);
  UnpackAgain();
  EXPECT_FALSE(ReadTmtHeader(Header()).HasLyrics);
}

// The tracks of a multitrack folder have no archive to go back into.
TEST_F(MultitrackSyncSave, AMultitrackFolderSongIsSavedAsAnyOther) {
  // MultitrackLoaded stays true; clearing this flag alone is what selects the ordinary in-file
  // save.
  AudioState().MultitrackFile = false;
  CurrentSongSlot().File = main_;
  Entries({"", "one ", "two"});
  SaveSyncToSongFile(main_, 0);
  EXPECT_EQ(Count(Read(main_), "<TB5SYNCT>0||100|one |200|two|/<TB5SYNCT>"), 1u);
  EXPECT_THAT(loader_.loads, ::testing::Each("audio " + main_));
}

// The program's own saves write into the main track, which goes back into the archive.
TEST_F(MultitrackSyncSave, AnUnattendedSaveWritesIntoTheMainTrack) {
  Entries({"", "one ", "two"});
  // This flag turns the save from the side file to the main track. The track is then source and
  // destination in one, and the archive path passed below is not written to directly.
  SyncEditList().UnattendedSyncSave = true;
  SaveSyncToSongFile(tmt_, 0);
  SyncEditList().UnattendedSyncSave = false;
  // The main track is loaded first and the repacked archive last, so the last entry is the one
  // that matters.
  EXPECT_EQ(loader_.loads.back(), "audio " + tmt_);
  ExtractTmtTracks(tmt_, tracks_.Path("again"), TmtTrackFlags{true}, true, true);
  EXPECT_EQ(Count(Read(tracks_.Path("again/Main.mp3")), "<TB5SYNCT>0||100|one |200|two|/<TB5SYNCT>"), 1u);
  EXPECT_TRUE(ReadTmtHeader(tracks_.Path("again/_tmtheader.h")).HasLyrics);
}

TEST_F(SyncSaveTest, LocatorsGoInScaledAndAreRemovedWithTheLast) {
  Write(song_, "RIFF----WAVEdata<TB5LOCAT>1|a|2|b|3|c|4|d|5|e|/<TB5LOCAT>");
  CurrentSongSettings().HasLocators = true;
  // With factor 2 this gives 5000.5 and the next locator 5001.5. Halves go to the even neighbour,
  // so 5000 and 5002 are written.
  Locators().Current[1].Position = 10001;
  Locators().Current[1].Name = "Ver|se";
  Locators().Current[2].Position = 10003;
  ASSERT_TRUE(SaveLocatorsToAudioFile(song_, 2.0f));
  EXPECT_EQ(Read(song_), "RIFF----WAVEdata<TB5LOCAT>5000|Verse|5002||0||0||0||0||0||0||0||0||/<TB5LOCAT>");
  // The old block is removed in either case, and this flag only decides whether a new one follows.
  CurrentSongSettings().HasLocators = false;
  ASSERT_TRUE(SaveLocatorsToAudioFile(song_, 1.0f));
  EXPECT_EQ(Read(song_), "RIFF----WAVEdata");
  EXPECT_FALSE(SaveLocatorsToAudioFile(Paths().MediaAndTextPath + "/missing.wav", 1.0f));
}

TEST_F(SyncSaveTest, RemovingTheBlocksKeepsTheLocators) {
  const std::string locators = "<TB5LOCAT>1|a|2|b|3|c|4|d|5|e|/<TB5LOCAT>";
  // The blocks to be removed stand in front of the locator block, so this also shows that the
  // bytes behind them close up unchanged.
  Write(song_, "RIFF" + kOldLyrics + "<TB5CHORD>0||10|Am|20|G|/<TB5CHORD>" + locators);
  RemoveSyncBlocksFromSong();
  EXPECT_EQ(Read(song_), "RIFF" + locators);
  EXPECT_EQ(loader_.loads, std::vector<std::string>{"audio " + song_});
}

}  // namespace
}  // namespace tb::testing
