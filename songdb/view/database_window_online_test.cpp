#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <mutex>

#include "controls/kaw_button.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "songdb/test_support.h"
#include "songdb/sync/sync_quota.h"
#include "songdb/sync/sync_service.h"
#include "songdb/view/database_online_sync.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_window.h"
#include "songdb/view/formtsyncro.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using namespace dbw;

class DatabaseWindowOnline : public testing::SongDbTest {
 protected:
  DatabaseWindowOnline() {
    for (int n = 0; n <= 40; ++n) SongLists().SongListNames[size_t(n)] = "List " + std::to_string(n);
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, Type, Karaoke, Extra3, File) VALUES "
        "(1, 1, 'My, Way*', 'Sinatra', 'Anka', 'MID', 'K,F', 'swing', '/s/my, way.mid'),"
        "(5, 3, 'Clip', 'Tuber', 'Y', 'YTB', 'F', 'video', 'https://youtu.be/abc&start=30');");
    service.server.Post("/wm101.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      uploaded = req.has_file("file") ? req.get_file_value("file").content : "(none)";
      res.set_content(reply, "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
    w = std::make_unique<DataBaseW>();
    w->OnlineSync().AccountCode = [this] { return code; };
    w->Form_Load();
  }
  int RowOf(const std::string& id) {
    for (int r = 1; r < w->Grid().Model().Rows(); ++r) {
      if (w->Grid().Model().TextMatrix(r, kColId) == id) return r;
    }
    return 0;
  }
  std::string FileOf(int64_t id) {
    return Open()->Scalar("SELECT File FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText();
  }
  std::string Uploaded() {
    std::lock_guard lock(mutex);
    return uploaded;
  }

  net::testing::LocalTestServer service;
  std::mutex mutex;
  std::string uploaded, reply = "ok stored", code = "4711";
  std::unique_ptr<DataBaseW> w;
};

TEST_F(DatabaseWindowOnline, TheIdSyncroOfTheAccountShowsBehindItsLink) {
  EXPECT_EQ(CurrentSyncroId(), MakeSyncroId("4711"));
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  EXPECT_TRUE(w->OnlineSync().LabelIdSyncro[1]->isVisible() && !w->OnlineSync().LabelIdSyncro[0]->isVisible());
  QTest::mouseClick(w->OnlineSync().LabelIdSyncro[1], Qt::LeftButton);
  EXPECT_TRUE(w->OnlineSync().LabelIdSyncro[0]->isVisible() && !w->OnlineSync().LabelIdSyncro[1]->isVisible());
  EXPECT_EQ(w->OnlineSync().LabelIdSyncro[0]->text().toStdString(), "ID SYNCRO :" + MakeSyncroId("4711"));
  // A known ID stays when the window loads again.
  code = "1";
  auto again = std::make_unique<DataBaseW>();
  again->OnlineSync().AccountCode = [this] { return code; };
  again->Form_Load();
  EXPECT_EQ(CurrentSyncroId(), MakeSyncroId("4711"));
}

TEST_F(DatabaseWindowOnline, TheSyncOptionsOpenModalOverTheWindow) {
  std::string caption;
  bool modal = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* options = qobject_cast<Formtsyncro*>(QApplication::activeModalWidget())) {
      caption = options->windowTitle().toStdString();
      modal = options->isModal() && options->parent() == w.get() && !w->OnlineSync().cmdSyncOpt->isEnabled();
      options->reject();
    }
  });
  closer.start(10);
  emit w->OnlineSync().cmdSyncOpt->Click();
  EXPECT_EQ(caption, "Web Database Syncronization Options");
  EXPECT_TRUE(modal) << "modal over the window, its button inactive meanwhile";
  EXPECT_TRUE(w->OnlineSync().cmdSyncOpt->isEnabled());
}

