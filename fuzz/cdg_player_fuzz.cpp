// A .cdg file: its packets played to the end, in double size and with the border, then
// again from a rewind; every colour index stays within the table.
#include "fuzz/fuzz_support.h"
#include "karaoke/cdg_player.h"
#include "settings/program_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.cdg");
  tb::fuzz::WriteFile(path, data, size);
  tb::ProgramSettings& s = tb::Settings();
  s.CDGBorder = size % 2 == 1;
  s.cdgX2 = size % 3 == 1;
  s.cdgAnim = s.Cdgscnline = size % 5 < 2;
  s.CDGcustBK = size % 7 == 0;
  tb::karaoke::CdgPlayer& cdg = tb::karaoke::CdgFile();
  cdg.OpenCdgFile(path);
  const int32_t endMs = static_cast<int32_t>(size / tb::karaoke::kCdgPacketBytes * 10 / 3 + 20);
  for (int32_t t = 0; t <= endMs; t += 50) cdg.RenderCdgToTime(t);
  cdg.RewindCdg();
  cdg.RenderCdgToTime(endMs);
  TB_FUZZ_CHECK(cdg.HOffset() >= 0 && cdg.HOffset() <= 5 && cdg.VOffset() >= 0 && cdg.VOffset() <= 11);
  for (int r = 0; r < tb::karaoke::kCdgHeight; ++r)
    for (int c = 0; c < tb::karaoke::kCdgWidth; ++c) TB_FUZZ_CHECK(cdg.ScreenIndex(r, c) < 16);
  TB_FUZZ_CHECK(cdg.Frame().size() == tb::karaoke::kCdgFrameBytes);
  TB_FUZZ_CHECK(cdg.ShownFrame().size() == tb::karaoke::kCdgFrameBytes * (s.cdgX2 ? 4 : 1));
  cdg.CloseCdgFile();
  return 0;
}
