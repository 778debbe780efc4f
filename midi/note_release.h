#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Silencing what sounds without leaving a note hanging, and small channel utilities.
// The caller holds EngineMutex(), but for the three releases below, which take it themselves.
// Releases are note-ons with velocity 0 through the router.

// Releases the channel's sounding notes: one by one ("Modalita noteOff" 0) or with
// All Sound Off on the channel (1).
void ReleaseChannelNotes(uint8_t channel);
// Releases every sounding note, note by note, whatever the option says.
void ReleaseAllNotes();
// ReleaseAllNotes, then All Sound Off on the channels when "Modalita noteOff" is 1.
void AllNotesOff();
// Sends every fixed bank select again.
void ApplyFixedBanks();
// Folds a drum program to the first kit of its family and sends it on channel 10.
void MapDrumKitFamily(int32_t program);
// True for the GS, GM, GM2 and XG reset messages, compared byte for byte.
bool IsResetSysEx(const std::string& bytes);

}  // namespace tb
