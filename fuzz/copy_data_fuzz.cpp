// A message forwarded by a second start, as the running instance reads it from its socket.
// However the bytes are cut, the reader takes the same message, stops at the same byte and
// refuses the same lengths; a message it takes is the very bytes it read.
#include <string>
#include <string_view>

#include "app/single_instance.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t kLongestText = 4096;

struct Reading {
  tb::CopyDataReader::Status status = tb::CopyDataReader::Status::NeedMore;
  size_t used = 0;
  tb::CopyDataMessage message;
};

// The bytes fed in pieces of at most piece bytes until the reader is done or refuses.
Reading Read(std::string_view bytes, size_t piece) {
  tb::CopyDataReader reader(kLongestText);
  Reading r;
  while (r.used < bytes.size() && r.status == tb::CopyDataReader::Status::NeedMore) {
    const std::string_view part = bytes.substr(r.used, piece);
    size_t used = 0;
    r.status = reader.Feed(part.data(), part.size(), &used);
    TB_FUZZ_CHECK(used <= part.size());
    TB_FUZZ_CHECK(used == part.size() || r.status != tb::CopyDataReader::Status::NeedMore);
    r.used += used;
  }
  r.message = reader.Message();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Reading whole = Read(bytes, bytes.size());
  for (size_t piece : {size_t(1), size_t(5), size_t(13)}) {
    const Reading cut = Read(bytes, piece);
    TB_FUZZ_CHECK(cut.status == whole.status && cut.used == whole.used);
    TB_FUZZ_CHECK(cut.message.text == whole.message.text);
  }
  using Status = tb::CopyDataReader::Status;
  if (whole.status == Status::Done) {
    TB_FUZZ_CHECK(tb::EncodeCopyData(whole.message) == bytes.substr(0, whole.used));
  } else if (whole.status == Status::Bad) {
    TB_FUZZ_CHECK(whole.used == 12 && whole.message.text.empty());
  } else {
    TB_FUZZ_CHECK(whole.used == size && whole.message.text.size() <= kLongestText);
  }
  return 0;
}
