#include "app/mainw/midi_tool_windows.h"

#include <QAction>
#include <QPointer>

#include "app/mainw/menu_browse_w.h"
#include "midi/midi_events.h"
#include "midi/view/form_keyboard.h"
#include "midi/view/form_midi_tracks.h"

namespace tb {
namespace {

QPointer<FormKeyboard>& KeyboardWindow() {
  static QPointer<FormKeyboard> window;
  return window;
}

QPointer<FormMidiTracks>& TracksWindow() {
  static QPointer<FormMidiTracks> window;
  return window;
}

void OpenKeyboard(BrowseW& browse) {
  QPointer<FormKeyboard>& window = KeyboardWindow();
  if (!window) {
    window = new FormKeyboard;
    QObject::connect(window, &FormKeyboard::Unloaded, &browse,
                     [&browse] { MenuHolder::Check(browse.Item("PopPianoKey"), false); });
  }
  window->show();
  window->raise();
  MenuHolder::Check(browse.Item("PopPianoKey"), true);
}

void OpenTracks() {
  QPointer<FormMidiTracks>& window = TracksWindow();
  if (!window) {
    window = new FormMidiTracks;
    QObject::connect(&midi::Events(), &midi::MidiEvents::InitNewSongRequested, window, &FormMidiTracks::InitNewSong);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void BindMidiToolWindows(BrowseW& browse) {
  browse.OnClick("PopPianoKey", [&browse](int) {
    if (KeyboardWindow() && KeyboardWindow()->isVisible()) KeyboardWindow()->close();
    else OpenKeyboard(browse);
  });
  browse.OnClick("popKeyboard", [&browse](int) { OpenKeyboard(browse); });
  browse.OnClick("popTracksView", [](int) { OpenTracks(); });
  browse.OnClick("popShowTracksView", [](int) { OpenTracks(); });
}

}  // namespace tb
