/*
 * Loads a song file's locator block into the shared locators of the current or the booked song.
 */
#include "songdb/locator_blocks.h"

#include <filesystem>

#include "karaoke/side_sync_file.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

constexpr size_t kLongestLocatorBlock = 32000;
constexpr size_t kLocatorCount = 10;
constexpr std::uintmax_t kLargestReadSong = 100000000;

}  // namespace

bool ReadLocatorBlockFromFile(const std::string& path, bool forBookedSong) {
  const auto parts = ReadOwnBlock(path, "<TB5LOCAT>", kLongestLocatorBlock);
  if (!parts) return false;
  auto& locators = forBookedSong ? Locators().Next : Locators().Current;
  bool placed = false;
  // The parts alternate position and name, so five parts fill three locators, the last with an
  // empty name.
  for (size_t k = 0; 2 * k < parts->size() && k < kLocatorCount; ++k) {
    SongLocator& l = locators[k + 1];
    l.Position = OwnBlockTime((*parts)[2 * k]);
    l.Name = 2 * k + 1 < parts->size() ? (*parts)[2 * k + 1] : std::string();
    // Names are stored even when no position is above 0 and the result is false.
    placed |= l.Position > 0;
  }
  return placed;
}

std::optional<bool> ReadNextSongLocatorBlock(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // An empty result means the file was not read; false means it was read but placed nothing.
  if (error || size >= kLargestReadSong) return std::nullopt;
  return ReadLocatorBlockFromFile(path, true);
}

}  // namespace tb
