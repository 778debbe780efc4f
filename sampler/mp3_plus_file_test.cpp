#include "sampler/mp3_plus_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "core/named_paths.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songdb/sync_test_support.h"
#include "testing/recording_dialog_box.h"
#include "karaoke/mp3_plus_tag.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

class Mp3PlusFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().TempFolderPath = dir_.Path("tmp");
    std::filesystem::create_directories(Paths().TempFolderPath);
    // The main track with both tags, the vocal with an ID3v2 tag of its own.
    ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=f=440:d=3 -b:a 128k "
                           "-metadata title=Backing -write_id3v1 1 '" + main_ + "' </dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=f=880:d=2 -b:a 96k "
                           "-metadata title=Vocal '" + vocal_ + "' </dev/null").c_str()), 0);
  }
  tb::testing::TempFolder dir_;
  std::string main_ = dir_.Path("main.mp3"), vocal_ = dir_.Path("vocal.mp3"), target_ = dir_.Path("out/song(MP3+).mp3");
  Mp3PlusFields fields_{"Título", "The Artist", "2026", "Created with Tamboro"};
};

// Outside readers see an MP3 of the main track with the vocal in a GEOB frame and our ID3v1
// tag once at its end, in place of the main track's own.
TEST_F(Mp3PlusFile, OutsideReadersFindTheMainTrackTheVocalFrameAndOneId3v1Tag) {
  std::filesystem::create_directories(dir_.Path("out"));
  std::vector<int> steps;
  ASSERT_EQ(CreateMp3PlusFile({main_, vocal_}, fields_, target_, [&](int p) { steps.push_back(p); }), "");
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

  const double seconds = std::stod(Output("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + target_ + "'"));
  EXPECT_NEAR(seconds, 3.0, 0.15);
  EXPECT_EQ(Output("/usr/bin/python3 -c \"from mutagen.id3 import ID3; t = ID3('" + target_ +
                   "'); print(len(t.getall('GEOB')), t.version[1])\""),
            "1 3\n");
  const std::string v1 = Output("/usr/bin/python3 -c \"import sys; b = open('" + target_ +
                                "', 'rb').read(); from mutagen.id3 import ParseID3v1; "
                                "f = ParseID3v1(b[-128:]); print(f['TIT2'], f['TPE1'], f['TALB'], f['TDRC'], "
                                "b[:-128].rfind(b'TAG') < len(b) - 256)\"");
  EXPECT_EQ(v1, "Título The Artist Tamboro MP3+ (2 tracks) 2026 True\n");
  std::ifstream work(Paths().TempFolderPath + "/temp.tmp3", std::ios::binary);
  const std::string vocalBytes((std::istreambuf_iterator<char>(work)), std::istreambuf_iterator<char>());
  const std::vector<uint8_t> carried = ReadMp3PlusTrack(target_);
  ASSERT_GE(carried.size(), vocalBytes.size());
  EXPECT_EQ(std::string(carried.begin(), carried.begin() + std::ptrdiff_t(vocalBytes.size())), vocalBytes);
  EXPECT_EQ(vocalBytes.rfind("ID3", 0), std::string::npos);  // carried without its own tag
}

TEST_F(Mp3PlusFile, ATrackOverTheBoundOrAFailedStepLeavesTheTargetAsItWas) {
  const std::string old = dir_.Write("out/song(MP3+).mp3", "the old file");
  std::filesystem::resize_file(vocal_, kMp3PlusTrackMaxBytes);
  EXPECT_EQ(CreateMp3PlusFile({main_, vocal_}, fields_, old, {}), "");  // exactly the bound
  std::filesystem::resize_file(vocal_, kMp3PlusTrackMaxBytes + 1);
  dir_.Write("out/song(MP3+).mp3", "the old file");
  EXPECT_NE(CreateMp3PlusFile({main_, vocal_}, fields_, old, {}), "");
  EXPECT_NE(CreateMp3PlusFile({main_, dir_.Path("missing.mp3")}, fields_, old, {}), "");
  EXPECT_EQ(dir_.Read("out/song(MP3+).mp3"), "the old file");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path("out"))) ++entries;
  EXPECT_EQ(entries, 1u);  // nothing left beside it
}

