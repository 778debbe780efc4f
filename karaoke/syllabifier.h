#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The unit of a sync run the syllabifier marks: 0 "Per row" (always in chord mode),
// 1 "By word", 2 "By syllable".
using SplitMode = uint8_t;

// Starts a program (its arguments as they are, no shell) and waits for its end, pumping window
// events every 250 ms, at most limitSeconds whole seconds (0 or less: until it ends). A program
// that fails to start is reported as "Error in module " with its command line; one that
// outlives the limit is ended there with every process it started. windowStyle 0 hidden,
// 1 normal, 2 minimised: with 1 and 2 the started program has the user's attention, and the
// window lock keeps our windows disabled meanwhile. Returns at once, the program left
// running, when AbortRequested is set. False only when the program was ended at its limit.
bool ShellAndWait(const std::vector<std::string>& arguments, int windowStyle, int limitSeconds,
                  const std::vector<std::string>& environment = {});

// Disables (locked true) and enables again the program's windows around an activated run;
// app/ registers it.
void SetShellWaitWindowLock(std::function<void(bool locked)> lock);

// The lyric text with "|" at each unit boundary within its CR LF lines, as the syllabifier
// "sybnew" of the program folder writes it through the TMP folder's work files, with the
// hyphenation patterns of the interface language; "" when its output cannot be read, or
// when the syllabifier was ended at its limit, which the performer is told.
std::string SyllabifyText(std::string_view text, SplitMode mode);

// The hyphenation patterns for an interface language code ("EN", "IT", ...).
std::string HyphenationDictionaryFor(std::string_view languageCode);

}  // namespace tb
