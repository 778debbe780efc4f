/*
 * Sums the lengths of the tag texts TagLib reads from MPEG files, the paths split over threads in
 * contiguous runs; one unreadable file makes the whole result -1.
 */
#include "bench/taglib_anchor.h"

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <thread>

namespace tb::bench {

namespace {

long ReadRun(const std::string* path, const std::string* end) {
  long seen = 0;
  for (; path != end; ++path) {
    // False skips the audio properties, leaving only the tags to read.
    TagLib::MPEG::File file(path->c_str(), false);
    if (!file.isValid() || !file.tag()) return -1;
    seen += long(file.tag()->title().size() + file.tag()->artist().size() + file.tag()->genre().size());
    seen += long(file.properties()["COMPOSER"].size());
    if (TagLib::ID3v2::Tag* v2 = file.ID3v2Tag()) {
      for (const char* id : {"TKEY", "TBPM"}) {
        const auto& frames = v2->frameListMap()[id];
        if (!frames.isEmpty()) seen += long(frames.front()->toString().size());
      }
    }
  }
  return seen;
}

}  // namespace

long ReadTagsWithTagLib(const std::vector<std::string>& paths, int threads) {
  const size_t runs = size_t(std::max(1, threads));
  std::vector<long> seen(runs, 0);
  std::vector<std::thread> readers;
  for (size_t r = 0; r < runs; ++r) {
    // Neighbouring runs share a bound, so no path is missed or read twice: 10 paths over 4 runs
    // split at 0, 2, 5, 7 and 10.
    const std::string* begin = paths.data() + paths.size() * r / runs;
    const std::string* end = paths.data() + paths.size() * (r + 1) / runs;
    // Each thread writes only its own element, and seen keeps its size, so no lock is needed.
    readers.emplace_back([&seen, r, begin, end] { seen[r] = ReadRun(begin, end); });
  }
  for (std::thread& reader : readers) reader.join();
  long total = 0;
  for (const long run : seen) {
    if (run < 0) return -1;
    total += run;
  }
  return total;
}

}  // namespace tb::bench
