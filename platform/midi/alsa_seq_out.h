#pragma once
// Inside the MIDI layer: outside ports through the ALSA sequencer, each message put on one
// queue of our client with the moment it is due, so the kernel sends it at that moment
// whenever the clock thread handed it over.
#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/midi/midi_out.h"

namespace tb::seq {

// How long after its moment a timed message leaves: the clock thread, woken for a message,
// hands it over within this much on a machine that grants it real time. The same allowance
// as the synth's, so that a port and the synth keep the song's time alike.
constexpr int64_t kQueueLeadNs = 1000000;

// The moment a message leaves, on the monotonic clock: a timed one its allowance after its
// due moment, an untimed one (dueNs 0) now; never before the port's previous message (lastNs),
// so that a port's messages leave in the order they were sent (a stop's note-offs after the
// notes still waiting) and never before now.
int64_t LeavingNs(int64_t dueNs, int64_t nowNs, int64_t lastNs);

// One complete message (a short message of one to three bytes, or a SysEx from F0 to F7) as a
// sequencer event; false when the bytes make none. A SysEx event points into bytes.
bool EncodeEvent(const uint8_t* bytes, size_t n, snd_seq_event_t& ev);

// The machine's sequencer, its writable ports as devices; none when it has no sequencer.
std::unique_ptr<MidiPortBackend> MakeSequencerBackend();

}  // namespace tb::seq
