#include "karaoke/font_families.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tb {
namespace {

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
  std::string key(face);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
