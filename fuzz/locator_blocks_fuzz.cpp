// A song file given the input: its locator block is read into the current and the booked
// song's locators, which must stay within their ten slots.
#include <string>

#include "fuzz/fuzz_support.h"
#include "songdb/locator_blocks.h"
#include "songdb/song_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.mp3");
  tb::fuzz::WriteFile(path, data, size);
  tb::Locators().reset();
  const bool placed = tb::ReadLocatorBlockFromFile(path, false);
  const auto booked = tb::ReadNextSongLocatorBlock(path);
  TB_FUZZ_CHECK(booked.has_value() && *booked == placed);
  bool any = false;
  for (size_t k = 1; k <= 10; ++k) any |= tb::Locators().Current[k].Position > 0;
  TB_FUZZ_CHECK(any == placed);
  TB_FUZZ_CHECK(tb::Locators().Current[0].Position == 0 && tb::Locators().Current[11].Position == 0);
  return 0;
}
