#pragma once
#include <string>

namespace tb {

// True when the file lies on a network file system (NFS, SMB/CIFS, AFS, 9P, Ceph, sshfs and
// other FUSE mounts): its blocks are read from a local copy instead.
bool IsOnNetworkShare(const std::string& path);

// The path to read a network song's blocks from: the local copy "temp_cfta.mp3" in the TMP
// folder, made once per file (the same path, size and change time reuse it). The copy is
// written beside it under a work name and renamed over it only when complete; when it cannot
// be made, the song's own path.
std::string LocalCopyForReading(const std::string& path);
// Forgets the copy made last (tests).
void ForgetLocalSongCopy();

}  // namespace tb
