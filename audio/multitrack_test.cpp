/*
 * Runs the multitrack functions against a control that writes down its calls instead of playing,
 * with real archives and files in a temporary folder. The fixture installs this control and a work
 * folder named TMP; each test then loads a song or sets the track table by hand and compares the
 * log, the table and the files on disk. The player numbers in the log are not track numbers:
 * tracks 1, 2 and 3 sit on players 1, 3 and 4.
 */
#include "audio/multitrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio/audio_test_fixture.h"
#include "core/named_paths.h"
#include "core/zip_archive.h"
#include "platform/archive/archive.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

// The loads, routes and bands the control is asked for.
class TrackControl : public RecordingControl {
 public:
  int32_t Load(int16_t p, const std::string& path) override { return Logged("Load", p, path); }
  int32_t LoadFast(int16_t p, const std::string& path) override { return Logged("LoadFast", p, path); }
  // The last argument is left out of the log; the password goes in, so the tests can see it reach
  // the control.
  int32_t LoadZipEntry(int16_t p, const std::string& zip, const std::string& password, const std::string& entry,
                       int32_t) override {
    log.Add("LoadZipEntry", p, std::filesystem::path(zip).filename().string(), password, entry);
    return 0;
  }
  void ClosePlayer(int16_t p) override { log.Add("ClosePlayer", p); }
  void Stop(int16_t p) override { log.Add("Stop", p); }
  void RemoveEqBand(int16_t p, float f) override { log.Add("RemoveEqBand", p, f); }

 private:
  // Keeps only the file name, so the expected text does not depend on where the temporary folder
  // is. The result 0 is the same for each load.
  int32_t Logged(const char* call, int16_t p, const std::string& path) {
    log.Add(call, p, std::filesystem::path(path).filename().string());
    return 0;
  }
};

// A header record whose sixth field names the main track.
std::string Header(const std::string& mainTrack) {
  std::string record(6597, ' ');
  record.replace(0, 5, "Title");
  // Replaces as many characters as it puts in, so the record keeps its length and the name starts
  // exactly at byte 1024.
  record.replace(1024, mainTrack.size(), mainTrack);
  return record;
}

class MultitrackTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    // Installed after the base class has set up, so this control is the one the tested code gets
    // from Viz3od().
    SetViz3od(&tracks);
    Paths().TempFolderPath = dir.Path("TMP");
    std::filesystem::create_directories(Paths().TempFolderPath);
    // Used twice: Archive() writes its files with it, and the loader has to open them with the
    // same one.
    Settings().MultitrackArchivePassword = "archivepass";
  }
  void TearDown() override {
    // The settings are global and outlive the fixture, so the password is taken out again.
    Settings().MultitrackArchivePassword.clear();
    AudioEngineTest::TearDown();
  }
  std::string Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    archive::Archive zip;
    EXPECT_TRUE(zip.Create(dir.Path(name), Settings().MultitrackArchivePassword));
    // The archive reads its files when it is written.
    const std::string staging = dir.Path("staging");
    for (const auto& [entry, bytes] : entries) EXPECT_TRUE(zip.Add(dir.Write("staging/" + entry, bytes))) << entry;
    EXPECT_TRUE(zip.Write());
    // Must wait until Write has read the files. Removing them also keeps the folder clear of
    // copies that a folder test could pick up.
    std::filesystem::remove_all(staging);
    return dir.Path(name);
  }
  // The bracket ends the name, so "Load" does not also count LoadFast or LoadZipEntry.
  std::vector<std::string> Calls(const std::string& member) const { return tracks.log.WithPrefix(member + "("); }

  tb::testing::TempFolder dir{"tb_multitrack"};
  TrackControl tracks;
};

using Strings = std::vector<std::string>;

