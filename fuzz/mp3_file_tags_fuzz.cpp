// The import's own MP3 reader over any bytes: read from the file as from memory, and where
// it answers, FFmpeg opens the file too and gives the same texts. Our own sync block is looked
// for at the file's end: in a file longer than the reader's first read, one that stands
// before the last 4 KiB, which tell whether the end holds any, may go unseen.
#include "fuzz/fuzz_support.h"
#include "platform/audioctl/media_decoder.h"
#include "songdb/mp3_file_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tb::Mp3FileTags tags = tb::ParseMp3FileTags(bytes, bytes, int64_t(size));
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  tb::fuzz::WriteFile(path, data, size);
  const tb::Mp3FileTags read = tb::ReadMp3FileTags(path);
  TB_FUZZ_CHECK(read.answered == tags.answered && read.title == tags.title && read.artist == tags.artist &&
                read.composer == tags.composer && read.genre == tags.genre && read.key == tags.key &&
                read.tempo == tags.tempo && read.secondTrack == tags.secondTrack &&
                read.marks.syltFrame == tags.marks.syltFrame && read.marks.lyrics3 == tags.marks.lyrics3);
  constexpr size_t kEnd = 4 * 1024;
  const size_t block = bytes.rfind("<TB5SYNCT>");
  if (size <= kEnd || block == std::string_view::npos || block >= size - kEnd)
    TB_FUZZ_CHECK(read.marks.ownSyncBlock == tags.marks.ownSyncBlock);
  if (tags.answered) {
    tb::audioctl::MediaDecoder decoder;
    TB_FUZZ_CHECK(decoder.OpenTags(path));
    TB_FUZZ_CHECK(decoder.Tag("title") == tags.title && decoder.Tag("artist") == tags.artist &&
                  decoder.Tag("composer") == tags.composer && decoder.Tag("genre") == tags.genre);
    TB_FUZZ_CHECK(!tags.id3v2 || (decoder.Tag("TKEY") == tags.key && decoder.Tag("TBPM") == tags.tempo));
  }
  return 0;
}