// The main track's lyrics in its SYLT frame and its chord block come into the MP3+ file as
// the program's own blocks, in front of the ID3v1 tag, with the vocal frame still found; the
// file is loaded without starting and "Autostart" is back as it was.
TEST_F(Mp3PlusFile, TheMainTracksTimedLyricsAndChordsComeIntoTheFile) {
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from mutagen.id3 import ID3, SYLT, Encoding; t = ID3('" + main_ +
                         "'); t.add(SYLT(encoding=Encoding.UTF8, lang='eng', format=2, type=1, "
                         "text=[('one ', 500), ('two', 1500), ('three', 2200)])); t.save(v1=1)\"")
                            .c_str()),
            0);
  {
    std::ifstream in(main_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.insert(bytes.size() - 128, "<TB5CHORD>0||1200|C|2800|G|/<TB5CHORD>");
    std::ofstream(main_, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::filesystem::create_directories(dir_.Path("out"));
  ASSERT_EQ(CreateMp3PlusFile({main_, vocal_}, fields_, target_, {}), "");

  tb::testing::RecordingControl players;
  SetViz3od(&players);
  tb::testing::PlayerFakes engine;
  engine.Register();
  tb::testing::ReloadLog reloads;
  tb::testing::RecordingDialogBox box;
  Settings().Autostart = 1;
  AudioState().Preloaded = AudioState().PreloadPending = true;
  CurrentSongSlot().Id = 12;  // the song loaded before, a database one
  std::vector<std::string> loads;
  const std::string failure = AddLyricsToMp3Plus(target_, main_, [&](std::string& path) {
    loads.push_back(path + (Settings().Autostart == 0 ? " still" : " started"));
    CurrentSongSlot().File = AudioState().AudioFilePath = path;
    Song().SongKind = kAudioSong;
    AudioState().SecondTrackEmbedded = true;  // as the loader finds the vocal frame
  });
  SetViz3od(nullptr);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(loads, std::vector<std::string>{target_ + " still"});
  EXPECT_EQ(Settings().Autostart, 1);
  EXPECT_FALSE(AudioState().Preloaded || AudioState().PreloadPending);
  EXPECT_EQ(CurrentSongSlot().Id, 0);
  EXPECT_TRUE(box.calls.empty()) << box.calls[0].text;

  std::ifstream in(target_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto block = [&bytes](const std::string& tag) {
    const size_t from = bytes.find("<" + tag + ">"), to = bytes.find("/<" + tag + ">");
    return from == std::string::npos || to == std::string::npos ? std::string("-")
                                                                 : bytes.substr(from + tag.size() + 2, to - from - tag.size() - 2);
  };
  // The first syllable is the sync list's start entry, which every save puts at 0.
  EXPECT_EQ(block("TB5SYNCT"), "0|one |1500|two|2200|three|0||");
  EXPECT_EQ(block("TB5CHORD"), "0||1200|C|2800|G|");
  EXPECT_EQ(bytes.compare(bytes.size() - 128, 3, "TAG"), 0);
  EXPECT_LT(bytes.find("/<TB5CHORD>"), bytes.size() - 128);
  EXPECT_GT(ReadMp3PlusTrack(target_).size(), 1025u);
  Song().SongKind = kNoSong;
}

TEST(Mp3PlusId3v1, FieldsAreCutAndPaddedToTheirWidths) {
  const std::string tag = Mp3PlusId3v1Tag({"A title far longer than thirty characters", "", "20261", "é"});
  ASSERT_EQ(tag.size(), 128u);
  EXPECT_EQ(tag.substr(0, 33), "TAGA title far longer than thirty");
  EXPECT_EQ(tag.substr(33, 30), std::string(30, ' '));
  EXPECT_EQ(tag.substr(63, 30), "Tamboro MP3+ (2 tracks)       ");
  EXPECT_EQ(tag.substr(93, 4), "2026");
  EXPECT_EQ(tag.substr(97, 30), "\xE9" + std::string(29, ' '));
  EXPECT_EQ(tag[127], char(12));
}

}  // namespace
}  // namespace tb
