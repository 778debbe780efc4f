#include "songs/embedded_second_track.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "audio/audio_song_state.h"
#include "karaoke/mp3_plus_tag.h"
#include "platform/os/temporary_files.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr size_t kSmallestTrack = 1026;

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The control decodes from a file: the bytes go to a private one of our temporaries, kept
// open (and so locked) until it is removed again at once, since the player keeps it open
// from its load on.
int32_t LoadFromMemory(int16_t player, const std::vector<uint8_t>& bytes, bool fast) {
  std::error_code ec;
  const std::string folder = std::filesystem::temp_directory_path(ec).string();
  if (ec) return audioctl::AudioControl::kLoadFailed;
  const os::TemporaryFile temp = os::CreateTemporaryFor(folder + "/second_track.mp3");
  if (temp.fd < 0) return audioctl::AudioControl::kLoadFailed;
  int32_t result = audioctl::AudioControl::kLoadFailed;
  if (::fchmod(temp.fd, 0600) == 0 && WriteAll(temp.fd, bytes)) {
    result = fast ? Viz3od().LoadFast(player, temp.path) : Viz3od().Load(player, temp.path);
  }
  ::unlink(temp.path.c_str());
  ::close(temp.fd);
  return result;
}

}  // namespace

bool LoadEmbeddedSecondTrack(const std::string& path, bool checkOnly) {
  const std::vector<uint8_t> bytes = ReadMp3PlusTrack(path);
  if (bytes.size() < kSmallestTrack) return false;
  if (checkOnly) return true;
  return LoadFromMemory(kSecondTrackPlayer, bytes, Settings().AudioFastLoad) == 0;
}

}  // namespace tb
