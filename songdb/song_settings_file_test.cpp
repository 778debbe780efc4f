/*
 * Checks how stored song settings are decoded, laid out in bytes and written to named files. The
 * first tests build a StoredSongSettings, convert it and compare exact values or byte ranges; the
 * later ones write real files and read them back. The fixture points the shared TMP path into a
 * temporary folder and resets the paths afterwards, so tests that write files must use it.
 */
#include "songdb/song_settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "core/named_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using ::testing::Each;

// Copies n bytes starting at the given offset; the caller must keep at + n within the vector,
// which is why the tests assert the size first.
std::vector<uint8_t> Bytes(const std::vector<uint8_t>& all, size_t at, size_t n) {
  return {all.begin() + long(at), all.begin() + long(at + n)};
}

// UTF-16LE of an ASCII text.
std::vector<uint8_t> Wide(const std::string& ascii) {
  std::vector<uint8_t> out;
  for (char c : ascii) {
    out.push_back(uint8_t(c));
    out.push_back(0);
  }
  return out;
}

// The folder member is constructed before the constructor body runs, so its path is ready there.
// The fixture sets the TMP path without creating that folder, leaving this to the first write.
class SongSettingsFileTest : public ::testing::Test {
 protected:
  SongSettingsFileTest() { Paths().TempFolderPath = (fs::path(docs.path()) / "TMP").string(); }
  ~SongSettingsFileTest() override { Paths().reset(); }
  tb::testing::TempFolder docs{"tb_song_settings"};
};

// The song is not MIDI, so 95 is taken directly as a percentage and a transposition of -2 becomes
// 98. Both links are usable, which makes the order of preference visible, and the upper-case
// extension shows that matching ignores case while the name keeps its own.
TEST_F(SongSettingsFileTest, ASongLinkedToAPdfInBothLayouts) {
  StoredSongSettings stored;
  stored.transposition = -2;
  stored.TempoP = 95;
  stored.volume = 80;
  stored.linkedMedia = "/songs/pages/Page One.PDF";
  stored.linkedText = "/songs/words.txt";
  const SongSettingsRecord record = SongSettingsFromStored(stored);

  const std::vector<uint8_t> now = SongSettingsBytes(record, false);
  ASSERT_EQ(now.size(), 6360u);
  EXPECT_THAT(Bytes(now, 0, 3), ::testing::ElementsAre(98, 95, 80));
  EXPECT_THAT(Bytes(now, 3, 16), Each(100));
  // These are the starts of the program, bank A, bank B, pan, reverb and chorus blocks, unset for
  // a song of this kind.
  for (size_t at : {19, 35, 51, 2120, 2136, 2152}) EXPECT_THAT(Bytes(now, at, 16), Each(255)) << at;
  EXPECT_THAT(Bytes(now, 67, 5), Each(0));
  const std::vector<uint8_t> linked = Wide("%linked_file%\\Page One.PDF");
  EXPECT_EQ(Bytes(now, 72, linked.size()), linked) << "the picture or PDF before the text";
  // The mark and name take 26 characters or 52 bytes, so the remaining 1996 bytes of the field
  // must be zero.
  EXPECT_THAT(Bytes(now, 72 + linked.size(), 2048 - linked.size()), Each(0));
  EXPECT_THAT(Bytes(now, 2168, 80), Each(255));
  EXPECT_THAT(Bytes(now, 2248, 6360 - 2248), Each(0));

  const std::vector<uint8_t> old = SongSettingsBytes(record, true);
  ASSERT_EQ(old.size(), 2120u);
  EXPECT_EQ(Bytes(old, 0, 72), Bytes(now, 0, 72));
  EXPECT_THAT(Bytes(old, 72, 2048), Each(0));
}

// Short fields are used on purpose: channels past their end must fall back just like a stored 255.
TEST_F(SongSettingsFileTest, TheMixerValuesOfAMidiSongComeFromItsStoredBytes) {
  StoredSongSettings stored;
  stored.midiOrKar = true;
  stored.TempoP = 114;
  stored.Tempo = 120;  // 95 %
  stored.TrackVol = std::string("\x50\xFF\x7F", 3);       // 80, not set, 127; the rest missing
  // The explicit length matters because the text contains a zero byte, which would otherwise end
  // it. The five bytes decode to 0, 0, 255, 253 and 9.
  stored.TrackPCG = std::string("\x01\x00\xFF\xFE\x0A", 5);
  // Sixteen ones fill bank A and decode to 0; the seventeenth byte, 3, is the first of bank B and
  // decodes to 2.
  stored.trackBANK = std::string(16, '\x01') + std::string("\x03", 1);
  stored.TrackPan = std::string("\x40\xFF", 2);
  // Just 3 and 10 take effect: " x" holds no number, and 17 and 0 are outside the channel range.
  stored.ChOff = "3,10, x,17,0";
  stored.linkedText = "/songs/words.TXT";
  const SongSettingsRecord r = SongSettingsFromStored(stored);
  EXPECT_EQ(r.tempo, 95);
  EXPECT_EQ(r.volume, 100) << "nothing stored";
  EXPECT_THAT(std::vector<int>(r.channelVolumes.begin(), r.channelVolumes.begin() + 11),
              ::testing::ElementsAre(80, 100, 0, 100, 100, 100, 100, 100, 100, 0, 100));
  EXPECT_THAT(std::vector<int>(r.programs.begin(), r.programs.begin() + 6),
              ::testing::ElementsAre(0, 0, 255, 253, 9, 255));
  EXPECT_THAT(r.bankA, Each(0));
  EXPECT_EQ(r.bankB[0], 2);
  EXPECT_EQ(r.bankB[1], 255);
  EXPECT_EQ(r.pans[0], 64);
  EXPECT_EQ(r.pans[1], 255);
  EXPECT_THAT(r.choruses, Each(255));
  EXPECT_EQ(r.linkedFile, "words.TXT") << "the text when no picture or PDF is linked";

  // Another kind of song keeps every channel unset, and a tempo without a file tempo is 100.
  stored.midiOrKar = false;
  // The same stored values are reused, so 114 now reads as a percentage and the mixer bytes still
  // present must be ignored.
  stored.linkedMedia = "/videos/clip.mp4";
  stored.linkedText = "/songs/words.rtf";
  const SongSettingsRecord audio = SongSettingsFromStored(stored);
  EXPECT_EQ(audio.tempo, 114);
  EXPECT_THAT(audio.channelVolumes, Each(100));
  EXPECT_THAT(audio.programs, Each(255));
  EXPECT_EQ(audio.linkedFile, "") << "a video is no picture, an RTF no TXT";
  stored.midiOrKar = true;
  stored.Tempo = 0;
  EXPECT_EQ(SongSettingsFromStored(stored).tempo, 100);
  stored.TempoP.reset();
  EXPECT_EQ(SongSettingsFromStored(stored).tempo, 100);
}

