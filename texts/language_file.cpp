#include "texts/language_file.h"

#include <cstdint>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <unordered_set>

#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "platform/os/input_file.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

bool IsSlotChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else
      return false;
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms and surrogates are not text.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// The text between the quotes, unescaped; false on an escape we do not know.
bool Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    if (++i == raw.size()) return false;
    switch (raw[i]) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

LanguageFile ParseLanguageFile(std::string_view content) {
  LanguageFile file;
  auto fail = [&file](int line, const std::string& why) {
    file.texts.clear();
    file.error = "line " + std::to_string(line) + ": " + why;
    return file;
  };
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  if (!ValidUtf8(content)) {
    file.error = "not UTF-8";
    return file;
  }

  std::unordered_set<std::string> seen;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return fail(lineNumber, "no slot=\"text\"");
    const std::string_view slot = line.substr(0, eq);
    for (char c : slot)
      if (!IsSlotChar(c)) return fail(lineNumber, "bad slot name");
    std::string_view rest = line.substr(eq + 1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
      return fail(lineNumber, "text not in quotes");
    std::string text;
    if (!Unescape(rest.substr(1, rest.size() - 2), text)) return fail(lineNumber, "bad escape");
    // The message box splits its buttons at "|": a text holding one would break it.
    if (text.find('|') != std::string::npos) return fail(lineNumber, "\"|\" inside a text");
    if (!seen.insert(std::string(slot)).second) return fail(lineNumber, "slot given twice");
    file.texts.emplace_back(std::string(slot), std::move(text));
  }
  return file;
}

LanguageFile ReadLanguageFile(const std::string& path) {
  const auto bytes = os::ReadInputFile(path, kLargestTextFile);
  if (!bytes) {
    LanguageFile missing;
    missing.error = "cannot read " + path;
    return missing;
  }
  LanguageFile file = ParseLanguageFile(*bytes);
  if (!file.ok()) file.error = path + ", " + file.error;
  return file;
}

std::string FormatLanguageLine(std::string_view slot, std::string_view text) {
  std::string line(slot);
  line += "=\"";
  for (char c : text) {
    switch (c) {
      case '\r':
        line += "\\r";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\\':
        line += "\\\\";
        break;
      default:
        line += c;
    }
  }
  line += '"';
  return line;
}

namespace {

std::mutex& AheadMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::future<LanguageFile>>& AheadReads() {
  static std::map<std::string, std::future<LanguageFile>> reads;
  return reads;
}

// The read begun ahead for the path, taken once; else read now.
LanguageFile TakeLanguageFile(const std::string& path) {
  std::future<LanguageFile> ahead;
  {
    std::lock_guard lock(AheadMutex());
    if (auto read = AheadReads().find(path); read != AheadReads().end()) {
      ahead = std::move(read->second);
      AheadReads().erase(read);
    }
  }
  return ahead.valid() ? ahead.get() : ReadLanguageFile(path);
}

}  // namespace

void ReadLanguageFileAhead(const std::string& path) {
  std::lock_guard lock(AheadMutex());
  auto& read = AheadReads()[path];
  if (!read.valid()) read = std::async(std::launch::async, ReadLanguageFile, path);
}

bool WriteLanguageFileToTable(const std::string& path) {
  const LanguageFile file = TakeLanguageFile(path);
  if (!file.ok()) {
    std::cerr << "Language file not loaded: " << file.error << '\n';
    return false;
  }
  static constexpr std::string_view kNamePlaceholder = "{ApplicationName}";
  for (const auto& [slot, text] : file.texts) {
    std::string value = text;
    for (size_t at = value.find(kNamePlaceholder); at != std::string::npos;
         at = value.find(kNamePlaceholder, at + ApplicationName().size()))
      value.replace(at, kNamePlaceholder.size(), ApplicationName());
    InterfaceTexts().Set(slot, std::move(value));
  }
  return true;
}

}  // namespace tb
