/*
 * Drives the DJ panel through its public widgets and handlers, against a real audio control with
 * null output and a stand-alone parent window. The fixture supplies the main window's hooks, which
 * write to a call log or read fixture members, so a test can check what the panel asked for and
 * change what it reads next. Refreshes are made by calling timerdj_Timer directly instead of
 * waiting for the timer. Two tests also compare a grabbed picture with a reference image.
 */
#include "audio/view/dj_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "audio/audio_song_state.h"
#include "audio/dj/dj_events.h"
#include "audio/dj/mixing_presets.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/wave_scroller.h"
#include "core/ui_state.h"
#include "songs/song_road.h"
#include "platform/audioctl/audio_control.h"
#include "settings/test_support.h"
#include "testing/call_log.h"

namespace tb {
namespace {

// Sent straight to the widget, so that no button stays down for the tests after this one.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF at = QPointF(30, 90)) {
  // Qt's buttons() holds what is still down after the event, so a release reports its own button
  // in button() but none in buttons().
  QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class DjPanel : public testing::SettingsTest {
 protected:
  // Null output has to be chosen before Initialise opens the players. The labels describe a
  // current song at 120 and a booked one at 100, which the tests rely on.
  DjPanel() {
    ctl_.ForceNullOutput(true);
    ctl_.Initialise(21, 0, 0, 0, -1, 0);
    SetViz3od(&ctl_);
    main_.resize(1024, 600);
    main_.show();
    labels_.currentTitle = "Autumn leaves";
    labels_.currentColour = QColor(255, 255, 255);
    labels_.nextTitle = "Blue moon";
    labels_.nextColour = QColor(0, 200, 255);
    labels_.currentTempo = "120";
    labels_.nextTempo = "100";
    labels_.nextShownTempo = "100";
    labels_.mixCaption = "Mix 1 (5 s)";
  }
  // Runs before the members are destroyed, so the global pointer is cleared while ctl_ still
  // exists.
  ~DjPanel() override { SetViz3od(nullptr); }
  // preloadNextSong and focusMain stay empty here; a test that wants to observe them has to fill
  // them in before it creates the panel.
  DjControlHooks Hooks() {
    DjControlHooks h;
    h.mainWindowReady = [] { return true; };
    h.mixNow = [this] { log_.Add("mixNow"); };
    h.manualMix = [this] { log_.Add("manualMix"); };
    h.manualMixActive = [this] { return manual_; };
    // Changes labels_ as well as logging, since the panel learns of the cancelled song only by
    // reading the labels again.
    h.cancelNextSong = [this] {
      log_.Add("cancelNextSong");
      labels_.nextTitle = "STOP";
    };
    h.arrangeArea = [this] { log_.Add("arrangeArea"); };
    h.labels = [this] { return labels_; };
    h.showNextTempo = [this](const QString& text) { log_.Add("nextTempo", text.toStdString()); };
    return h;
  }

  // ctl_ takes the address of stream_, so stream_ must be declared first: it is then built earlier
  // and destroyed later.
  audio::AudioStream stream_;
  audioctl::AudioControl ctl_{&stream_};
  QWidget main_;
  DjSongLabels labels_;
  testing::CallLog log_;
  bool manual_ = false;
};

TEST_F(DjPanel, ShowingStartsTheDecksAndCancelsTheBookedSongHidingRestsThem) {
  DJControl panel(Hooks(), &main_);
  panel.show();
  EXPECT_TRUE(Ui().DjPanelShown);
  EXPECT_TRUE(panel.timerdj.isActive());
  EXPECT_TRUE(panel.CheckNoWaveform->isChecked());
  EXPECT_FALSE(panel.CheckNoWaveform->isEnabled());
  EXPECT_TRUE(Settings().noWscrll);
  EXPECT_EQ(log_.Count("cancelNextSong()"), 1);
  panel.timerdj_Timer();
  EXPECT_EQ(panel.LabelTitle[0]->text(), "Autumn leaves");
  // The title was "Blue moon" before show(); the cancel hook made it "STOP", and for that title
  // the tempo label must read "N/A" instead of 100.
  EXPECT_EQ(panel.LabelTitle[1]->text(), "STOP");
  EXPECT_EQ(panel.LabelBPM[1]->text(), "N/A");
  EXPECT_EQ(panel.labelmixt->text(), "Mix 1 (5 s)");
  // The next deck's auto-wah shows within one refresh.
  panel.CmdAutoWha[1]->PerformClick();
  panel.timerdj_Timer();
  EXPECT_TRUE(panel.Labelwha[1]->isVisible());
  EXPECT_FALSE(panel.Labelwha[0]->isVisible());
  panel.hide();
  EXPECT_FALSE(Ui().DjPanelShown);
  EXPECT_FALSE(panel.timerdj.isActive());
  EXPECT_NE(ctl_.Effects().AutoWahState(1), 1);
  // One call comes from showing and one from hiding, as the lower area must be arranged again both
  // times.
  EXPECT_EQ(log_.Count("arrangeArea()"), 2);
}

// The flag is set before show(), so the panel must refuse to open without side effects: the booked
// song stays booked.
TEST_F(DjPanel, AMultitrackSongKeepsThePanelClosed) {
  AudioState().MultitrackLoaded = true;
  DJControl panel(Hooks(), &main_);
  panel.show();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(Ui().DjPanelShown);
  EXPECT_EQ(log_.Count("cancelNextSong()"), 0);
}

TEST_F(DjPanel, TheMixButtonsStartOrStepTheCrossfade) {
  DJControl panel(Hooks(), &main_);
  panel.show();
  panel.cmdMix->PerformClick();
  EXPECT_EQ(log_.Count("mixNow()"), 1);
  manual_ = true;
  // While a manual mix is active cmdMix steps it instead of starting an automatic one. Both
  // buttons therefore add to manualMix, giving 2, and mixNow stays at 1.
  panel.cmdMix->PerformClick();
  panel.cmdManMix->PerformClick();
  EXPECT_EQ(log_.Count("mixNow()"), 1);
  EXPECT_EQ(log_.Count("manualMix()"), 2);
  panel.timerdj_Timer();
  EXPECT_EQ(panel.cmdManMix->FaceColor(), 89u);
  manual_ = false;
  panel.timerdj_Timer();
  EXPECT_EQ(panel.cmdManMix->FaceColor(), 1842202u);
}

TEST_F(DjPanel, APresetClickStepsTheMixAndActionsActOnlyOnTheirNumbers) {
  DJControl panel(Hooks(), &main_);
  panel.show();
  QSignalSpy selected(&dj::Events(), &dj::DjEvents::MixPresetSelected);
  panel.labelmixt_MouseDown(Qt::LeftButton);
  EXPECT_EQ(selected.size(), 1);
  // Action knows 0, 1 and 2; with 3 both placeholders must stay as they were.
  panel.Action(3);
  EXPECT_TRUE(panel.PictureScrolling[0]->isVisible());
  EXPECT_TRUE(panel.PictureScrolling[1]->isVisible());
  panel.Action(2);
  EXPECT_FALSE(panel.PictureScrolling[1]->isVisible());
  EXPECT_TRUE(panel.Scroller[1]->isVisible());
  // The sync with a MIDI next song at 100 BPM under a current one at 120.
  AudioState().CurrentMainPlayer = 0;
  // Deck 0 is current at 120, so deck 1 at 100 is the one to adapt, and the sync must announce
  // 120.
  DjDecks().DeckBpm = {120, 100};
  SongRoad().BookedKind = kMidiSong;
  panel.Action(0);
  EXPECT_EQ(log_.calls.back(), "nextTempo(120)");
}

TEST_F(DjPanel, ThePanelPlayingWithItsWaveformAndEffects) {
  DJControl panel(Hooks(), &main_);
  panel.move(0, 300);
  panel.show();
  // Showing the panel turned the title into "STOP" through the hook, so a booked song is put back
  // for the picture.
  labels_.nextTitle = "Blue moon";
  std::vector<float> peaks(2000);
  // A staircase that repeats after 100 peaks, 25 to a step: about 0.2, 0.43, 0.67 and 0.9. Peak
  // 30, for example, is on the second step.
  for (size_t i = 0; i < peaks.size(); ++i) peaks[i] = 0.2f + 0.7f * float((i / 25) % 4) / 3;
  // Without a position source the scroller stays at the 6000 set below, which keeps the picture
  // the same on each run.
  panel.Scroller[0]->SetPositionSource({});
  panel.Scroller[0]->SetPeaks(peaks, 10);
  panel.Scroller[0]->SetPosition(6000);
  panel.Action(1);
  panel.CmdAutoWha[0]->PerformClick();
  panel.timerdj_Timer();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "audio/view/testdata/dj_control.png", &why)) << why;
}

