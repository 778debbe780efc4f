#include "songdb/songdb_events.h"

#include <QMetaType>

namespace tb::songdb {

SongDbEvents::SongDbEvents() {
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<uint8_t>("uint8_t");
  qRegisterMetaType<Slider>("tb::songdb::Slider");
  qRegisterMetaType<DatabaseWindowOptions>("tb::DatabaseWindowOptions");
}

SongDbEvents& Events() {
  static SongDbEvents events;
  return events;
}

}  // namespace tb::songdb