TEST_F(DatabaseWindowOnline, WebReportAsksSendsAndTellsTheOutcome) {
  box.answer = 1;
  w->OnlineSync().cmdSendWebReport_Click();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].title, "Info");
  EXPECT_EQ(box.calls[1].text, "Operation completed!");
  EXPECT_NE(Uploaded().find("1,1 - List 1,My Way,Sinatra,swing,MID,\"K,F\",\"/s/my, way.mid\"\r\n"), std::string::npos);
  EXPECT_TRUE(w->OnlineSync().cmdSendWebReport->isEnabled());

  {
    std::lock_guard lock(mutex);
    reply = std::string(300, 'E');
  }
  w->OnlineSync().cmdSendWebReport_Click();
  ASSERT_EQ(box.calls.size(), 4u);
  EXPECT_EQ(box.calls[3].text, "Send list error- Error Description:\r\n" + std::string(255, 'E'));
  EXPECT_EQ(box.calls[3].title, "Error!");

  // No account code, or one that is not a positive number: nothing goes, nothing is said.
  const size_t targets = service.Targets().size();
  for (const char* bad : {"", "0", "-3", "12a"}) {
    code = bad;
    w->OnlineSync().cmdSendWebReport_Click();
  }
  // Declined: not even the question's follow-up.
  code = "4711";
  box.answer = 2;
  w->OnlineSync().cmdSendWebReport_Click();
  EXPECT_EQ(box.calls.size(), 4u + 5u);
  EXPECT_EQ(service.Targets().size(), targets);
}

TEST_F(DatabaseWindowOnline, StartPointOfTheCurrentVideoLink) {
  struct Case {
    std::string typed, file;
    const char* message;  // nullptr: no message
  };
  const Case cases[] = {
      {"45", "https://youtu.be/abc?start=45", nullptr},
      {"12.9", "https://youtu.be/abc?start=12", nullptr},
      {"3601", "https://youtu.be/abc?start=12", "Number not valid , insert integer between 0 and 3600)"},
      {"-5", "https://youtu.be/abc?start=12", "Number not valid , insert integer between 0 and 3600)"},
      {"abc", "https://youtu.be/abc", nullptr},
      {"", "https://youtu.be/abc", nullptr},
  };
  for (const Case& c : cases) {
    box.calls.clear();
    box.typed = c.typed;
    w->Grid().Model().SetRow(RowOf("5"));
    w->Records().setYTBStartPoint();
    ASSERT_FALSE(box.calls.empty());
    EXPECT_EQ(box.calls[0].title, "CUE/START Point");
    EXPECT_EQ(FileOf(5), c.file) << c.typed;
    EXPECT_EQ(box.calls.size() > 1 ? box.calls[1].text : "", c.message ? c.message : "") << c.typed;
  }
  // A record of another type keeps its path.
  box.calls.clear();
  box.typed = "30";
  w->Grid().Model().SetRow(RowOf("1"));
  w->Records().setYTBStartPoint();
  EXPECT_EQ(FileOf(1), "/s/my, way.mid");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Error!");
}

TEST_F(DatabaseWindowOnline, SavedVideoLinksAreToldWhereTheyWent) {
  tb::testing::TempFolder out{"tb_ytb_window"};
  Settings().OnlineAddresses.VendorInfoHost = service.Url("");
  w->Grid().Model().SetRow(RowOf("5"));
  const std::string last = w->Records().save_ytb_to(out.path(), false, 0);
  EXPECT_EQ(last, out.path() + "/Clip_5.ytb");
  EXPECT_TRUE(std::filesystem::exists(last));
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.back().text, "Copy finished in'" + out.path() + "'");
  EXPECT_EQ(w->Records().save_ytb_to("", false, 0), "");
}

TEST_F(DatabaseWindowOnline, HighlightMarksOnlyTheBorder) {
  const uint32_t face = w->OnlineSync().cmdSendWebReport->FaceColor();
  w->HighlightButton(*w->OnlineSync().cmdSendWebReport);
  EXPECT_EQ(w->OnlineSync().cmdSendWebReport->BorderColor(), 192u);
  EXPECT_EQ(w->OnlineSync().cmdSendWebReport->FaceColor(), face);
}

}  // namespace
}  // namespace tb
