/*
 * Exercises the list build and the upload against real files in a test folder, a test database and
 * a local HTTP server. The SyncFileList fixture creates files and records, refreshes the grid and
 * compares the resulting path and target pairs in order. SyncSend builds on it with a server that
 * stores what it receives and gives a preset answer, so retries, quota and stop can be checked
 * without real waiting. Dialog boxes are recorded, which lets the tests read their titles and
 * texts.
 */
#include "songdb/sync/sync_file_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_path.h"
#include "songdb/database_window_options.h"
#include "songdb/song_events_file.h"
#include "songdb/test_support.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs that the list checks depend on.
std::string FileText(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

class SyncFileList : public testing::SongDbTest {
 protected:
  // Points the program-wide paths at the test's own folder, so web_input.txt and the video link
  // files land there and tsynpath has a known value.
  SyncFileList() {
    std::string name;
    dbw::DBOpzioniDefault(name);
    DbControls().Data1.DatabaseName = Working();
    Paths().TempFolderPath = program.path();
    Settings().tsynpath = program.Path("sync");
  }
  // A file of n bytes below the test's folder; its path.
  std::string Make(const std::string& relative, size_t n = 3000) {
    const std::string path = program.Path(relative);
    // An ofstream does not create folders, so the parents must exist first.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << net::testing::Pattern(n);
    return path;
  }
  // The file name is stored unchecked, so a record can name a missing file or a web address.
  void Insert(int64_t id, int list, const std::string& file, const std::string& type, const std::string& media = "",
              const std::string& text = "") {
    Open()->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type, Media, TextFile) VALUES (?1, ?2, 'T', ?3, ?4, ?5, ?6)",
                    {dao::Value(id), dao::Value(int64_t{list}), dao::Value(file), dao::Value(type), dao::Value(media),
                     dao::Value(text)});
  }
  // Repeats the rule of SyncFolderKey, so the tests check where the key is used and not the digest
  // itself.
  std::string Key(const std::string& path) { return "_" + FolderPathMD5(path, false).substr(0, 4); }
  // The default limit of 1048576 KB, or 1 GB, is far above any file made here, so nothing is
  // refused unless a test lowers it.
  SyncFileListBuild Build(SyncListMode mode, int64_t largestKb = 1 << 20) {
    // Loads the records inserted since the grid was last filled; an upload or mobile build does
    // not refresh the grid itself.
    grid.RefreshList("");
    return BuildSyncFileList(grid, mode, largestKb);
  }

  testing::RecordingDialogBox box;
  // Constructed before the constructor body sets DatabaseName, so the records are read only once
  // Build refreshes the grid.
  dbw::DatabaseGrid grid{DbControls().Data1};
};

using Files = std::vector<std::pair<std::string, std::string>>;
// Pairs can be compared as a whole, order included, and are printed readably when a check fails.
Files Listed(const SyncFileListBuild& b) {
  Files out;
  for (const SyncListFile& f : b.files) out.emplace_back(f.path, f.target);
  return out;
}

