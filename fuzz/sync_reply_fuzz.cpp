// The database sync service's replies: an account query's, a transfer's and a reply list. An
// account reply is taken only when short; every reply-list line is one CR LF-ended element with
// no bar inside its three fields.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songdb/sync/sync_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string code = "unchanged";
  const int64_t value = tb::ReadAccountReply(input, code);
  TB_FUZZ_CHECK(value >= -1);
  if (value == -1) TB_FUZZ_CHECK(code == "unchanged");
  if (value >= 0) TB_FUZZ_CHECK(!input.empty() && input.size() < 32);

  if (tb::TransferReplySucceeded(input)) tb::TransferReplyUsedMb(input);
  TB_FUZZ_CHECK(tb::TransferReplyData(input).size() <= size);
  tb::TransferReplyTimedOut(input);
  if (tb::ListExtReplyAccepted(input)) TB_FUZZ_CHECK(size < 49);

  size_t ends = 0;
  for (size_t at = 0; (at = input.find("\r\n", at)) != std::string_view::npos; at += 2) ++ends;
  const auto lines = tb::ParseSyncReplyList(input);
  TB_FUZZ_CHECK(lines.size() == ends);
  for (const tb::SyncReplyLine& l : lines) {
    for (const std::string* f : {&l.path, &l.target, &l.md5}) {
      TB_FUZZ_CHECK(f->find('|') == std::string::npos && f->find("\r\n") == std::string::npos);
    }
  }
  return 0;
}
