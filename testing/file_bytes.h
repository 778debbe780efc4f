#pragma once
// For tests only: whole files in and out.
#include <filesystem>
#include <string>
#include <string_view>

namespace tb::testing {

// Writes bytes as the whole file, creating it (and the folders on its way) or cutting it to them.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

}  // namespace tb::testing