TEST_F(SyncFileList, UploadListsSongsTheirCompanionsAndLinkedFiles) {
  const std::string song = Make("Rock/song.mid", 5000);
  const std::string cdg = Make("Rock/song.cdg", 2048);
  const std::string picture = Make("Pictures/cover.jpg", 100);
  std::vector<TimedSongEvent> events(2);
  events[0].Kind = 5;
  events[0].Data = picture;
  events[1].Kind = 8;
  // This sample is never created, so it must turn up among the invalid files.
  events[1].Data = program.Path("Samples/gone.wav");
  ASSERT_TRUE(SaveSongEvents(song + ".tevn", events));
  const std::string imported = Make("sync/IMPORTED SONGS/old.kar", 1024);
  // Only a.wav gets a record; b.mp3 must be found by scanning its folder.
  const std::string wav1 = Make("Band/a.wav", 1024), wav2 = Make("Band/b.mp3", 1024);
  const std::string media = Make("media/clip.mp4", 10), text = Make("text/words.txt", 10);
  Insert(1, 1, song, "MID", media, text);
  Insert(2, 1, imported, "KAR");
  Insert(3, 1, wav1, "TMT");
  // A web address is not a file on disk, so an upload lists nothing for this record.
  Insert(4, 1, "https://video.example/v", "YTB");
  // The song is missing and is silently left out, but its text is listed again: duplicates between
  // records are kept.
  Insert(5, 1, program.Path("Rock/missing.mid"), "MID", "", text);

  const SyncFileListBuild b = Build(SyncListMode::Upload);
  const std::string rock = "Rock" + Key(song);
  // Follows the order of the calls: the song, its events file, the linked picture, the cdg, then
  // media and text. Both Band tracks carry the key of wav1, the record's path.
  const Files expected = {{song, rock},
                          {song + ".tevn", rock},
                          {picture, "_tevn_linked_files_/Pictures"},
                          {cdg, rock},
                          {media, "_media"},
                          {text, "_text"},
                          {imported, "IMPORTED SONGS"},
                          {wav1, "_tmt_files_/Band" + Key(wav1)},
                          {wav2, "_tmt_files_/Band" + Key(wav1)},
                          {text, "_text"}};
  EXPECT_EQ(Listed(b), expected);
  // The events file is tiny; the event-linked picture is not counted.
  EXPECT_EQ(b.estimateKb, 4 + 2 + 0 + 0 + 0 + 1 + 1 + 1 + 0);
  EXPECT_EQ(b.invalidFiles, std::vector<std::string>{program.Path("Samples/gone.wav")});
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "1 invalid files");

  std::string lines;
  for (const auto& [path, target] : expected) lines += path + "|" + target + "\r\n";
  EXPECT_EQ(FileText(program.Path("web_input.txt")), lines);
}

TEST_F(SyncFileList, FilesAboveTheLargestAreRefusedAndTheFirstTwentyShown) {
  // Counting from 100 to 124 keeps the names in order, with 119 as the twentieth. Each file has
  // 2048 bytes, or 2 KB, which is above the limit of 1.
  for (int i = 0; i < 25; ++i) Insert(i + 1, 1, Make("Big/" + std::to_string(100 + i) + ".mid", 2048), "MID");
  // 1000 bytes round down to 0 KB, so this file passes and adds nothing to the estimate.
  Insert(30, 1, Make("Big/small.mid", 1000), "MID");
  const SyncFileListBuild b = Build(SyncListMode::Upload, 1);
  EXPECT_EQ(b.files.size(), 1u);
  EXPECT_EQ(b.estimateKb, 0);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "25 invalid files");
  const std::string& shown = box.calls[0].text;
  EXPECT_NE(shown.find("119.mid\r\n..other 5 files ..."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("120.mid"), std::string::npos);
}

