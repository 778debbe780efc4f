#include "midi/midi_events.h"

#include <QMetaType>

namespace tb::midi {

MidiEvents::MidiEvents() {
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<Caption>("tb::midi::Caption");
  qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
  qRegisterMetaType<int32_t>("int32_t");
  qRegisterMetaType<FocusTarget>("tb::midi::FocusTarget");
  qRegisterMetaType<LyricView>("tb::midi::LyricView");
}

MidiEvents& Events() {
  static MidiEvents events;
  return events;
}

namespace {

struct HeldList {
  int depth = 0;
  std::vector<std::function<void()>> events;
};

thread_local HeldList tHeld;

}  // namespace

HeldEvents::HeldEvents() { ++tHeld.depth; }

HeldEvents::~HeldEvents() {
  if (--tHeld.depth > 0) return;
  // Taken out first: a listener may run an engine routine that holds events of its own.
  std::vector<std::function<void()>> events;
  events.swap(tHeld.events);
  for (auto& raise : events) raise();
}

void RaiseHeld(std::function<void()> raise) {
  if (tHeld.depth > 0) {
    tHeld.events.push_back(std::move(raise));
  } else {
    raise();
  }
}

}  // namespace tb::midi
