#include "tools/hyphen_patterns.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/os/input_file.h"

namespace tb::sybnew {

namespace {

// Pattern files are tens of kilobytes to a megabyte.
constexpr size_t kLargestPatternFile = 64 * 1024 * 1024;
// libhyphen reads lines into a buffer of 100.
constexpr size_t kLineBuffer = 100;

}  // namespace

// One level's tables while they are built and once done: the states point into texts and
// moves, which stay where they are.
struct HyphenPatterns::Level {
  HyphenDict dict{};
  std::vector<HyphenState> states;
  std::vector<std::vector<HyphenTrans>> moves;
  std::deque<std::string> texts;

  Level() { NewState(); }

  const char* Keep(std::string text) { return texts.emplace_back(std::move(text)).c_str(); }

  int NewState() {
    HyphenState s{};
    s.fallback_state = -1;
    states.push_back(s);
    moves.emplace_back();
    return static_cast<int>(states.size()) - 1;
  }

  int Move(int state, char ch) const {
    for (const HyphenTrans& t : moves[static_cast<size_t>(state)])
      if (t.ch == ch) return t.new_state;
    return -1;
  }

  // A keyword, or a pattern with its prefixes as states linked by their next letters.
  void ReadLine(std::string buf) {
    auto number = [&buf](size_t from) { return static_cast<char>(std::atoi(buf.c_str() + from)); };
    if (buf.starts_with("LEFTHYPHENMIN")) {
      dict.lhmin = number(13);
    } else if (buf.starts_with("RIGHTHYPHENMIN")) {
      dict.rhmin = number(14);
    } else if (buf.starts_with("COMPOUNDLEFTHYPHENMIN")) {
      dict.clhmin = number(21);
    } else if (buf.starts_with("COMPOUNDRIGHTHYPHENMIN")) {
      dict.crhmin = number(22);
    } else if (buf.starts_with("NOHYPHEN")) {
      ReadNoHyphen(buf.substr(8));
    } else {
      ReadPattern(std::move(buf));
    }
  }

  // The sequences never broken, comma-separated: kept one after the other, each ended by a
  // zero. The line's last character is its line end; a comma in front stays with the first.
  void ReadNoHyphen(std::string list) {
    list.erase(0, list.find_first_not_of(" \t"));
    if (list.empty()) return;
    list.pop_back();
    int count = 0;
    for (size_t i = list.size(); i-- > 1;) {
      if (list[i] == ',') {
        list[i] = '\0';
        ++count;
      }
    }
    dict.nohyphenl = count;
    dict.nohyphen = const_cast<char*>(Keep(std::move(list)));
  }

  void ReadPattern(std::string buf) {
    // A replacement for the non-standard breaks: "pattern/replacement,index,cut".
    const char* repl = nullptr;
    signed char replindex = 0;
    signed char replcut = 0;
    if (const size_t slash = buf.find('/'); slash != std::string::npos) {
      std::string replacement = buf.substr(slash + 1);
      buf.resize(slash);
      if (const size_t comma = replacement.find(','); comma != std::string::npos) {
        if (const size_t second = replacement.find(',', comma + 1); second != std::string::npos) {
          replindex = static_cast<signed char>(static_cast<signed char>(std::atoi(replacement.c_str() + comma + 1)) - 1);
          replcut = static_cast<signed char>(std::atoi(replacement.c_str() + second + 1));
        }
        replacement.resize(comma);
      } else {
        // The line end, "\n" or "\r\n".
        const size_t k = replacement.size();
        if (k > 1 && replacement[k - 2] == '\r') {
          replacement.resize(k - 2);
        } else if (k > 0 && (replacement[k - 1] == '\r' || replacement[k - 1] == '\n')) {
          replacement.resize(k - 1);
        }
        replcut = static_cast<signed char>(buf.size());
      }
      repl = Keep(std::move(replacement));
    }
    // The letters, and the digit before, between and after them ('0' where none stands).
    std::string word;
    std::string pattern = "0";
    for (const char c : buf) {
      if (static_cast<unsigned char>(c) <= ' ') break;
      if (c >= '0' && c <= '9') {
        pattern.back() = c;
      } else {
        word += c;
        pattern += '0';
      }
    }
    size_t from = 0;
    if (!repl) {
      from = pattern.find_first_not_of('0');
      if (from == std::string::npos) from = pattern.size();
    } else {
      const bool dotted = !word.empty() && word[0] == '.';
      if (dotted) from = 1;
      if (dict.utf8) ReplacementInBytes(word, dotted, replindex, replcut);
    }
    // The states are the prefixes of the patterns. A new pattern's state comes first, then
    // those of its prefixes not yet known, longest first.
    size_t known = 0;
    int state = 0;
    for (int next; known < word.size() && (next = Move(state, word[known])) >= 0; ++known) state = next;
    if (known < word.size()) {
      const int deepest = state;
      int longer = state = NewState();
      for (size_t length = word.size() - 1; length > known; --length) {
        const int shorter = NewState();
        moves[static_cast<size_t>(shorter)].push_back(HyphenTrans{word[length], longer});
        longer = shorter;
      }
      moves[static_cast<size_t>(deepest)].push_back(HyphenTrans{word[known], longer});
    }
    HyphenState& s = states[static_cast<size_t>(state)];
    s.match = const_cast<char*>(Keep(pattern.substr(from)));
    s.repl = const_cast<char*>(repl);
    s.replindex = replindex;
    s.replcut = replcut ? replcut : static_cast<signed char>(word.size());
  }

