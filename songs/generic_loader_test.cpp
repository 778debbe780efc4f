#include "songs/generic_loader.h"

#include <filesystem>
#include <fstream>

#include "core/error_log.h"
#include "core/numbered_kinds.h"
#include "core/zip_archive.h"
#include "midi/smf_test_support.h"
#include "platform/audioctl/audio_test_support.h"
#include "settings/program_settings.h"
#include "songs/songs_test_support.h"

namespace tb::testing {
namespace {

using L = midi::Caption;

class GenericLoaderTest : public SongLoadTest {
 protected:
  std::string Midi(const std::string& name, const std::string& lyric = {}) {
    FileBuilder b;
    b.Track().Tempo(0, 500000);
    if (!lyric.empty()) b.Meta(0, 0x05, lyric);
    for (int i = 0; i < 4; ++i) b.Add(240 + i * 480, 0x90, 60 + i, 100).Add(480 + i * 480, 0x80, 60 + i, 0);
    b.Save(dir.Path(name));
    return dir.Path(name);
  }
  // An MP3 of a tone, under whatever name.
  std::string Mp3(const std::string& name) {
    const std::string path = dir.Path(name);
    EXPECT_TRUE(audioctl::testing::WriteMp3Tone(path + ".mp3", 440, 1.0));
    std::filesystem::rename(path + ".mp3", path);
    return path;
  }
  std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    cZipArchive zip;
    for (const auto& [entry, bytes] : entries) EXPECT_TRUE(zip.AddFile(ZipBytes(bytes.begin(), bytes.end()), entry));
    EXPECT_TRUE(zip.CompressArchive(dir.Path(name)));
    return dir.Path(name);
  }
};

TEST_F(GenericLoaderTest, EachKindLoadsIntoItsEngine) {
  Settings().Autostart = 0;
  const struct {
    std::string path;
    int kind;
    const char* title;
    const char* type;
  } cases[] = {
      {Midi("Night.mid"), kMidiSong, "Night", "MID"},
      {Midi("Sing Along.KAR", "Hel"), kMidiSong, "Sing Along", "KAR"},
      {Mp3("Tone.mp3"), kAudioSong, "Tone", "MP3"},
      {dir.Write("Words.txt", "First line\r\nSecond line\r\n"), kDocumentSong, "Words", "TXT"},
      // The groove songs and the multitrack archives are MIDI and audio songs everywhere.
      {Midi("Groove.mgv"), kMidiSong, "Groove", "MGV"},
      {Mp3("Backing.agv"), kAudioSong, "Backing", "AGV"},
  };
  for (const auto& c : cases) {
    {
      std::lock_guard lock(EngineMutex());
      Song().SongKind = kNoSong;
    }
    CurrentSongSlot() = Entry("Before", "/old.mid", "MID", 44);
    CurrentSongSlot().ListNumber = ListSlot(3);
    LoadFileGeneric(c.path, 0, false);
    EXPECT_EQ(Kind(), c.kind) << c.path;
    EXPECT_EQ(window.captions[L::LabelTitle], c.title) << c.path;
    EXPECT_EQ(window.captions[L::TitleNext], "STOP");
    EXPECT_EQ(window.typeText[0], c.type);
    // A song by its path alone has no database row.
    EXPECT_EQ(CurrentSongSlot().Id, 0);
    EXPECT_EQ(CurrentSongSlot().ListNumber, 0);
    EXPECT_EQ(CurrentSongSlot().File, c.path);
  }
  // The last one: an audio groove song, in its own colour.
  EXPECT_EQ(AudioState().AudioFilePath, cases[5].path);
  EXPECT_TRUE(AudioState().IsAgv);
  EXPECT_EQ(window.titleColour, Settings().AGVsongcol);
  EXPECT_GT(AudioState().SongLengthMs, 900);
  EXPECT_EQ(control.Status(AudioState().CurrentMainPlayer), 3);  // loaded, not started
  EXPECT_EQ(window.stands[songs::Stand::MainWindow].text, "First line\r\nSecond line\r\n");
}

TEST_F(GenericLoaderTest, TheMidiTranspositionAndTheMelodyMuteComeAlong) {
  Settings().defMelTr = 6;
  Channels().ChannelState[6].ChannelMute = true;
  LoadFileGeneric(Midi("a.mid"), -3, false);
  EXPECT_EQ(Song().Transpose, -3);
  EXPECT_TRUE(LoadState().MelodyOff);  // the melody stays muted for the new song
  // The catalogue's previews always take channel 4 for the melody.
  LoadCatalogueSong(Midi("b.mid"));
  EXPECT_FALSE(LoadState().MelodyOff);
}

// A melody channel past 16 ends the load in the error log; the labels stay.
TEST_F(GenericLoaderTest, AFailureIsLoggedAndLeavesTheLabels) {
  Paths().HistoryFolderPath = dir.path();
  Settings().defMelTr = 17;
  window.captions[L::TitleNext] = "Booked song";
  LoadFileGeneric(Midi("a.mid"), 0, false);
  EXPECT_EQ(window.captions[L::TitleNext], "Booked song");
  EXPECT_TRUE(window.typeText.empty());
  std::ifstream log(dir.Path("error_log.txt"));
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(log), {}).find("LoadFileGeneric()"), std::string::npos);
  EXPECT_TRUE(window.notices.empty());
}

