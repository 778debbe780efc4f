/*
 * Tests the recording panel inside a shown host window, with the program's recorder writing to a
 * temporary folder and a dialog box that collects its calls. Timer ticks are mostly called
 * directly, so that the results don't hang on real time, while drags are sent to the title as
 * mouse events with chosen screen positions. The last tests press the two buttons and check the
 * recorder's flag, the file, the message and the hidden panel together. A subclass that throws
 * from the finish stands in for a recorder that fails.
 */
#include "midi/view/midi_recording_ctl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <system_error>

#include "core/interface_texts.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kNearWhite = 0xF9FFFF;
constexpr uint32_t kLightYellow = 0x80FFFF;

// The tests build their panels on the stack as children of host_. Such a panel is destroyed before
// the fixture and leaves the host's child list, so the host never deletes it.
class MidiRecordingCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder's state is global, so each test starts from a fresh one.
    MidiRecorderState() = RecorderState{};
    host_.resize(800, 600);
    host_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
  }
  void TearDown() override {
    // A test that stopped early may leave a recording running; it is ended without saving, so that
    // the next test does not inherit it.
    if (RunFlags().MidiRecordingOn) FinishMidiRecording(false);
  }
  // Sends a mouse event to the title at a screen position, as a drag delivers it.
  void ToTitle(MidiRecordingCtl& panel, QEvent::Type type, QPoint screen, Qt::MouseButton button,
               Qt::MouseButtons held) {
    // The local position is worked out from the screen position, so the two agree wherever the
    // panel has been moved. sendEvent delivers at once, and the panel has reacted when this
    // returns.
    const QPointF local = panel.LabelTitle->mapFromGlobal(QPointF(screen));
    QMouseEvent e(type, local, QPointF(screen), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.LabelTitle, &e);
  }

  QWidget host_;
  testing::RecordingDialogBox box_;
  tb::testing::TempFolder dir_{"tb_recording_ctl"};
  std::string path_ = dir_.Path("my_recording.mid");
};

TEST_F(MidiRecordingCtlTest, HiddenUntilShownAndTheTimerRunsOnlyWhileShown) {
  MidiRecordingCtl panel(&host_);
  EXPECT_EQ(panel.parentWidget(), &host_);
  EXPECT_FALSE(panel.isVisible()) << "a shown host does not show the panel";
  EXPECT_EQ(panel.LabelTitle->text(), "Midifile Recording");
  EXPECT_EQ(panel.CmdRecordFinish->text(), "STOP RECORD");
  EXPECT_EQ(panel.CmdRecordFinish->toolTip(), "Finish record");
  EXPECT_EQ(panel.cmdAbort->text(), "Abort");
  EXPECT_EQ(panel.cmdAbort->toolTip(), "ABORT");
  EXPECT_EQ(panel.RSTimer1->interval(), 500);
  EXPECT_FALSE(panel.RSTimer1->isActive());

  panel.show();
  EXPECT_TRUE(panel.RSTimer1->isActive());
  panel.hide();
  EXPECT_FALSE(panel.RSTimer1->isActive());
  // setVisible takes the same way through the show event, so the timer runs again without a call
  // to show().
  panel.setVisible(true);
  EXPECT_TRUE(panel.RSTimer1->isActive());
}

TEST_F(MidiRecordingCtlTest, TimerBlinksTheStopCaption) {
  MidiRecordingCtl panel(&host_);
  panel.show();
  EXPECT_EQ(panel.RecordFinishForeColor(), kNearWhite);
  // The panel starts near-white, so the first tick has to give yellow. The round ends on yellow,
  // which leaves the wait below a change to look for.
  for (uint32_t want : {kLightYellow, kNearWhite, kLightYellow}) {
    panel.RSTimer1_Timer();
    EXPECT_EQ(panel.RecordFinishForeColor(), want);
    // The style sheet reaches the palette when the button is polished, so that is made sure of
    // before the colours are read.
    panel.CmdRecordFinish->ensurePolished();
    EXPECT_EQ(panel.CmdRecordFinish->palette().color(QPalette::ButtonText), forms::Bgr(want));
    EXPECT_EQ(panel.CmdRecordFinish->palette().color(QPalette::Button), forms::Bgr(0x242424));
  }
  // The running timer does the same on its own.
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel.RecordFinishForeColor() == kNearWhite; }, 5000));
}

