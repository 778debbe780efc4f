#include "midi/midi_events.h"

#include <QMetaType>

namespace tb::midi {

MidiEvents::MidiEvents() {
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<Caption>("tb::midi::Caption");
}

MidiEvents& Events() {
  static MidiEvents events;
  return events;
}

}  // namespace tb::midi
