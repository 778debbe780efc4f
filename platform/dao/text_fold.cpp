#include "platform/dao/text_fold.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tb::dao {
namespace {

// Base letters of U+00C0..U+00FF; 0 keeps the character (lower-cased where it has a pair).
constexpr char kLatin1[64 + 1] =
    "aaaaaa\0ceeeeiiiidnooooo\0ouuuuy\0\0"   // C0..DF
    "aaaaaa\0ceeeeiiiidnooooo\0ouuuuy\0y";   // E0..FF

// Base letters of U+0100..U+017F.
constexpr char kLatinA[128 + 1] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii\0\0jjkkklllllllllln"
    "nnnnnnnnoooooo\0\0rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

// One code point from the text at i; invalid bytes come back as themselves, negated so
// that they never equal a real character.
int32_t NextCodePoint(std::string_view t, size_t& i) {
  const auto b = static_cast<unsigned char>(t[i]);
  if (b < 0x80) { ++i; return b; }
  int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (len == 0 || i + len > t.size()) { ++i; return -static_cast<int32_t>(b); }
  int32_t cp = b & (0x3F >> (len - 1));
  for (int k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(t[i + k]);
    if ((c & 0xC0) != 0x80) { ++i; return -static_cast<int32_t>(b); }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return cp;
}

int32_t FoldCodePoint(int32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp < 0xC0) return cp;
  if (cp <= 0xFF) {
    const char base = kLatin1[cp - 0xC0];
    if (base) return base;
    if (cp == 0xC6 || cp == 0xDE) return cp + 32;  // Æ Þ
    return cp;
  }
  if (cp <= 0x17F) {
    const char base = kLatinA[cp - 0x100];
    if (base) return base;
    if (cp == 0x132 || cp == 0x152) return cp + 1;  // Ĳ Œ
    return cp;
  }
  if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 32;  // Greek capitals
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                 // Cyrillic capitals
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

void AppendCodePoint(std::string& out, int32_t cp) {
  if (cp < 0) { out.push_back(static_cast<char>(-cp)); return; }
  if (cp < 0x80) { out.push_back(static_cast<char>(cp)); return; }
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
  } else {
    if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

std::vector<int32_t> FoldedCodePoints(std::string_view t) {
  std::vector<int32_t> cps;
  cps.reserve(t.size());
  for (size_t i = 0; i < t.size();) cps.push_back(FoldCodePoint(NextCodePoint(t, i)));
  return cps;
}

int CompareFolded(void*, int n1, const void* p1, int n2, const void* p2) {
  const std::string_view a(static_cast<const char*>(p1), static_cast<size_t>(n1));
  const std::string_view b(static_cast<const char*>(p2), static_cast<size_t>(n2));
  // An index search compares keys that mostly share their start: equal bytes up to an ASCII
  // byte decode alike in both texts, so the comparison begins after the last one of them.
  const size_t shorter = std::min(a.size(), b.size());
  size_t i = size_t(std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(shorter), b.begin()).first - a.begin());
  while (i > 0 && static_cast<unsigned char>(a[i - 1]) >= 0x80) --i;
  size_t j = i;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if ((ca | cb) < 0x80) {
      const int x = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca, y = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
      if (x != y) return x < y ? -1 : 1;
      ++i;
      ++j;
      continue;
    }
    const int32_t x = FoldCodePoint(NextCodePoint(a, i));
    const int32_t y = FoldCodePoint(NextCodePoint(b, j));
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// One step of a LIKE pattern: a character, "_" (any one) or "%" (any run).
struct PatternStep {
  enum Kind { kChar, kAnyOne, kAnyRun } kind;
  int32_t cp;
};

// esc makes the next character literal; an esc at the very end stands for itself. A run of
// "%" is one step.
std::vector<PatternStep> PatternSteps(const std::vector<int32_t>& p, int32_t esc) {
  std::vector<PatternStep> steps;
  steps.reserve(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    const int32_t c = p[i];
    if (c == esc && i + 1 < p.size()) {
      steps.push_back({PatternStep::kChar, p[++i]});
    } else if (c == '%') {
      if (steps.empty() || steps.back().kind != PatternStep::kAnyRun)
        steps.push_back({PatternStep::kAnyRun, 0});
    } else {
      steps.push_back({c == '_' ? PatternStep::kAnyOne : PatternStep::kChar, c});
    }
  }
  return steps;
}

// One pass over the text. Every other step takes exactly one character, so when a step fails
// only the last "%" needs to take one character more: earlier ones can never help, which
// keeps any pattern within pattern length x text length steps.
bool LikeMatch(const std::vector<PatternStep>& p, const std::vector<int32_t>& s) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t pi = 0, si = 0;
  size_t runStep = kNone, runText = 0;  // after the last "%": its next step and text position
  while (si < s.size()) {
    if (pi < p.size() && p[pi].kind == PatternStep::kAnyRun) {
      runStep = ++pi;
      runText = si;
    } else if (pi < p.size() && (p[pi].kind == PatternStep::kAnyOne || p[pi].cp == s[si])) {
      ++pi, ++si;
    } else if (runStep != kNone) {
      pi = runStep;
      si = ++runText;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi].kind == PatternStep::kAnyRun) ++pi;
  return pi == p.size();
}

std::string_view TextArg(sqlite3_value* v) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return t ? std::string_view(t, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  int32_t esc = -1000;
  if (argc == 3) {
    const std::vector<int32_t> e = FoldedCodePoints(TextArg(argv[2]));
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    esc = e[0];
  }
  // like(pattern, text): SQLite passes the pattern first.
  const std::vector<int32_t> pattern = FoldedCodePoints(TextArg(argv[0]));
  const std::vector<int32_t> text = FoldedCodePoints(TextArg(argv[1]));
  sqlite3_result_int(ctx, LikeMatch(PatternSteps(pattern, esc), text) ? 1 : 0);
}

}  // namespace

std::string FoldText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) AppendCodePoint(out, FoldCodePoint(NextCodePoint(utf8, i)));
  return out;
}

bool RegisterTextFolding(sqlite3* db) {
  // A pure function: a view or index may use it even where the schema is not trusted.
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  return sqlite3_create_collation(db, kFoldCollation, SQLITE_UTF8, nullptr, CompareFolded) ==
             SQLITE_OK &&
         sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr) ==
             SQLITE_OK &&
         sqlite3_create_function(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr) ==
             SQLITE_OK;
}

bool SetUpConnection(sqlite3* db) {
  int on = 0;
  return sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) == SQLITE_OK && on == 1 &&
         sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &on) == SQLITE_OK && on == 0 &&
         RegisterTextFolding(db);
}

}  // namespace tb::dao
