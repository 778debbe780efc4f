#pragma once

namespace tb {

// Copies the user's files that an older installation kept beside the program (its
// Database, EXPORTED SONGS, EXPORTED AUDIO, STORE and USER folders) into the user folder
// tree, after a summary that asks first. An existing file is overwritten only once the user
// said so for all of them; the source files are never changed. With showAlways false and
// nothing to copy nothing is shown.
void TransferUserFiles(bool showAlways);

}  // namespace tb
