#pragma once
// Builds a Standard MIDI File track by track through our own writer: for the tests and for
// the fuzz seeds.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/midifile/midi_file.h"

namespace tb::testing {

class FileBuilder {
 public:
  explicit FileBuilder(int ppqn = 480) {
    w_.Command(3);
    w_.TicksPerQuarter = ppqn;
  }
  FileBuilder& Track() {
    w_.NewTrack();
    last_ = 0;
    return *this;
  }
  FileBuilder& Add(int64_t time, int status, int d1 = 0, int d2 = 0, std::string data = {}) {
    w_.MsgStatus = status;
    w_.MsgData1 = d1;
    w_.MsgData2 = d2;
    w_.MsgDelta = time - last_;
    w_.MsgBytes = std::move(data);
    w_.MsgText.clear();
    last_ = time;
    w_.Command(6);
    return *this;
  }
  FileBuilder& Meta(int64_t time, int type, std::string data) { return Add(time, 0xFF, type, 0, std::move(data)); }
  FileBuilder& Tempo(int64_t time, uint32_t us) {
    return Meta(time, 0x51, {char(us >> 16), char(us >> 8), char(us)});
  }
  // Throws when the file cannot be written.
  void Save(const std::string& path) {
    w_.FileName = path;
    if (!w_.Command(11)) throw std::runtime_error("cannot write " + path);
  }

 private:
  MidiFileControl w_;
  int64_t last_ = 0;
};

}  // namespace tb::testing