  // The replacement's place and length, given in characters, turned into bytes of UTF-8.
  static void ReplacementInBytes(const std::string& word, bool dotted, signed char& replindex, signed char& replcut) {
    int character = -1;
    int start = -1;
    for (size_t at = dotted ? 1 : 0; at <= word.size(); ++at) {
      const auto byte = at < word.size() ? static_cast<unsigned char>(word[at]) : 0;
      if ((byte >> 6) != 2) ++character;
      if (start < 0 && replindex == character) {
        start = replindex;
        replindex = static_cast<signed char>(at);
      }
      if (start >= 0 && character - start == replcut) {
        replcut = static_cast<signed char>(at - static_cast<size_t>(replindex));
        break;
      }
    }
    if (dotted) --replindex;
  }

  // Each state falls back to its longest proper suffix that is a state ("" at least). The
  // states are the prefixes of the patterns, so that suffix is found from the parent's, level
  // by level.
  void Finish() {
    std::vector<int> order{0};
    for (size_t at = 0; at < order.size(); ++at) {
      const int parent = order[at];
      for (const HyphenTrans& t : moves[static_cast<size_t>(parent)]) {
        order.push_back(t.new_state);
        int suffix = states[static_cast<size_t>(parent)].fallback_state;
        while (suffix >= 0 && Move(suffix, t.ch) < 0) suffix = states[static_cast<size_t>(suffix)].fallback_state;
        states[static_cast<size_t>(t.new_state)].fallback_state = suffix < 0 ? 0 : Move(suffix, t.ch);
      }
    }
    for (size_t i = 0; i < states.size(); ++i) {
      states[i].num_trans = static_cast<int>(moves[i].size());
      states[i].trans = moves[i].empty() ? nullptr : moves[i].data();
    }
    dict.num_states = static_cast<int>(states.size());
    dict.states = states.data();
  }
};

std::unique_ptr<HyphenPatterns> HyphenPatterns::Load(const std::string& path) {
  const auto text = os::ReadInputFile(path, kLargestPatternFile);
  if (!text) return nullptr;
  return Parse(*text);
}

HyphenPatterns::HyphenPatterns() : first_(std::make_unique<Level>()) {}
HyphenPatterns::~HyphenPatterns() = default;

std::unique_ptr<HyphenPatterns> HyphenPatterns::Parse(std::string_view text) {
  std::unique_ptr<HyphenPatterns> patterns(new HyphenPatterns);
  // Read as by fgets into a buffer of the given size: up to one less than it, the line end
  // included, so that a longer line is read in pieces; the text of a line ends at a zero byte.
  size_t at = 0;
  auto nextLine = [&text, &at](size_t buffer) {
    const std::string_view rest = text.substr(at);
    size_t length = std::min(rest.size(), buffer - 1);
    if (const size_t end = rest.substr(0, length).find('\n'); end != std::string_view::npos) length = end + 1;
    const std::string_view raw = rest.substr(0, length);
    at += length;
    return std::string(raw.substr(0, raw.find('\0')));
  };
  HyphenDict& first = patterns->first_->dict;
  if (at < text.size()) {
    const std::string cset = nextLine(sizeof first.cset);
    std::strncpy(first.cset, cset.substr(0, cset.find_first_of("\r\n")).c_str(), sizeof first.cset - 1);
  }
  first.utf8 = std::strcmp(first.cset, "UTF-8") == 0;
  Level* level = patterns->first_.get();
  auto secondLevel = [&] {
    level->Finish();
    patterns->second_ = std::make_unique<Level>();
    level = patterns->second_.get();
    std::memcpy(level->dict.cset, first.cset, sizeof first.cset);
    level->dict.utf8 = first.utf8;
  };
  bool nextLevel = false;
  while (at < text.size()) {
    std::string line = nextLine(kLineBuffer);
    if (line.starts_with("NEXTLEVEL")) {
      if (nextLevel) break;
      nextLevel = true;
      secondLevel();
    } else if (!line.starts_with('%')) {
      level->ReadLine(std::move(line));
    }
  }
  if (!nextLevel) {
    secondLevel();
    // The standard second level: no break at a hyphen or an apostrophe, and a break after each.
    if (first.utf8) {
      for (const char* line :
           {"NOHYPHEN ',\xe2\x80\x93,\xe2\x80\x99,-\n", "1-1\n", "1'1\n", "1\xe2\x80\x93" "1\n", "1\xe2\x80\x99" "1\n"})
        level->ReadLine(line);
    } else {
      for (const char* line : {"NOHYPHEN ',-\n", "1-1\n", "1'1\n"}) level->ReadLine(line);
    }
  }
  level->Finish();
  HyphenDict& second = level->dict;
  if (nextLevel) {
    first.nextlevel = &second;
    patterns->top_ = &first;
  } else {
    // The file's patterns become the compound level under the standard one.
    second.nextlevel = &first;
    second.lhmin = first.lhmin;
    second.rhmin = first.rhmin;
    second.clhmin = first.clhmin ? first.clhmin : (first.lhmin ? first.lhmin : 3);
    second.crhmin = first.crhmin ? first.crhmin : (first.rhmin ? first.rhmin : 3);
    patterns->top_ = &second;
  }
  return patterns;
}

}  // namespace tb::sybnew
