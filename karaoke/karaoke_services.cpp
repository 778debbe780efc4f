#include "karaoke/karaoke_services.h"

#include <cctype>
#include <cstdio>

namespace tb {

std::string FormatTimeString(int32_t value, bool inMs, bool withHours) {
  int64_t v = value;
  int64_t fraction = 0;
  if (inMs) {
    fraction = v % 1000;
    v /= 1000;
  }
  const int64_t seconds = v % 60;
  const int64_t minutes = (v - seconds) / 60 % 60;
  const int64_t hours = v / 3600;
  char text[64];
  if (withHours) {
    std::snprintf(text, sizeof text, "%02lldh%lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
  } else if (inMs) {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
  }
  std::string out = text;
  if (inMs) {
    std::snprintf(text, sizeof text, ":%03lld", static_cast<long long>(fraction));
    out += text;
  }
  return out;
}

std::string MaskRightsText(const std::string& text) {
  std::string head = text.substr(0, 4);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string p3 = head.substr(0, 3);
  const bool channelMark = p3.size() == 3 && p3.compare(0, 2, "CH") == 0 &&
                           ((p3[2] >= '1' && p3[2] <= '9') || p3[2] == '.' || p3[2] == ' ');
  if (channelMark || p3 == "ED.") return "-------------";
  if (p3 == "(C)") return "";
  if (head == "SIAE" || head == "ENDA" || head == "EDIZ") return "....";
  return text;
}

std::string KaraokeRightsTexts::MaskRightsText(const std::string& text) { return tb::MaskRightsText(text); }

}  // namespace tb
