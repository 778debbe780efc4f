/*
 * Drives the main window offscreen and checks its status bar, notice panel, notice line and song
 * labels by clicking widgets, raising engine events and calling timer ticks by hand. The fixture
 * opens a new window for each test, with two one-colour pictures that show which notice state a
 * label is in, and a catcher that records web addresses in place of a browser. Notices go through
 * the window's own notice record and end in a file in the test's program folder, which the tests
 * read back. Pictures, link handlers and the bars toggle are shared by the whole process, so they
 * are put back after use.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QUrl>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/mainw/mainw_test_support.h"
#include "cmake/reference_image.h"
#include "core/shell_state.h"
#include "controls/window_helpers.h"
#include "midi/midi_events.h"
#include "settings/interface_pictures.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

// Takes the addresses the window hands to the desktop, in place of a browser: the desktop
// calls a handler's method by name, and a signal with the address is such a method.
class LinkCatcher {
 public:
  // An address travels from the desktop to the browser's anchorClicked signal, called by name, and
  // from there through the lambda into opened.
  LinkCatcher() {
    QObject::connect(&handler_, &QTextBrowser::anchorClicked, &handler_,
                     [this](const QUrl& url) { opened << url.toString(); });
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &handler_, "anchorClicked");
  }
  // The registrations are process-wide and point at handler_, so they are withdrawn while it still
  // exists.
  ~LinkCatcher() {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  QStringList opened;

 private:
  // file and mailto are caught as well, so that a test can prove the window never hands such links
  // over.
  static constexpr const char* kSchemes[] = {"http", "https", "file", "mailto"};
  // Never shown: it serves only for its signal that carries a QUrl. Being declared after opened,
  // it is destroyed before the list its lambda writes to.
  QTextBrowser handler_;
};

class TitleBar : public testing::MainWindowTest {
 protected:
  // The pictures must be in place before Open, which already puts one of them on the status bar.
  // The link catcher, a member, is registered earlier still.
  void SetUp() override {
    // Two pictures told apart by their colour, in place of the installation's.
    Picture(InterfacePictures().notify3, Qt::red);
    Picture(InterfacePictures().notify4, Qt::blue);
    Open(1024, 600);
  }
  void TearDown() override { InterfacePictures().notify3 = InterfacePictures().notify4 = QImage(); }
  // The format is the one Shown converts to, because comparing two QImages takes in their format
  // as well as their pixels.
  static void Picture(QImage& picture, Qt::GlobalColor colour) {
    picture = QImage(24, 17, QImage::Format_RGB32);
    picture.fill(colour);
  }
  static QImage Shown(const QLabel* image) { return image->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
  // The word "(none)" tells a file that was never written from one that is empty.
  std::string NoticeFile() const {
    const std::string path = program.path() + "/notify.nfy";
    return std::filesystem::exists(path) ? tb::testing::ReadBytes(path) : "(none)";
  }
  // Sets the notice directly, without asking the vendor's service, and shows both the panel and
  // its picture so that a test can see either of them go away.
  void Notice(const char* id, const char* caption, const char* link) {
    w->Notices.VendorNotice = {id, caption, link, "extra"};
    w->Notices.FrameNotifications->show();
    w->Notices.ImageNotify->show();
  }
  LinkCatcher links;
};

TEST_F(TitleBar, OwnButtonsAndLabels) {
  EXPECT_EQ(w->StatusBar.LabelClose->text(), "x");
  EXPECT_EQ(w->StatusBar.Labelminimize->text(), "-");
  EXPECT_EQ(w->Notices.LabeNotifyclose->text(), "x");
  EXPECT_EQ(w->SongTitles.LabelEvents->text(), "EVENTS");
  EXPECT_EQ(w->StatusBar.LabelWatch->text(), "00:00");
  QTest::mouseClick(w->StatusBar.Labelminimize, Qt::LeftButton);
  EXPECT_TRUE(w->isMinimized());
}

// With the box answering 2, the question has been asked once but neither the closing flag nor the
// window has changed.
TEST_F(TitleBar, TheCloseLabelAsksBeforeTheExit) {
  box.answer = 2;
  QTest::mouseClick(w->StatusBar.LabelClose, Qt::LeftButton);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "\r\nDo you confirm the exit from the program?\r\n");
  EXPECT_FALSE(Shell().ProgramClosingFlag);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(TitleBar, EitherNotificationPictureOpensTheNotices) {
  // The first start shows the welcome notice as new, without asking the vendor's service;
  // once it was opened, it shows as read.
  EXPECT_EQ(Shown(w->StatusBar.ImageStdNotify), InterfacePictures().notify4);
  EXPECT_TRUE(w->Notices.ImageNotify->isVisible());
  EXPECT_EQ(w->Notices.VendorNotice.NoticeId, "0");
  // Opening the notice marks it as read; the check that follows finds the same notice again and
  // turns the picture from notify4 to notify3.
  w->Notices.LabelMessage_Click(0);
  w->Notices.CheckVendorNotice();
  EXPECT_EQ(Shown(w->StatusBar.ImageStdNotify), InterfacePictures().notify3);
  EXPECT_FALSE(w->Notices.ImageNotify->isVisible());
  for (QLabel* picture : {w->StatusBar.ImageStdNotify, w->Notices.ImageNotify}) {
    // Each pass starts with the panel hidden and the picture shown: the pass before opened the
    // panel, and reading the notice above hid ImageNotify.
    w->Notices.FrameNotifications->hide();
    picture->show();
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(w->Notices.FrameNotifications->isVisible()) << picture->objectName().toStdString();
  }
}

TEST_F(TitleBar, CaptionsOfTheEngineReachTheirLabels) {
  struct Case { midi::Caption caption; QLabel* label; };
  const SongTitlePanel& t = w->SongTitles;
  const Case cases[] = {{midi::Caption::LabelTitle, t.LabelTitle},
                        {midi::Caption::LabelAuthor, t.LabelAuthor},
                        {midi::Caption::LabelInterpreter, t.LabelInterpreter},
                        {midi::Caption::LabelCurrent, w->StatusBar.LabelCurrent},
                        {midi::Caption::TitleNext, t.labelTitleNext},
                        {midi::Caption::Author2, t.LabelAuthor2},
                        {midi::Caption::Interpreter2, t.LabelInterpreter2}};
  for (const Case& c : cases) {
    // The caption's number makes each text different, so a caption that lands in another's label
    // fails the comparison.
    const std::string text = "Volare " + std::to_string(int(c.caption));
    emit midi::Events().CaptionChanged(c.caption, text);
    EXPECT_EQ(c.label->text().toStdString(), text) << int(c.caption);
  }
  // Raised on the clock thread, the caption comes on the window's own thread.
  std::thread([] { emit midi::Events().CaptionChanged(midi::Caption::LabelCurrent, "Nel blu - Modugno"); }).join();
  // The thread has ended, but its caption still waits in this thread's event queue, so the label
  // keeps the loop's text, number 3 for LabelCurrent. QTRY_COMPARE then runs the event loop and
  // lets it arrive.
  EXPECT_EQ(w->StatusBar.LabelCurrent->text(), "Volare 3");
  QTRY_COMPARE(w->StatusBar.LabelCurrent->text(), QString("Nel blu - Modugno"));
  // A caption of a label that is not on this window changes none of these.
  emit midi::Events().CaptionChanged(midi::Caption::TotMillsc, "03:12");
  for (const Case& c : cases) EXPECT_NE(c.label->text(), "03:12");
}

// The playing song's long title stands beside the menu bar, whole up to where its label
// ends before the Background button, at the smallest and at a large window.
TEST_F(TitleBar, ALongTitleStandsBesideTheMenuBar) {
  struct Case { QSize size; const char* picture; };
  for (const Case& c : {Case{{1024, 600}, "app/mainw/testdata/title_bar_1024.png"},
                        Case{{1920, 1080}, "app/mainw/testdata/title_bar_1920.png"}}) {
    // Open replaces the window made by SetUp or by the pass before, so m and its labels are good
    // for this pass only.
    Mainw& m = Open(c.size.width(), c.size.height());
    emit midi::Events().CaptionChanged(midi::Caption::LabelCurrent,
                                       "chemistry_lab - The Extraordinarily Long Named Laboratory Orchestra");
    // The label's own position is relative to its parent, so it is mapped to the window before it
    // is compared with the menu bar.
    const QRect label(m.StatusBar.LabelCurrent->mapTo(&m, QPoint(0, 0)), m.StatusBar.LabelCurrent->size());
    EXPECT_FALSE(label.intersects(m.MainMenu.MenuBar->geometry())) << c.picture;
    // QRect's bottom() is the last row inside, hence the 1: a frame 30 high at the top has bottom
    // 29, and the grab must be 30 high.
    const QRect shownBar(0, 0, m.width(), m.StatusBar.FrameStatus->geometry().bottom() + 1);
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(m.grab(shownBar).toImage(), c.picture, &why)) << why;
  }
}

TEST_F(TitleBar, NoticeShowsUntilTheNextTickOfTheNoticeTimer) {
  // The tick that takes the notice away must also empty and hide this field, so it is given a text
  // and shown first.
  w->SongList.TextRS->setText("vol");
  w->SongList.TextRS->show();
  w->Notify.ShowNotification("Not found. -/songs/a.mid");
  EXPECT_FALSE(w->LyricArea.LabelSave->isHidden());
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Not found. -/songs/a.mid");
  EXPECT_TRUE(w->Notify.TimerNotify.isActive());
  EXPECT_EQ(w->Notify.TimerNotify.interval(), 3000);
  w->Notify.TimerNotify.stop();
  // The usual 3000 ms is cut to 40 so that the real tick comes soon; the second notice starts the
  // timer again with this interval.
  w->Notify.TimerNotify.setInterval(40);
  w->Notify.ShowNotification("Second");
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Second");
  QTRY_VERIFY_WITH_TIMEOUT(w->LyricArea.LabelSave->isHidden(), 10000);
  EXPECT_FALSE(w->Notify.TimerNotify.isActive());
  EXPECT_TRUE(w->SongList.TextRS->isHidden());
  EXPECT_TRUE(w->SongList.TextRS->text().isEmpty());
}

// A notice the engines raise while the timer runs restarts it: it is not taken away at the
// tick that was already near.
TEST_F(TitleBar, EngineNoticeStaysForTheTimersWholePeriod) {
  w->Notify.StartEvery(2000);
  // Waiting until less than 1000 ms is left makes the later check conclusive: without a restart
  // the remaining time could only fall, so more than 1000 proves the full 2000 began anew.
  QTRY_VERIFY_WITH_TIMEOUT(w->Notify.TimerNotify.remainingTime() < 1000, 10000);
  emit midi::Events().NotificationShown("Too many events: the song ends early. -/songs/flood.mid");
  EXPECT_FALSE(w->LyricArea.LabelSave->isHidden());
  EXPECT_GT(w->Notify.TimerNotify.remainingTime(), 1000);
  w->Notify.TimerNotify.stop();
}

// The flag sent with the text picks the place, true for textsave and false for LabelSave, and
// hiding needs the same flag. Showing a waiting text does not start the notice timer; only the
// separate request does.
TEST_F(TitleBar, WaitingTextsOfTheTransport) {
  // The count-in in the lyric-scrolling mode and the start delay write in the text box; the
  // count-in elsewhere on the notice line, which the notice timer takes away when it ends.
  emit midi::Events().WaitTextShown(" Wait  -2", true);
  EXPECT_FALSE(w->LyricArea.textsave->isHidden());
  EXPECT_EQ(w->LyricArea.textsave->text(), " Wait  -2");
  EXPECT_TRUE(w->LyricArea.LabelSave->isHidden());
  emit midi::Events().WaitTextHidden(true);
  EXPECT_TRUE(w->LyricArea.textsave->isHidden());
  emit midi::Events().WaitTextShown(" Wait  -1", false);
  EXPECT_FALSE(w->LyricArea.LabelSave->isHidden());
  EXPECT_EQ(w->LyricArea.LabelSave->text(), " Wait  -1");
  EXPECT_FALSE(w->Notify.TimerNotify.isActive());
  emit midi::Events().NotifyTimerEnableRequested();
  EXPECT_TRUE(w->Notify.TimerNotify.isActive());
  emit midi::Events().WaitTextHidden(false);
  EXPECT_TRUE(w->LyricArea.LabelSave->isHidden());
}

// The first tick sets the flag, changes the interval from 1000 to 3000 and stops the timer. The
// second finds the flag set, so the 500 given to it stays.
TEST_F(TitleBar, FirstTickDoesTheStartupStepsOnce) {
  w->Notify.StartupChecksDone = false;  // as before the first tick, which Open has let pass
  w->Notify.TimerNotify.setInterval(1000);
  w->Notify.TimerNotify.start();
  w->Notify.TimerNotify_Timer();
  EXPECT_TRUE(w->Notify.StartupChecksDone);
  EXPECT_EQ(w->Notify.TimerNotify.interval(), 3000);
  EXPECT_FALSE(w->Notify.TimerNotify.isActive());
  w->Notify.TimerNotify.setInterval(500);
  w->Notify.TimerNotify_Timer();
  EXPECT_EQ(w->Notify.TimerNotify.interval(), 500) << "later ticks leave the interval";
}

TEST_F(TitleBar, EveryTickHidesTheTabletWhileHideTIsOn) {
  struct Case { bool hideT; bool tabletHidden; };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    Settings().hideT = c.hideT;
    // Shown again in each pass, since the pass with hideT on leaves it hidden.
    w->Tablet.FrameTablet->show();
    w->Notify.TimerNotify_Timer();
    EXPECT_EQ(w->Tablet.FrameTablet->isHidden(), c.tabletHidden) << c.hideT;
  }
}

TEST_F(TitleBar, NoticeLineStaysCentred) {
  Resize(1400, 800);
  // At a width of 1400 the middle is 700, and both labels start 300 to its left, at 400.
  EXPECT_EQ(w->LyricArea.LabelSave->x(), 700 - 300);
  EXPECT_EQ(w->LyricArea.textsave->x(), 700 - 300);
}

TEST_F(TitleBar, ReadingANoticeOpensItsWebLinkAndMarksItRead) {
  struct Case { const char* link; const char* opened; bool frameStays; };
  for (const Case c : {Case{"https://example.org/news", "https://example.org/news", true},
                       Case{"www.example.org/n", "http://www.example.org/n", true},
                       Case{"www", nullptr, false},
                       Case{"file:///etc/passwd", nullptr, true},
                       Case{"mailto:x@example.org", nullptr, true}}) {
    links.opened.clear();
    Notice("17", "New songs", c.link);
    QTest::mouseClick(w->Notices.LabelMessage[1], Qt::LeftButton);
    EXPECT_EQ(links.opened, c.opened ? QStringList{c.opened} : QStringList{}) << c.link;
    EXPECT_EQ(!w->Notices.FrameNotifications->isHidden(), c.frameStays) << c.link;
    // The file holds the notice's four fields in the order of the record, parted by bars and ended
    // by CR LF, with the link as it came and not as it was opened.
    EXPECT_EQ(NoticeFile(), std::string("17|New songs|") + c.link + "|extra\r\n") << c.link;
    EXPECT_TRUE(w->Notices.ImageNotify->isHidden());
    EXPECT_EQ(w->Notices.ImageNotify->toolTip(), "Notification Center");
    EXPECT_EQ(w->Notices.LabelMessage[0]->text(), "New songs");
    EXPECT_EQ(w->Notices.LabelMessage[1]->text(), "Details");
    EXPECT_EQ(w->Notices.LabelMessage[1]->toolTip().toStdString(), c.link);
  }
  // Links that are not opened are passed over without a message box.
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(TitleBar, TheCaptionOpensTheLinkToo) {
  Notice("3", "Update", "https://example.org/u");
  w->Notices.LabelMessage_Click(0);
  EXPECT_EQ(links.opened, QStringList{"https://example.org/u"});
}

TEST_F(TitleBar, ClosingTheNoticesOnlyHidesAndResets) {
  Notice("18", "Concert", "https://example.org/c");
  // Starts from the picture for a new notice, so that the change to notify3 can be seen.
  w->StatusBar.ImageStdNotify->setPixmap(QPixmap::fromImage(InterfacePictures().notify4));
  QTest::mouseClick(w->Notices.LabeNotifyclose, Qt::LeftButton);
  EXPECT_TRUE(w->Notices.FrameNotifications->isHidden());
  EXPECT_TRUE(w->Notices.ImageNotify->isHidden());
  EXPECT_EQ(Shown(w->StatusBar.ImageStdNotify), InterfacePictures().notify3);
  EXPECT_EQ(w->Notices.LabelMessage[0]->text(), "Concert");
  EXPECT_TRUE(links.opened.isEmpty());
  // Closing is not reading: no file is written, although the panel already shows the notice's
  // caption.
  EXPECT_EQ(NoticeFile(), "(none)");
}

TEST_F(TitleBar, ANoticeFileThatCannotBeWrittenIsTold) {
  // The folder does not exist, so the file cannot be created in it. The link "www" keeps the
  // desktop out of this test.
  os::SetProgramFolder(program.path() + "/missing");
  Notice("19", "Tour", "www");
  w->Notices.LabelMessage_Click(1);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_NE(box.calls[0].text.find("Cannot save : " + program.path() + "/missing/notify.nfy"), std::string::npos)
      << box.calls[0].text;
}

TEST_F(TitleBar, DoubleClickOnTheLogoTogglesTheBars) {
  int toggles = 0;
  SetMainBarsToggle([&] { ++toggles; });
  // What a real double click sends; QTest's own leaves the button held for later events.
  QTest::mouseClick(w->LyricArea.ImageLogo, Qt::LeftButton);
  QTest::mouseDClick(w->LyricArea.ImageLogo, Qt::LeftButton);
  QTest::mouseRelease(w->LyricArea.ImageLogo, Qt::LeftButton);
  // The toggle holds a reference to the local count, so it is removed before the test returns.
  SetMainBarsToggle(nullptr);
  EXPECT_EQ(toggles, 1);
}

TEST_F(TitleBar, BannerCloses) {
  w->Notices.FrameIBanner->show();
  QTest::mouseClick(w->Notices.LabelBannerClose, Qt::LeftButton);
  EXPECT_TRUE(w->Notices.FrameIBanner->isHidden());
}

}  // namespace
}  // namespace tb
