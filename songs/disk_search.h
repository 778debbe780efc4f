#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/folder_scans.h"

namespace tb {

// The keyword search of the media explorer over a whole folder tree.

struct KeywordPatternSet {
  std::vector<std::string> patterns;  // KeywordPatterns, accents already folded
  uint8_t RequiredMatches = 1;
};
// The patterns a keyword text makes (up to 8 keywords, long ones of 3 characters or more).
KeywordPatternSet BuildKeywordPatterns(std::string_view keywords);

// Folded for matching: accents dropped by Unicode decomposition, so that "perché" and
// "perche" meet whichever form the file system gives.
std::string FoldAccents(std::string_view text);

// SearchFilesOnDisk: FoundPaths, position 0 empty and the hits at 1..n in the order found.
// extensions is the explorer's pattern text ("*.mid;*.kar"). Folder links are not followed,
// hidden folders, /proc and /sys are not entered, "._" names never match. With rows given,
// the first 51 hits go to it at once when the keywords have 2 characters or more, and every
// 1000th folder entered is shown while the explorer is shown. Stops at the next entry once
// ScanStopRequested is set; the hits so far are returned.
std::vector<std::string> SearchFilesOnDisk(const std::string& root, std::string_view keywords,
                                           std::string_view extensions, bool matchNames, bool matchFolders,
                                           FolderScanExplorer* rows = nullptr, const ScanPump& pump = {});

}  // namespace tb
