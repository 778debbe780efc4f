#include "songdb/sync/sync_quota.h"

#include "core/md5_digest.h"
#include "core/text_conversions.h"

namespace tb {
namespace {

// Every station that shares an online space makes its name the same way.
constexpr std::string_view kSyncIdPrefix = "TBSYN";

}  // namespace

std::string MakeSyncroId(std::string_view accountCode) {
  if (!(LeadingValue(accountCode) > 0)) return "";
  const std::string digest = MD5HexString(std::string(kSyncIdPrefix) + std::string(accountCode));
  const size_t tail = accountCode.size() < 4 ? 0 : accountCode.size() - 4;
  return digest.substr(0, 8) + "-" + std::string(accountCode.substr(tail));
}

}  // namespace tb
