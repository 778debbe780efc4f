#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tb::os {

// Every temporary file of ours is named ".tbtmp." + a part unique to this run + "." + the
// name of the file it stands for, so its extension stays last. The open file that writes it
// holds a lock on it (flock) for as long as it is written: the system drops the lock when
// the writer ends, however it ends, so a left-over temporary is told from one being written
// by its lock alone, never by a process id that a later process may have.
inline constexpr std::string_view kTemporaryPrefix = ".tbtmp.";

struct TemporaryFile {
  int fd = -1;       // open for writing and locked; -1 with errno set when none could be made
  std::string path;  // its name, in the folder of the file it stands for
};

// A new, empty temporary for target, created with O_EXCL (a link standing there is never
// followed); its folder is noted in the record (RememberTemporaryFolders). Closing fd lets
// the sweep take it: rename or delete it first.
TemporaryFile CreateTemporaryFor(const std::string& target);

// A new temporary folder in the folder inside, only the user's, open (fd) and locked for as
// long as fd stays open: delete what it holds, then it, then close fd. The sweep deletes a
// left-over one with all it holds.
TemporaryFile CreateTemporaryFolder(const std::string& inside, const std::string& name);

// Closes fd, a temporary's, and puts the temporary in target's place, keeping its lock until
// it is there: a sweep never takes it in between. With replace false an existing target is
// kept and the call fails with EEXIST. False when the close or the move fails (errno tells);
// the temporary then stays for the caller to delete.
bool PlaceTemporary(int fd, const std::string& temporary, const std::string& target, bool replace);

// From now on the folder of every new temporary is noted once in recordFile (one absolute
// path a line), so that the next start sweeps it wherever it is. An empty path notes nothing.
void RememberTemporaryFolders(const std::string& recordFile);

// Deletes the temporaries that nobody writes any more, with the database journals beside
// them and all a temporary folder holds, in folders and in every folder recordFile names; the record then keeps only the
// folders where a temporary still being written stays. The number of files deleted.
int SweepLeftTemporaries(const std::string& recordFile, const std::vector<std::string>& folders);

}  // namespace tb::os
