/*
 * Runs the database window's online sync (upload, mobile upload and download) against a web server
 * inside the test process. The fixture's routes note the posted sync actions in `asked`, keep
 * uploaded bytes in `stored` and serve them back, so a download can follow an upload. The tests
 * steer a run through `serviceUp`, `termsUp`, `stopOnUpload` and the answers set in `box`, then
 * check the order of the actions, the bytes and the last message. Handlers and test bodies share
 * those records, so both reach them under `mutex`.
 */
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "controls/form_dialog.h"
#include "controls/kaw_button.h"
#include "core/http_requests.h"
#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "platform/dao/database.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/sync/sync_quota.h"
#include "songdb/sync/sync_service.h"
#include "songdb/test_support.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_online_sync.h"
#include "songdb/view/database_window.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// What the sync service was asked, in order: the action, the folder and the file's name.
struct Asked {
  std::string action, folder, file;
};

// A sync service of the test's own: it keeps every uploaded file and answers a list request
// with every listed file as missing.
class DatabaseWindowSync : public testing::SongDbTest {
 protected:
  // Order matters here: the paths and the one song row exist before the window loads, the routes
  // are in place before the server starts, and the host, ID and database name are set before
  // `Form_Load` runs.
  DatabaseWindowSync() {
    Paths().TempFolderPath = program.Path("TMP");
    Paths().StoreFolderPath = program.Path("STORE");
    Paths().UserFolderPath = program.path();
    fs::create_directories(Paths().TempFolderPath);
    song = Make("Rock/song.mid", 4000);
    Open()->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (1, 1, 'Song', ?1, 'MID')",
                    {dao::Value(song)});
    service.server.Get("/wu001.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // A service that is down still answers, but with an empty body; the tests thus reach the
      // failed check without a refused connection. The 0042 is the same as the tail of the ID set
      // below.
      res.set_content(!serviceUp ? "" : req.get_param_value("action") == "get_syncro_gb" ? "1|0042" : "10|0042",
                      "text/plain");
    });
    service.server.Post("/wu020.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      const std::string type = req.get_param_value("type");
      // The type becomes part of the recorded action, so emptying the root reads as
      // "empty&type=root" and can't be mistaken for another kind of emptying.
      const std::string action = req.get_param_value("action") + (type.empty() ? "" : "&type=" + type);
      const auto file = req.get_file_value("song");
      asked.push_back({action, req.get_header_value("folder"), fs::path(file.filename).filename().string()});
      // The flag goes up while the upload's request is still open, and the reply is a normal OK
      // all the same. The run therefore has to notice the flag by itself.
      if (action == "upload" && stopOnUpload) StopRequested = true;  // the Stop button, pressed meanwhile
      if (action == "upload") {
        // An upload without a folder header gets a key with a leading slash, such as
        // "/webdb.tb6pro". A second upload to the same key replaces the first.
        stored[req.get_header_value("folder") + "/" + fs::path(file.filename).filename().string()] = file.content;
        res.set_content("OK :1", "text/plain");
      } else if (action == "list" && req.has_param("ext")) {
        // The download's list: every song file the space holds, with its digest.
        downloadList.clear();
        // Splits each key at its last slash, so a folder may itself contain slashes. Keys with the
        // slash at 0 are files of the root, such as the database, and are left out like the
        // store's archive. "Rock_ab12/song.mid" gives "C:\old\song.mid|Rock_ab12|" and the digest
        // of its bytes.
        for (const auto& [key, bytes] : stored) {
          const size_t slash = key.rfind('/');
          if (slash == 0 || key.starts_with("_store/")) continue;
          downloadList += "C:\\old\\" + key.substr(slash + 1) + "|" + key.substr(0, slash) + "|" +
                          fmdhash().HashBytes(std::vector<uint8_t>(bytes.begin(), bytes.end())) + "\r\n";
        }
        res.set_content("OK :dlist.txt", "text/plain");
      } else if (action == "list") {
        replyList.clear();
        std::istringstream lines(file.content);
        // `getline` takes off the line feed but leaves the carriage return, so the last character
        // is cut before "|" and a fresh line end are added.
        for (std::string line; std::getline(lines, line);) replyList += line.substr(0, line.size() - 1) + "|\r\n";
        res.set_content("OK :reply.txt", "text/plain");
      } else {
        res.set_content("OK :0", "text/plain");
      }
    });
    service.server.Get("/tsyncro_terms_en.txt", [this](const httplib::Request&, httplib::Response& res) {
      ++termsFetched;
      // An empty body stands for terms that could not be had; the fetch is counted either way.
      res.set_content(termsUp ? "TERMS OF SERVICE\rBe nice." : "", "text/plain");
    });
    // The pattern holds the ID in upper case, so a request with another ID or another case finds
    // no file here.
    service.server.Get(R"(/tbsync/0123ABCD-0042/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      const std::string name = req.matches[1];
      // Root files are stored under a leading slash but asked for without one: "webdb.tb6pro" is
      // looked up as "/webdb.tb6pro". The two lists are tested first because they are never in
      // `stored`.
      const std::string key = name.find('/') == std::string::npos ? "/" + name : name;
      if (name == "reply.txt") res.set_content(replyList, "text/plain");
      else if (name == "dlist.txt") res.set_content(downloadList, "text/plain");
      else if (stored.count(key)) res.set_content(stored[key], "application/octet-stream");
      else res.status = 404;
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
    CurrentSyncroId() = "0123ABCD-0042";
    DbControls().Data1.DatabaseName = Working();
    w = std::make_unique<DataBaseW>();
    w->Form_Load();
  }
  // Writes n bytes of the fixed test pattern and returns the full path. Tests can compare a
  // transferred file with `Pattern(n)` instead of keeping the original.
  std::string Make(const std::string& relative, size_t n) {
    const std::string path = program.Path(relative);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << net::testing::Pattern(n);
    return path;
  }
  // Returns a copy made under the lock, one "action folder file" string per request. Empty parts
  // keep their spaces, so an action with neither folder nor file ends in two, as in "used  ".
  std::vector<std::string> Actions() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const Asked& a : asked) out.push_back(a.action + " " + a.folder + " " + a.file);
    return out;
  }
  std::string Stored(const std::string& key) {
    std::lock_guard lock(mutex);
    return stored.count(key) ? stored[key] : std::string("(none)");
  }

  net::testing::LocalTestServer service;
  // Guards `asked`, `stored` and the two lists, which the handlers write while a test may read
  // them. The switches and the counter below are atomic, so a test can set or read them without
  // it.
  std::mutex mutex;
  std::vector<Asked> asked;
  std::map<std::string, std::string> stored;
  std::string replyList, downloadList;
  std::atomic<bool> serviceUp{true}, termsUp{false}, stopOnUpload{false};
  std::atomic<int> termsFetched{0};
  std::string song;
  // Declared last and so destroyed first, while the server and the records still exist.
  std::unique_ptr<DataBaseW> w;
};

