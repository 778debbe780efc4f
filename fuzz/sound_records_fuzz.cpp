// A sound record file: its records as read, at most the count asked for, each the file's
// own 128 bytes (the last cut one filled with zeros); written back they read the same.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("sounds.tsn");
  static const std::string copy = tb::fuzz::ScratchPath("copy.tsn");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t count = tb::fuzz::Take<uint16_t>(input) % 600;
  tb::fuzz::WriteFile(path, input);
  const auto records = tb::ReadSoundRecords(path, count);
  TB_FUZZ_CHECK(records.has_value());
  const size_t inFile = (input.size() + tb::kSoundRecordSize - 1) / tb::kSoundRecordSize;
  TB_FUZZ_CHECK(records->size() == std::min(count, inFile));
  for (size_t i = 0; i < records->size(); ++i) {
    std::string expected(input.substr(i * tb::kSoundRecordSize, tb::kSoundRecordSize));
    expected.resize(tb::kSoundRecordSize, '\0');
    TB_FUZZ_CHECK(std::equal(expected.begin(), expected.end(), (*records)[i].begin(),
                             [](char a, uint8_t b) { return uint8_t(a) == b; }));
  }
  std::remove(copy.c_str());
  TB_FUZZ_CHECK(tb::WriteSoundRecords(copy, *records));
  TB_FUZZ_CHECK(tb::ReadSoundRecords(copy, count) == records);
  return 0;
}
