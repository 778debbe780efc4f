// XF chord bytes (FF 7F 43 7B 01 cr ct bn bt in a file) into names, and chord names typed or
// read from a file into XF bytes.
#include <string>

#include "fuzz/fuzz_support.h"
#include "midi/xf_chords.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::InitXfChordNames();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4) {
    const std::string name = tb::DecodeXfChord(data[0], data[1], data[2], data[3]);
    tb::EncodeXfChord(name);
  }
  tb::EncodeXfChord(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
