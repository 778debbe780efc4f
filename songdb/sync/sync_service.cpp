/*
 * Talks to the online service for the sync flows and reads its text replies. Account queries go
 * through AccountQuery and ReadAccountReply, transfers through SyncTransfer, whose raw reply the
 * TransferReply functions then interpret. WriteSyncRequestList and ParseSyncReplyList handle the
 * two line formats, both with fields split by bars and lines ended by CR LF. The current ID and
 * account ids are file-wide state, handed out by reference and cleared by the registered program
 * reset.
 */
#include "songdb/sync/sync_service.h"

#include <algorithm>
#include <cmath>

#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/store_client.h"
#include "core/text_conversions.h"
#include "core/text_encodings.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "platform/net/http_client.h"
#include "platform/os/files.h"
#include "settings/program_settings.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

constexpr int32_t kConnectTimeoutMs = 10000;
// An account reply is a number, a bar and a short code; anything longer is refused as something
// else.
constexpr size_t kLongestAccountReply = 31;
constexpr int64_t kLargestReplyList = int64_t{64} << 20;
constexpr int64_t kLargestTerms = int64_t{1} << 20;

std::string syncroId;
SyncAccountIds accountIds;
const ProgramStateReset resetSync("sync_service", [] {
  syncroId.clear();
  accountIds = {};
});

// The host the codes may travel to; "" when none is set or it is neither https nor this machine.
std::string TrustedHost() {
  const std::string& host = Settings().OnlineAddresses.VendorHost;
  return !host.empty() && net::SecureOrLoopback(host) ? host : std::string();
}

// Returns -1 when no usable host is set or the reply cannot be read, and leaves accountCode as it
// was in both cases.
int64_t AccountQuery(const char* action, std::string& accountCode) {
  const std::string host = TrustedHost();
  if (host.empty()) return -1;
  const SyncAccountIds& ids = CurrentSyncAccountIds();
  const std::string reply =
      HttpGetText(host + "/wu001.php?action=" + action + "&personal=" + UrlEncode(ids.personal, false) +
                      "&serial=" + UrlEncode(ids.serial, false),
                  kConnectTimeoutMs);
  if (Ui().DebugMode) {
    // The code that follows the bar never reaches the debug box.
    const size_t bar = reply.find('|');
    midi::Events().DebugTraced(bar == std::string::npos ? reply : reply.substr(0, bar + 1) + "*");
  }
  const int64_t value = ReadAccountReply(reply, accountCode);
  // A value of 0 still announces the code; an empty code is never announced.
  if (value >= 0 && !accountCode.empty()) songdb::Events().AccountCodeReceived(accountCode);
  return value;
}

// Cuts the first field off rest: "a|b" gives "a" and leaves "b". Without a bar the whole text is
// taken and rest becomes empty, so further calls give "".
std::string SplitField(std::string_view& rest) {
  const size_t bar = rest.find('|');
  std::string field(rest.substr(0, bar));
  rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  return field;
}

}  // namespace

std::string& CurrentSyncroId() { return syncroId; }

bool SyncroIdValid(std::string_view id) { return id.size() == 13 && id[8] == '-'; }

std::string SyncroIdNotValidText(std::string_view id) {
  return "ID_Syncro :" + std::string(id) + " is not valid.";
}

SyncAccountIds& CurrentSyncAccountIds() { return accountIds; }

// Writes accountCode only when the reply is accepted; a result of -1 leaves the caller's value
// alone.
int64_t ReadAccountReply(std::string_view reply, std::string& accountCode) {
  if (reply.empty() || reply.size() > kLongestAccountReply) return -1;
  const size_t bar = reply.find('|');
  // Without the bar it is no account reply (an error page's first words).
  if (bar == std::string_view::npos) return -1;
  // The number is scaled by 1024 and rounded: "1.5|1234" gives 1536 and the code "1234".
  const double value = std::nearbyint(LeadingValue(reply.substr(0, bar)) * 1024.0);
  // Written as a negation so that a NaN, which fails both comparisons, is refused too. The upper
  // bound keeps the cast to int64_t in range.
  if (!(value >= 0 && value < 1e15)) return -1;
  // Without a second bar, find gives npos and the count becomes huge; substr then stops at the end
  // of the reply.
  accountCode = std::string(TrimSpaces(reply.substr(bar + 1, reply.find('|', bar + 1) - bar - 1), " \t\r\n"));
  return static_cast<int64_t>(value);
}

int64_t GetOnlineSyncQuota(std::string& accountCode) { return AccountQuery("get_syncro_gb", accountCode); }

int64_t GetOnlineMaxFileSize(std::string& accountCode) { return AccountQuery("get_max_filesize", accountCode); }

