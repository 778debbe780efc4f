#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// One pad of the current bank.
struct SamplePad {
  uint8_t Volume = 100;  // 0..100
  std::string FilePath;  // fewer than 4 characters: no file
  bool Loop = false;
  bool operator==(const SamplePad&) const = default;
};

enum class PadKind { Audio, Text, Picture };
PadKind PadKindOf(const SamplePad& pad);
bool PadHasFile(const SamplePad& pad);

inline constexpr int kSamplePads = 10;
inline constexpr int kSampleBanks = 10;

// Pads 1 to 10 of the current bank (index 0 unused).
std::array<SamplePad, kSamplePads + 1>& SamplePads();
uint8_t& CurrentBank();
bool& BankLoading();

// The bank's pads from the SAMPLES rows, each row matched to its pad by Chan; a missing row
// is an empty pad. False (the pads as they were) when the table cannot be read.
bool LoadSampleBank(uint8_t bank);
// The pad into its row: Perc its file, Vol its volume plus 101 when looped. False when the
// row could not be written.
bool SaveSamplePad(uint8_t bank, uint8_t pad);

// The table's Vol of a pad, and the pad's volume and loop from it.
int32_t StoredPadVolume(const SamplePad& pad);
void ApplyStoredVolume(int32_t vol, SamplePad* pad);

}  // namespace tb
