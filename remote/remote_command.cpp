/*
 * Cuts a remote client's byte stream into lines, turns a line into a command and decides whether a
 * client's grant allows that kind. The reader keeps an unfinished line between arrivals, so a
 * command may come in pieces. Parsing tries chat first, then the prefixed commands, then the plain
 * numeric codes.
 */
#include "remote/remote_command.h"

#include <array>
#include <utility>

#include "core/cp1252.h"

namespace tb::remote {
namespace {

using Kind = RemoteCommandKind;

// A decimal integer at the start of text after blanks; false when there is none or it
// is too long to be a command's number.
bool LeadingNumber(std::string_view text, long& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t digits = 0;
  long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Stopping at nine digits keeps the value at 999999999 or less, which fits even a 32-bit long.
    // Leading zeros count as digits too.
    if (++digits > 9) return false;
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (digits == 0) return false;
  out = value;
  return true;
}

// The number after the last "|", read as a whole decimal integer (a trailing CR or blank
// allowed).
bool NumberAfterLastBar(std::string_view text, long& out) {
  const size_t bar = text.rfind('|');
  if (bar == std::string_view::npos) return false;
  std::string_view rest = text.substr(bar + 1);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.remove_suffix(1);
  long value = 0;
  if (!LeadingNumber(rest, value)) return false;
  size_t start = rest.find_first_not_of(' ');
  // LeadingNumber stops at the first character that is no digit, so the rest is checked here:
  // "12x" is refused, not read as 12. Its success also means that start was found.
  for (size_t i = start; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
  }
  out = value;
  return true;
}

// Control characters go; the text is cut to its first kMaxChatChars characters.
std::string PlainChatText(std::string_view ansi) {
  std::string text = Cp1252ToUtf8(ansi);
  std::string plain;
  plain.reserve(text.size());
  // Going byte by byte is sound in UTF-8, where the bytes of longer characters are all 0x80 or
  // above. The cut comes last, so removed characters do not use up the limit.
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) plain += c;
  }
  return Utf8Left(plain, kMaxChatChars);
}

using C = CommandName;
constexpr std::array<std::pair<long, Command>, 18> kNumeric{{
    {100, {C::Play}},
    {200, {C::PauseResume}},
    {300, {C::Stop}},
    {400, {C::Next}},
    {500, {C::Mix}},
    {600, {C::StopAfterCurrent}},
    {710, {C::Rewind}},
    {720, {C::FastForward}},
    {4000, {C::MicOrSecondTrack}},
    {4200, {C::SoloDrums}},
    {4300, {C::SoloBassAndDrums}},
    {4400, {C::UnmuteAll}},
    {5000, {C::SongVolume, 5}},
    {5001, {C::SongVolume, -5}},
    {5100, {C::Tempo, 1}},
    {5101, {C::Tempo, -1}},
    {5200, {C::TransposeUp}},
    {5201, {C::TransposeDown}},
}};

}  // namespace

RemoteCommand ParseRemoteCommand(std::string_view line) {
  RemoteCommand command;
  // Chat text is free and may be empty or hold bars, so it is taken before any number is looked
  // for.
  if (line.substr(0, 4) == "700|") {
    command.kind = Kind::Chat;
    command.text = PlainChatText(line.substr(4));
    return command;
  }
  struct Prefix {
    std::string_view text;
    Kind kind;
    long low, high;
  };
  static constexpr std::array<Prefix, 4> kPrefixes{{
      {"SNGL|90|", Kind::LoadEntry, 0, 999999},
      {"SNGL|91|", Kind::BookEntry, 0, 999999},
      {"800|", Kind::SendListPages, 1, 43},
      {"801|", Kind::OpenList, 1, 43},
  }};
  for (const Prefix& prefix : kPrefixes) {
    if (line.substr(0, prefix.text.size()) != prefix.text) continue;
    long n = 0;
    // Once a prefix matches, a bad number ends the parse, so "800|x" does not fall through to the
    // numeric codes.
    if (!NumberAfterLastBar(line, n)) return command;
    // 99 lies outside 1 to 43 but is let through for this one prefix: "800|99" is accepted,
    // "801|99" is not.
    const bool listNames = prefix.kind == Kind::SendListPages && n == 99;
    if (!listNames && (n < prefix.low || n > prefix.high)) return command;
    command.kind = prefix.kind;
    command.number = n;
    return command;
  }
  long code = 0;
  // Only the leading number counts here: "5001|x" still lowers the song volume by 5.
  if (!LeadingNumber(line, code)) return command;
  for (const auto& [number, door] : kNumeric) {
    if (number == code) {
      command.kind = Kind::Door;
      command.door = door;
      break;
    }
  }
  return command;
}

// Grant 1 allows every kind but None, grant 2 chat alone, and other values nothing.
bool GrantAllows(int grant, RemoteCommandKind kind) {
  if (kind == Kind::None) return false;
  if (grant == 1) return true;
  return grant == 2 && kind == Kind::Chat;
}

// False means an arrival or line over its limit; lines completed before that point are already in
// the list. For example "10" followed by "0\r\n" yields "100" at the second call.
bool RemoteLineReader::Feed(std::string_view arrival, std::vector<std::string>& lines) {
  if (arrival.size() > kMaxArrivalBytes) return false;
  size_t start = 0;
  while (start < arrival.size()) {
    const size_t lf = arrival.find('\n', start);
    const std::string_view piece =
        arrival.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // Checked before appending, so the kept text cannot outgrow the limit however many pieces it
    // comes in. A closing CR counts towards it.
    if (partial_.size() + piece.size() > kMaxLineBytes) return false;
    partial_.append(piece);
    if (lf == std::string_view::npos) break;
    // Removed only once the LF is there, so a CR and LF split over two arrivals still end one
    // line.
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    if (!partial_.empty()) lines.push_back(std::move(partial_));
    // A moved-from string has no promised content, so it is emptied before the next line is
    // gathered.
    partial_.clear();
    start = lf + 1;
  }
  return true;
}

// Hands over text that no LF has ended and leaves the reader empty; the result is empty when
// nothing was pending.
std::string RemoteLineReader::TakePartial() {
  std::string line = std::move(partial_);
  partial_.clear();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace tb::remote
