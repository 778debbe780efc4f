// The subtitles panel: what it sends to the audience window's bar, what it keeps in the
// settings, and how it stays on the main window.
#include "karaoke/view/subtitles_panel.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>
#include <sstream>

#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "cmake/reference_image.h"
#include "karaoke/karaoke_test_support.h"
#include "settings/options_file.h"
#include "core/named_paths.h"
#include "slider/custom_slider.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

// Holds a main window, the panel as its child and, on request, a monitor with the bar. The dialogs
// are replaced by functions that return colourPicked and fontPicked as they stand at the click; an
// empty value plays the part of Cancel.
class SubtitlesPanel : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    ProgramSettings& o = Settings();
    o.scroen = true;
    o.scroStr = "Tamboro Pro subtitles EXAMPLE TEXT";
    o.scroBk = 0;
    o.scroFo = 16777215;
    o.scroSp = 20;
    o.scroNa = "DejaVu Sans";
    o.scroFt = 16;
    o.scroBd = true;
    o.scroIt = o.scroUn = o.scroSt = false;
    // Every save goes to a temporary folder, so the tests can compare the file and leave no other
    // options file changed.
    Paths().OptionsFilePath = dir.filePath("options.dat").toStdString();
    main.resize(1000, 700);
    main.show();
    OptionsDialogs dialogs;
    dialogs.pickColour = [this](QWidget*, QColor) { return colourPicked; };
    dialogs.pickFont = [this](QWidget*, const StdFont&, uint32_t&) { return fontPicked; };
    // The second hook is left empty, which the panel must tolerate; the first counts how often the
    // keyboard is handed back.
    panel = std::make_unique<ctrSottotitoli>(&main, ctrSottotitoli::Hooks{[this] { ++focusBacks; }, {}}, dialogs);
    // Placed before the first show, so this is the position that becomes its home.
    panel->move(40, 300);
  }
  void TearDown() override {
    // The panel is a child of main but owned here: deleting it first takes it off main's list, so
    // it is not deleted twice.
    panel.reset();
    monitor.reset();
    KaraokeTest::TearDown();
  }
  void OpenMonitor() {
    monitor = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
        [] { return QString(); }, [] { return QString(); }, [] { return QString(); }, [] { return true; }, {}, {}, {}, {}, {}});
    monitor->resize(880, 506);
    monitor->show();
    // If the window is never exposed, the ASSERT ends this helper alone and KarMonitorOpen is not
    // set here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    Ui().KarMonitorOpen = true;
  }
  MonitorScrollBar& Bar() { return *monitor->PictureScrollTxt; }
  // Compared with FormatOptionsFile(), this shows whether the file holds the settings as they are
  // now.
  static std::string SavedOptions() {
    return tb::testing::ReadBytes(Paths().OptionsFilePath);
  }

  QTemporaryDir dir;
  QWidget main;
  std::unique_ptr<KarMonitor> monitor;
  std::unique_ptr<ctrSottotitoli> panel;
  std::optional<QColor> colourPicked;
  std::optional<StdFont> fontPicked;
  int focusBacks = 0;
};

TEST_F(SubtitlesPanel, OpensFromTheSettingsAndPutsTheBarOnTheMonitor) {
  OpenMonitor();
  panel->popSubtitle_Click();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->Text1->toPlainText(), QStringLiteral("Tamboro Pro subtitles EXAMPLE TEXT"));
  EXPECT_EQ(panel->ButtonSubEnable->text(), QStringLiteral("Disable subtitles"));
  EXPECT_EQ(panel->sldspd->Pos(), 20);
  EXPECT_TRUE(panel->RSTimer1.isActive());
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_EQ(Bar().font().family(), QStringLiteral("DejaVu Sans"));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel->grab().toImage(), "karaoke/view/testdata/subtitles_panel.png", &why)) << why;
  // Hiding it stops the timer and saves.
  Settings().scroSp = 33;
  // The second call of the same menu entry hides the panel. The speed changed just before must be
  // in the file, which proves the save happens at this point.
  panel->popSubtitle_Click();
  EXPECT_FALSE(panel->RSTimer1.isActive());
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
}

TEST_F(SubtitlesPanel, TypedTextRunsOnTheMonitorsBarAsOneLine) {
  OpenMonitor();
  panel->popSubtitle_Click();
  // The box keeps the CR LF as one line break, which reaches the bar as four spaces; the double
  // quotes arrive as single ones.
  panel->Text1->setPlainText(QStringLiteral("Hello\r\nWorld \"now\""));
  panel->CmdRfsh_Click();
  EXPECT_EQ(Settings().scroStr, "Hello    World 'now'");
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
  EXPECT_EQ(focusBacks, 1);
  // The slider sets the speed the bar runs at.
  emit panel->sldspd->Scroll(50);
  EXPECT_EQ(Settings().scroSp, 50);
  Bar().ScrollX = 0;
  // The tick is called by hand instead of waiting for the timer: at speed 50 a single one takes
  // the text from 0 to -5.
  Bar().BLITTIMER_Timer();
  EXPECT_FLOAT_EQ(Bar().ScrollX, -5.0f);
  std::string why;
  for (const auto& [x, name] : {std::pair{0.0f, "start"}, std::pair{-90.0f, "moved"}}) {
    // The position is set just before each grab, so the picture does not depend on how far the
    // timer has run.
    Bar().ScrollX = x;
    EXPECT_TRUE(testing::MatchesReference(Bar().grab(QRect(0, 0, 400, Bar().height())).toImage(),
                                          std::string("karaoke/view/testdata/subtitles_bar_") + name + ".png", &why))
        << why;
  }
}

