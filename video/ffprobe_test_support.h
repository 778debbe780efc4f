#pragma once
#include <string>

#include "videolib/clips_test_support.h"

namespace tb::video::probes {

inline std::string Sh(const std::string& command) { return tffplayer::testing::Run(command); }

// One number ffprobe tells of a file (of one stream when given); -1 when it tells none.
inline double Probe(const std::string& path, const std::string& entry, const std::string& stream = "") {
  const std::string out = Sh("ffprobe -v error " + (stream.empty() ? "" : "-select_streams " + stream + " ") +
                             "-show_entries " + entry + " -of default=nw=1:nk=1 '" + path + "'");
  return out.empty() ? -1 : std::stod(out);
}

inline std::string Codec(const std::string& path, const std::string& stream) {
  std::string out =
      Sh("ffprobe -v error -select_streams " + stream + " -show_entries stream=codec_name -of default=nw=1:nk=1 '" + path + "'");
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace tb::video::probes
