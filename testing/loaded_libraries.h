#pragma once
// For tests only: what this process has mapped.
#include <string>

namespace tb::testing {

// The image plug-ins of Qt this process has loaded, by file name, in name order, each
// followed by a space.
std::string LoadedImagePlugins();

// Whether this process has mapped a library whose file name begins so ("libpulse.so.0").
bool Mapped(const std::string& fileName);

}  // namespace tb::testing
