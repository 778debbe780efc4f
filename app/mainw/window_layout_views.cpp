// The views' places in the main window: the chord bar for the view and the list, the video
// picture under the status bar with what the video engine asks around it, and the song editor
// along the bottom.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "karaoke/view/chord_bar.h"
#include "controls/kaw_button.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/video_picture.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "core/ui_state.h"
#include "editor/view/edit.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {
namespace {

constexpr int kMixerWidth = 251;

}  // namespace

void WindowLayout::Move_barraAccordi() {
  ChordBarPanel& chords = main_.ChordArea;
  const ProgramSettings& o = Settings();
  chords.LayoutChordGrid();
  chords.ChordFlex->setVisible(o.Mel_mode2);
  const int h = main_.height(), g = chords.ChordFlex->height();
  const bool list = main_.SongList.FrameList && main_.SongList.FrameList->isVisible();
  const bool mixer = main_.FrameMixer && main_.FrameMixer->isVisible();
  const int bottom = main_.FrameBottom ? main_.FrameBottom->height() : 0;
  // The melody bar or the sheet on the bottom bar lifts the chord bar above it.
  int melody = 0;
  if (o.PosMelodybar == 0) {
    const MelodyBarPanel& m = main_.MelodyArea;
    if (m.MelodyBarPICALL && m.MelodyBarPICALL->isVisible()) melody = m.MelodyBarPICALL->height();
    else if (m.MidiSheetCtl1 && m.MidiSheetCtl1->isVisible()) melody = m.MidiSheetCtl1->height();
  }
  int left = chords.ChordFlex->x(), top = chords.ChordFlex->y();
  if (list && o.PosSlist == 1) {
    top = h - g - main_.SongList.FrameList->height();
  } else if (list && o.PosSlist == 0) {
    left = main_.SongList.FrameList->width();
    chords.ChordFlex->ShareColumns(main_.width() - left);
  } else if (!list) {
    left = mixer ? kMixerWidth : 0;
    chords.ChordFlex->ShareColumns(main_.width() - left);
    top = h - g - bottom - melody;
  }
  chords.ChordFlex->move(left, top);
  if (chords.ChordFlex->isVisible()) chords.ChordFlex->raise();
  Ui().ChordFlexHeight = chords.ChordFlex->isVisible() ? g : 0;
  main_.Pad.SyncPadWindow();
  chords.check_ChordProgressPos();
  chords.check_ChordTranspositorPos();
}

void WindowLayout::CreateVideoPicture() {
  main_.Video.Create(&main_, [this] { return main_.Audience.KarMonitorWindow.get(); }, [this] { LayoutVideoDllPicture(1); });
  QObject::connect(&main_.Video, &VideoPanel::MouseDown, &main_, [this](int Button, int X, int Y) {
    main_.Input.Form_MouseDown(Button, X, Y, main_.mapToGlobal(QPoint(X, Y)));
  });
  const midi::MidiEvents* events = &midi::Events();
  QObject::connect(events, &midi::MidiEvents::TimeSliderScrollEnded, &main_,
                   [this] { main_.TimeLine.SLIDERTIME_INSCROLL = false; });
  QObject::connect(events, &midi::MidiEvents::ShowCommandTabletRequested, &main_, [this] { main_.TabletButton.CommandTablet->show(); });
  QObject::connect(events, &midi::MidiEvents::HideCommandTabletRequested, &main_, [this] { main_.TabletButton.CommandTablet->hide(); });
  QObject::connect(events, &midi::MidiEvents::DisableRecordButtonRequested, &main_,
                   [this] { main_.Transport.VbkRec->setEnabled(false); });
  QObject::connect(events, &midi::MidiEvents::LyricStripsShown, &main_, [this](bool main, bool monitor) {
    QLabel* strip = main_.LyricArea.PictureLogVid;
    strip->resize(main_.Video.antvideo->width(), strip->height());
    strip->setVisible(main);
    if (main) strip->raise();
    if (KarMonitor* k = main_.Audience.KarMonitorWindow.get()) {
      k->PictureLogVid->setVisible(monitor);
      if (monitor) k->PictureLogVid->raise();
    }
  });
  QObject::connect(events, &midi::MidiEvents::HidePictureLogVidRequested, &main_,
                   [this] { main_.LyricArea.PictureLogVid->hide(); });
  QObject::connect(events, &midi::MidiEvents::HideMonitorPictureLogVidRequested, &main_, [this] {
    if (main_.Audience.KarMonitorWindow) main_.Audience.KarMonitorWindow->PictureLogVid->hide();
  });
  video::VideoWindowsSlot.Set(&main_.Video);
}

void WindowLayout::LayoutVideoDllPicture(int32_t mode) {
  if (mode == 2) {
    if (main_.Audience.KarMonitorWindow && main_.Audience.KarMonitorWindow->isVisible()) main_.Audience.KarMonitorWindow->PictureLogVid->clear();
    return;
  }
  if (mode != 1) return;
  const int top = main_.StatusBar.FrameStatus->y() + main_.StatusBar.FrameStatus->height();
  // The picture ends above the bottom bar, or above the media explorer or the song editor
  // laid out along the bottom (both stand on the bar).
  int bottom = main_.FrameBottom->height();
  if (Ui().MediaExplorerShown) bottom = main_.height() - main_.SongList.Explorer().y();
  if (Ui().SongEditorOpen) bottom = main_.height() - main_.LowerArea.Editor().y();
  const int h = main_.height() - top - bottom;
  main_.Video.antvideo->setGeometry(0, top, main_.width(), h > 0 ? h : main_.Video.antvideo->height());
  main_.update();
}

void WindowLayout::PlaceEditControl() {
  // The editor has its own staff: the melody area gives way while it shows.
  main_.MelodyArea.HideSheet();
  main_.MelodyArea.ShowMelodyBar(false);
  // The panel's bottom line meets the transport bar, which stays over the rest of it.
  Edit* p = &main_.LowerArea.Editor();
  const int top = main_.FrameBottom->y() - p->LineBottom->y();
  p->setGeometry(0, top, main_.width(), p->height());
  p->show();
  p->raise();
  main_.FrameBottom->raise();
  if (top > main_.StatusBar.FrameStatus->height()) {
    main_.Performance.ImageCDG->resize(main_.Performance.ImageCDG->width(), top);
    DxView1().Resize(main_.width(), static_cast<int>(main_.height() - p->height() / 1.35));
  }
}

void WindowLayout::HideEditControl() {
  if (!main_.LowerArea.EditControl || main_.LowerArea.EditControl->isHidden()) return;
  main_.LowerArea.EditControl->hide();
  main_.MelodyArea.Set_MelBarMode();
}

}  // namespace tb