TEST_F(GenericLoaderTest, KeptNextLabelsStayAsTheyWere) {
  window.captions[L::TitleNext] = "Booked song";
  LoadFileGeneric(Midi("a.mid"), 0, true);
  EXPECT_EQ(window.captions[L::TitleNext], "Booked song");
}

// A CD+G song plays through its MP3 of the same name, with its pictures.
TEST_F(GenericLoaderTest, ACdgSongPlaysItsMp3) {
  const std::string mp3 = Mp3("Karaoke.mp3");
  const std::string cdg = dir.Write("Karaoke.cdg", std::string(96, '\0'));
  LoadFileGeneric(cdg, 0, false);
  EXPECT_EQ(AudioState().AudioFilePath, mp3);
  EXPECT_TRUE(Ui().HasCdg);
  EXPECT_EQ(Kind(), kAudioSong);
}

TEST_F(GenericLoaderTest, AFileNoEngineTakesChangesNothing) {
  LoadFileGeneric(Midi("a.mid"), 0, false);
  CurrentSongSlot().Title = "Playing";
  CurrentSongSlot().Id = 7;
  window.captions[L::TitleNext] = "Booked";
  window.typeText.clear();
  LoadFileGeneric(dir.Write("notes.xyz", "x"), 0, false);
  LoadFileGeneric("ab", 0, false);
  EXPECT_EQ(CurrentSongSlot().Title, "Playing");
  EXPECT_EQ(CurrentSongSlot().Id, 7);
  EXPECT_EQ(window.captions[L::TitleNext], "Booked");
  EXPECT_TRUE(window.typeText.empty());
  EXPECT_EQ(Kind(), kMidiSong);
}

// A video song is told as not playable yet; a damaged multitrack archive is refused.
TEST_F(GenericLoaderTest, VideoSongsAreToldAsNotPlayableYetAndADamagedArchiveIsRefused) {
  Settings().cpuarch = 1;
  LoadFileGeneric(dir.Write("clip.mp4", "x"), 0, false);
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0], "This kind of song cannot be played yet. -" + dir.Path("clip.mp4"));
  LoadFileGeneric(dir.Write("band.tmt", "x"), 0, false);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_TRUE(dialogs.shown.back().ends_with("|Invalid TMT file!")) << dialogs.shown.back();
  EXPECT_FALSE(AudioState().MultitrackLoaded);
  EXPECT_NE(Kind(), kVideoSong);
  EXPECT_NE(Kind(), kAudioSong);
}

TEST_F(GenericLoaderTest, AnArchiveGivesItsAudioAndItsCdgEntry) {
  const std::string zip = Zip("song.zip", {{"a/readme.txt", "r"}, {"a/Song.MP3", "mp3"}, {"a/other.mp3", "2"},
                                           {"a/song.cdg", "CDG-DATA"}});
  std::string audio, cdg;
  LoadCdgZip(zip, audio, cdg);
  EXPECT_EQ(audio, "a/Song.MP3");  // the first MP3, the stem compared without regard to case
  EXPECT_EQ(cdg, "a/song.cdg");
  std::ifstream in(ZipCdgPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "CDG-DATA");
  // Nothing is written from the entry's own name.
  EXPECT_FALSE(std::filesystem::exists(Paths().TempFolderPath + "/a"));
}

TEST_F(GenericLoaderTest, AnArchiveWithoutAudioLeavesTheNamesAndWritesNothing) {
  const std::string zip = Zip("pics.zip", {{"song.cdg", "C"}, {"folder/", ""}, {"x.txt", "t"}});
  std::string audio = "keep", cdg = "keep too";
  LoadCdgZip(zip, audio, cdg);
  EXPECT_EQ(audio, "keep");
  EXPECT_EQ(cdg, "keep too");
  EXPECT_FALSE(std::filesystem::exists(ZipCdgPath()));
  EXPECT_THROW(LoadCdgZip(dir.Write("bad.zip", "not a zip"), audio, cdg), std::runtime_error);
}

// An entry that climbs out of its archive still lands in the one file of the work folder.
TEST_F(GenericLoaderTest, AnEntryNameMakesNoPath) {
  const std::string zip = Zip("evil.zip", {{"../../x.mp3", "m"}, {"../../x.cdg", "PICS"}});
  std::string audio, cdg;
  LoadCdgZip(zip, audio, cdg);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("x.cdg")));
  if (!cdg.empty()) {
    std::ifstream in(ZipCdgPath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PICS");
  }
}

TEST_F(GenericLoaderTest, ClosingForgetsTheSongAndTheBooking) {
  LoadFileGeneric(Midi("a.mid"), 0, false);
  NextSongSlot() = Entry("Next", "/s/b.mid", "MID", 3);
  CloseCurrentSong();
  EXPECT_EQ(CurrentSongSlot().File, "");
  EXPECT_EQ(NextSongSlot().Id, 0);
  EXPECT_EQ(NextSongSlot().Title, "");
  EXPECT_EQ(Song().EventCount, 0);
}

}  // namespace
}  // namespace tb::testing
