#pragma once
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace tb {

// A file name's last three characters in capitals: the kind of a linked media file.
inline std::string UpperLast3(const std::string& s) {
  std::string t = s.size() >= 3 ? s.substr(s.size() - 3) : s;
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

inline bool OneOf(const std::string& s, std::initializer_list<const char*> set) {
  return std::any_of(set.begin(), set.end(), [&](const char* t) { return s == t; });
}

}  // namespace tb
