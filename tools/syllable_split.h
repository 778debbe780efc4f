#pragma once
#include <string>
#include <string_view>

typedef struct _HyphenDict HyphenDict;

namespace tb::sybnew {

// The unit a sync run taps: 0 a whole line, 1 a word, 2 a syllable.
enum class SplitUnit { Line = 0, Word = 1, Syllable = 2 };

// Marks each unit boundary within a line with "|" and ends every line with CR LF. The text is
// single-byte ANSI; the dictionary (UTF-8 or single-byte) places the syllable breaks and may
// be null, when words stay whole. Nothing but "|" and the line ends is added or removed.
std::string SplitSyncUnits(std::string_view text, SplitUnit unit, HyphenDict* dictionary);

}  // namespace tb::sybnew
