// The views' places in the main window: the chord bar for the view and the list, the video
// picture under the status bar with what the video engine asks around it, and the song editor
// along the bottom.
#include <QFrame>

#include "controls/kaw_button.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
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
  if (Settings().PosMelodybar == 0) room.melodyHeight = melody_.ShownHeight();
  const UiState& ui = Ui();
  if (ui.MediaExplorerIsView && ui.MediaExplorerShown) {
    room.viewTop = list_.Explorer().y();
  } else if ((ui.EditViewShown || SongEditor().VisualMixerLayoutOn) && ui.SongEditorOpen) {
    room.viewTop = lowerArea_.Editor().y();
    room.editorView = true;
  }
  chords_.PlaceInWindow(room);
  pad_.SyncPadWindow();
}

void WindowLayout::CreateVideoPicture() {
  video_.Create(&main_, [this] { return audience_.KarMonitorWindow.get(); }, [this] { LayoutVideoDllPicture(1); });
  QObject::connect(&video_, &VideoPanel::MouseDown, &main_, [this](int Button, int X, int Y) {
    input_.Form_MouseDown(Button, X, Y, main_.mapToGlobal(QPoint(X, Y)));
  });
  const midi::MidiEvents* events = &midi::Events();
  QObject::connect(events, &midi::MidiEvents::ShowCommandTabletRequested, &main_, [this] { tabletButton_.ShowButton(true); });
  QObject::connect(events, &midi::MidiEvents::HideCommandTabletRequested, &main_, [this] { tabletButton_.ShowButton(false); });
  QObject::connect(events, &midi::MidiEvents::DisableRecordButtonRequested, &transport_, &TransportPanel::DisableRecording);
  QObject::connect(events, &midi::MidiEvents::LyricStripsShown, &main_, [this](bool main, bool monitor) {
    lyric_.ShowLogStrip(main, video_.PictureWidth());
    audience_.ShowLogStrip(monitor);
  });
  QObject::connect(events, &midi::MidiEvents::HidePictureLogVidRequested, &main_, [this] { lyric_.HideLogStrip(); });
  QObject::connect(events, &midi::MidiEvents::HideMonitorPictureLogVidRequested, &main_,
                   [this] { audience_.HideLogStrip(); });
  video::VideoWindowsSlot.Set(&video_);
}

void WindowLayout::LayoutVideoDllPicture(int32_t mode) {
  if (mode == 2) {
    audience_.ClearShownLogStrip();
    return;
  }
  if (mode != 1) return;
  const int top = status_.RowBelow();
  // The picture ends above the bottom bar, or above the media explorer or the song editor
  // laid out along the bottom (both stand on the bar).
  int bottom = main_.FrameBottom->height();
  if (Ui().MediaExplorerShown) bottom = main_.height() - list_.Explorer().y();
  if (Ui().SongEditorOpen) bottom = main_.height() - lowerArea_.Editor().y();
  video_.PlacePicture(top, main_.width(), main_.height() - top - bottom);
  main_.update();
}

void WindowLayout::PlaceEditControl() {
  // The editor has its own staff: the melody area gives way while it shows.
  melody_.HideSheet();
  melody_.ShowMelodyBar(false);
  const QRect editor = lowerArea_.ShowEditorOn(main_.FrameBottom->y(), main_.width());
  main_.FrameBottom->raise();
  if (editor.top() > status_.Height()) {
    performance_.SetCdgHeight(editor.top());
    DxView1().Resize(main_.width(), static_cast<int>(main_.height() - editor.height() / 1.35));
  }
}

void WindowLayout::HideEditControl() {
  if (lowerArea_.HideEditor()) melody_.Set_MelBarMode();
}

}  // namespace tb
