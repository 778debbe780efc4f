#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tb::converter {

// The converter "tbconverter": one job, handed by the station in the job file
// "tbconverter.par" of the converter's folder, turns one audio file into a WAV or an MP3.

inline constexpr const char* kJobFileName = "tbconverter.par";

struct ConverterJob {
  std::string source, destination;  // mapped onto the converter's folder
  int32_t quality = 0;              // 0 WAV, 1 to 9 MP3; anything else writes nothing
};

// The job as its text holds it: one line "source|destination|station folder|quality", a
// byte-order mark choosing the encoding (UTF-8 without one), CR LF pairs removed, fields
// after the fourth ignored; in the two paths the station folder followed by "/" becomes
// folder (which ends in "/") wherever it stands, whatever its letter case. Empty paths for a
// text of fewer than four fields or a quality that is not a whole number.
ConverterJob ParseConverterJob(std::string_view text, const std::string& folder);
// The job file of folder read; empty paths when there is none.
ConverterJob ReadConverterJob(const std::string& folder);

// The MP3 encoder's option text of a quality ("-m m -b  16"); "" for 0 and unknown ones.
std::string Mp3Options(int32_t quality);

// One conversion, run block by block so that its window stays responsive: the source decoded
// to 16-bit samples at its own rate, encoded into a temporary beside the destination, which
// replaces the destination only once whole. Both paths must lie inside folder's "TMP".
class ConverterRun {
 public:
  ConverterRun();
  ~ConverterRun();  // an unfinished run's temporary goes
  ConverterRun(const ConverterRun&) = delete;
  ConverterRun& operator=(const ConverterRun&) = delete;

  // False, with nothing written, when the job cannot run: a path outside TMP, a missing or
  // unreadable source, a source shorter than 1 ms, an unknown quality.
  bool Start(const ConverterJob& job, const std::string& folder);
  // Decodes and encodes the next block; false at the end of the source or on a failure.
  bool Step();
  // The finished file put over the destination: true only then.
  bool Finish();
  // 0 to 100 by the decoded part of the source.
  float Percent() const;
  const std::string& Failure() const { return failure_; }

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::string failure_;
};

}  // namespace tb::converter
