#include "testing/loaded_libraries.h"

#include <fstream>
#include <set>

namespace tb::testing {

std::string LoadedImagePlugins() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> names;
  for (std::string line; std::getline(maps, line);)
    if (const size_t at = line.find("/imageformats/"); at != std::string::npos) names.insert(line.substr(at + 14));
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

bool Mapped(const std::string& fileName) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/" + fileName) != std::string::npos) return true;
  return false;
}

}  // namespace tb::testing