TEST_F(SyncFileList, DownloadListsWhatTheRecordsNameWithoutKeysOrSizes) {
  const std::string song = Make("Rock/song.mid");
  // The cdg and the events file exist on disk, yet a download must not list them.
  Make("Rock/song.cdg");
  Make("Rock/song.mid.tevn", 10);
  Insert(1, 1, song, "MID", "/gone/clip.mp4", "/gone/words.txt");
  // The folder does not exist here, so the record yields just its own path, with the backslash
  // target.
  Insert(2, 1, "/gone/Band/a.wav", "TMT");
  Insert(3, 1, "/gone/Rock/away.mid", "MID");
  const SyncFileListBuild b = Build(SyncListMode::Download);
  const Files expected = {{song, "Rock"},
                          {"/gone/clip.mp4", "_media"},
                          {"/gone/words.txt", "_text"},
                          {"/gone/Band/a.wav", "_tmt_files_\\Band"},
                          {"/gone/Rock/away.mid", "Rock"}};
  EXPECT_EQ(Listed(b), expected);
  EXPECT_EQ(b.estimateKb, 0);
  // Files absent from the disk are expected in a download and are not reported as invalid.
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(SyncFileList, MobileListsSongsByListAndPicturesBeforeTexts) {
  const std::string song = Make("Rock/song.mp3", 3072), cdg = Make("Rock/song.cdg", 1024);
  const std::string jpg = Make("pics/p.jpg", 10), txt = Make("texts/t.txt", 10);
  // Has both a picture and a text, so only the picture may be listed; the next record has a text
  // alone and keeps it.
  Insert(1, 5, song, "MP3", jpg, txt);
  Insert(2, 12, Make("Other/x.txt", 10), "TXT", "", txt);
  Insert(3, 7, Make("Other/y.tmt", 10), "TMT");
  // XYZ is not among the song types, so this record must leave no entry.
  Insert(4, 7, Make("Other/z.xyz", 10), "XYZ");
  Insert(5, 3, "https://video.example/watch?v=abc", "YTB");
  const SyncFileListBuild b = Build(SyncListMode::Mobile);
  // Six files with known paths and the link file, whose name is chosen elsewhere; it is checked by
  // its extension and then removed before the comparison.
  ASSERT_EQ(b.files.size(), 7u);
  // The video link travels as the link file written for it.
  EXPECT_EQ(fs::path(b.files.back().path).extension(), ".ytb");
  EXPECT_EQ(b.files.back().target, "_mobile_files_/list03");
  EXPECT_TRUE(fs::exists(b.files.back().path));
  const Files expected = {{song, "_mobile_files_/list05"},
                          {cdg, "_mobile_files_/list05"},
                          {jpg, "_mobile_files_/list99"},
                          {program.Path("Other/x.txt"), "_mobile_files_/list12"},
                          {txt, "_mobile_files_/list99"},
                          {program.Path("Other/y.tmt"), "_mobile_files_/list07"}};
  Files songs = Listed(b);
  songs.pop_back();
  EXPECT_EQ(songs, expected);
  // The mp3 gives 3 KB plus the extra one, and its cdg gives 1 without an extra. The text song,
  // the tmt and the link file round to 0 and count 1 each; the picture and linked text add
  // nothing.
  EXPECT_EQ(b.estimateKb, (3 + 1) + 1 + (0 + 1) + (0 + 1) + (0 + 1));
}

TEST_F(SyncFileList, AListThatCannotBeWrittenIsReported) {
  Insert(1, 1, Make("Rock/song.mid"), "MID");
  // The parent folder does not exist, so writing web_input.txt fails while the song itself can
  // still be listed.
  Paths().TempFolderPath = program.Path("no/such/folder");
  const SyncFileListBuild b = Build(SyncListMode::Upload);
  EXPECT_EQ(b.files.size(), 1u) << "the list stands as built";
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title.rfind("Error #", 0), 0u);
  // The box names the last file handled, here the only one.
  EXPECT_NE(box.calls[0].text.find(program.Path("Rock/song.mid")), std::string::npos) << box.calls[0].text;
}