// Four audio entries, one of them the header's main track (named in another case): three
// extra tracks on players 1, 3 and 4, the main track unpacked into the work folder.
TEST_F(MultitrackTest, AnArchiveOfFourTracks) {
  // The name has spaces around it and another case than the entry, so it is found only after
  // trimming and with case ignored.
  const std::string tmt = Archive("band.tmt", {{"_tmtheader.h", Header("  Lead.MP3  ")},
                                               {"tmt_syn.ttx", "sync"},
                                               {"cover.jpg", "JPG"},
                                               {"drums.mp3", "d"},
                                               {"lead.mp3", "main"},
                                               {"bass.wav", "b"},
                                               {"keys.mp3", "k"}});
  const std::string main = LoadMultitrack(tmt, true);
  // The path carries the spelling of the archive entry, not that of the header.
  EXPECT_EQ(main, Paths().TempFolderPath + "/lead.mp3");
  EXPECT_EQ(MultitrackPlayerMap().TrackCount, 4);
  // The order is that of the archive. lead.mp3 is passed over without using up a track, so
  // bass.wav is track 2, on player 3.
  EXPECT_EQ(Calls("LoadZipEntry"), (Strings{"LoadZipEntry(1,band.tmt,archivepass,drums.mp3)", "LoadZipEntry(3,band.tmt,archivepass,bass.wav)",
                                   "LoadZipEntry(4,band.tmt,archivepass,keys.mp3)"}));
  EXPECT_EQ(MultitrackTrack()[0].TrackPath, main);
  EXPECT_EQ(MultitrackTrack()[0].TrackName, "lead.mp3");
  EXPECT_EQ(MultitrackTrack()[2].TrackName, "bass.wav");
  EXPECT_EQ(MultitrackPath(), tmt);
  std::ifstream extracted(main, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(extracted), {}), "main");
  for (const char* file : {"_tmtheader.h", "tmt_syn.ttx", "cover.jpg"})
    EXPECT_TRUE(std::filesystem::exists(Paths().TempFolderPath + "/" + file)) << file;
  EXPECT_TRUE(dialogs.texts.empty());
}

// Names from the archive and its header stay one file name in the work folder.
TEST_F(MultitrackTest, NamesFromTheArchiveStayInTheWorkFolder) {
  // The archive below is built without a password, so none may be set when it is opened.
  Settings().MultitrackArchivePassword.clear();
  // Archive() adds files from disk under their own names; AddFile takes any entry name, which the
  // names with ".." need.
  cZipArchive zip;
  for (const auto& [entry, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"../../_tmtheader.h", Header("../../escape.mp3")},
           {"../../escape.mp3", "main"},
           {"/etc/cover.jpg", "JPG"},
           {"x.mp3", "x"}}) {
    ASSERT_TRUE(zip.AddFile(ZipBytes(bytes.begin(), bytes.end()), entry));
  }
  ASSERT_TRUE(zip.CompressArchive(dir.Path("evil.tmt")));
  const std::string main = LoadMultitrack(dir.Path("evil.tmt"), true);
  EXPECT_EQ(main, Paths().TempFolderPath + "/escape.mp3");
  EXPECT_TRUE(std::filesystem::exists(Paths().TempFolderPath + "/cover.jpg"));
  std::vector<std::string> top;
  // Entries are unpacked in a folder inside TMP, so "../../" followed from there would end in the
  // folder listed here.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (Strings{"TMP", "evil.tmt"})) << "nothing is written beside the work folder";
  // x.mp3 and the main track. The count also shows that the header was found, although its entry
  // name holds folders.
  EXPECT_EQ(MultitrackPlayerMap().TrackCount, 2);
}

