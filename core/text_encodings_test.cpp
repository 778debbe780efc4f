#include "core/text_encodings.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

namespace {

TEST(TextEncodings, BytesAndAnsi) {
  EXPECT_EQ(tb::Utf8BytesToText("\xC3\xA9"), "\u00E9");
  EXPECT_EQ(tb::Utf8BytesToText(""), "");
  EXPECT_EQ(tb::Utf8BytesToText("ok\xFF"), "ok\uFFFD");

  EXPECT_EQ(tb::TextToAnsiNoNul(std::string("T\0i\0t\0\u00E9\0", 8)), "Tit\u00E9");
  EXPECT_EQ(tb::TextToAnsiNoNul("\u20AC \u65E5"), "\u20AC ?");
}

TEST(TextEncodings, UrlEncodeUtf8) {
  struct Case { const char* text; const char* want; };
  for (auto c : {Case{"a b&c", "a%20b%26c"}, Case{"\u00E9", "%C3%A9"},
                 Case{"\u20AC", "%E2%82%AC"}, Case{"\t", "%09"}, Case{"~(", "~("},
                 Case{"'", "%27"}, Case{"!\"#$%", "%21%22%23%24%25"}, Case{"\x7F", "%7F"},
                 Case{"https://h.it/p?q=1", "https://h.it/p?q=1"},
                 // A character past U+FFFF goes as its four UTF-8 bytes.
                 Case{"\U0001F600", "%F0%9F%98%80"}}) {
    EXPECT_EQ(tb::UrlEncodeUtf8(c.text), c.want) << c.text;
  }
}

TEST(TextEncodings, ParseUrl) {
  struct Case { const char* url; const char* scheme; const char* host; int port;
                const char* path; const char* query; };
  for (auto c : {Case{"http://h.example:8080/x/y?a=1", "http", "h.example", 8080, "/x/y", "a=1"},
                 Case{"example", "", "example", 0, "/", ""},
                 Case{"h.it/p", "", "h.it", 0, "/p", ""},
                 Case{"https://h.it", "https", "h.it", 0, "/", ""},
                 Case{"http://h.it:8080", "http", "h.it:8080", 0, "/", ""},
                 Case{"http://h.it:abc/p", "http", "h.it", 0, "/p", ""},
                 Case{"http://h.it:65535/p?", "http", "h.it", 65535, "/p", ""},
                 Case{"http://h.it:65536/p", "http", "h.it", 0, "/p", ""},
                 Case{"http://h.it:64142641800000/p", "http", "h.it", 0, "/p", ""},
                 Case{"http://h.it:443/a?b?c", "http", "h.it", 443, "/a", "b?c"},
                 Case{"ftp://h/p:1", "ftp", "h", 0, "/p:1", ""}}) {
    const tb::UrlParts p = tb::ParseUrl(c.url);
    EXPECT_EQ(p.scheme, c.scheme) << c.url;
    EXPECT_EQ(p.host, c.host) << c.url;
    EXPECT_EQ(p.port, c.port) << c.url;
    EXPECT_EQ(p.path, c.path) << c.url;
    EXPECT_EQ(p.query, c.query) << c.url;
  }
}

TEST(TextEncodings, DecodeHtmlEntitiesInItsOrder) {
  struct Case { const char* text; const char* want; };
  for (auto c : {Case{"&amp;lt;", "<"}, Case{"&amp;quot;", "&quot;"}, Case{"&#65;", "A"},
                 Case{"&#065; &#x41;", "&#065; &#x41;"}, Case{"a&nbsp;b", "ab"},
                 Case{"&Nbsp;", "&Nbsp;"}, Case{"&apos;&gt;", "'>"},
                 Case{"&shy;&ensp;&alpha;", "&shy;&ensp;&alpha;"},
                 Case{"&copy;&reg;&iquest;&Agrave;&times;&yuml;", "\u00A9\u00AE\u00BF\u00C0\u00D7\u00FF"},
                 Case{"&euro;&trade;&hellip;&OElig;&fnof;", "\u20AC\u2122\u2026\u0152\u0192"},
                 Case{"x&zwj;&lrm;&thinsp;y", "xy"}, Case{"&#38;#65;", "A"},
                 Case{"&#31;&#127;&#126;", "&#31;&#127;~"}, Case{"no refs", "no refs"}}) {
    EXPECT_EQ(tb::DecodeHtmlEntities(c.text), c.want) << c.text;
  }
}

TEST(TextEncodings, ColorToHtmlHex) {
  EXPECT_EQ(tb::ColorToHtmlHex(255), "#FF0000");
  EXPECT_EQ(tb::ColorToHtmlHex(0xFF8000), "#0080FF");
  EXPECT_EQ(tb::ColorToHtmlHex(0), "#000000");
  EXPECT_EQ(tb::ColorToHtmlHex(static_cast<int32_t>(0xAB0A0B0C)), "#0C0B0A");
}

// The compressed bytes must give the source back.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, size_t size) {
  std::vector<uint8_t> out(size + 1);
  uLongf n = out.size();
  EXPECT_EQ(uncompress(out.data(), &n, packed.data(), packed.size()), Z_OK);
  out.resize(n);
  return out;
}

TEST(TextEncodings, ZlibCompressBytes) {
  std::vector<uint8_t> src(5000);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i % 7);
  std::vector<uint8_t> dst{1, 2, 3};
  int32_t len = -1;

  EXPECT_EQ(tb::ZlibCompressBytes(dst, len, src, 0), Z_OK);  // 0: the whole source
  EXPECT_EQ(len, static_cast<int32_t>(dst.size()));
  EXPECT_LT(dst.size(), src.size());
  EXPECT_EQ(Inflate(dst, src.size()), src);

  EXPECT_EQ(tb::ZlibCompressBytes(dst, len, src, 10), Z_OK);
  EXPECT_EQ(Inflate(dst, 10), std::vector<uint8_t>(src.begin(), src.begin() + 10));

  EXPECT_THROW(tb::ZlibCompressBytes(dst, len, src, 5001), std::invalid_argument);
}

}  // namespace