TEST_F(DatabaseWindowSync, WholeUploadSendsTheDatabaseTheStoreAndTheSongsAfterTheLastQuestion) {
  Make("STORE/a.tcl", 10);
  // Starts at a value the run can't produce, so the 0 expected below proves that the question was
  // really shown.
  size_t askedAtQuestion = 99;
  box.answer = 1;
  box.during = [&] {
    if (box.calls.back().text.rfind("Proceed with loading", 0) == 0) askedAtQuestion = Actions().size();
  };
  w->OnlineSync().SyncroDatabase_Upload();
  EXPECT_EQ(askedAtQuestion, 0u) << "nothing online changes before the last answer";
  // The online folder is the song's folder name plus the first four characters of a digest made
  // from its path.
  const std::string key = "Rock_" + FolderPathMD5(song, false).substr(0, 4);
  // The songs come after the list because the reply to it names the files that the service lacks.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"empty&type=root  ", "upload  webdb.tb6pro",
                                                 "upload _store temp_store.zip", "list  web_input.txt",
                                                 "upload " + key + " song.mid"}));
  EXPECT_EQ(Stored(key + "/song.mid"), net::testing::Pattern(4000));
  // The database copy reads as the working one.
  const std::string copy = program.Path("copy.db");
  // The temporary stream closes at the end of this statement, so the whole copy is on disk before
  // it is opened as a database.
  std::ofstream(copy, std::ios::binary) << Stored("/webdb.tb6pro");
  EXPECT_EQ(Open(copy)->Scalar("SELECT File FROM Songs WHERE ID = 1").AsText(), song);
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.back().text, "Online sync completed!");
  EXPECT_FALSE(w->InfoAndWait().FrameWait->isVisible());
}

