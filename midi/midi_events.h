#pragma once
#include <QObject>

#include <string>

namespace tb::midi {

// What the MIDI engine tells: any number of windows connect, always with a context object
// of theirs, so that a signal raised on the clock or MIDI-input thread reaches them queued
// on the UI thread and one raised on the UI thread reaches them at once.
class MidiEvents : public QObject {
  Q_OBJECT
 public:
  MidiEvents();

 signals:
  // A line for the main window's debug box (the debug option is on).
  void DebugTraced(const std::string& line);
};

MidiEvents& Events();  // the one instance

}  // namespace tb::midi
