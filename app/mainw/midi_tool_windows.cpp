/*
 * Opens the keyboard and the tracks window from the main window's menu clicks. Each window is made
 * at its first opening and held in a function-static QPointer, so later clicks reuse it, and one
 * that has been destroyed reads as null and is made again. The signals are connected in the
 * creation branch alone, since connecting at every opening would run the handlers several times
 * per signal.
 */
#include "app/mainw/midi_tool_windows.h"

#include <QAction>
#include <QPointer>

#include "app/mainw/menu_browse_w.h"
#include "app/mainw/mixer_panel.h"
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

// The menu mark is set here on every opening and taken off by the window's Unloaded signal, so
// closing the keyboard by its own frame clears it too.
void OpenKeyboard(BrowseW& browse, QWidget& owner) {
  QPointer<FormKeyboard>& window = KeyboardWindow();
  if (!window) {
    // Owned, it is the main window's own tool window: a window manager keeps it above the
    // main window, which a full-screen main window would otherwise cover.
    window = new FormKeyboard(&owner);
    QObject::connect(window, &FormKeyboard::Unloaded, &browse,
                     [&browse] { MenuHolder::Check(browse.Item("PopPianoKey"), false); });
  }
  window->show();
  window->raise();
  MenuHolder::Check(browse.Item("PopPianoKey"), true);
}

void OpenTracks(QWidget& owner, MixerPanel& mixer) {
  QPointer<FormMidiTracks>& window = TracksWindow();
  if (!window) {
    window = new FormMidiTracks(&owner);
    // The window is the receiver, so Qt drops this connection when the window is destroyed.
    QObject::connect(&midi::Events(), &midi::MidiEvents::InitNewSongRequested, window, &FormMidiTracks::InitNewSong);
    QObject::connect(window, &FormMidiTracks::VoiceMenuRequested, &mixer, &MixerPanel::OpenShortVoiceMenu);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void BindMidiToolWindows(BrowseW& browse, QWidget& owner, MixerPanel& mixer) {
  browse.OnClick("PopPianoKey", [&browse, &owner](int) {
    // Existence alone is not enough: a window that was closed but not destroyed is still held, and
    // the click must then open it.
    if (KeyboardWindow() && KeyboardWindow()->isVisible()) KeyboardWindow()->close();
    else OpenKeyboard(browse, owner);
  });
  browse.OnClick("popKeyboard", [&browse, &owner](int) { OpenKeyboard(browse, owner); });
  browse.OnClick("popTracksView", [&owner, &mixer](int) { OpenTracks(owner, mixer); });
  browse.OnClick("popShowTracksView", [&owner, &mixer](int) { OpenTracks(owner, mixer); });
}

}  // namespace tb