TEST_F(DatabaseWindowSync, RefusalsAndFailedChecksChangeNothingOnline) {
  box.answer = 2;  // No to the last question
  w->OnlineSync().SyncroDatabase_Upload();
  EXPECT_TRUE(Actions().empty());

  box.answer = 1;
  serviceUp = false;
  w->OnlineSync().SyncroDatabase_Upload();
  EXPECT_EQ(box.calls.back().text, "Service not avaible or invalid internet connection. Retry later");
  w->OnlineSync().SyncroDatabase_UploadMobile();
  EXPECT_EQ(box.calls.back().text, "Service not avaible or invalid internet connection. Retry later");
  // Passes for an empty record too; what it rules out is any action that would change the online
  // space.
  for (const std::string& a : Actions()) EXPECT_EQ(a, "used  ") << "only the used space is asked";

  // The ID without its dash is refused while the service is still down, and the message is about
  // the ID. Its form is thus checked before the service's answer counts.
  CurrentSyncroId() = "0123ABCD0042";
  const size_t before = Actions().size();
  w->OnlineSync().SyncroDatabase_Upload();
  EXPECT_EQ(box.calls.back().text, "Error: \r\nID_Syncro :0123ABCD0042 is not valid.");
  EXPECT_EQ(box.calls.back().title, "Error!");
  EXPECT_EQ(CurrentSyncroId(), "");
  EXPECT_EQ(Actions().size(), before);
}

// An upload without an ID-SYNCRO, as a refused one leaves it, makes it from the account code
// again before it asks the service.
TEST_F(DatabaseWindowSync, AnUploadLooksUpAMissingSyncId) {
  box.answer = 1;
  serviceUp = false;
  w->OnlineSync().AccountCode = [] { return std::string("4711"); };
  for (auto upload : {&DatabaseOnlineSync::SyncroDatabase_Upload, &DatabaseOnlineSync::SyncroDatabase_UploadMobile}) {
    // Cleared in each round, or the second upload would pass on the ID that the first one made.
    CurrentSyncroId().clear();
    (w->OnlineSync().*upload)();
    EXPECT_EQ(CurrentSyncroId(), MakeSyncroId("4711"));
    EXPECT_EQ(box.calls.back().text, "Service not avaible or invalid internet connection. Retry later");
  }
}

TEST_F(DatabaseWindowSync, MobileUploadEmptiesOnlyTheMobileArea) {
  box.answer = 1;
  w->OnlineSync().SyncroDatabase_UploadMobile();
  const std::vector<std::string> actions = Actions();
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "empty&type=root  "), 0);
  // Gives the position of an action in the record. One that was never sent gets the record's size,
  // which is past every real position.
  const auto at = [&](const std::string& a) { return std::find(actions.begin(), actions.end(), a) - actions.begin(); };
  EXPECT_LT(at("used  "), at("empty_mobile  "));
  EXPECT_LT(at("empty_mobile  "), at("upload _mobile_files_ TamboroGold_DB.dbex"));
  EXPECT_LT(at("upload _mobile_files_ songlists.cfg"), at("clean_mobile  web_input.txt"));
  EXPECT_LT(at("list  web_input.txt"), at("upload _mobile_files_/list01 song.mid"));
  // Needed because of that: a song upload that never happened would still satisfy the comparison
  // above.
  EXPECT_LT(at("upload _mobile_files_/list01 song.mid"), static_cast<long>(actions.size()));
  EXPECT_EQ(Stored("_mobile_files_/list01/song.mid"), net::testing::Pattern(4000));
  EXPECT_EQ(box.calls.back().text, "Online sync completed!");
}

TEST_F(DatabaseWindowSync, TermsAreAskedUntilAcceptedOnceARun) {
  box.answer = 2;  // No to the upload's last question
  w->OnlineSync().CmdUpload_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Warning!");
  EXPECT_EQ(termsFetched, 1);

  // The terms window: ticked and confirmed once it shows.
  termsUp = true;
  // The click below blocks in the modal terms window, whose event loop keeps this timer running.
  // It looks every 10 ms, so it doesn't matter when the window appears.
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<FormDialog*>(QApplication::activeModalWidget())) {
      dialog->Check1->setChecked(true);
      dialog->CommandOK->click();
    }
  });
  accept.start(10);
  w->OnlineSync().CmdUpload_Click();
  EXPECT_EQ(termsFetched, 2);
  EXPECT_EQ(box.calls.back().text.rfind("Proceed with loading", 0), 0u) << "the upload ran";
  EXPECT_FALSE(w->OnlineSync().CmdUpload->isHidden() || w->OnlineSync().CmdUploadMobile->isHidden()) << "the buttons come back";
  w->OnlineSync().CmdUploadMobile_Click();
  EXPECT_EQ(termsFetched, 2) << "accepted terms are not asked again";
  // The upload answered with No asks nothing of this route, so what is recorded here comes from
  // the mobile upload.
  EXPECT_TRUE(Actions().size() > 0);
}

