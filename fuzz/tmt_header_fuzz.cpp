// A multitrack header file: the whole record read from the file and from its bytes, written
// again and read back; and the main track's name as the loader takes it.
#include <string>

#include "audio/multitrack.h"
#include "fuzz/fuzz_support.h"
#include "songdb/multitrack_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("_tmtheader.h");
  tb::fuzz::WriteFile(path, data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string fromFile = tb::ReadTmtMainTrackName(path);
  const std::string fromBytes = tb::TmtMainTrackNameOf(bytes);
  TB_FUZZ_CHECK(fromFile == fromBytes);
  // 255 bytes of Windows-1252 take at most three bytes each in UTF-8, with no edge space.
  TB_FUZZ_CHECK(fromBytes.size() <= 255 * 3);
  TB_FUZZ_CHECK(fromBytes.empty() || (fromBytes.front() != ' ' && fromBytes.back() != ' '));

  const tb::TmtHeader h = tb::ReadTmtHeader(path);
  const tb::TmtHeader again = tb::TmtHeaderOf(tb::TmtHeaderBytes(h));
  TB_FUZZ_CHECK(tb::TmtHeaderBytes(h).size() == tb::kTmtHeaderBytes);
  for (auto field : {&tb::TmtHeader::Title, &tb::TmtHeader::Interpreter, &tb::TmtHeader::Author,
                     &tb::TmtHeader::GenreNote, &tb::TmtHeader::Key, &tb::TmtHeader::MainTrack,
                     &tb::TmtHeader::MediaFile, &tb::TmtHeader::TextFile})
    TB_FUZZ_CHECK(again.*field == h.*field);
  TB_FUZZ_CHECK(!h.LocatorsFilled || again.LocatorNames == h.LocatorNames);
  TB_FUZZ_CHECK(again.LocatorsFilled == h.LocatorsFilled);
  TB_FUZZ_CHECK(again.LocatorPositions == h.LocatorPositions && again.NoTransposeMask == h.NoTransposeMask);
  TB_FUZZ_CHECK(again.HasLyrics == h.HasLyrics);
  return 0;
}
