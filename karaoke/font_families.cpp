#include "karaoke/font_families.h"

#include <QString>

#include <array>
#include <utility>

#include "core/text_helpers.h"

namespace tb {
namespace {

// The keys must be lower case: the lookup lowers the asked face before comparing, so a key with a
// capital would never match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kFamilies{{
    {"calibri", "Carlito"},
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"verdana", "DejaVu Sans"},
    {"lucida console", "DejaVu Sans Mono"},
}};

}  // namespace

std::string FontFamilyFor(std::string_view face) {
  const std::string key = AsciiLower(face);
  for (const auto& [windowsFace, family] : kFamilies) {
    if (key == windowsFace) return std::string(family);
  }
  return std::string(face);
}

QFont FontForFace(std::string_view face) {
  QFont font(QString::fromStdString(FontFamilyFor(face)));
  font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
  return font;
}

}  // namespace tb
