// The notice service's reply and the cached notice file. A notice read from either holds only
// plain bounded texts and a web link or none.
#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

#include "core/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "remote/vendor_notice.h"

namespace {

// The limit counts characters, not bytes, so multi-byte text is not cut short by it. The cast
// matters where char is signed: a UTF-8 byte such as 0xC3 would turn negative and fail the 0x20
// test.
void CheckText(const std::string& text, size_t maxChars) {
  TB_FUZZ_CHECK(tb::IsValidUtf8(text));
  TB_FUZZ_CHECK(tb::Utf8Length(text) <= maxChars);
  for (char c : text) TB_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

void CheckNotice(const tb::remote::VendorNotice& n) {
  CheckText(n.id, tb::remote::kMaxNoticeIdChars);
  CheckText(n.caption, tb::remote::kMaxNoticeChars);
  CheckText(n.link, tb::remote::kMaxNoticeChars);
  CheckText(n.extra, tb::remote::kMaxNoticeChars);
  // An empty link means no link and is valid. It has to leave here, because an empty QUrl has an
  // empty scheme and would fail the check below.
  if (n.link.empty()) return;
  const QString scheme = QUrl(QString::fromStdString(n.link)).scheme();
  TB_FUZZ_CHECK(scheme == "http" || scheme == "https");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tb::remote::VendorNotice notice;
  if (tb::remote::ParseVendorNotice(input, notice)) CheckNotice(notice);
  const std::string path = tb::fuzz::ScratchPath("notify.nfy");
  tb::fuzz::WriteFile(path, input);
  tb::remote::VendorNotice cached;
  // Any result but "-1" counts as a notice read, so it must meet the same bounds as a parsed
  // reply.
  if (tb::remote::ReadCachedVendorNotice(path, cached) != "-1") CheckNotice(cached);
  return 0;
}
