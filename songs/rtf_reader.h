#pragma once
#include <string>
#include <string_view>

namespace tb {

// Reads an RTF document into HTML that a rich-text box shows: the text with its paragraphs
// and line breaks, bold, italic, underline, font sizes, colours from the colour table and
// paragraph alignment. Pictures, objects, tables of fonts and styles and every other
// destination are left out; unknown control words are ignored. Bytes of \'hh escapes are
// Windows-1252; \uN gives the character N. Any input gives some HTML: nothing throws.
// A box lays a paragraph out whole: one of kLongestStandLine characters ends at its next
// space, or a quarter of that later without one, and the rest goes on in a paragraph of its own.
std::string RtfToHtml(std::string_view rtf);

}  // namespace tb
