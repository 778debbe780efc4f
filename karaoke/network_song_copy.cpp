#include "karaoke/network_song_copy.h"

#include <sys/statfs.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "core/named_paths.h"
#include "platform/os/files.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// What identifies the file last copied: a changed file is copied again.
struct CopiedSong {
  std::string path;
  std::uintmax_t size = 0;
  fs::file_time_type changed{};
};
CopiedSong& LastCopied() {
  static CopiedSong copied;
  return copied;
}

std::string CopyPath() { return Paths().TempFolderPath + "/temp_cfta.mp3"; }

}  // namespace

bool IsOnNetworkShare(const std::string& path) {
  struct statfs info {};
  if (statfs(path.c_str(), &info) != 0) return false;
  constexpr std::array<unsigned long, 10> kNetworkTypes = {
      0x6969,      // NFS
      0x517B,      // SMB
      0xFF534D42,  // CIFS
      0xFE534D42,  // SMB2
      0x5346414F,  // AFS
      0x01021997,  // 9P
      0x00C36400,  // Ceph
      0x73757245,  // Coda
      0x564C,      // NCP
      0x65735546,  // FUSE (sshfs and the like)
  };
  for (const unsigned long type : kNetworkTypes) {
    if (static_cast<unsigned long>(info.f_type) == type) return true;
  }
  return false;
}

std::string LocalCopyForReading(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return path;
  const fs::file_time_type changed = fs::last_write_time(path, ec);
  if (ec) return path;
  const std::string copy = CopyPath();
  CopiedSong& last = LastCopied();
  if (last.path == path && last.size == size && last.changed == changed && fs::exists(copy, ec)) return copy;
  // Remembered only once the copy is whole: a failed copy is tried again next time.
  last = {};
  if (!os::CopyFileAtomic(path, copy)) return path;
  last = {path, size, changed};
  return copy;
}

void ForgetLocalSongCopy() { LastCopied() = {}; }

}  // namespace tb
