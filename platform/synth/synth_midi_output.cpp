/*
 * Hands the MIDI engine's messages and settings to the synth library, timed ones with their due
 * moment, and keeps a copy of the sound set's path for the library to work on.
 */
#include "platform/synth/synth_midi_output.h"

namespace tb::synth {

void TseSynthOutput::SendData(int kind, uint8_t status, uint8_t data1, uint8_t data2) {
  SendDataAt(kind, status, data1, data2, 0);
}

void TseSynthOutput::SendDataAt(int kind, uint8_t status, uint8_t data1, uint8_t data2, int64_t dueNs) {
  Tse().SendDataAt(kind, TseLibrary::Bytes12{status, data1, data2}, dueNs);
}

void TseSynthOutput::DropPending() { Tse().DropPending(); }

void TseSynthOutput::StopEngine(int code) { Tse_Stop_engine(code); }

void TseSynthOutput::InitEngine(const SynthEngineParams& p) {
  // The library takes the path by non-const reference and may rewrite it, so it gets this copy and
  // not the const params.
  soundSet_ = p.soundSet;
  Tse_Init_engine(p.device, p.audioBuffer, p.volume, p.polyphony, p.drumEffectMode, int16_t(p.asioDriver),
                  soundSet_, p.extra1, p.extra2, p.value10, p.value11, int16_t(p.value12),
                  int16_t(p.extraSoundBank ? -1 : 0));
}

void TseSynthOutput::SetRevSend(int reverb, int chorus) { Tse_Set_RevSend(reverb, chorus); }
void TseSynthOutput::SetFineTuning(int32_t cents) { Tse_Set_FineTuning(cents); }

}  // namespace tb::synth
