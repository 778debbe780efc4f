// For benchmarks: one run of the converter's MP3 encoding, timed in this process.
#pragma once
#include <cstdint>
#include <string>

#include "bench/tool_run.h"
#include "converter/converter_job.h"

namespace tb::bench {

// The quality whose options are 128 kbit/s stereo.
inline int32_t Quality128() {
  for (int32_t q = 1; q <= 9; ++q) {
    const std::string o = converter::Mp3Options(q);
    if (o.find("128") != std::string::npos && o.find("-m m") == std::string::npos) return q;
  }
  return 6;
}

// The processor seconds of converting source into target, the converter's folder given;
// -1 with the reason in *failure when it fails.
inline double ConverterCpuSeconds(const std::string& source, const std::string& target, int32_t quality,
                                  const std::string& folder, std::string* failure) {
  const double start = ProcessSeconds();
  converter::ConverterRun run;
  if (!run.Start({source, target, quality}, folder)) {
    *failure = run.Failure();
    return -1;
  }
  while (run.Step()) {
  }
  if (!run.Finish()) {
    *failure = run.Failure();
    return -1;
  }
  return ProcessSeconds() - start;
}

}  // namespace tb::bench
