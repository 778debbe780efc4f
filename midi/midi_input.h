#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/midi/midi_in.h"

namespace tb {

// The devices behind the input numbers; closes the open input first.
void SetMidiInBackend(std::unique_ptr<MidiInBackend> backend);

// The input opened, "MidiIn" - 1; negative: none.
int32_t OpenMidiInputNumber();
// Raised by every received message; the activity display clears it.
std::atomic<bool>& MidiInActivity();

// One short message as its bytes; more than 3 bytes or none is ignored.
void MidiInShortMessageProc(const uint8_t* data, int32_t length, int32_t unused);
// message = status + data1 x 256 + data2 x 65536; only the message is used.
void MidiInCallback(int32_t handle, int32_t kind, int32_t instance, int32_t message, int32_t time);
// One piano part's key and velocity filter and remap, then straight to the output.
void ForwardToPianoPart(uint8_t part, uint8_t velocity, uint8_t data1, uint8_t status);
// The options window's input list: "<off>" and the devices.
void ListMidiInDevices();
void OpenMidiInput();
void CloseMidiInputs();

}  // namespace tb
