#include "audio/synth_messages.h"

#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "platform/synth/tse_library.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

struct Four { int p1, p2, p3, p4; };
constexpr Four kReverbTypes[14] = {
    {1900, 600, 7000, 167}, {1800, 0, 0, 0},      {2100, 0, 7000, 0},      {3400, 40, 7000, 0},
    {1500, 400, 4700, 1200}, {2000, 400, 5000, 1200}, {600, 800, 0, 1200}, {1000, 1000, 9000, 1200},
    {1800, 1300, 7000, 1200}, {4000, 300, 4000, 0}, {5000, 600, 4000, 0},  {600, 2000, 0, 0},
    {2100, 200, 0, 6000},   {2100, 200, 1200, 0}};
constexpr Four kDelayTypes[14] = {{50, 480, 500, 0}, {40, 480, 475, 1}, {50, 300, 200, 0}, {50, 300, 200, 1},
                                  {40, 300, 280, 0}, {40, 300, 299, 1}, {65, 400, 350, 0}, {60, 400, 399, 1},
                                  {75, 200, 200, 0}, {75, 200, 175, 0}, {99, 75, 37, 1},   {1, 1, 18, 1},
                                  {35, 700, 680, 0}, {40, 600, 600, 1}};

void RouterSend(uint8_t status, uint8_t d1, uint8_t d2) {
  if (SynthEngineHost* h = GetSynthEngineHost()) h->SendMidiShort(status, d1, d2, false);
}

}  // namespace

bool& DrumNoteEditsActive() {
  static bool active = false;
  return active;
}

SynthEqBandTable& SynthEqBands() {
  static SynthEqBandTable table;
  return table;
}

void SendSoundFontMidi(uint8_t status, uint8_t data1, uint8_t data2, int64_t dueNs) {
  const std::array<uint8_t, 3> bytes{status, data1, data2};
  const int32_t length = (status >= 0xC0 && status <= 0xDF) ? 2 : 3;
  Viz3od().SoundFonts().PlayMessage(kSynthStreamA, bytes.data(), length, 1, dueNs);
}

void SetSynthDrumChannel(int16_t channel, int32_t drum) { synth::Tse_SetDrumCH(channel, drum); }

void ResetSynthEngine() {
  const auto& o = Settings();
  const synth::TseLibrary::Bytes12 gsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7, 0};
  synth::Tse_midi_send_data(12, gsReset);
  synth::Tse_Set_RevSend(o.revlev, o.cholev);
  DrumNoteEditsActive() = false;
  if (o.CustomEff) ApplySynthReverbChorus();
  if (o.drmeffmode == 1) {
    RouterSend(0xB9, 91, 0);
    RouterSend(0xB9, 93, 0);
    if (o.metmthd >= 1) {
      SendSoundFontMidi(0xB9, 91, 0);
      SendSoundFontMidi(0xB9, 93, 0);
    }
  }
}

void ApplySynthReverbChorus() { synth::Tse_Set_RevSend(Settings().revlev, Settings().cholev); }

void SetSynthFineTuning() { synth::Tse_Set_FineTuning(Settings().MIDISYNTHCHRD); }

void SetupSynthEqBands() {
  auto& t = SynthEqBands();
  t.count = 3;
  t.frequencies[0] = 60;
  t.frequencies[1] = 1200;
  t.frequencies[2] = 5000;
  t.widths[0] = t.widths[1] = t.widths[2] = 36;
  for (int16_t b = 0; b < t.count; ++b) synth::Tse_setSingleBand(b, t.frequencies[b], t.widths[b]);
}

void SetSynthReverbType(int16_t type) {
  auto& o = Settings();
  o.BaseMtkVol2 = type;
  if (type < 0 || type > 13) return;
  const auto& r = kReverbTypes[type];
  synth::Tse_Set_RevSend_Ex(o.revlev, o.cholev, r.p1, r.p2, r.p3, r.p4);
}

void SetSynthDelayType(int16_t type) {
  Settings().dlypres = type;
  if (type >= 0 && type <= 13) {
    const auto& d = kDelayTypes[type];
    synth::Tse_SetDelayParam(d.p1, d.p2, d.p3, d.p4);
  }
  SynthEngineHost* h = GetSynthEngineHost();
  for (int c = 1; c <= 16; ++c) RouterSend(uint8_t(0xB0 + c - 1), 85, h ? h->ChannelDelaySend(c) : 0);
}

}  // namespace tb
