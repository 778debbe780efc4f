// The views' places in the main window: the chord bar for the view and the list, the video
// picture under the status bar with what the video engine asks around it, and the song editor
// along the bottom.
#include <QFrame>

#include "controls/kaw_button.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "core/ui_state.h"
#include "editor/view/edit.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

void WindowLayout::Move_barraAccordi() {
  ChordBarRoom room;
  room.listShown = list_.ListShown();
  if (room.listShown) room.listSize = list_.ListSize();
  room.mixerShown = main_.FrameMixer && main_.FrameMixer->isVisible();
  room.bottomHeight = main_.FrameBottom ? main_.FrameBottom->height() : 0;
  // The melody bar or the sheet on the bottom bar lifts the chord bar above it.
  if (Settings().PosMelodybar == 0) room.melodyHeight = main_.MelodyArea.ShownHeight();
  main_.ChordArea.PlaceInWindow(room);
  main_.Pad.SyncPadWindow();
}

void WindowLayout::CreateVideoPicture() {
  main_.Video.Create(&main_, [this] { return main_.Audience.KarMonitorWindow.get(); }, [this] { LayoutVideoDllPicture(1); });
  QObject::connect(&main_.Video, &VideoPanel::MouseDown, &main_, [this](int Button, int X, int Y) {
    main_.Input.Form_MouseDown(Button, X, Y, main_.mapToGlobal(QPoint(X, Y)));
  });
  const midi::MidiEvents* events = &midi::Events();
  QObject::connect(events, &midi::MidiEvents::ShowCommandTabletRequested, &main_, [this] { main_.TabletButton.ShowButton(true); });
  QObject::connect(events, &midi::MidiEvents::HideCommandTabletRequested, &main_, [this] { main_.TabletButton.ShowButton(false); });
  QObject::connect(events, &midi::MidiEvents::DisableRecordButtonRequested, &main_.Transport, &TransportPanel::DisableRecording);
  QObject::connect(events, &midi::MidiEvents::LyricStripsShown, &main_, [this](bool main, bool monitor) {
    main_.LyricArea.ShowLogStrip(main, main_.Video.PictureWidth());
    main_.Audience.ShowLogStrip(monitor);
  });
  QObject::connect(events, &midi::MidiEvents::HidePictureLogVidRequested, &main_, [this] { main_.LyricArea.HideLogStrip(); });
  QObject::connect(events, &midi::MidiEvents::HideMonitorPictureLogVidRequested, &main_,
                   [this] { main_.Audience.HideLogStrip(); });
  video::VideoWindowsSlot.Set(&main_.Video);
}

void WindowLayout::LayoutVideoDllPicture(int32_t mode) {
  if (mode == 2) {
    main_.Audience.ClearShownLogStrip();
    return;
  }
  if (mode != 1) return;
  const int top = status_.RowBelow();
  // The picture ends above the bottom bar, or above the media explorer or the song editor
  // laid out along the bottom (both stand on the bar).
  int bottom = main_.FrameBottom->height();
  if (Ui().MediaExplorerShown) bottom = main_.height() - list_.Explorer().y();
  if (Ui().SongEditorOpen) bottom = main_.height() - main_.LowerArea.Editor().y();
  main_.Video.PlacePicture(top, main_.width(), main_.height() - top - bottom);
  main_.update();
}

void WindowLayout::PlaceEditControl() {
  // The editor has its own staff: the melody area gives way while it shows.
  main_.MelodyArea.HideSheet();
  main_.MelodyArea.ShowMelodyBar(false);
  const QRect editor = main_.LowerArea.ShowEditorOn(main_.FrameBottom->y(), main_.width());
  main_.FrameBottom->raise();
  if (editor.top() > status_.Height()) {
    main_.Performance.SetCdgHeight(editor.top());
    DxView1().Resize(main_.width(), static_cast<int>(main_.height() - editor.height() / 1.35));
  }
}

void WindowLayout::HideEditControl() {
  if (main_.LowerArea.HideEditor()) main_.MelodyArea.Set_MelBarMode();
}

}  // namespace tb
