#include "midi/midi_events.h"

#include <QMetaType>

namespace tb::midi {

MidiEvents::MidiEvents() {
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<Caption>("tb::midi::Caption");
  qRegisterMetaType<FocusTarget>("tb::midi::FocusTarget");
  qRegisterMetaType<LyricView>("tb::midi::LyricView");
}

MidiEvents& Events() {
  static MidiEvents events;
  return events;
}

}  // namespace tb::midi
