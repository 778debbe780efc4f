/*
 * Runs the sync options dialog against a local HTTP server that answers the quota and transfer
 * requests with texts the tests choose, while a recording message box keeps what the dialog says.
 * A test sets the replies, calls Open, which loads and shows a new window, then calls the click
 * handlers directly. It checks the labels, the bar, the stored folder and the list of requests
 * sent. Replies have to be set before Open, since the loading already asks for the quota and the
 * used space.
 */
#include "songdb/view/formtsyncro.h"

#include <QLabel>
#include <QTest>

#include <filesystem>
#include <mutex>

#include "cmake/reference_image.h"
#include "controls/dialog_test_support.h"
#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/sync/sync_service.h"
#include "songdb/test_support.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class SyncOptionsWindow : public testing::SongDbTest {
 protected:
  // Both handlers are registered before the server starts, and the settings point at it before a
  // window is built.
  SyncOptionsWindow() {
    service.server.Get("/wu001.php", [this](const httplib::Request&, httplib::Response& res) {
      // httplib runs handlers on its own threads, so the lock keeps two requests from touching the
      // reply texts and the list at once.
      std::lock_guard lock(mutex);
      res.set_content(quotaReply, "text/plain");
    });
    service.server.Post("/wu020.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      const std::string action = req.get_param_value("action");
      // An entry is action, ID and account code parted by spaces, as in "used ABCDEF12-3456
      // 123456".
      sent.push_back(action + " " + req.get_header_value("id") + " " + req.get_header_value("codice"));
      // Only the action "used" gets the text a test chose; an emptying is answered with "OK :0".
      res.set_content(action == "used" ? usedReply : "OK :0", "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
    CurrentSyncroId() = "ABCDEF12-3456";
    // A file system whose free space is the same everywhere.
    Settings().tsynpath = "/proc";
  }
  // Assigning to w destroys the window of an earlier call, so a test can reopen the dialog. A
  // failed ASSERT here leaves only Open, not the test that called it.
  void Open() {
    w = std::make_unique<Formtsyncro>();
    w->Form_Load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  }
  std::string Used() const { return w->LabelFreeSpace[1]->text().toStdString(); }
  void ExpectPicture(const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songdb/view/testdata/" + name + ".png", &why)) << why;
  }

  net::testing::LocalTestServer service;
  testing::RecordingDialogBox box;
  std::mutex mutex;
  // In the quota reply the number before the bar becomes the quota, 2 giving 2048 MB, and the part
  // after it is the account code that transfers send back.
  std::string quotaReply = "2|123456", usedReply = "OK :1500";
  std::vector<std::string> sent;
  // Declared last and so destroyed first, while the message box and the server still exist.
  std::unique_ptr<Formtsyncro> w;
};

TEST_F(SyncOptionsWindow, ShowsTheSpaceUsedOfTheQuotaAndTheLocalDisk) {
  Open();
  EXPECT_EQ(Used(), "1500 MB of 2048 MB");
  // 1500 of 2048 is 73.2 percent, cut to 73. The fill colour differs from those at 0 and at 100
  // percent in the next test.
  EXPECT_EQ(w->DiskProgress->Value(), 73);
  EXPECT_EQ(w->DiskProgress->Fillcolor(), 0x80FFFFu);
  EXPECT_EQ(w->LabelFreeSpace[2]->text().toStdString(), "Free disk - /proc:");
  EXPECT_EQ(w->LabelFreeSpace[3]->text().toStdString(), "0 MB");
  // The transfer goes with the quota reply's account code.
  EXPECT_EQ(sent, (std::vector<std::string>{"used ABCDEF12-3456 123456"}));
  EXPECT_TRUE(box.calls.empty());
  EXPECT_TRUE(w->ButtonDeleteAll->isEnabled() && w->ButtonDelMobile->isEnabled());
  ExpectPicture("sync_options");
  QTest::mouseClick(w->LabelIdSyncro[1], Qt::LeftButton);
  EXPECT_TRUE(w->LabelIdSyncro[0]->isVisible() && !w->LabelIdSyncro[1]->isVisible());
  EXPECT_EQ(w->LabelIdSyncro[0]->text().toStdString(), "ID SYNCRO :ABCDEF12-3456");
  ExpectPicture("sync_options_id");
  QTest::mouseClick(w->LabelIdSyncro[0], Qt::LeftButton);
  EXPECT_TRUE(!w->LabelIdSyncro[0]->isVisible() && w->LabelIdSyncro[1]->isVisible());
}

// 5000 MB is held at the quota of 1024 MB, which fills the bar, and that reply also shows that
// lower case and a trailing unit are accepted. A quota of 0 disables both buttons silently, while
// an empty quota reply disables them with a message.
TEST_F(SyncOptionsWindow, UsedSpaceIsReadByTheServicesRules) {
  struct Case {
    std::string quota, used, label;
    int bar;
    uint32_t colour;
    bool buttons, told;
  } cases[] = {
      {"1|9", "OK :1", "0 MB of 1024 MB", 0, 0x00C000, true, false},
      {"1|9", "ok :5000 MB", "1024 MB of 1024 MB", 100, 0x0000FF, true, false},
      {"1|9", "OK", "<empty disk>", 0, 0x00C000, true, false},  // not "OK ": as it was
      {"0|9", "OK :12", "?????", 0, 0x00C000, false, false},
      {"", "OK :12", "?????", 100, 0x0000FF, false, true},  // used held at the quota of -1
  };
  for (const Case& c : cases) {
    quotaReply = c.quota;
    usedReply = c.used;
    // Clearing per case lets the count below stand for this case alone.
    box.calls.clear();
    Open();
    EXPECT_EQ(Used(), c.label) << c.quota << c.used;
    EXPECT_EQ(w->DiskProgress->Value(), c.bar) << c.quota << c.used;
    EXPECT_EQ(w->DiskProgress->Fillcolor(), c.colour) << c.quota << c.used;
    EXPECT_EQ(w->ButtonDeleteAll->isEnabled(), c.buttons);
    EXPECT_EQ(w->ButtonDelMobile->isEnabled(), c.buttons);
    ASSERT_EQ(box.calls.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(box.calls[0].text,
                "The online backup service for this account is not active.\r\nContact 'Kawenamusic' for more information");
      EXPECT_EQ(box.calls[0].title, "Info");
    }
  }
  // Pictures the window of the last case, the one with the empty quota reply.
  ExpectPicture("sync_options_inactive");
}

TEST_F(SyncOptionsWindow, OkStoresOnlyAnExistingChosenFolder) {
  const testing::TempFolder folders("tb_sync_options");
  std::filesystem::create_directories(folders.Path("songs"));
  Open();
  // OK with nothing chosen accepts the dialog and leaves the stored folder alone.
  w->cmdOK_Click();
  EXPECT_EQ(Settings().tsynpath, "/proc");
  EXPECT_EQ(w->result(), QDialog::Accepted);

  Open();
  w->CmdDefault_Click();
  // The default is the parent of the user folder; the label shows it at once, but the setting
  // changes only with OK.
  const std::string home = std::filesystem::path(Paths().UserFolderPath).parent_path().string();
  EXPECT_EQ(w->Labelsynpath[1]->text().toStdString(), home);
  w->cmdOK_Click();
  EXPECT_EQ(Settings().tsynpath, home);

  Open();
  testing::ChooseFolderWhenAsked(QString::fromStdString(folders.Path("songs")));
  w->ButtonSelPath_Click();
  EXPECT_EQ(w->Labelsynpath[1]->text().toStdString(), folders.Path("songs"));
  w->CMDAnnulla_Click();
  EXPECT_EQ(Settings().tsynpath, home);

  Open();
  testing::ChooseFolderWhenAsked(QString::fromStdString(folders.Path("songs")));
  w->ButtonSelPath_Click();
  // The folder vanishes between choice and OK, so OK has to check that it exists and keep the old
  // setting.
  std::filesystem::remove(folders.Path("songs"));
  w->cmdOK_Click();
  EXPECT_EQ(Settings().tsynpath, home);
}

TEST_F(SyncOptionsWindow, AReadOnlyFolderIsRefusedWithItsPath) {
  const testing::TempFolder folders("tb_sync_options");
  const std::string locked = folders.Path("locked");
  std::filesystem::create_directories(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  Open();
  testing::ChooseFolderWhenAsked(QString::fromStdString(locked));
  // The refusal comes at the choice, not at OK: the label keeps the old path, and OK then has
  // nothing new to store.
  w->ButtonSelPath_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, locked + "\r\nIs read only, select another path.");
  EXPECT_EQ(box.calls[0].title, "Error!");
  EXPECT_EQ(w->Labelsynpath[1]->text().toStdString(), "/proc");
  w->cmdOK_Click();
  EXPECT_EQ(Settings().tsynpath, "/proc");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(SyncOptionsWindow, EmptyingAsksFirstAndShowsTheEmptySpace) {
  Open();
  box.answer = 2;  // No
  w->ButtonDeleteAll_Click();
  w->ButtonDelMobile_Click();
  // The one request is the "used" sent by Open; a refused question sends nothing.
  EXPECT_EQ(sent.size(), 1u);
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text,
            "Are you sure you want to PERMANENTLY DELETE all files and the online synchronized database?\r\nNB. This "
            "operation is irreversible");
  EXPECT_EQ(box.calls[0].title, "Warning!");
  EXPECT_EQ(box.calls[1].text,
            "Are you sure you want to PERMANENTLY DELETE files used for mobile devices?\r\nNB. This operation is "
            "irreversible");

  box.answer = 1;
  w->ButtonDeleteAll_Click();
  // After emptying everything the label is set without asking the server again, as the list of
  // requests at the end shows.
  EXPECT_EQ(Used(), "<empty disk>   SIZE: 2048 MB");
  EXPECT_EQ(w->DiskProgress->Value(), 0);
  // Emptying the mobile area leaves other files, so it is followed by a new "used" request, which
  // reads this reply.
  usedReply = "OK :200";
  w->ButtonDelMobile_Click();
  EXPECT_EQ(Used(), "200 MB of 2048 MB");
  EXPECT_EQ(sent, (std::vector<std::string>{"used ABCDEF12-3456 123456", "empty ABCDEF12-3456 123456",
                                            "empty_mobile ABCDEF12-3456 123456", "used ABCDEF12-3456 123456"}));
}

}  // namespace
}  // namespace tb
