// An MP3's leading ID3v2 tag: read, a text frame set, written back in front of the audio and
// read again; the frames come back as they were written.
#include "fuzz/fuzz_support.h"
#include "karaoke/id3v2_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  tb::fuzz::WriteFile(path, data, size);
  tb::Id3v2Tag tag = tb::ReadId3v2Tag(path);
  for (const tb::Id3v2Frame& f : tag.Frames) {
    TB_FUZZ_CHECK(f.Id.size() == 4 && f.Size > 0 && size_t(f.Size) == f.Data.size());
  }
  // A refused tag is never rewritten.
  if (!tag.Refusal.empty()) {
    TB_FUZZ_CHECK(tag.Frames.empty() && !tb::WriteId3v2Tag(path, tag));
    return 0;
  }
  if (tag.MajorVersion == 0) tag = tb::NewId3v2Tag();
  tb::SetId3v2TextFrame(tag, "TBPM", std::string(reinterpret_cast<const char*>(data), size < 8 ? size : 8));
  if (!tb::WriteId3v2Tag(path, tag)) return 0;
  const tb::Id3v2Tag back = tb::ReadId3v2Tag(path);
  TB_FUZZ_CHECK(back.MajorVersion == tag.MajorVersion && back.Frames.size() == tag.Frames.size());
  for (size_t i = 0; i < tag.Frames.size(); ++i) {
    TB_FUZZ_CHECK(back.Frames[i].Id == tag.Frames[i].Id && back.Frames[i].Data == tag.Frames[i].Data);
  }
  return 0;
}
