#pragma once
// For the tests of this folder only: the sound files' layouts as python3's struct reads and
// writes them (testdata/sound_files.py), apart from our own reader and writer.
#include <cstdlib>
#include <string>

namespace tb::testing {

inline bool PythonLayout(const std::string& mode, const std::string& kind, const std::string& path) {
  const std::string here = TB_SOURCE_DIR "/sound";
  const std::string command = "python3 '" + here + "/testdata/sound_files.py' " + mode + " " + kind + " '" + path + "'";
  return std::system(command.c_str()) == 0;
}

}  // namespace tb::testing
