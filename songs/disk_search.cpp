#include "songs/disk_search.h"

#include <QString>

#include <filesystem>
#include <system_error>

#include "core/cp1252.h"
#include "core/interface_texts.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "platform/os/files.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxKeywords = 8;
constexpr size_t kLiveRowLimit = 50;
constexpr int kProgressEvery = 1000;

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string Around(const std::vector<std::string>& parts) {
  std::string pattern = "*";
  for (const std::string& p : parts) pattern += p + "*";
  return pattern;
}

std::vector<std::string> SplitKeywords(std::string_view text) {
  if (text.find(' ') == std::string_view::npos) return {std::string(text)};
  text = TrimSpaces(text);
  std::vector<std::string> pieces;
  while (pieces.size() + 1 < kMaxKeywords) {
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) break;
    pieces.emplace_back(text.substr(0, space));
    text.remove_prefix(space + 1);
  }
  pieces.emplace_back(text);
  return pieces;
}

struct Search {
  KeywordPatternSet set;
  std::vector<std::string> extensions;
  bool matchNames, matchFolders;
  FolderScanExplorer* rows;
  const ScanPump& pump;
  std::vector<std::string> found{""};
  bool liveRows = false;
  int folders = 0;

  bool MatchesSpec(const std::string& text) const {
    const std::string folded = IsAscii(text) ? text : FoldAccents(text);
    int matches = 0;
    for (const std::string& p : set.patterns)
      if (os::WildcardMatch(folded, p) && ++matches >= set.RequiredMatches) return true;
    return false;
  }

  bool MatchesKeywords(const std::string& name, const std::string& folder, bool useFolder) const {
    if (name.starts_with("._")) return false;
    if (!MatchesSpec(useFolder ? folder : name)) return false;
    const size_t dot = name.rfind('.');
    const std::string ext = AsciiLower(dot == std::string::npos ? name : name.substr(dot + 1));
    for (const std::string& e : extensions)
      if (e == ext) return true;
    return false;
  }

  void Hit(const std::string& name, const std::string& path) {
    found.push_back(path);
    if (!liveRows || !rows) return;
    const size_t dot = path.rfind('.');
    rows->ADD_ROW(name, path, dot == std::string::npos ? std::string() : path.substr(dot + 1), true, 0);
    if (found.size() - 1 > kLiveRowLimit) liveRows = false;
  }

  void SearchFolderRecursive(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (pump) pump();
    if (++folders % kProgressEvery == 0 && rows && Ui().MediaExplorerShown)
      rows->ANALIZED_PERC(Tx("please_wait", "Please wait...") + " - " + folder);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec || ScanStopRequested) return;
      const fs::directory_entry& entry = *it;
      const std::string name = entry.path().filename().string();
      std::error_code kind;
      if (entry.is_symlink(kind)) {
        // A link is followed only to a file: a linked folder could lead back up the tree.
        if (!entry.is_regular_file(kind)) continue;
      } else if (entry.is_directory(kind)) {
        const std::string sub = folder + name;
        if (!name.starts_with('.') && sub != "/proc" && sub != "/sys") SearchFolderRecursive(sub + "/");
        continue;
      } else if (!entry.is_regular_file(kind)) {
        continue;
      }
      if ((matchNames && MatchesKeywords(name, folder, false)) || (matchFolders && MatchesKeywords(name, folder, true)))
        Hit(name, folder + name);
    }
  }
};

}  // namespace

std::string FoldAccents(std::string_view text) {
  const QString decomposed =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.normalized(QString::NormalizationForm_C).toStdString();
}

KeywordPatternSet BuildKeywordPatterns(std::string_view keywords) {
  std::string text = FoldAccents(keywords);
  // An apostrophe stands for any one character; ";" would split the pattern list.
  for (char& c : text)
    if (c == '\'' || c == ';') c = '?';
  const std::vector<std::string> all = SplitKeywords(text);
  std::vector<std::string> lng, shrt;
  for (const std::string& k : all) (Utf8Length(k) >= 3 ? lng : shrt).push_back(k);
  KeywordPatternSet set;
  auto& p = set.patterns;
  const size_t n = all.size(), i = lng.size();
  if (n == 1) {
    p = {Around(all)};
  } else if (n == 2) {
    p = i == 0 ? std::vector{Around(all)} : std::vector{Around({all[0]}), Around({all[1]})};
  } else if (i >= 2) {
    for (const std::string& l : lng) p.push_back(Around({l}));
  } else if (i == 1) {
    p = {Around(lng), Around(shrt)};
  } else {
    p = {Around(shrt)};
  }
  set.RequiredMatches = static_cast<uint8_t>(std::min<size_t>(p.size(), 3));
  return set;
}

std::vector<std::string> SearchFilesOnDisk(const std::string& root, std::string_view keywords,
                                           std::string_view extensions, bool matchNames, bool matchFolders,
                                           FolderScanExplorer* rows, const ScanPump& pump) {
  Search s{BuildKeywordPatterns(keywords), {}, matchNames, matchFolders, rows, pump};
  std::string list(extensions);
  for (size_t at; (at = list.find("*.")) != std::string::npos;) list.erase(at, 2);
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    s.extensions.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  s.liveRows = Utf8Length(keywords) >= 2;
  std::string folder = root;
  if (folder.empty() || folder.back() != '/') folder += '/';
  s.SearchFolderRecursive(folder);
  return std::move(s.found);
}

}  // namespace tb
