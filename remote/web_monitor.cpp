#include "remote/web_monitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/cp1252.h"
#include "core/json_bag.h"
#include "core/md5_digest.h"
#include "core/text_encodings.h"
#include "settings/program_settings.h"

namespace tb::remote {
namespace {

constexpr char kBoundary[] = "----TbWebMonitr";  // 15 characters, never in the JSON

JsonBag& Begin(JsonBag& bag, std::string_view action) {
  bag.SetItem("version", static_cast<double>(kWebMonitorVersion));
  bag.SetItem("action", std::string(action));
  return bag;
}

void Put(JsonBag& bag, const char* name, std::string_view text) { bag.SetItem(name, std::string(text)); }

// A member as text: numbers in invariant form, a missing one empty; false for null.
bool MemberText(const JsonBag& bag, const char* name, std::string& out) {
  const JsonValue value = bag.Item(name);
  if (std::holds_alternative<JsonNull>(value)) return false;
  out.clear();
  if (const auto* text = std::get_if<std::string>(&value)) {
    out = *text;
  } else if (const auto* number = std::get_if<double>(&value)) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", *number);
    out = buffer;
  } else if (const auto* decimal = std::get_if<JsonDecimal>(&value)) {
    out = decimal->ToText();
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    out = *flag ? "True" : "False";
  }
  return true;
}

// Controls dropped, cut to kMaxMessageChars: what the panel shows is plain text.
std::string PlainText(const std::string& text) {
  std::string plain;
  for (char c : ReplaceInvalidUtf8(text)) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) plain += c;
  }
  return Utf8Left(plain, kMaxMessageChars);
}

std::string SongNumberText(const std::string& text) {
  long value = 0;
  size_t used = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    return "0";
  }
  return used == text.size() && value >= 0 ? std::to_string(value) : "0";
}

// False at a null member: the reading ends there.
bool ReadMessage(const JsonBag& entry, WebMonitorMessage& m) {
  std::string* fields[] = {&m.timestamp, &m.guid, &m.song,    &m.filename,  &m.title,
                           &m.artist,    &m.user, &m.message, &m.messageId, &m.flag};
  const char* names[] = {"timestamp", "guid", "song",    "filename",   "title",
                         "artist",    "user", "message", "message_id", "flag"};
  for (int f = 0; f < 10; ++f) {
    std::string text;
    if (!MemberText(entry, names[f], text)) return false;
    *fields[f] = PlainText(text);
  }
  m.song = SongNumberText(m.song);
  return true;
}

}  // namespace

