#include "songs/rtf_reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/cp1252.h"
#include "core/text_helpers.h"
#include "songs/music_stand.h"

namespace tb {
namespace {

// Deeper groups than this are read as if flat: no document needs them, and the stack stays
// small whatever the input.
constexpr size_t kMaxDepth = 200;
constexpr size_t kMaxColours = 1024;

enum class Align { Left, Centre, Right, Justify };

struct Format {
  bool bold = false, italic = false, underline = false;
  int halfPoints = 24;
  int colour = 0;     // index into the colour table, 0 the automatic colour
  bool skip = false;  // inside a destination that shows nothing
  bool colourTable = false;
  int unicodeSkip = 1;
  bool operator==(const Format&) const = default;
};

struct Colour {
  int red = 0, green = 0, blue = 0;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(std::string_view rtf) : in_(rtf) {}

  std::string Run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      if (c == '{') {
        Open();
      } else if (c == '}') {
        Close();
      } else if (c == '\\') {
        ControlSymbol();
      } else if (c == '\r' || c == '\n') {
        // Line ends of the file carry nothing.
      } else if (c == ';' && format_.colourTable) {
        if (colours_.size() < kMaxColours) colours_.push_back(pending_);
        pending_ = {};
      } else {
        Text(std::string(1, c), true);
      }
    }
    EndParagraph(false);
    return out_;
  }

 private:
  void Open() {
    if (stack_.size() < kMaxDepth) stack_.push_back(format_);
    // "{\*\dest ...}" is a destination a reader may skip when it does not know it.
    if (in_.substr(pos_, 2) == "\\*") format_.skip = true;
  }

  void Close() {
    if (stack_.empty()) return;
    format_ = stack_.back();
    stack_.pop_back();
  }