TEST_F(MidiRecordingCtlTest, TimerBringsThePanelBackInsideTheHost) {
  MidiRecordingCtl panel(&host_);
  panel.show();
  const int w = panel.width(), h = panel.height();
  struct Case { QPoint at; QPoint want; };
  // Beyond the top left corner, half over the bottom right one, over the left and bottom edges at
  // once, and fully inside, where nothing may move.
  for (const Case& c : {Case{{-50, -30}, {0, 0}},
                        Case{{800 - w / 2, 600 - h / 2}, {800 - w, 600 - h}},
                        Case{{-10, 600 - 5}, {0, 600 - h}},
                        Case{{120, 80}, {120, 80}}}) {
    panel.move(c.at);
    panel.RSTimer1_Timer();
    EXPECT_EQ(panel.pos(), c.want) << c.at.x() << "," << c.at.y();
  }

  // Not while a mouse button is held: it may be in the middle of a drag.
  panel.move(800 - w / 2, 40);
  // The press goes to the host and not to the title: a button held anywhere is enough to put the
  // correction off.
  QTest::mousePress(&host_, Qt::LeftButton, {}, QPoint(5, 5));
  panel.RSTimer1_Timer();
  EXPECT_EQ(panel.pos(), QPoint(800 - w / 2, 40));
  QTest::mouseRelease(&host_, Qt::LeftButton, {}, QPoint(5, 5));
  // With the button up, the next tick makes up for the correction that was held back.
  panel.RSTimer1_Timer();
  EXPECT_EQ(panel.pos(), QPoint(800 - w, 40));

  // In a host smaller than the panel its title stays in reach.
  host_.resize(w / 2, h / 2);
  // Fitting the right edge alone would give x = w / 2 - w, which is negative; the later limit at 0
  // wins, and likewise for y.
  panel.RSTimer1_Timer();
  EXPECT_EQ(panel.pos(), QPoint(0, 0));
}

