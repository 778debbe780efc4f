/*
 * Turns a QTextDocument into RTF in one walk over its blocks and fragments. RTF wants the font and
 * colour tables ahead of the text, but their entries are known only once the runs have been seen.
 * So the body is built first, collecting fonts and colours by index, and the header is put before
 * it at the end.
 */
#include "controls/rtf_writer.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace tb {
namespace {

// Appends the value when it is new. Entries are never moved or removed, so indexes already written
// into the body stay right.
template <typename T>
size_t IndexOf(std::vector<T>& table, const T& value) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == value) return i;
  }
  table.push_back(value);
  return table.size() - 1;
}

void AppendEscaped(std::string& out, const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == QChar::LineSeparator) {
      // The space ends the control word and is not shown; without it a letter that follows would
      // be read as part of the word.
      out += "\\line ";
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      // RTF's \u takes a signed 16-bit number.
      out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
    }
  }
}

}  // namespace

std::string DocumentToRtf(const QTextDocument& document) {
  // Entry 0 of both tables is set beforehand, as \deff0 names font 0 and runs without a colour use
  // black.
  std::vector<QString> fonts{document.defaultFont().family()};
  std::vector<QColor> colours{QColor(Qt::black)};
  std::string body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) body += "\\par\n";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat f = fragment.charFormat();
      const QFont font = f.font();
      const QColor colour = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
      // A font sized in pixels has a point size of -1; the document's default size stands in for
      // it.
      const double points = font.pointSizeF() > 0 ? font.pointSizeF() : document.defaultFont().pointSizeF();
      // \fs counts half points, so 10.5 points are written as \fs21. The braces keep the bold,
      // italic and colour of a run from reaching the next.
      body += "{\\f" + std::to_string(IndexOf(fonts, font.family())) +
              "\\fs" + std::to_string(std::lround(points * 2)) + "\\cf" + std::to_string(IndexOf(colours, colour)) +
              (font.bold() ? "\\b" : "") + (font.italic() ? "\\i" : "") + (font.underline() ? "\\ul" : "") + " ";
      AppendEscaped(body, fragment.text());
      body += "}";
    }
  }
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    rtf += "{\\f" + std::to_string(i) + " ";
    AppendEscaped(rtf, fonts[i]);
    rtf += ";}";
  }
  rtf += "}{\\colortbl";
  for (const QColor& c : colours) {
    rtf += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" + std::to_string(c.blue()) + ";";
  }
  rtf += "}\n" + body + "}\n";
  return rtf;
}

}  // namespace tb
