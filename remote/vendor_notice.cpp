/*
 * Decides which vendor notice to show and whether it counts as new. CheckVendorNotice drives it:
 * in the first days after the first start it gives a local welcome notice, later it asks the
 * server and compares the reply's id with that of the notice cached on disk. Reply and cache file
 * share one format, four fields separated by bars, and go through the same parser. The cache is
 * only read here, never written.
 */
#include "remote/vendor_notice.h"

#include <QUrl>
#include <QUrlQuery>

#include <vector>

#include "core/cp1252.h"
#include "core/http_requests.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb::remote {
namespace {

constexpr size_t kMaxNoticeFileBytes = 64 * 1024;
constexpr char kServiceDown[] = "Service not available at the moment.";

// The limit is applied after control characters are dropped, so they don't use it up. The cast
// matters where char is signed: bytes of multi-byte UTF-8 characters would be negative there and
// be dropped too.
std::string Plain(std::string_view text, size_t maxChars) {
  std::string plain;
  for (char c : ReplaceInvalidUtf8(text)) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) plain += c;
  }
  return Utf8Left(plain, maxChars);
}

std::string WebLink(const std::string& link) {
  const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
  const bool web = url.isValid() && !url.host().isEmpty() &&
                   (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
  return web ? link : std::string();
}

// Gives at most four fields and drops what follows a fourth bar: "a|b|c|d|e" gives a, b, c, d. The
// views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos || fields.size() == 4) break;
    start = bar + 1;
  }
  return fields;
}

}  // namespace

// With fewer than four fields, as in an empty text, it returns false and leaves notice untouched.
bool ParseVendorNotice(std::string_view text, VendorNotice& notice) {
  const std::vector<std::string_view> fields = Split(text);
  if (fields.size() < 4) return false;
  notice.id = Plain(fields[0], kMaxNoticeIdChars);
  notice.caption = Plain(fields[1], kMaxNoticeChars);
  notice.link = WebLink(Plain(fields[2], kMaxNoticeChars));
  notice.extra = Plain(fields[3], kMaxNoticeChars);
  return true;
}

std::string ReadCachedVendorNotice(const std::string& path, VendorNotice& cached) {
  const std::optional<std::string> bytes = os::ReadInputFile(path, kMaxNoticeFileBytes);
  if (!bytes) return "-1";
  std::string text = Cp1252ToUtf8(*bytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return ParseVendorNotice(text, cached) ? cached.id : "-1";
}

long DaysSinceFirstStart(const std::string& mdatPath, const QDate& today) {
  const std::optional<std::string> bytes = os::ReadInputFile(mdatPath, 256);
  // Without a readable date the count starts in 1970, so the first-week branch of
  // CheckVendorNotice is not taken.
  QDate first(1970, 1, 1);
  if (bytes) {
    const QDate read = QDate::fromString(QString::fromLatin1(bytes->substr(0, 10).c_str()), "yyyy-MM-dd");
    if (read.isValid()) first = read;
  }
  return static_cast<long>(first.daysTo(today));
}

std::string VendorNoticeAddress(std::string_view userId, std::string_view language) {
  const std::string& base = Settings().OnlineAddresses.VendorInfoHost;
  if (base.empty()) return "";
  QUrl url(QString::fromStdString(base + "/tbinfo.php"), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return "";
  const bool local = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
  // A user id goes out only over https or to this machine; otherwise there is no address and so no
  // request.
  if (!userId.empty() && url.scheme() != QLatin1String("https") && !local) return "";
  QUrlQuery query;
  query.addQueryItem("SN", QString::fromStdString(std::string(userId)));
  query.addQueryItem("LN", QString::fromStdString(std::string(language)));
  query.addQueryItem("VE", "P16");
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

VendorNoticeResult FetchVendorNotice(std::string_view reply, const std::string& cachePath,
                                     const VendorNotice& current) {
  VendorNoticeResult result{current, false, true};
  VendorNotice replied;
  if (!ParseVendorNotice(DecodeText(reply), replied)) {
    result.notice.caption = kServiceDown;
    result.redraw = false;
    return result;
  }
  VendorNotice cached;
  // Without a usable cache the id read is "-1", so a reply with id "5" counts as new.
  if (replied.id != ReadCachedVendorNotice(cachePath, cached)) {
    result.notice = replied;
    result.isNew = true;
  } else {
    result.notice = cached;
  }
  return result;
}

VendorNoticeResult ShowCachedVendorNotice(const std::string& welcome, const std::string& cachePath) {
  VendorNoticeResult result;
  result.notice = {"0", welcome, Settings().OnlineAddresses.VendorHost, ""};
  VendorNotice cached;
  // Only a cached id of "0", the welcome's own, makes this not new; a missing cache gives "-1" and
  // counts as new.
  result.isNew = ReadCachedVendorNotice(cachePath, cached) != "0";
  return result;
}

VendorNoticeResult CheckVendorNotice(const std::string& programFolder, std::string_view userId,
                                     std::string_view language, const std::string& welcome,
                                     const VendorNotice& current, const QDate& today) {
  const std::string cache = programFolder + "/notify.nfy";
  // A first start on 2024-01-01 gives 6 on 2024-01-07, still the welcome, and 7 a day later, when
  // the server is asked.
  if (DaysSinceFirstStart(programFolder + "/mdat.dat", today) < 7) {
    return ShowCachedVendorNotice(welcome, cache);
  }
  const std::string address = VendorNoticeAddress(userId, language);
  // An empty address leaves the reply empty, which fails to parse and ends in the kServiceDown
  // caption.
  const std::string reply = address.empty() ? std::string() : HttpGetText(address, 1000);
  return FetchVendorNotice(reply, cache, current);
}

}  // namespace tb::remote
