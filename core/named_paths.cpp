#include "core/named_paths.h"

namespace tb {

NamedPaths& Paths() {
  static NamedPaths paths;
  return paths;
}

}  // namespace tb
