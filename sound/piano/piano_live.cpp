/*
 * Connects the piano panel with the engine: it applies the chosen COMBI when the panel is shown,
 * quiets the channels when it is hidden, and turns program changes into COMBI changes. A program
 * change from the keyboard waits in one atomic byte until TakePendingCombiChange fetches it,
 * whereas a song's request is applied as soon as its signal is handled.
 */
#include "sound/piano/piano_live.h"

#include <algorithm>
#include <mutex>

#include "audio/synth_messages.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/synth/tse_library.h"
#include "settings/program_settings.h"
#include "songdb/songdb_events.h"
#include "sound/piano/combi_apply.h"
#include "sound/piano/combi_files.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

// MIDI programs end at 127, so 255 cannot be mistaken for one.
constexpr uint8_t kNoChange = 255;

std::string Fit24(std::string name) {
  name.resize(24, ' ');
  return name;
}

}  // namespace

std::atomic<uint8_t>& PendingCombiChange() {
  static std::atomic<uint8_t> pending{kNoChange};
  return pending;
}

PianoPartSettings PianoPartInput(const Combi& c, int part) {
  PianoPartSettings p;
  const uint8_t ch = c.Channel[part];
  // A part on no channel 1-16 takes nothing from the keyboard.
  p.PartOff = c.Muted[part] || ch < 1 || ch > 16;
  p.OutputChannel = ch;
  p.KeyShift = c.Transpose[part];
  p.LowKey = c.KeyFrom[part];
  p.HighKey = c.KeyTo[part];
  p.LowVelocity = c.VelFrom[part];
  p.HighVelocity = c.VelTo[part];
  return p;
}

// A program change left over from earlier is dropped first, so that it cannot replace the COMBI
// shown here. The bank has to be loaded before its slot is copied; the copy overwrites edits of
// the current COMBI that were not stored.
void PianoShow() {
  PendingCombiChange() = kNoChange;
  LoadDefaultCombiBank();
  CurrentCombi() = CombiBank()[CurrentCombiNumber()];
  SilenceCombiChannels();
  synth::Tse_midi_send_data(129, synth::TseLibrary::Bytes12{});
  ApplyCombi();
  SetSynthFineTuning();
}

void PianoHide() {
  if (Settings().CustomEff) ApplySynthReverbChorus();
  for (int ch = 0; ch < 16; ++ch) SendMidiShort(static_cast<uint8_t>(0xB0 + ch), 123, 0, true);
  PendingCombiChange() = kNoChange;
}

void ListenForPianoRequests() {
  // The receiver lives in the thread of the first call, so Qt queues signals from other threads to
  // that thread's event loop. The flag keeps a second call from connecting again, which would
  // handle each request twice.
  static QObject context;
  static bool listening = false;
  if (listening) return;
  listening = true;
  QObject::connect(&midi::Events(), &midi::MidiEvents::PianoProgramReceived, &context,
                   [](int program) { PendingCombiChange() = static_cast<uint8_t>(program); });
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::CombiChangeRequested, &context,
                   [](uint8_t number) { COMBI_CHANGE(number); });
}

void TakePendingCombiChange() {
  // Reading and clearing are one atomic step: a change that arrives in between is kept for the
  // next tick. A later program overwrites an earlier one, so the last one wins.
  const uint8_t program = PendingCombiChange().exchange(kNoChange);
  if (program != kNoChange) COMBI_CHANGE(program);
}

std::string GetPartVoiceName(int channel) {
  int program = 0, msb = 0, lsb = 0;
  {
    // The three values are copied under one lock so that they belong to the same sound; the name
    // lookups then run without it.
    std::lock_guard lock(EngineMutex());
    const ChannelEntry& e = Channels().ChannelState[std::clamp(channel, 1, 16)];
    program = e.ChannelProgram;
    msb = e.BankMsb;
    lsb = e.BankLsb;
  }
  const SoundTableState& t = SoundTables();
  const auto tableName = [program](const std::vector<std::string>& table) {
    // A program beyond the table gives an empty name, which Fit24 turns into 24 spaces.
    return program >= 0 && program < static_cast<int>(table.size()) ? table[program] : std::string();
  };
  if (channel == 10) {
    if (msb == 0 && lsb == 0) return Fit24(tableName(t.DrumKitNameTable));
    return Fit24(GetInstrumentName(program, static_cast<uint8_t>(msb), static_cast<uint8_t>(lsb), true));
  }
  // Bank 0/0 takes its name from the plain sound table; with another bank the name depends on
  // program, MSB and LSB together.
  if ((msb != 0 || lsb != 0) && program <= 127)
    return Fit24(GetInstrumentName(program, static_cast<uint8_t>(msb), static_cast<uint8_t>(lsb), false));
  return Fit24(tableName(t.SoundNameTable));
}

}  // namespace tb