// A damaged archive, one without entries and one whose main track is missing are refused;
// a folder multitrack takes the other MP3 and WAV files beside the main one.
TEST_F(MultitrackTest, RefusedArchivesAndFolderTracks) {
  // The first file cannot be opened as an archive; the second opens, but its header names a track
  // it does not hold. Both end in the same single message.
  for (const std::string& bad : {dir.Write("bad.tmt", "not a zip"),
                                 Archive("nomain.tmt", {{"_tmtheader.h", Header("gone.mp3")}, {"a.mp3", "a"}})}) {
    dialogs.texts.clear();
    EXPECT_EQ(LoadMultitrack(bad, true), "");
    EXPECT_EQ(dialogs.texts, Strings{"Invalid TMT file!"}) << bad;
  }
  dir.Write("song/main.mp3", "m");
  for (const char* name : {"a.wav", "b.mp3", "c.WAV", "d.mp3", "e.mp3", "notes.txt"}) dir.Write("song/" + std::string(name), "x");
  tracks.log.calls.clear();
  EXPECT_EQ(LoadMultitrack(dir.Path("song/main.mp3"), false), "");
  // Five extra tracks and the main one: notes.txt does not count, c.WAV does despite its capitals.
  EXPECT_EQ(MultitrackPlayerMap().TrackCount, 6);
  EXPECT_EQ(Calls("Load").size(), 5u);
  EXPECT_EQ(MultitrackTrack()[0].TrackName, "main.mp3");
}

// The bands go on once per change of song kind, on tracks 2 to count - 2; outputs take the
// balance of their routing or the track's pan.
TEST_F(MultitrackTest, BandsOnceAndOutputsWithTheirBalance) {
  // Set by hand without loading. A count of 5 covers tracks 2 and 3, which are players 3 and 4,
  // with three bands each.
  MultitrackPlayerMap().TrackCount = 5;
  SetTrackEqBands(false);
  SetTrackEqBands(false);
  EXPECT_EQ(Calls("AddEqBand"), (Strings{"AddEqBand(3,80,36,0)", "AddEqBand(3,1500,24,0)", "AddEqBand(3,10000,24,0)", "AddEqBand(4,80,36,0)",
                                   "AddEqBand(4,1500,24,0)", "AddEqBand(4,10000,24,0)"}));
  SetTrackEqBands(true);
  SetTrackEqBands(true);
  // Six and not twelve: the second removal finds the bands already gone.
  EXPECT_EQ(Calls("RemoveEqBand").size(), 6u);

  // The 1 at index 3 belongs to TrackOutput 2, since the routings are counted from 1.
  Settings().Rout = {0, 0, 0, 1, 0};
  Settings().n2ndtrakAudio = 5;
  MultitrackTrack()[1].TrackOutput = 1;
  MultitrackTrack()[1].TrackPan = 96;
  MultitrackTrack()[2].TrackOutput = 2;
  ApplyTrackOutputs(false);
  EXPECT_TRUE(tracks.log.Has("RoutePlayer(3,5)"));
  // The balances are indexed by player. Track 1 has pan 96, and 96 - 64 = 32; track 2 is on player
  // 3, where the routing overrides its pan.
  EXPECT_EQ(tracks.balances[1], 32.0f) << "output 2 in stereo: the pan";
  EXPECT_EQ(tracks.balances[3], -50.0f) << "output 3 routed to the left";
  tracks.log.calls.clear();
  ApplyTrackOutputs(true);
  ApplyTrackOutputs(true);
  // All 16 players are routed back, whatever the track count; a second restore that did anything
  // would make it 32.
  EXPECT_EQ(Calls("RoutePlayer").size(), 16u);
}

TEST_F(MultitrackTest, TheHeaderNamesTheMainTrack) {
  EXPECT_EQ(TmtMainTrackNameOf(Header("  Lead.mp3 ")), "Lead.mp3");
  // 1024 bytes end just where the name field would begin.
  EXPECT_EQ(TmtMainTrackNameOf(std::string(1024, ' ')), "");
  // 1024 + 255 bytes filled with NUL, so what follows the name must be trimmed as NULs rather than
  // spaces. Byte E9 is é in code page 1252 and becomes C3 A9 in UTF-8.
  std::string nulFilled(1279, '\0');
  nulFilled.replace(1024, 3, "a\xE9.mp3");
  EXPECT_EQ(TmtMainTrackNameOf(nulFilled), "a\xC3\xA9.mp3");
  EXPECT_EQ(ReadTmtMainTrackName(dir.Path("missing.h")), "");
}

}  // namespace
}  // namespace tb::testing