TEST_F(MidiRecordingCtlTest, TitleDragsWithTheLeftButtonAndDoubleClickReturnsHome) {
  MidiRecordingCtl panel(&host_);
  // Created after the panel, so it lies above it and is the last child. Raising the panel moves it
  // to the end of that list, which is how the test sees the raise.
  QWidget sibling(&host_);
  sibling.setGeometry(0, 0, 400, 300);
  sibling.show();
  panel.move(100, 50);
  panel.show();
  const QPoint home(100, 50);
  EXPECT_EQ(panel.PanelHome(), home);
  ASSERT_EQ(host_.children().last(), &sibling);

  const QPoint start = panel.LabelTitle->mapToGlobal(QPoint(20, 5));
  // The right press raises the panel but sets no drag anchor, and the move after it is ignored
  // because the left button is not among those held.
  ToTitle(panel, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(host_.children().last(), &panel) << "any button brings it to the front";
  ToTitle(panel, QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton, Qt::RightButton);
  ToTitle(panel, QEvent::MouseButtonRelease, start + QPoint(60, 40), Qt::RightButton, {});
  EXPECT_EQ(panel.pos(), home) << "only the left button drags";

  ToTitle(panel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  ToTitle(panel, QEvent::MouseMove, start + QPoint(30, 10), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(panel.pos(), home + QPoint(30, 10));
  // From home (100, 50) this gives (350, 30). Adding it to the move before would give (380, 40)
  // instead.
  ToTitle(panel, QEvent::MouseMove, start + QPoint(250, -20), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(panel.pos(), home + QPoint(250, -20)) << "measured from the press, not the last move";
  ToTitle(panel, QEvent::MouseButtonRelease, start + QPoint(250, -20), Qt::LeftButton, {});
  // No button is held any more, so the move changes nothing and the drag is over.
  ToTitle(panel, QEvent::MouseMove, start + QPoint(300, 30), Qt::NoButton, {});
  EXPECT_EQ(panel.pos(), home + QPoint(250, -20));

  // Shown again elsewhere, home stays where it first appeared.
  panel.hide();
  panel.show();
  EXPECT_EQ(panel.PanelHome(), home);
  QTest::mouseDClick(panel.LabelTitle, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_EQ(panel.pos(), home);
  // QTest leaves the double click's button down; a real one comes up again.
  QTest::mouseRelease(panel.LabelTitle, Qt::LeftButton, {}, QPoint(20, 5));
}

TEST_F(MidiRecordingCtlTest, StopRecordKeepsTheFileAndSaysSo) {
  // The texts are shared by the whole program; the old one is kept here and put back at the end.
  const std::string saved = InterfaceTexts().Get("file_saved_successfully");
  struct Case { const char* text; const char* want; };
  for (const Case& c : {Case{"", "File saved successfully."},
                        Case{"File salvato con successo.", "File salvato con successo."}}) {
    InterfaceTexts().Set("file_saved_successfully", c.text);
    box_.calls.clear();
    MidiRecordingCtl panel(&host_);
    StartMidiRecording(path_);
    panel.show();
    // One event is enough for the recorder to leave a file. Without any, the finish reports
    // failure, as the next test shows.
    RecordMidiEvent(0xC0, 5, 0, "", "", 0, false);
    QTest::mouseClick(panel.CmdRecordFinish, Qt::LeftButton);

    EXPECT_FALSE(RunFlags().MidiRecordingOn);
    EXPECT_TRUE(fs::exists(path_));
    // Stops the test here if there was no call, since the lines below index the first one.
    ASSERT_EQ(box_.calls.size(), 1u);
    EXPECT_EQ(box_.calls[0].text, c.want);
    EXPECT_EQ(box_.calls[0].buttons, "OK");
    EXPECT_EQ(box_.calls[0].title, "Tamboro Pro") << "an empty title";
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.RSTimer1->isActive());
  }
  InterfaceTexts().Set("file_saved_successfully", saved);
}

TEST_F(MidiRecordingCtlTest, StopRecordWithNothingRecordedReportsAnInvalidFile) {
  MidiRecordingCtl panel(&host_);
  StartMidiRecording(path_);
  panel.show();
  // The finish returns false without throwing, so the message carries the number 0.
  QTest::mouseClick(panel.CmdRecordFinish, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_EQ(box_.calls[0].text, "Error :0\r\nFile created invalid");
  EXPECT_EQ(box_.calls[0].buttons, "OK");
  EXPECT_FALSE(panel.isVisible());
}

TEST_F(MidiRecordingCtlTest, AbortDeletesTheFileWithoutAWord) {
  MidiRecordingCtl panel(&host_);
  StartMidiRecording(path_);
  panel.show();
  // Alternates velocity 100 and 0 on one note, a MIDI note on and its release, at positions 0 to
  // 23880. The abort thus has recorded events to throw away and not just an empty recording.
  for (int i = 0; i < 200; ++i) {
    Song().SongPosition = i * 120.0;
    RecordMidiEvent(0x90, 60, i % 2 ? 0 : 100, "", "", 0, false);
  }
  QTest::mouseClick(panel.cmdAbort, Qt::LeftButton);
  EXPECT_FALSE(RunFlags().MidiRecordingOn);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_TRUE(box_.calls.empty());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(panel.RSTimer1->isActive());
}

// Replaces the recorder's finish with one that throws, to reach the error path of EndRecording
// without a real file error.
class FailingFinishCtl : public MidiRecordingCtl {
 public:
  using MidiRecordingCtl::MidiRecordingCtl;
  std::vector<bool> saves;

 protected:
  bool FinishRecording(bool save) override {
    // Noted before the throw, or the flag would be lost.
    saves.push_back(save);
    throw std::system_error(EACCES, std::generic_category(), "my_recording.mid");
  }
};

TEST_F(MidiRecordingCtlTest, ErrorWhileEndingIsShownAndThePanelHides) {
  FailingFinishCtl panel(&host_);
  // Abort is silent when it succeeds, but an exception has to be shown for it as well.
  for (QPushButton* button : {panel.CmdRecordFinish, panel.cmdAbort}) {
    box_.calls.clear();
    // The round before hid the panel, so it is shown again for the second button.
    panel.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(box_.calls.size(), 1u);
    const std::string& text = box_.calls[0].text;
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the rest of the system's wording open.
    EXPECT_EQ(text.rfind("Error :13\r\nmy_recording.mid", 0), 0u) << text;
    EXPECT_NE(text.find(std::generic_category().message(EACCES)), std::string::npos) << text;
    EXPECT_EQ(box_.calls[0].buttons, "OK");
    EXPECT_FALSE(panel.isVisible());
  }
  EXPECT_EQ(panel.saves, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tb