bool AccountCodeValid(std::string_view code) {
  if (code.size() > 18) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string MakeWebCode(std::string_view accountCode) {
  const auto& table = Settings().RemoteControl;
  long long value = 0;
  for (size_t i = 0; i < accountCode.size() && i < 18 && accountCode[i] >= '0' && accountCode[i] <= '9'; ++i) {
    value = value * 10 + (accountCode[i] - '0');
  }
  const std::string digest = MD5HexString(std::string(accountCode) + table.WebCodeSuffix);
  return std::to_string(value + table.WebCodeOffset) + "-" + digest.substr(0, 2);
}

int32_t SyncEventPosition(int32_t data, double ratio) {
  return static_cast<int32_t>(std::nearbyint(data + 200.0 * ratio));
}

std::string BuildWebMonitorJson(const std::string& action, int32_t data, double ratio, int state,
                                const WebMonitorContext& context) {
  JsonBag bag;
  Begin(bag, action);
  Put(bag, "id", context.accountCode);
  Put(bag, "hash", context.webCode);
  const auto object = bag.AddNewObject(action);
  if (action == "settings") {
    Put(*object, "back-color", ColorToHtmlHex(context.backColor));
    Put(*object, "fore-color", ColorToHtmlHex(context.foreColor));
    Put(*object, "active-color", ColorToHtmlHex(context.activeColor));
    object->SetItem("font-size", 36.0);
    Put(*object, "align", "center");
    Put(*object, "motto", context.motto);
  } else if (action == "event") {
    Put(*object, "status", "sync");
    object->SetItem("data", static_cast<double>(data));
    object->SetItem("ratio", ratio);
    object->SetItem("total-time", context.song.totalTimeMs);
    Put(*object, "current", state == 1 ? "play" : state == 0 ? "pause" : "stop");
  } else {
    Put(*object, "author", context.song.author);
    Put(*object, "title", context.song.title);
    object->SetItem("total-time", context.song.totalTimeMs);
    Put(*object, "type", context.song.type);
    const auto lyrics = object->AddNewArray("lyrics");
    const size_t n = std::min<size_t>(context.song.lyrics.size(), std::max<int32_t>(data, 0));
    for (size_t i = 0; i < n; ++i) {
      const auto entry = lyrics->AddNewObject();
      entry->SetItem("timestamp", context.song.lyrics[i].first);
      Put(*entry, "text", context.song.lyrics[i].second);
    }
  }
  return bag.JSON();
}

std::string BuildPollingRequest(std::string_view accountCode, std::string_view last) {
  JsonBag bag;
  Begin(bag, "polling");
  Put(bag, "type", "S");
  Put(bag, "id", accountCode);
  Put(bag, "last", last);
  return bag.JSON();
}

std::string BuildChatRequest(std::string_view accountCode, std::string_view guid,
                             std::string_view message) {
  JsonBag bag;
  Begin(bag, "chat");
  Put(bag, "type", "C");
  Put(bag, "id", accountCode);
  Put(bag, "guid", guid);
  Put(bag, "message", message);
  return bag.JSON();
}

std::string BuildDeleteRequest(std::string_view accountCode, std::string_view guid,
                               std::string_view messageId) {
  JsonBag bag;
  Begin(bag, "delete");
  Put(bag, "message_id", messageId);
  Put(bag, "guid", guid);
  Put(bag, "id", accountCode);
  Put(bag, "last", "");
  return bag.JSON();
}

std::string BuildBanRequest(std::string_view accountCode, std::string_view guid,
                            std::string_view period) {
  JsonBag bag;
  Begin(bag, "ban");
  Put(bag, "id", accountCode);
  Put(bag, "guid", guid);
  Put(bag, "period", period);
  Put(bag, "flag", "B");
  return bag.JSON();
}

std::string BuildEmptyRequest(std::string_view accountCode) {
  JsonBag bag;
  Begin(bag, "empty");
  Put(bag, "type", "");
  Put(bag, "id", accountCode);
  Put(bag, "last", "");
  return bag.JSON();
}

std::string WebMonitorFormBody(std::string_view json) {
  std::string body = std::string("--") + kBoundary + "\r\n" +
                     "Content-Disposition: form-data; name=\"json\"\r\n\r\n" + std::string(json) +
                     "\r\n--" + kBoundary + "--\r\n";
  return Utf8ToCp1252(body);
}

std::string WebMonitorContentType() { return std::string("multipart/form-data; boundary=") + kBoundary; }

int ParseWebMonitorPoll(std::string_view reply, std::vector<WebMonitorMessage>& messages) {
  JsonBag bag;
  try {
    bag.SetJSON(DecodeText(reply));
  } catch (const std::exception&) {
    return -1;
  }
  if (bag.IsArray()) return -1;
  const JsonValue list = bag.Item("messages");
  const auto* array = std::get_if<std::shared_ptr<JsonBag>>(&list);
  if (!array || !(*array)->IsArray()) return -1;
  std::vector<WebMonitorMessage> read;
  const long n = std::min<long>((*array)->COUNT(), kMaxPollMessages);
  for (long i = 1; i <= n; ++i) {
    const JsonValue item = (*array)->Item(i);
    const auto* entry = std::get_if<std::shared_ptr<JsonBag>>(&item);
    if (!entry || (*entry)->IsArray()) continue;
    WebMonitorMessage m;
    if (!ReadMessage(**entry, m)) break;
    if (m.guid.empty() || m.messageId.empty()) continue;
    read.push_back(std::move(m));
  }
  if (read.empty()) return -1;
  messages = std::move(read);
  return static_cast<int>(messages.size());
}

std::string RequestedSongFile(const WebMonitorMessage& message,
                              const std::function<std::string(long id)>& fileOfId) {
  const long id = std::strtol(message.song.c_str(), nullptr, 10);
  if (id <= 0) return "";
  const std::string file = fileOfId(id);
  // A file name from the web names nothing on this computer by itself.
  if (!message.filename.empty() && message.filename != file) return "";
  return file;
}

}  // namespace tb::remote
