#include "core/text_encodings.h"

#include <zlib.h>

#include <stdexcept>

#include "core/cp1252.h"

namespace tb {
namespace {

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size()) {
    out.append(text, from, at - from);
    out += with;
  }
  if (from == 0) return text;
  out.append(text, from);
  return out;
}

struct Entity {
  const char* name;
  char32_t code;  // 0: the reference is removed
};

// Replaced one after the other in this order: "&amp;lt;" gives "<", "&amp;quot;" does not.
constexpr Entity kLeading[] = {
    {"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};

// Latin-1 from U+00A0 to U+00FF in code order, the soft hyphen left out.
constexpr const char* kLatin1[] = {
    "&nbsp;",   "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;",
    "&sect;",   "&uml;",    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    nullptr,
    "&reg;",    "&macr;",   "&deg;",    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",
    "&micro;",  "&para;",   "&middot;", "&cedil;",  "&sup1;",   "&ordm;",   "&raquo;",
    "&frac14;", "&frac12;", "&frac34;", "&iquest;", "&Agrave;", "&Aacute;", "&Acirc;",
    "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;", "&Egrave;", "&Eacute;",
    "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",   "&ETH;",
    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",
    "&szlig;",  "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",
    "&aelig;",  "&ccedil;", "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;",
    "&iacute;", "&icirc;",  "&iuml;",   "&eth;",    "&ntilde;", "&ograve;", "&oacute;",
    "&ocirc;",  "&otilde;", "&ouml;",   "&divide;", "&oslash;", "&ugrave;", "&uacute;",
    "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;"};
static_assert(std::size(kLatin1) == 96);

constexpr Entity kTrailing[] = {
    {"&OElig;", 0x152},   {"&oelig;", 0x153},   {"&Scaron;", 0x160},  {"&scaron;", 0x161},
    {"&Yuml;", 0x178},    {"&fnof;", 0x192},    {"&circ;", 0x2C6},    {"&tilde;", 0x2DC},
    {"&thinsp;", 0},      {"&zwnj;", 0},        {"&zwj;", 0},         {"&lrm;", 0},
    {"&rlm;", 0},         {"&ndash;", 0x2013},  {"&mdash;", 0x2014},  {"&lsquo;", 0x2018},
    {"&rsquo;", 0x2019},  {"&sbquo;", 0x201A},  {"&ldquo;", 0x201C},  {"&rdquo;", 0x201D},
    {"&bdquo;", 0x201E},  {"&dagger;", 0x2020}, {"&Dagger;", 0x2021}, {"&bull;", 0x2022},
    {"&hellip;", 0x2026}, {"&permil;", 0x2030}, {"&lsaquo;", 0x2039}, {"&rsaquo;", 0x203A},
    {"&euro;", 0x20AC},   {"&trade;", 0x2122}};

std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, uint8_t b) {
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

}  // namespace

std::string Utf8BytesToText(std::string_view bytes) { return ReplaceInvalidUtf8(bytes); }

std::string TextToAnsiNoNul(std::string_view text) {
  std::string ansi = Utf8ToCp1252(text);
  std::erase(ansi, '\0');
  return Cp1252ToUtf8(ansi);
}

std::string UrlEncodeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= 40 && b <= 126) {
      out += ch;
    } else {
      out += '%';
      AppendHexByte(out, b);
    }
  }
  return out;
}

UrlParts ParseUrl(std::string_view url) {
  UrlParts parts;
  std::string_view rest = url;
  if (const size_t at = url.find("://"); at != std::string_view::npos) {
    parts.scheme = url.substr(0, at);
    rest = url.substr(at + 3);
  }
  const size_t colon = rest.find(':');
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) {
    parts.host = rest;
    parts.path.push_back('/');  // not = "/": GCC 12 warns falsely at -O3
    return parts;
  }
  if (colon < slash) {
    parts.host = rest.substr(0, colon);
    // Digits only, and a port a socket can have; anything else leaves the port 0.
    const std::string_view digits = rest.substr(colon + 1, slash - colon - 1);
    int32_t port = 0;
    bool number = !digits.empty() && digits.size() <= 5;
    // Longer runs are no port and are never summed: they would overflow the number.
    for (size_t i = 0; number && i < digits.size(); ++i) {
      const char c = digits[i];
      if (c < '0' || c > '9') number = false;
      else port = port * 10 + (c - '0');
    }
    if (number && port <= 65535) parts.port = port;
  } else {
    parts.host = rest.substr(0, slash);
  }
  const std::string_view tail = rest.substr(slash);
  const size_t question = tail.find('?');
  parts.path = tail.substr(0, question);
  if (question != std::string_view::npos) parts.query = tail.substr(question + 1);
  return parts;
}

std::string DecodeHtmlEntities(std::string_view text) {
  std::string out(text);
  if (out.find('&') == std::string::npos) return out;
  for (const Entity& e : kLeading) out = ReplaceAll(std::move(out), e.name, Utf8Of(e.code));
  for (size_t i = 0; i < std::size(kLatin1); ++i) {
    if (!kLatin1[i]) continue;
    out = ReplaceAll(std::move(out), kLatin1[i], i == 0 ? std::string() : Utf8Of(0xA0 + i));
  }
  for (const Entity& e : kTrailing) {
    out = ReplaceAll(std::move(out), e.name, e.code ? Utf8Of(e.code) : std::string());
  }
  for (int code = 32; code <= 126; ++code) {
    out = ReplaceAll(std::move(out), "&#" + std::to_string(code) + ";",
                     std::string(1, static_cast<char>(code)));
  }
  return out;
}

std::string ColorToHtmlHex(int32_t color) {
  const auto v = static_cast<uint32_t>(color);
  std::string out = "#";
  AppendHexByte(out, static_cast<uint8_t>(v));
  AppendHexByte(out, static_cast<uint8_t>(v >> 8));
  AppendHexByte(out, static_cast<uint8_t>(v >> 16));
  return out;
}

int32_t ZlibCompressBytes(std::vector<uint8_t>& destination, int32_t& destinationLength,
                          const std::vector<uint8_t>& source, int32_t sourceLength) {
  if (sourceLength > 0 && static_cast<size_t>(sourceLength) > source.size()) {
    throw std::invalid_argument("SourceLength > length of SourceBytes");
  }
  const uLong length = sourceLength < 1 ? source.size() : static_cast<uLong>(sourceLength);
  uLongf size = compressBound(length);
  destination.assign(size, 0);
  const int result = compress(destination.data(), &size, source.data(), length);
  if (result < 0) {
    destination.clear();
    destinationLength = 0;
  } else {
    destination.resize(size);
    destinationLength = static_cast<int32_t>(size);
  }
  return result;
}

}  // namespace tb
