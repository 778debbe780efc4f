#include "songdb/sync/sync_account.h"

#include <cmath>

#include "core/http_requests.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "core/text_encodings.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "platform/net/http_client.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kConnectTimeoutMs = 10000;
constexpr size_t kLongestReply = 31;

std::string& SyncIdValue() {
  static std::string id;
  return id;
}
const ProgramStateReset kSyncIdReset("SyncroId", [] { SyncIdValue().clear(); });
SyncAccountIds& AccountIds() {
  static SyncAccountIds ids;
  return ids;
}
const ProgramStateReset kSyncAccountReset("SyncAccountIds", [] { AccountIds() = {}; });

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

int64_t AccountQuery(const char* action, std::string& accountCode) {
  const std::string base = SyncServiceBase();
  if (base.empty()) return -1;
  const SyncAccountIds& a = AccountIds();
  const std::string reply = HttpGetText(base + "/wu001.php?action=" + action + "&personal=" +
                                            UrlEncodeUtf8(a.personal) + "&serial=" + UrlEncodeUtf8(a.serial),
                                        kConnectTimeoutMs);
  const int64_t value = ReadAccountReply(reply, accountCode);
  // The account code after the bar is not shown.
  if (Ui().DebugMode) midi::Events().DebugTraced(reply.substr(0, reply.find('|')) + "\r\n");
  return value;
}

}  // namespace

std::string& CurrentSyncroId() { return SyncIdValue(); }

SyncAccountIds& CurrentSyncAccountIds() { return AccountIds(); }

bool SyncroIdValid(std::string_view id) { return id.size() == 13 && id[8] == '-'; }

std::string SyncServiceBase() {
  const std::string& host = Settings().OnlineAddresses.VendorHost;
  return net::SecureOrLoopback(host) ? host : "";
}

int64_t ReadAccountReply(std::string_view reply, std::string& accountCode) {
  const size_t bar = reply.find('|');
  if (reply.empty() || reply.size() > kLongestReply || bar == std::string_view::npos) return -1;
  accountCode = Trimmed(reply.substr(bar + 1));
  return static_cast<int64_t>(std::nearbyint(LeadingValue(reply.substr(0, bar)) * 1024.0));
}

int64_t GetOnlineSyncQuota(std::string& accountCode) { return AccountQuery("get_syncro_gb", accountCode); }

int64_t GetOnlineMaxFileSize(std::string& accountCode) { return AccountQuery("get_max_filesize", accountCode); }

}  // namespace tb
