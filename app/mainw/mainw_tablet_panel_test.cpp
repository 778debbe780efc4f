// The tablet panel's layouts, its song-list and command buttons, and the mouse wheel over the
// song grid, on the window loaded over the song engines.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QTableView>

#include <mutex>

#include "audio/audio_song_state.h"
#include "controls/kaw_button.h"
#include "app/mainw/song_road_test_support.h"
#include "cmake/reference_image.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

class TabletPanel : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    w->DisplayTick.TimerLed.stop();
    OpenSongFolder();
  }
  // Latches the modifier buttons as a finger would.
  void Latch(bool shift, bool ctrl) {
    if ((w->Tablet.CheckTSh->Value() != 0) != shift) w->Tablet.CheckTSh->PerformClick();
    if ((w->Tablet.CheckTCtrl->Value() != 0) != ctrl) w->Tablet.CheckTCtrl->PerformClick();
  }
};

TEST_F(TabletPanel, TwoLayoutsPlaceEveryButtonFromItsTable) {
  struct Case {
    bool compact;
    QSize frame;
    KawButton* button;
    QRect want;
  };
  for (const Case& c : {Case{false, {920, 105}, w->Tablet.closeTbl, {1, 1, 34, 102}},
                        Case{false, {920, 105}, w->Tablet.TButton[1], {736, 1, 89, 102}},
                        Case{false, {920, 105}, w->Tablet.TButton[8], {826, 1, 93, 102}},
                        Case{false, {920, 105}, w->Tablet.TSlist[9], {665, 52, 70, 51}},
                        Case{false, {920, 105}, w->Tablet.TButton[2], {245, 1, 140, 51}},
                        Case{true, {630, 172}, w->Tablet.TSlist[9], {560, 0, 70, 51}},
                        Case{true, {630, 172}, w->Tablet.TSlist[8], {560, 51, 70, 59}},
                        Case{true, {630, 172}, w->Tablet.TButton[1], {280, 110, 210, 63}},
                        Case{true, {630, 172}, w->Tablet.closeTbl, {490, 110, 140, 63}},
                        Case{true, {630, 172}, w->Tablet.CheckTCtrl, {70, 110, 70, 63}}}) {
    w->Tablet.LayoutTabletPanel(c.compact);
    EXPECT_EQ(w->Tablet.TabletPortrait, c.compact);
    EXPECT_EQ(w->Tablet.FrameTablet->size(), c.frame);
    EXPECT_EQ(c.button->geometry(), c.want) << c.compact << " " << c.button->Caption().toStdString();
  }
}

TEST_F(TabletPanel, TheOpenedPanelShowsTheBarAndTheSignature) {
  w->Tablet.Open();
  for (QLabel* label : {w->TimeLine.LabelCurrentMidiPos, w->TimeLine.LabelSignature}) {
    EXPECT_TRUE(w->Tablet.FrameTablet->isAncestorOf(label));
    EXPECT_TRUE(label->isVisible());
  }
}

// The modifier buttons choose the page of lists; the button of the list shown is dark red
// until another list shows.
TEST_F(TabletPanel, SongListButtonsOpenTheListOfTheirPage) {
  SongLists().SongListNames[21] = "Weddings";
  SongLists().SongListNames[1] = "Opening";
  Latch(false, true);
  EXPECT_EQ(w->Tablet.TSlist[0]->Caption().toStdString(), "Weddings");
  EXPECT_EQ(w->Tablet.TSlist[0]->Caption(KawButton::kDown).toStdString(), "Weddings");
  w->Tablet.TSlist_MouseDown(0);
  EXPECT_EQ(SongLists().CurrentSlot, 21);
  EXPECT_EQ(w->Tablet.TSlist[0]->FaceColor(), 128u);
  EXPECT_EQ(w->Tablet.TSlist[1]->FaceColor(), w->Tablet.TabletButtonColour);
  EXPECT_FALSE(w->Tablet.TSlist[0]->isHidden());

  w->SongList.OpenSongList(41);
  w->Tablet.Tslist_SetColor();
  EXPECT_EQ(w->Tablet.TSlist[0]->FaceColor(), w->Tablet.TabletButtonColour);

  Latch(false, false);
  EXPECT_EQ(w->Tablet.TSlist[0]->Caption().toStdString(), "Opening");
  Latch(true, true);
  w->Tablet.TSlist_MouseDown(4);
  EXPECT_EQ(SongLists().CurrentSlot, 35);
  EXPECT_EQ(w->Tablet.TSlist[4]->FaceColor(), 128u);
}