  void ControlSymbol() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (IsLetter(c)) {
      ControlWord();
      return;
    }
    ++pos_;
    switch (c) {
      case '\\': case '{': case '}': Text(std::string(1, c), true); break;
      case '~': Text("\xC2\xA0", false); break;
      case '_': Text("-", false); break;
      case '\'': HexByte(); break;
      case '\r': case '\n': EndParagraph(true); break;
      default: break;  // \- \* \: and the like show nothing
    }
  }

  void HexByte() {
    if (pos_ + 2 > in_.size()) return;
    const int high = HexValue(in_[pos_]), low = HexValue(in_[pos_ + 1]);
    if (high < 0 || low < 0) return;
    pos_ += 2;
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    const char byte = static_cast<char>(high * 16 + low);
    Text(Cp1252ToUtf8(std::string_view(&byte, 1)), false);
  }

  void ControlWord() {
    const size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    bool hasValue = false;
    bool negative = false;
    int64_t value = 0;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      hasValue = true;
      if (value < 100000000) value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (negative) value = -value;
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    Apply(word, hasValue, static_cast<int>(value));
  }

  void Apply(std::string_view w, bool hasValue, int value) {
    const bool on = !hasValue || value != 0;
    if (w == "par") return EndParagraph(true);
    if (w == "line") return Text("<br>", false, true);
    if (w == "tab") return Text("\t", false);
    if (w == "b") format_.bold = on;
    else if (w == "i") format_.italic = on;
    else if (w == "ul") format_.underline = on;
    else if (w == "ulnone") format_.underline = false;
    else if (w == "fs" && value > 0 && value < 2000) format_.halfPoints = value;
    else if (w == "cf" && value >= 0) format_.colour = value;
    else if (w == "plain") format_ = Format{.skip = format_.skip, .colourTable = format_.colourTable,
                                            .unicodeSkip = format_.unicodeSkip};
    else if (w == "pard") align_ = Align::Left;
    else if (w == "qc") align_ = Align::Centre;
    else if (w == "qr") align_ = Align::Right;
    else if (w == "qj") align_ = Align::Justify;
    else if (w == "ql") align_ = Align::Left;
    else if (w == "uc" && value >= 0 && value < 10) format_.unicodeSkip = value;
    else if (w == "u") Unicode(value);
    else if (w == "colortbl") format_.colourTable = true;
    else if (w == "red" && format_.colourTable) pending_.red = value & 0xFF;
    else if (w == "green" && format_.colourTable) pending_.green = value & 0xFF;
    else if (w == "blue" && format_.colourTable) pending_.blue = value & 0xFF;
    else if (w == "lquote") Text("\u2018", false);
    else if (w == "rquote") Text("\u2019", false);
    else if (w == "ldblquote") Text("\u201C", false);
    else if (w == "rdblquote") Text("\u201D", false);
    else if (w == "emdash") Text("\u2014", false);
    else if (w == "endash") Text("\u2013", false);
    else if (w == "bullet") Text("\u2022", false);
    else if (IsHiddenDestination(w)) format_.skip = true;
  }

  static bool IsHiddenDestination(std::string_view w) {
    static constexpr std::array<std::string_view, 16> kHidden{
        "fonttbl", "stylesheet", "info", "pict", "object", "header", "footer", "headerl",
        "headerr", "footerl", "footerr", "footnote", "fldinst", "listtable", "colorschememapping",
        "themedata"};
    for (std::string_view h : kHidden) {
      if (w == h) return true;
    }
    return false;
  }

  void Unicode(int value) {
    char32_t cp = static_cast<char32_t>(value < 0 ? value + 65536 : value);
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    std::string utf8;
    AppendUtf8(utf8, cp);
    Text(utf8, false);
    skipCount_ = format_.unicodeSkip;
  }

  // Text of the document: escaped unless it is markup of ours.
  void Text(const std::string& text, bool countsAsFallback, bool markup = false) {
    if (countsAsFallback && skipCount_ > 0) {
      --skipCount_;
      return;
    }
    if (format_.skip || format_.colourTable) return;
    if (!markup && paragraphChars_ >= kLongestStandLine &&
        (text == " " || paragraphChars_ >= kLongestStandLine + kLongestStandLine / 4)) {
      EndParagraph(false);
      if (text == " ") return;
    }
    if (!inParagraph_) StartParagraph();
    if (!markup) ++paragraphChars_;
    if (!runOpen_ || !(runFormat_ == format_)) StartRun();
    if (markup) {
      out_ += text;
    } else {
      out_ += HtmlEscaped(text);
    }
  }

  void StartParagraph() {
    static constexpr std::array<const char*, 4> kAlign{"left", "center", "right", "justify"};
    out_ += "<p style=\"margin:0; white-space:pre-wrap\" align=\"";
    out_ += kAlign[static_cast<size_t>(align_)];
    out_ += "\">";
    inParagraph_ = true;
    paragraphChars_ = 0;
  }

  void StartRun() {
    EndRun();
    runFormat_ = format_;
    runOpen_ = true;
    char size[32];
    std::snprintf(size, sizeof size, "%g", format_.halfPoints / 2.0);
    out_ += "<span style=\"font-size:";
    out_ += size;
    out_ += "pt";
    if (format_.bold) out_ += "; font-weight:bold";
    if (format_.italic) out_ += "; font-style:italic";
    if (format_.underline) out_ += "; text-decoration:underline";
    if (format_.colour > 0 && static_cast<size_t>(format_.colour) < colours_.size()) {
      const Colour& c = colours_[static_cast<size_t>(format_.colour)];
      char rgb[16];
      std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", c.red, c.green, c.blue);
      out_ += "; color:";
      out_ += rgb;
    }
    out_ += "\">";
  }

  void EndRun() {
    if (runOpen_) out_ += "</span>";
    runOpen_ = false;
  }

  // An empty paragraph still takes its line.
  void EndParagraph(bool always) {
    if (format_.skip || format_.colourTable) return;
    if (!inParagraph_) {
      if (!always) return;
      StartParagraph();
    }
    EndRun();
    out_ += "</p>";
    inParagraph_ = false;
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::string out_;
  Format format_, runFormat_;
  std::vector<Format> stack_;
  std::vector<Colour> colours_;
  Colour pending_;
  Align align_ = Align::Left;
  int skipCount_ = 0;
  size_t paragraphChars_ = 0;
  bool inParagraph_ = false, runOpen_ = false;
};

}  // namespace

std::string RtfToHtml(std::string_view rtf) { return Reader(rtf).Run(); }

}  // namespace tb
