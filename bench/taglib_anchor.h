#pragma once
#include <string>
#include <vector>

namespace tb::bench {

// The tag reading benchmark's anchor: TagLib reads from each file the fields a song's row takes
// (title, artist, composer, genre, and the ID3v2 frames TKEY and TBPM). The characters it
// found, or -1 where a file has no tag TagLib reads. The files are shared out in runs among
// `threads` threads.
long ReadTagsWithTagLib(const std::vector<std::string>& paths, int threads = 1);

}  // namespace tb::bench