std::string SyncTransfer(const SyncTransferContext& context, const std::string& filePath, const std::string& folder,
                         const std::string& action) {
  StoreTransfer t;
  t.filePath = filePath;
  t.folder = folder;
  t.syncId = context.syncId;
  t.accountCode = context.accountCode;
  t.action = action;
  // The position asks for a progress display; none was given, none is shown.
  if (context.at.x != -255 || context.at.y != -255) t.progress = context.progress;
  t.stop = context.stop;
  return TransferStoreFile(Settings().OnlineAddresses.VendorHost, t);
}

bool TransferReplySucceeded(std::string_view reply) {
  // The third character must be a space, so "OK :12" passes in any case of letters and "OK" alone
  // does not.
  return reply.size() >= 3 && AsciiUpper(reply.substr(0, 3)) == "OK ";
}

std::string TransferReplyData(std::string_view reply) {
  // Skips the four characters of "OK :", so "OK :12" gives "12", which TransferReplyUsedMb reads
  // as 12.
  return reply.size() > 4 ? std::string(reply.substr(4)) : std::string();
}

double TransferReplyUsedMb(std::string_view reply) { return LeadingValue(TransferReplyData(reply)); }

bool TransferReplyTimedOut(std::string_view reply) {
  return AsciiLower(reply).find("timed out") != std::string::npos;
}

bool ListExtReplyAccepted(std::string_view reply) {
  return reply.size() < 49 && AsciiLower(reply).find("error") == std::string::npos;
}

std::string SyncErrorText(std::string_view result) {
  // Limits the shown part to 512 characters, since a failed request may return a whole page.
  return "Error: \r\n" + std::string(result.substr(0, 512));
}

std::string OnlineDiskFullText(int64_t quotaMb) {
  const std::string q = std::to_string(quotaMb);
  return "Online disk is full!" + q + " MB of " + q + " MB\r\nDelete all files and retry.";
}

std::string OnlineCopyAddress(std::string_view syncId, std::string_view relative) {
  const std::string host = TrustedHost();
  if (host.empty()) return "";
  std::string rel(relative);
  for (char& c : rel) {
    // Download targets such as "_tmt_files_\Band" contain backslashes, which a web address needs
    // as slashes.
    if (c == '\\') c = '/';
  }
  std::string path = UrlEncodeUtf8(rel);
  // A "?" in a listed name would start the query.
  for (size_t at; (at = path.find('?')) != std::string::npos;) path.replace(at, 1, "%3F");
  return host + "/tbsync/" + UrlEncodeUtf8(syncId) + "/" + path;
}

std::string FetchSyncReplyList(std::string_view syncId, std::string_view listName) {
  const std::string url = OnlineCopyAddress(syncId, listName);
  return url.empty() ? std::string() : HttpGetBounded(url, kConnectTimeoutMs, kLargestReplyList);
}

std::string FetchSyncTerms(std::string_view languageCode) {
  const std::string& host = Settings().OnlineAddresses.VendorHost;
  if (host.empty()) return "";
  // Any language code other than "IT" gets the English terms.
  const char* name = languageCode == "IT" ? "/tsyncro_terms_it.txt" : "/tsyncro_terms_en.txt";
  const std::string text = Utf8BytesToText(HttpGetBounded(host + name, kConnectTimeoutMs, kLargestTerms));
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '\r') out += '\n';
  }
  return out;
}

bool SyncTermsReceived(std::string_view terms) {
  // Looks only at the first 100 characters for a word of the title, in Italian or English, to tell
  // the terms from some other page.
  const std::string head = AsciiUpper(terms.substr(0, 100));
  return head.find("TERMINI") != std::string::npos || head.find("TERMS") != std::string::npos;
}

// Paths and targets are written unescaped, so they must not contain a bar or a line break;
// ListBuilder::Add refuses such paths. An empty result means that the write failed.
std::string WriteSyncRequestList(const std::vector<SyncListFile>& files) {
  std::string text;
  for (const SyncListFile& f : files) text += f.path + "|" + f.target + "\r\n";
  const std::string path = Paths().TempFolderPath + "/web_input.txt";
  return os::WriteFileAtomic(path, text) ? path : std::string();
}

std::vector<SyncReplyLine> ParseSyncReplyList(std::string_view text) {
  std::vector<SyncReplyLine> lines;
  // Takes only lines ended by CR LF; a remainder without it is dropped, so a list cut off in the
  // middle yields no half line.
  for (size_t end; (end = text.find("\r\n")) != std::string_view::npos; text.remove_prefix(end + 2)) {
    std::string_view rest = text.substr(0, end);
    SyncReplyLine line;
    // Counted before SplitField consumes the line, since a missing field and an empty one both
    // come out as "". "a|b|" has three fields and is complete with an empty MD5, while "a|b" is
    // not.
    const size_t fields = 1 + std::count(rest.begin(), rest.end(), '|');
    line.path = SplitField(rest);
    line.target = SplitField(rest);
    line.md5 = SplitField(rest);
    line.complete = fields >= 3;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace tb
