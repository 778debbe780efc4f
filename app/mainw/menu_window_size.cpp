// The main window's three sizes, minimising, and hiding or showing its two bars.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QScreen>

#include <algorithm>

#include "app/mainw/mainw.h"
#include "audio/view/sample_player.h"
#include "controls/midi_sheet_ctl.h"
#include "app/mainw/menu_browse_w.h"
#include "core/shell_state.h"
#include "controls/window_helpers.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "songs/document_songs.h"

namespace tb {

void BrowseW::CheckSize(int index) {
  for (int i = 0; i < 3; ++i) Check(Item("PopDimW", i), i == index);
}

void BrowseW::PopDim600_Click() {
  const QRect screen = main_.screen()->availableGeometry();
  // Coming from the whole screen or the work area the window starts at the screen's corner;
  // a window of its own keeps its place, inside the screen.
  const bool large = main_.isFullScreen() || main_.isMaximized() || Settings().WindowMode != 1;
  const QPoint was = main_.frameGeometry().topLeft();
  main_.setWindowFlag(Qt::FramelessWindowHint, false);
  main_.setWindowState(Qt::WindowNoState);
  main_.show();
  // 1024 x 600 is the whole window with its frame and title bar, as on a screen of that size.
  const QSize outer(1024, 600);
  const QPoint at = large ? screen.topLeft()
                          : QPoint(std::clamp(was.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - outer.width())),
                                   std::clamp(was.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - outer.height())));
  frame_.SetOuterGeometry(QRect(at, outer));
  layout_.Form_Resize();
  CheckSize(0);
  Settings().WindowMode = 1;
  status_.ShowSizeButton(Shell().FullScreenMode ? InterfacePictures().maximized : InterfacePictures().windowed);
  SetMainBackground(false);
  Settings().SettingsChanged = true;
}

void BrowseW::PopDimMax_Click() {
  main_.setWindowFlag(Qt::FramelessWindowHint, true);
  // Maximised without a border is the whole screen, as at a start in this mode: a window
  // manager keeps its own title bar on a maximised window and pushes the bottom bar off.
  main_.setWindowState(Qt::WindowFullScreen);
  status_.ShowSizeButton(InterfacePictures().windowed);
  main_.show();
  layout_.Form_Resize();
  CheckSize(1);
  Settings().WindowMode = 0;
  Shell().FullScreenMode = true;
  SetMainBackground(false);
  Settings().SettingsChanged = true;
}

void BrowseW::PopDimWin_Click() {
  const QRect work = main_.screen()->availableGeometry();
  main_.setWindowFlag(Qt::FramelessWindowHint, false);
  main_.setWindowState(Qt::WindowNoState);
  main_.show();
  // The screen's corner, not the work area's; the work area's size with the frame.
  frame_.SetOuterGeometry(QRect(0, 0, work.width(), work.height()));
  layout_.Form_Resize();
  CheckSize(2);
  Settings().WindowMode = 2;
  Shell().FullScreenMode = false;
  SetMainBackground(false);
  Settings().SettingsChanged = true;
}

void BrowseW::PopDimW_Click(int Index) {
  switch (Index) {
    case 0: PopDim600_Click(); break;
    case 1: PopDimMax_Click(); break;
    case 2: PopDimWin_Click(); break;
    case 3: main_.showMinimized(); break;
    default: break;
  }
}

void BrowseW::PopNormalFull_Click() {
  if (!BarsHidden) {
    BarsHidden = true;
    status_.SetShown(false);
    main_.FrameBottom->move(main_.FrameBottom->x(), main_.height());
    lyric_.HideSecondTrack();
    if (lower_.SamplePlayer1) lower_.SamplePlayer1->hide();
    chords_.HideWithBars(true);
    melody_.ShowMelodyBar(false);
    melody_.HideSheet();
  } else {
    BarsHidden = false;
    status_.SetShown(true);
    chords_.HideWithBars(false);
    main_.FrameBottom->move(main_.FrameBottom->x(), main_.height() - main_.FrameBottom->height());
    melody_.Set_MelBarMode();
  }
}

void BrowseW::LabelMaximize_Click() {
  if (Settings().WindowMode != 1) PopDim600_Click();
  else if (Shell().FullScreenMode) PopDimMax_Click();
  else PopDimWin_Click();
}

void BrowseW::BindWindowSizeCommands() {
  OnClick("PopDimW", [this](int i) { PopDimW_Click(i); });
  OnClick("PopRiduciAIcona", [this](int) { PopDimW_Click(3); });
  OnClick("PopNormalFull", [this](int) { PopNormalFull_Click(); });
}

}  // namespace tb
