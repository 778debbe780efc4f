#pragma once
// The vendor's notice: one short text with a link, asked for once per run, shown as new until
// the user has opened it.
#include <QDate>

#include <string>
#include <string_view>

namespace tb::remote {

inline constexpr size_t kMaxNoticeChars = 300;
inline constexpr size_t kMaxNoticeIdChars = 64;

struct VendorNotice {
  std::string id, caption, link, extra;  // UTF-8
};

// The four fields of a text split at "|", as plain bounded texts; a link that is not http or
// https is dropped. False with fewer than four fields.
bool ParseVendorNotice(std::string_view text, VendorNotice& notice);

// "notify.nfy": the identifier of the notice last opened, "-1" when the file is missing or
// short.
std::string ReadCachedVendorNotice(const std::string& path, VendorNotice& cached);

// Days from the first start ("mdat.dat") to today; a file that holds no date counts from
// 1 January 1970.
long DaysSinceFirstStart(const std::string& mdatPath, const QDate& today);

// The notice service's address for the user and language; empty when it is not to be asked
// (no host, or the user's identifier would leave in the clear).
std::string VendorNoticeAddress(std::string_view userId, std::string_view language);

struct VendorNoticeResult {
  VendorNotice notice;
  bool isNew = false;
  bool redraw = true;  // false: only the caption changed, shown at the next reset
};

// What the notice area shows after the service answered reply (empty when it did not).
VendorNoticeResult FetchVendorNotice(std::string_view reply, const std::string& cachePath,
                                     const VendorNotice& current);
// The welcome notice, new until it was opened once.
VendorNoticeResult ShowCachedVendorNotice(const std::string& welcome, const std::string& cachePath);

// The check of a program run: the seven-day rule, then the service or the welcome notice.
VendorNoticeResult CheckVendorNotice(const std::string& programFolder, std::string_view userId,
                                     std::string_view language, const std::string& welcome,
                                     const VendorNotice& current, const QDate& today);

}  // namespace tb::remote
