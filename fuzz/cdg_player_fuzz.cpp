// A .cdg file: its packets played to the end, with the border, then again from a rewind, in
// double size; every colour index stays within the table. A run renders a bounded number of
// frames, and doubles only the last of one run in sixteen: the doubling reads no input and
// costs, instrumented, five times all the rest.
#include <algorithm>

#include "core/fuzz_coverage.h"
#include "fuzz/fuzz_support.h"
#include "karaoke/cdg_player.h"
#include "settings/program_settings.h"

namespace {

// A loop over every cell of the screen, not over the input.
TB_NO_FUZZ_COVERAGE bool ScreenWithinTable(const std::vector<uint8_t>& screen) {
  const uint8_t* cells = screen.data();
  uint8_t all = 0;
  for (size_t i = 0; i < screen.size(); ++i) all |= cells[i];
  return all < 16;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.cdg");
  tb::fuzz::WriteFile(path, data, size);
  tb::ProgramSettings& s = tb::Settings();
  constexpr int32_t kRenders = 16;
  const bool doubled = size % 16 == 1;
  s.CDGBorder = size % 2 == 1;
  s.cdgX2 = false;
  s.cdgAnim = s.Cdgscnline = size % 5 < 2;
  s.CDGcustBK = size % 7 == 0;
  tb::karaoke::CdgPlayer& cdg = tb::karaoke::CdgFile();
  cdg.OpenCdgFile(path);
  const int32_t endMs = static_cast<int32_t>(size / tb::karaoke::kCdgPacketBytes * 10 / 3 + 20);
  const int32_t step = std::max<int32_t>(50, endMs / kRenders + 1);
  for (int32_t t = 0; t <= endMs; t += step) cdg.RenderCdgToTime(t);
  cdg.RewindCdg();
  s.cdgX2 = doubled;
  cdg.RenderCdgToTime(endMs);
  TB_FUZZ_CHECK(cdg.HOffset() >= 0 && cdg.HOffset() <= 5 && cdg.VOffset() >= 0 && cdg.VOffset() <= 11);
  TB_FUZZ_CHECK(cdg.Screen().size() == size_t{tb::karaoke::kCdgWidth} * tb::karaoke::kCdgHeight);
  TB_FUZZ_CHECK(ScreenWithinTable(cdg.Screen()));
  TB_FUZZ_CHECK(cdg.Frame().size() == tb::karaoke::kCdgFrameBytes);
  TB_FUZZ_CHECK(cdg.ShownFrame().size() == tb::karaoke::kCdgFrameBytes * (doubled ? 4 : 1));
  cdg.CloseCdgFile();
  return 0;
}
