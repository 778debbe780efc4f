#pragma once
// Helpers shared by the ZIP tests: a fresh folder, files, outside tools.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/zip_archive.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::ziptest {

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Runs a shell command; returns its exit status and leaves stdout and stderr in `output`.
inline int Shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

template <typename T>
T Field(const cZipArchive& zip, int entry, int index) {
  auto v = zip.FileInfo(entry, index);
  if (v.size() != 1) {
    ADD_FAILURE() << "no field " << index << " for entry " << entry;
    return T{};
  }
  return std::get<T>(v[0]);
}
inline std::string Name(const cZipArchive& zip, int entry) { return Field<std::string>(zip, entry, 0); }
inline std::int64_t Size(const cZipArchive& zip, int entry) { return Field<std::int64_t>(zip, entry, 3); }
inline std::uint32_t Method(const cZipArchive& zip, int entry) { return Field<std::uint32_t>(zip, entry, 7); }

inline std::string Text(const ZipBytes& b) { return std::string(b.begin(), b.end()); }
inline ZipBytes Bytes(const std::string& s) { return ZipBytes(s.begin(), s.end()); }

constexpr const char* kPython = "/usr/bin/python3";

}  // namespace tb::ziptest
