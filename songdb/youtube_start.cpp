#include "songdb/youtube_start.h"

#include <exception>

#include "platform/dao/database.h"
#include "songdb/database_path.h"

namespace tb {
namespace {

constexpr std::string_view kStart = "start=";

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

std::string YoutubeStartOf(const std::string& address) {
  const size_t at = address.find(kStart);
  return at == std::string::npos ? "0" : address.substr(at + kStart.size());
}

std::optional<std::string> YoutubeAddressWithStart(const std::string& address, int64_t seconds) {
  const size_t at = address.find(kStart);
  // A "start=" at the very beginning has no character before it to drop: the address stays whole.
  const std::string base = Trimmed(at != std::string::npos && at > 0 ? std::string_view(address).substr(0, at - 1)
                                                                      : std::string_view(address));
  if (seconds == 0) {
    if (at == std::string::npos || at == 0) return std::nullopt;
    return base;
  }
  return base + "?start=" + std::to_string(seconds);
}

bool StoreSongAddress(int32_t songId, const std::string& address) {
  try {
    const auto db = dao::Database::Open(GetDatabasePath(false));
    // Only a video link has its start point in the address: any other File is a path.
    return db->Execute("UPDATE Songs SET File = ?1 WHERE ID = ?2 AND Type = 'YTB'",
                       {dao::Value(address), dao::Value(songId)}) > 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tb