// With the list shown the paging buttons move the grid by a page; at the end the last row
// (or column) stays in view and a further page changes nothing.
TEST_F(TabletPanel, PagingButtonsStayInsideTheGrid) {
  ASSERT_TRUE(w->SongList.FrameList->isVisible());
  Settings().PosSlist = 0;
  Settings().RowsSlist = 10;
  FilesGrid().Reshape(300, 1);
  w->Tablet.TButton_MouseDown(7);
  EXPECT_EQ(FilesGrid().TopRow(), 10);
  w->Tablet.TButton_MouseDown(7);
  EXPECT_EQ(FilesGrid().TopRow(), 20);
  w->Tablet.TButton_MouseDown(6);
  EXPECT_EQ(FilesGrid().TopRow(), 10);
  for (int i = 0; i < 3; ++i) w->Tablet.TButton_MouseDown(6);
  EXPECT_EQ(FilesGrid().TopRow(), 0);
  for (int i = 0; i < 40; ++i) w->Tablet.TButton_MouseDown(7);
  const int32_t last = FilesGrid().TopRow();
  EXPECT_GT(last, 200);
  EXPECT_LE(last, 299);
  w->Tablet.TButton_MouseDown(7);
  EXPECT_EQ(FilesGrid().TopRow(), last);

  // In the column layout a page is as many columns as the window's width holds.
  Settings().PosSlist = 1;
  Settings().SlistWidth = w->frameGeometry().width() * 15 / 3;
  FilesGrid().Reshape(5, 90);
  FilesGrid().SetColWidths(Settings().SlistWidth / 3);
  w->Tablet.TButton_MouseDown(7);
  EXPECT_EQ(FilesGrid().LeftCol(), 3);
  w->Tablet.TButton_MouseDown(7);
  EXPECT_EQ(FilesGrid().LeftCol(), 6);
  for (int i = 0; i < 40; ++i) w->Tablet.TButton_MouseDown(7);
  EXPECT_LE(FilesGrid().LeftCol(), 89);
  EXPECT_GT(FilesGrid().LeftCol(), 60);
}

// With the list hidden the play button starts a stopped MIDI song and pauses a playing one.
TEST_F(TabletPanel, PlayButtonFollowsTheSongsState) {
  Settings().DelayMS = 0;
  Settings().MidiSwait = 0;
  LoadRow(0);
  w->SongList.FrameList->hide();
  w->Tablet.TButton_MouseDown(2);
  ASSERT_TRUE(QTest::qWaitFor([] { return PlaybackTimerRunning(); }, 5000));
  EXPECT_FALSE(w->Tablet.TButton[2]->isHidden());
  w->Tablet.TButton_MouseDown(2);
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_TRUE(TransportFlags().Paused);
  w->Tablet.TButton_MouseDown(2);
  EXPECT_TRUE(PlaybackTimerRunning());
  StopSong();
}

// An audio song loaded and not yet played starts from the play button as a MIDI song does,
// and a playing one pauses.
TEST_F(TabletPanel, PlayButtonStartsAnAudioSongThatHasNotPlayed) {
  Settings().DelayMS = 0;
  LoadRow(2);
  ASSERT_EQ(Kind(), kAudioSong);
  w->SongList.FrameList->hide();
  const auto player = [] { return Viz3od().Status(int16_t(AudioState().CurrentMainPlayer)); };
  ASSERT_NE(player(), audioctl::kPlaying);
  w->Tablet.TButton_MouseDown(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return player() == audioctl::kPlaying; }, 5000));
  w->Tablet.TButton_MouseDown(2);
  EXPECT_EQ(player(), audioctl::kPaused);
  EXPECT_TRUE(TransportFlags().Paused);
  StopSong();
}

// One wheel message is one column sideways or five rows, whatever its size; over a hidden
// grid it does nothing.
TEST_F(TabletPanel, WheelScrollsTheGridByOneStep) {
  FilesGrid().Reshape(300, 60);
  Settings().PosSlist = 0;
  w->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(FilesGrid().TopRow(), 5);
  w->MouseWheel(0, -1200, 0, 0);
  EXPECT_EQ(FilesGrid().TopRow(), 10);
  w->MouseWheel(0, 240, 0, 0);
  EXPECT_EQ(FilesGrid().TopRow(), 5);
  w->MouseWheel(0, 0, 0, 0);
  EXPECT_EQ(FilesGrid().TopRow(), 5);

  Settings().PosSlist = 1;
  w->MouseWheel(0, -360, 0, 0);
  EXPECT_EQ(FilesGrid().LeftCol(), 1);
  w->MouseWheel(0, 120, 0, 0);
  w->MouseWheel(0, 120, 0, 0);
  EXPECT_EQ(FilesGrid().LeftCol(), 0);

  w->SongList.FrameList->hide();
  w->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(FilesGrid().LeftCol(), 0);
}

TEST_F(TabletPanel, LooksOfBothLayouts) {
  SongLists().SongListNames[1] = "Opening";
  SongLists().SongListNames[2] = "Dinner";
  w->Tablet.Tslist_SetNames();
  w->SongList.OpenSongList(2);
  w->Tablet.Tslist_SetColor();
  for (bool compact : {false, true}) {
    w->Tablet.LayoutTabletPanel(compact);
    std::string why;
    EXPECT_TRUE(MatchesReference(w->Tablet.FrameTablet->grab().toImage(),
                                 compact ? "app/mainw/testdata/tablet_compact.png" : "app/mainw/testdata/tablet_strip.png", &why))
        << why;
  }
}

}  // namespace
}  // namespace tb::testing
