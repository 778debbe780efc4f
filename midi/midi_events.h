#pragma once
#include <QObject>

#include <string>

namespace tb::midi {

// The captions of the main window that the engines set, named as the window names them.
enum class Caption {
  // The current song.
  LabelTitle, LabelAuthor, LabelInterpreter, LabelCurrent, TotMillsc,
  Tonalita, LbLtempo2, LabelPrecount, LblTempo, LabelCurrentMidiPos, LabelSignature,
  // The next-song line.
  Author2, Interpreter2, Key2, TitleNext, Tonalita2, LblTempo_2, LblTempo2_2,
};

// What the MIDI engine tells: any number of windows connect, always with a context object
// of theirs, so that a signal raised on the clock or MIDI-input thread reaches them queued
// on the UI thread and one raised on the UI thread reaches them at once.
class MidiEvents : public QObject {
  Q_OBJECT
 public:
  MidiEvents();

 signals:
  void CaptionChanged(tb::midi::Caption caption, const std::string& text);
  // A line for the main window's debug box (the debug option is on).
  void DebugTraced(const std::string& line);
};

MidiEvents& Events();  // the one instance

}  // namespace tb::midi