// The sync service's transfer page: stores what it is sent, answers as told.
class SyncSend : public SyncFileList {
 protected:
  SyncSend() {
    service.server.Post("/wu020.php", [this](const httplib::Request& req, httplib::Response& res) {
      // The server answers on a thread of its own, so the lock guards both the answer and the
      // stored files.
      std::lock_guard lock(mutex);
      received.emplace_back(req.get_header_value("folder"), req.get_file_value("song").content);
      res.set_content(answer, "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
    context.transfer = {"0123ABCD-0042", "42", {}, {}, &stop};
    context.quotaMb = 100;
    context.listed = &listed;
    // Notes the pause instead of sleeping, so the time-out test does not take fifteen seconds.
    context.retryPause = [this](int32_t ms) { pauses.push_back(ms); };
  }
  void Answer(const std::string& text) {
    std::lock_guard lock(mutex);
    answer = text;
  }
  std::vector<std::pair<std::string, std::string>> Received() {
    std::lock_guard lock(mutex);
    return received;
  }

  net::testing::LocalTestServer service;
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> received;
  // 12 MB in use, well below the quota of 100 set in the constructor.
  std::string answer = "OK :12";
  std::atomic<bool> stop{false};
  std::vector<SyncListFile> listed;
  std::vector<int32_t> pauses;
  SyncSendContext context;
};

TEST_F(SyncSend, SendsListedFilesWhoseOnlineCopyIsMissingOrDiffers) {
  const std::string a = Make("Rock/a.mid", 700000), b = Make("Rock/b.mid", 10), c = Make("Rock/c.mid", 20);
  const std::string unlisted = Make("secret/key.pem", 30);
  // The last entry is listed but was never created, so it is skipped for lack of a file.
  listed = {{a, "Rock_1"}, {b, "Rock_1"}, {c, "Rock_1"}, {program.Path("gone.mid"), "Rock_1"}};
  std::string md5b = MD5Hash().HashFile(b);
  // Lower case here shows that the digests are compared without regard to case.
  for (char& ch : md5b) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::vector<std::string> captions;
  context.caption = [&](const std::string& text) { captions.push_back(text); };
  // Seven lines, but the last has no CR LF and is not parsed, which is why the captions say "of
  // 6". The unlisted file and the path with another target must not be sent.
  const std::string reply = a + "|Rock_1|\r\n" + b + "|Rock_1|" + md5b + "\r\n" + c + "|Rock_1|ffff\r\n" +
                            program.Path("gone.mid") + "|Rock_1|\r\n" + unlisted + "|Rock_1|\r\n" + c +
                            "|elsewhere|\r\n" + b + "|Rock_1|";
  EXPECT_EQ(SendSyncFileList(reply, context), "OK ");
  const auto got = Received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::make_pair(std::string("Rock_1"), FileText(a)));
  EXPECT_EQ(got[1], std::make_pair(std::string("Rock_1"), FileText(c)));
  // The total counts all parsed lines, while only listed files that exist get a caption; b has one
  // although its digest matches and it is not sent.
  EXPECT_EQ(captions, (std::vector<std::string>{"Upload 1 of 6 : " + a, "Upload 2 of 6 : " + b,
                                                 "Upload 3 of 6 : " + c}));
  EXPECT_EQ(SendSyncFileList("", context), "OK ");
}

TEST_F(SyncSend, TimeOutsAreRetriedThreeTimesThenReported) {
  const std::string a = Make("Rock/a.mid", 10);
  listed = {{a, "Rock_1"}};
  Answer("Operation timed out after 30000 milliseconds");
  const std::string result = SendSyncFileList(a + "|Rock_1|\r\n", context);
  EXPECT_EQ(result, "Error while send files list :\r\n" + answer + "\r\n" + a);
  // One first try and three retries, with a pause before each retry.
  EXPECT_EQ(Received().size(), 4u);
  EXPECT_EQ(pauses, (std::vector<int32_t>{5000, 5000, 5000}));
}

TEST_F(SyncSend, FullDiskBrokenLinesAndStopEndTheRun) {
  const std::string a = Make("Rock/a.mid", 10), b = Make("Rock/b.mid", 10);
  listed = {{a, "Rock_1"}, {b, "Rock_1"}};
  // One MB above the quota of 100: the transfer succeeds, and the run still ends with the
  // disk-full text.
  Answer("OK :101");
  EXPECT_EQ(SendSyncFileList(a + "|Rock_1|\r\n", context),
            "Error while send files list :\r\n" + OnlineDiskFullText(100) + "\r\n" + a);

  Answer("OK :1");
  // The empty target must be listed too, or the line would be skipped before its missing third
  // field is noticed.
  listed.push_back({a, ""});
  const std::string broken = SendSyncFileList(a + "|\r\n", context);
  EXPECT_EQ(broken.rfind("Error while send files list :a line", 0), 0u) << broken;

  // The Stop button, pressed while the first file is in hand.
  const std::string c = Make("Rock/c.mid", 20);
  listed.push_back({c, "Rock_1"});
  // The caption is set before the transfer, so the flag is already up when the first file's turn
  // ends.
  context.caption = [&](const std::string&) { stop = true; };
  EXPECT_EQ(SendSyncFileList(a + "|Rock_1|\r\n" + c + "|Rock_1|\r\n", context), "USER ABORTED");
  for (const auto& r : Received()) EXPECT_NE(r.second, FileText(c)) << "the next file is not sent";
}

}  // namespace
}  // namespace tb
