#pragma once
#include <QObject>

#include <string>

namespace tb::sound {

// What the digital piano and the style player tell their panels. Raised on the UI thread,
// except where a signal says it comes from the style clock (then heard queued).
class SoundEvents : public QObject {
  Q_OBJECT
 public:
  SoundEvents();

 signals:
  // The piano: CurrentCombi was applied to the synth; the panel shows it.
  void CombiApplied();
  // The style player: a style was loaded (the name, tempo and time signature changed).
  void StyleLoaded();
  // The player started or stopped (the style clock raises the stop after an ending).
  void StyleRunningChanged(bool running);
  // The song's own drum channel settings are due back (the song plays its own drums).
  void DrumRestoreRequested();
  // METRO_COMMAND lit the key hint of its code (0-11); other codes light none.
  void StyleKeyHintLit(int code);
};

SoundEvents& Events();  // the one instance

}  // namespace tb::sound