TEST_F(DatabaseWindowSync, AStopWhileTheDatabaseGoesEndsTheRun) {
  box.answer = 1;
  stopOnUpload = true;
  w->OnlineSync().SyncroDatabase_Upload();
  // Neither the store's archive nor the list follows the database once the stop is seen.
  EXPECT_EQ(Actions().back(), "upload  webdb.tb6pro");
  EXPECT_EQ(box.calls.back().text, "Error: \r\nUSER ABORTED");
  // The flag is program-wide and would otherwise stay up for the next test.
  StopRequested = false;
}

// The other station: what went up comes down over an emptied database, below the sync folder.
TEST_F(DatabaseWindowSync, WhatWentUpComesDownOnAnotherStation) {
  Make("STORE/a.tcl", 10);
  box.answer = 1;
  w->OnlineSync().SyncroDatabase_Upload();
  ASSERT_EQ(box.calls.back().text, "Online sync completed!");
  const std::string key = "Rock_" + FolderPathMD5(song, false).substr(0, 4);
  // The File column is left out of the comparison because the song's path differs on the second
  // station.
  const std::string fields = "SELECT group_concat(ID || ';' || Title || ';' || Type) FROM Songs";
  const std::string uploaded = testing::Sqlite3(Working(), fields);

  Open()->Execute("DELETE FROM Songs");
  w->RefreshList("");
  // With the local files gone, the bytes compared at the end can only have come from the server.
  fs::remove(song);
  fs::remove(program.Path("STORE/a.tcl"));
  Settings().tsynpath = program.Path("station2");
  box.calls.clear();
  // No to the backup question, the ID typed in lower case.
  box.during = [this] { box.answer = box.calls.back().inputBox ? 1 : 2; };
  // The download route matches upper case alone, so the run completes only if its requests carry
  // the ID in that form.
  box.typed = "0123abcd-0042";
  w->OnlineSync().CmdDownload_Click();
  box.during = nullptr;
  ASSERT_GE(box.calls.size(), 3u);
  EXPECT_EQ(box.calls[0].text, "It is recommended to back up the current database\r\nDo you want to save the current database now?");
  EXPECT_EQ(box.calls[1].title, "Download web database");
  EXPECT_EQ(box.calls[1].input, "0123ABCD-0042");
  EXPECT_EQ(box.calls.back().text, "Online sync completed!");

  EXPECT_EQ(testing::Sqlite3(Working(), fields), uploaded);
  const std::string local = program.Path("station2/IMPORTED SONGS/" + key + "/song.mid");
  EXPECT_EQ(testing::Sqlite3(Working(), "SELECT File FROM Songs"), local);
  EXPECT_EQ(testing::ReadBytes(local), net::testing::Pattern(4000));
  EXPECT_EQ(testing::ReadBytes(program.Path("STORE/a.tcl")), net::testing::Pattern(10));
  EXPECT_FALSE(w->OnlineSync().CmdDownload->isHidden());
  EXPECT_FALSE(w->InfoAndWait().FrameWait->isVisible());
}

TEST_F(DatabaseWindowSync, TheDownloadTakesOnlyAnIdOfItsForm) {
  // Thirteen characters, as many as in "0123ABCD-0042", but without the dash: the right length
  // alone is not enough.
  box.typed = "0123ABCD0042X";
  box.during = [this] { box.answer = box.calls.back().inputBox ? 1 : 2; };
  w->OnlineSync().CmdDownload_Click();
  EXPECT_EQ(box.calls.back().text, "ID_SYNCRO 0123ABCD0042X is not valid!");
  EXPECT_EQ(box.calls.back().title, "Info");
  box.calls.clear();
  box.during = [this] { box.answer = 2; };  // Cancel in the ID box
  w->OnlineSync().CmdDownload_Click();
  // The backup question and the ID box, and no message after them: a cancelled box ends the
  // download quietly.
  EXPECT_EQ(box.calls.size(), 2u);
  box.during = nullptr;
  EXPECT_TRUE(service.Targets().empty()) << "nothing asked of the service";
  EXPECT_EQ(SongCount(), 1);
}

}  // namespace
}  // namespace tb
