// Applied options reach the main window, its menus and the audience monitor without a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "app/apply_options.h"
#include "app/mainw/mainw_test_support.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/mixer_label.h"
#include "controls/ex_progress_bar.h"
#include "core/numbered_kinds.h"
#include "karaoke/view/karaoke_monitor.h"
#include "settings/interface_pictures.h"
#include "settings/options_file.h"

namespace tb::testing {
namespace {

class AppliedOptions : public MainWindowTest {};

TEST_F(AppliedOptions, TheColoursLabelsMenusAndMonitorTakeTheNewOptions) {
  Mainw& m = Open(1024, 600);
  // The monitor is opened before the options change, so the new values have to reach a window that
  // already exists.
  m.Audience.ToggleKarMonitor();
  ASSERT_TRUE(m.Audience.KarMonitorWindow);
  KarMonitor& monitor = *m.Audience.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  BrowseW& menus = m.Browse();
  // A text other than "0" is put in, so that the check for "0" below proves the apply cleared the
  // label.
  m.Mixer.ChVol[3]->setText(QStringLiteral("77"));

  ProgramSettings& o = Settings();
  // Each colour differs from the others, so a fill swapped with a back colour, or a value taken
  // from the wrong setting, fails a check.
  o.ColoreKaraoke[0] = Rgb(200, 10, 20);
  o.ScLineCol = Rgb(1, 2, 3);
  o.cbrc[1] = Rgb(30, 200, 40);
  o.cbrc[2] = Rgb(5, 6, 7);
  o.KarMonitorFont = 52;
  o.ModalitaKaraoke = kNoKaraokeMode;
  SaveOptions();  // the apply reads the file back
  ApplyOptions();

  // Both countdown bars take their fill from ColoreKaraoke[0]; the chord bars below take theirs
  // from cbrc[1].
  EXPECT_EQ(m.TimeLine.ExProgressBar1->Fillcolor(), uint32_t(Rgb(200, 10, 20)));
  EXPECT_EQ(m.TimeLine.ExProgressBar1->BackColor(), uint32_t(Rgb(1, 2, 3)));
  EXPECT_EQ(m.TimeLine.ExProgressBar2->Fillcolor(), uint32_t(Rgb(200, 10, 20)));
  EXPECT_EQ(m.ChordArea.ChordProgressBar->Fillcolor(), uint32_t(Rgb(30, 200, 40)));
  EXPECT_EQ(m.ChordArea.ChordProgressBar->BackColor(), uint32_t(Rgb(5, 6, 7)));
  EXPECT_EQ(monitor.ChordProgressBar->Fillcolor(), uint32_t(Rgb(30, 200, 40)));
  EXPECT_EQ(m.Mixer.ChVol[3]->text(), QStringLiteral("0"));
  EXPECT_TRUE(menus.Item("Txt5")->isChecked());
  // All twelve entries are looked at, so a tick left on the earlier choice fails as surely as a
  // missing one at index 6.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(menus.Item("basekmn", i)->isChecked(), i == 6) << i;
  // Compared with the picture's presence, so the check holds with or without a banner picture
  // loaded.
  EXPECT_EQ(monitor.FrameBanner->isVisible(), !InterfacePictures().BannerPicture.isNull());
}

}  // namespace
}  // namespace tb::testing
