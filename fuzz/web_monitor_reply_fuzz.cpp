// The web monitor service's reply to a poll. Whatever it holds, the list gets only bounded
// plain-text messages with a guid and a message id, or stays as it was.
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "remote/web_monitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  std::vector<tb::remote::WebMonitorMessage> list(1);
  const int n = tb::remote::ParseWebMonitorPoll(reply, list);
  if (n < 0) {
    TB_FUZZ_CHECK(list.size() == 1);
    return 0;
  }
  TB_FUZZ_CHECK(n > 0 && static_cast<size_t>(n) == list.size());
  TB_FUZZ_CHECK(list.size() <= tb::remote::kMaxPollMessages);
  for (const auto& m : list) {
    TB_FUZZ_CHECK(!m.guid.empty() && !m.messageId.empty());
    for (const std::string* text : {&m.timestamp, &m.guid, &m.song, &m.filename, &m.title,
                                    &m.artist, &m.user, &m.message, &m.messageId, &m.flag}) {
      TB_FUZZ_CHECK(tb::IsValidUtf8(*text));
      TB_FUZZ_CHECK(tb::Utf8Length(*text) <= tb::remote::kMaxMessageChars);
      for (char c : *text) TB_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
  }
  return 0;
}
