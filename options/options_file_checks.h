#pragma once
#include <string_view>

namespace tb {

// True when the text reads as an options file: every row of the base block in file order,
// each value of its row's kind followed by the row's own label.
bool IsReadableOptionsFile(std::string_view bytes);

// The song-start SysEx list as the text box holds it, one message a line: true when every
// message runs from F0 to F7 in bytes of two hexadecimal digits separated by one blank, with
// no empty line between messages (a final line end is allowed). Lower-case digits count.
bool IsSongStartSysExText(std::string_view text);

}  // namespace tb
