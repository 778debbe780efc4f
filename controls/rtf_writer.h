#pragma once
#include <string>

class QTextDocument;

namespace tb {

// The document as RTF that our reader and word processors take back: its paragraphs, with
// each run's font family, size, bold, italic, underline and colour (a colour table of the
// colours used, the default black first). Characters beyond ASCII are written as \uN with a
// "?" for readers that do not know them.
std::string DocumentToRtf(const QTextDocument& document);

}  // namespace tb