TEST_F(DjPanel, TheEffectPadHeldAwayFromItsCentre) {
  DJControl panel(Hooks(), &main_);
  panel.show();
  Mouse(panel.picpad1, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(panel.picpad1, QEvent::MouseButtonRelease, Qt::LeftButton);
  Mouse(panel.picpad1, QEvent::MouseButtonPress, Qt::RightButton);  // Hold
  Mouse(panel.picpad1, QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_EQ(panel.Hold->Value(), 1);
  EXPECT_FALSE(panel.Ritornapad.isActive());
  // The press at pixel (30, 90) is expected at 25 units per pixel, so 750 and 2250, each less 150
  // for the marker's corner.
  EXPECT_EQ(panel.Pad.Left(), 750 - 150);
  EXPECT_EQ(panel.Pad.Top(), 2250 - 150);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.picpad1->grab().toImage(), "audio/view/testdata/dj_effect_pad.png", &why))
      << why;
  // Hold released: the marker springs back to the centre.
  Mouse(panel.picpad1, QEvent::MouseButtonPress, Qt::RightButton);
  Mouse(panel.picpad1, QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_EQ(panel.Hold->Value(), 0);
  // The wait runs the event loop, which the spring's timer needs to fire. It returns as soon as
  // the timer stops; 60000 ms is only the limit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.Ritornapad.isActive(); }, 60000));
  EXPECT_EQ(panel.Pad.Left(), DjEffectPad::kRest);
}

}  // namespace
}  // namespace tb
