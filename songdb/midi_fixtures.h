#pragma once
// For tests only: Standard MIDI Files built from event bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace tb::testing {

// A Standard MIDI File of format 1, one track per list of event bytes (delta times included).
inline std::string Smf(const std::vector<std::string>& tracks, int ppq = 480) {
  auto be = [](uint32_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
  };
  std::string out = "MThd" + be(6, 4) + be(1, 2) + be(uint32_t(tracks.size()), 2) + be(uint32_t(ppq), 2);
  for (const std::string& t : tracks) {
    const std::string body = t + std::string("\x00\xFF\x2F\x00", 4);
    out += "MTrk" + be(uint32_t(body.size()), 4) + body;
  }
  return out;
}
inline std::string Meta(int type, const std::string& data) {
  return std::string("\x00\xFF", 2) + char(type) + char(data.size()) + data;
}
inline std::string Tempo(uint32_t us) { return Meta(0x51, {char(us >> 16), char((us >> 8) & 0xFF), char(us & 0xFF)}); }
inline std::string Key(int sf, int mode) { return Meta(0x59, {char(sf), char(mode)}); }
inline std::string Lyrics() {
  std::string events;
  for (int i = 0; i < 12; ++i) events += Meta(5, "la" + std::to_string(i));
  return events;
}
inline std::string Note() { return std::string("\x00\x90\x3C\x40\x10\x80\x3C\x00", 8); }

}  // namespace tb::testing
