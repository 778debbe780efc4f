/*
 * Registers std::string with Qt's type system and builds the shared event object on first use.
 */
#include "sound/sound_events.h"

#include <QMetaType>

namespace tb::sound {

SoundEvents::SoundEvents() { qRegisterMetaType<std::string>("std::string"); }

SoundEvents& Events() {
  static SoundEvents events;
  return events;
}

}  // namespace tb::sound