// Needs no fixture, as nothing is written. NaN must be caught before the byte conversion, while
// plain infinity can still be clamped to 255.
TEST(SongSettingsFromStored, ATempoThatIsNoNumberKeepsTheDefault) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  StoredSongSettings stored;
  stored.midiOrKar = true;
  stored.TempoP = inf;  // infinity over infinity
  stored.Tempo = inf;
  EXPECT_EQ(SongSettingsFromStored(stored).tempo, 100);
  stored.midiOrKar = false;
  stored.TempoP = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(SongSettingsFromStored(stored).tempo, 100);
  stored.TempoP = inf;
  EXPECT_EQ(SongSettingsFromStored(stored).tempo, 255) << "a number past the byte's range is its top";
}

TEST_F(SongSettingsFileTest, TheFileGoesToTmpOrItsFolderAndASecondWriteReplacesIt) {
  SongSettingsFileNames names;
  SongSettingsRecord record;
  record.transpose = 103;
  const std::string path = WriteSongSettingsFile("/music/a.kar", "_05", "", false, record, names);
  EXPECT_EQ(path, Paths().TempFolderPath + "/a.kar_05.tls");
  record.transpose = 97;
  // The same names object recognises the song and returns the same path, so this write replaces
  // the first file instead of getting "~2".
  EXPECT_EQ(WriteSongSettingsFile("/music/a.kar", "_05", "", false, record, names), path);
  const std::string bytes = tb::testing::ReadBytes(path);
  ASSERT_EQ(bytes.size(), 6360u) << "one record, never two";
  EXPECT_EQ(bytes[0], 97);

  const std::string compat = Paths().TempFolderPath + "/compat";
  const std::string old = WriteSongSettingsFile("/music/a.kar", "_05", compat, true, record, names);
  EXPECT_EQ(old, compat + "/a.kar_05.tls");
  EXPECT_EQ(tb::testing::ReadBytes(old).size(), 2120u);
  // The parent folder "no" does not exist, so creating "such" fails; the filesystem error derives
  // from std::system_error.
  EXPECT_THROW(WriteSongSettingsFile("/music/a.kar", "_05", docs.path() + "/no/such", false,
                                     record, names),
               std::system_error)
      << "one level of folder is made, no more";
}

// Names depend on the order of the first requests: /pop takes the plain name, /rock gets "~2" and
// /jazz "~3".
TEST_F(SongSettingsFileTest, SongsOfOneNameFromTwoFoldersKeepFilesOfTheirOwn) {
  SongSettingsFileNames names;
  SongSettingsRecord first, second, third;
  first.transpose = 101;
  second.transpose = 102;
  third.transpose = 103;
  const std::string a = WriteSongSettingsFile("/pop/song.kar", "_05", "", false, first, names);
  const std::string b = WriteSongSettingsFile("/rock/song.kar", "_05", "", false, second, names);
  const std::string c = WriteSongSettingsFile("/jazz/song.kar", "_05", "", false, third, names);
  // The suffix is part of the name, so "_06" starts with a free plain name even for a song that
  // was numbered under "_05".
  const std::string other = WriteSongSettingsFile("/rock/song.kar", "_06", "", false, second, names);
  EXPECT_EQ(fs::path(a).filename(), "song.kar_05.tls") << "the usual name for the first";
  EXPECT_EQ(fs::path(b).filename(), "song.kar_05~2.tls");
  EXPECT_EQ(fs::path(c).filename(), "song.kar_05~3.tls");
  EXPECT_EQ(fs::path(other).filename(), "song.kar_06.tls") << "another list, another name";
  // Read back after all the writes, so a file overwritten by a later song would show the wrong
  // transposition.
  EXPECT_EQ(tb::testing::ReadBytes(a)[0], 101);
  EXPECT_EQ(tb::testing::ReadBytes(b)[0], 102);
  EXPECT_EQ(tb::testing::ReadBytes(c)[0], 103);
  // Each song keeps its name in the other layout's folder too.
  const std::string compat = Paths().TempFolderPath + "/compat";
  // The target folder plays no part in choosing the name, so the remembered "~2" is used although
  // the plain name is still free in compat.
  EXPECT_EQ(fs::path(WriteSongSettingsFile("/rock/song.kar", "_05", compat, true, second, names))
                .filename(),
            "song.kar_05~2.tls");
}

}  // namespace
}  // namespace tb
