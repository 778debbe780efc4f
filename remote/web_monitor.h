#pragma once
// The web monitor service's messages: the JSON texts the station posts and the reply to a
// poll of the audience's requests and chat.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb::remote {

inline constexpr int kWebMonitorVersion = 16013;
inline constexpr size_t kMaxPollMessages = 5000;
inline constexpr size_t kMaxMessageChars = 1000;

// An account code is digits only; anything else counts as none.
bool AccountCodeValid(std::string_view code);
// The leading number plus the service's offset, "-", and two hex digits of the MD5 of the
// code and the service's suffix.
std::string MakeWebCode(std::string_view accountCode);

struct WebMonitorSong {
  std::string author, title, type;  // type: "CDG", "YOUTUBE", "VIDEO" or the extension
  double totalTimeMs = 0;
  std::vector<std::pair<double, std::string>> lyrics;  // time in ms, text
};

// What a message of the remote control window carries besides its action.
struct WebMonitorContext {
  std::string accountCode, webCode;
  int32_t backColor = 0, foreColor = 0, activeColor = 0;  // red in the low byte
  std::string motto;
  WebMonitorSong song;
};

// action "settings", "event" or "song"; state 1 play, 0 pause, -1 stop.
std::string BuildWebMonitorJson(const std::string& action, int32_t data, double ratio, int state,
                                const WebMonitorContext& context);
// The position a "sync" event announces: data + 200 x ratio, rounded half to even.
int32_t SyncEventPosition(int32_t data, double ratio);

std::string BuildPollingRequest(std::string_view accountCode, std::string_view last);
std::string BuildChatRequest(std::string_view accountCode, std::string_view guid,
                             std::string_view message);
std::string BuildDeleteRequest(std::string_view accountCode, std::string_view guid,
                               std::string_view messageId);
std::string BuildBanRequest(std::string_view accountCode, std::string_view guid,
                            std::string_view period);
std::string BuildEmptyRequest(std::string_view accountCode);

// The multipart form with the JSON in the field "json", as ANSI bytes.
std::string WebMonitorFormBody(std::string_view json);
std::string WebMonitorContentType();

struct WebMonitorMessage {
  std::string timestamp, guid, song, filename, title, artist, user, message, messageId, flag;
};

// The poll reply's messages in order, as plain bounded texts; one without guid or message
// id is skipped, a null member ends the reading. -1 when the reply holds none.
int ParseWebMonitorPoll(std::string_view reply, std::vector<WebMonitorMessage>& messages);

// The file of a requested song: the song database record's, by the message's song ID; the
// message's own file name only when it is that record's. Empty when there is none.
std::string RequestedSongFile(const WebMonitorMessage& message,
                              const std::function<std::string(long id)>& fileOfId);

}  // namespace tb::remote