TEST_F(SubtitlesPanel, EnableButtonSwitchesTheBarAndSavesEachTime) {
  OpenMonitor();
  panel->popSubtitle_Click();
  panel->ButtonSubEnable_MouseDown();
  EXPECT_FALSE(Settings().scroen);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_EQ(panel->ButtonSubEnable->text(), QStringLiteral("Enable subtitles"));
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
  panel->ButtonSubEnable_MouseDown();
  EXPECT_TRUE(Settings().scroen);
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_EQ(panel->ButtonSubEnable->text(), QStringLiteral("Disable subtitles"));
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
}

TEST_F(SubtitlesPanel, ShowSubtitleSwitchesTheBarAndTheMonitorLoadCallsIt) {
  // Without a monitor the state waits in the settings.
  panel->SHOW_SUBTITLE(true);
  EXPECT_FALSE(Settings().scroen);
  panel->SHOW_SUBTITLE(false);
  EXPECT_TRUE(Settings().scroen);
  // The monitor's load brings the bar back with the stored text.
  Settings().scroStr = "Back again";
  OpenMonitor();
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_GT(Bar().ScrollBarHeight, 0);
  panel->SHOW_SUBTITLE(true);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_EQ(Settings().scroStr, "Back again");
  // The bar's close picture also puts the panel away.
  panel->popSubtitle_Click();
  panel->SHOW_SUBTITLE(false);
  // One click on the bar has to switch the setting off and hide the panel as well.
  Bar().ImageClose_Click();
  EXPECT_FALSE(Settings().scroen);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(SubtitlesPanel, FontDialogStoresItsChoiceWithinTheLargestSize) {
  OpenMonitor();
  panel->popSubtitle_Click();
  // Cancelled, and a choice without a name, change nothing.
  StdFont unnamed;
  // A size other than the current 16 makes the check tell: had the unnamed font been taken, scroFt
  // would be 40.
  unnamed.Size = 40;
  for (const std::optional<StdFont>& f : {std::optional<StdFont>{}, std::optional<StdFont>{unnamed}}) {
    fontPicked = f;
    panel->cmdFont_Click();
    EXPECT_EQ(Settings().scroFt, 16);
    EXPECT_EQ(Settings().scroNa, "DejaVu Sans");
  }
  StdFont big;
  big.Name = QStringLiteral("DejaVu Serif");
  big.Size = 96;
  big.Italic = true;
  fontPicked = big;
  panel->cmdFont_Click();
  const ProgramSettings& o = Settings();
  // 96 is cut to 72, both in the setting and in the font the bar draws with.
  EXPECT_EQ(o.scroFt, 72);
  EXPECT_EQ(o.scroNa, "DejaVu Serif");
  EXPECT_TRUE(o.scroIt);
  // Bold was on in SetUp; the dialog's answer replaces every style, also those it leaves off.
  EXPECT_FALSE(o.scroBd);
  EXPECT_EQ(Bar().font().pointSize(), 72);
  EXPECT_EQ(SavedOptions(), FormatOptionsFile());
}

TEST_F(SubtitlesPanel, ColourDialogsSetTheBarsColoursAndCancelKeepsThem) {
  panel->popSubtitle_Click();
  colourPicked = QColor(255, 0, 0);
  panel->CmbSubFore_Click();
  // The settings keep blue in the high byte, so red is 0x0000FF here and blue 0xFF0000 below.
  EXPECT_EQ(Settings().scroFo, 0x0000FF);
  colourPicked = QColor(0, 0, 255);
  panel->CmdSubCol_Click();
  EXPECT_EQ(Settings().scroBk, 0xFF0000);
  colourPicked.reset();
  panel->CmdSubCol_Click();
  EXPECT_EQ(Settings().scroBk, 0xFF0000);
  EXPECT_EQ(panel->SubColor->palette().color(QPalette::Window), QColor(0, 0, 255));
}

TEST_F(SubtitlesPanel, StaysInsideTheMainWindowAndGoesHomeOnDoubleClick) {
  panel->popSubtitle_Click();
  const QPoint home = panel->pos();
  const QSize outer = main.frameGeometry().size();
  // Out on two sides at once: 100 pixels from the right edge is too little for a width of 380, and
  // -30 is above the top. One tick has to correct both.
  panel->move(outer.width() - 100, -30);
  panel->RSTimer1_Timer();
  EXPECT_EQ(panel->pos(), QPoint(outer.width() - panel->width(), 0));
  panel->LabelTitle_DblClick();
  EXPECT_EQ(panel->pos(), home);
  // Folded to its title bar and opened again.
  panel->Labelminimize_Click();
  EXPECT_EQ(panel->size(), QSize(380, panel->LabelTitle->height()));
  // isVisibleTo asks about the label's own state within the panel, whatever the state of the
  // windows around it.
  EXPECT_TRUE(panel->LabelMaximize->isVisibleTo(panel.get()));
  panel->LabelMaximize_Click();
  EXPECT_EQ(panel->size(), QSize(380, 144));
  EXPECT_TRUE(panel->Labelminimize->isVisibleTo(panel.get()));
}

TEST_F(SubtitlesPanel, TextBoxFocusIsKnownToTheKeyHandler) {
  panel->popSubtitle_Click();
  main.activateWindow();
  panel->Text1->setFocus();
  QApplication::processEvents();
  // The flag follows real focus events, so where the platform gives no keyboard focus there is
  // nothing to check.
  if (!panel->Text1->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
  EXPECT_TRUE(SubtitleTextHasFocus());
  panel->Text1->clearFocus();
  EXPECT_FALSE(SubtitleTextHasFocus());
}

}  // namespace
}  // namespace tb
