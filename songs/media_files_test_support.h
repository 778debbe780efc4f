#pragma once
// For tests only: python3 on the other side of the explorer's index and saved-edits files.
#include <cstdio>
#include <string>
#include <vector>

namespace tb::testing {

inline std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The script's output, its last line break dropped.
inline std::string MediaFilesPython(const std::vector<std::string>& args) {
  const std::string here = TB_SOURCE_DIR "/songs";
  std::string command = "/usr/bin/python3 " + Quoted(here + "/testdata/media_files.py");
  for (const std::string& a : args) command += " " + Quoted(a);
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pclose(pipe) != 0) return "python failed: " + out;
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace tb::testing
