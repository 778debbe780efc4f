// The media explorer's index file. Whatever it holds, the grid it makes has one row per path
// read and never more rows than the file holds paths; the folder and paths written again read
// back the same, and none of them can break a line.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "songs/media_grid_model.h"
#include "songs/media_index_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("mediaindex.idx");
  tb::fuzz::WriteFile(path, data, size);
  const auto index = tb::ReadMediaIndexFile(path);
  if (!index) return 0;
  TB_FUZZ_CHECK(index->rows >= 1);
  TB_FUZZ_CHECK(index->paths.size() + 1 == size_t(index->rows));
  TB_FUZZ_CHECK(index->paths.size() <= size);
  tb::MediaIndexLines lines{std::to_string(index->rows), index->folder};
  for (const std::string& p : index->paths) {
    TB_FUZZ_CHECK(p.find('\n') == std::string::npos);
    lines.push_back(p);
  }
  lines.emplace_back();
  const auto again = tb::ParseMediaIndex(tb::MediaIndexText(lines));
  TB_FUZZ_CHECK(again.has_value());
  TB_FUZZ_CHECK(again->folder == index->folder);
  TB_FUZZ_CHECK(again->paths == index->paths);
  TB_FUZZ_CHECK(again->complete);

  tb::MediaGridModel grid;
  grid.FillFromPaths(index->paths, index->rows);
  TB_FUZZ_CHECK(grid.Rows() == std::max(index->rows, 2));
  for (size_t i = 0; i < index->paths.size(); ++i) TB_FUZZ_CHECK(grid.Text(int(i) + 1, 4) == index->paths[i]);
  return 0;
}
