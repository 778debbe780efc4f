/*
 * Fills the table of automatic effect presets and sends channel effect values to the synth
 * library. ApplyChannelMfx checks the slot and the settings, then sets four effects to 0, two of
 * them through the helpers below, which have switches of their own.
 */
#include "audio/channel_mfx.h"

#include <cstring>

#include "audio/synth_engine.h"
#include "platform/synth/tse_library.h"
#include "settings/program_settings.h"

namespace tb {

AutoMfxTableType& AutoMfxTable() {
  static AutoMfxTableType table;
  return table;
}

void InitAutoMfxTable() {
  auto& t = AutoMfxTable();
  std::memset(t, 0, sizeof t);
  // Organs, guitars and leads of the General MIDI banks and their variations get a preset;
  // no preset but 0 reaches the library while multi-effects are unavailable.
  const int banks[7] = {0, 1, 2, 3, 64, 65, 66};
  const struct { int program; uint8_t preset; } rows[15] = {
      {16, 1}, {17, 1}, {18, 1}, {19, 2}, {24, 3}, {25, 3}, {26, 4}, {27, 4},
      {28, 5}, {29, 6}, {30, 6}, {31, 7}, {80, 8}, {81, 8}, {84, 9}};
  // Seven banks of 15 rows would be 105 entries; the limit of 100 ends the fill in bank 66 after
  // program 29.
  int filled = 0;
  for (int b : banks)
    for (const auto& r : rows)
      if (filled < 100) {
        t[r.program + 1][b] = r.preset;
        ++filled;
      }
}

void ApplyChannelMfx(uint8_t channel, uint8_t& preset) {
  if (channel >= kMfxChannelSlots) return;
  // Comes before the mfxExtra check, so the caller's preset is cleared even when nothing is sent.
  if (!SynthEngine().MfxAvailable) preset = 0;
  if (!Settings().mfxExtra) return;
  synth::Tse_SetDistCH(channel, 0);
  synth::Tse_SetPhaserCH(channel, 0);
  ApplyChannelCompressor(channel, 0);
  ApplyChannelFilter(channel, 0);
}

void ApplyChannelCompressor(uint8_t channel, int16_t value) {
  // With TseComp set the channel keeps the compressor it has.
  if (!Settings().TseComp) synth::Tse_SetCompressorCH(channel, value);
}

void ApplyChannelFilter(uint8_t channel, int16_t value) {
  if (!Settings().tseEnchhold) synth::Tse_SetFilterCH(channel, value);
}

}  // namespace tb
