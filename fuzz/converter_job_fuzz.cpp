// tbconverter.par, the converter's job file: any bytes, as the job text and with each
// byte-order mark in front of it.
#include <string>

#include "converter/converter_job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const char* mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    const tb::converter::ConverterJob job = tb::converter::ParseConverterJob(mark + input, "/opt/tbconverter/");
    (void)tb::converter::Mp3Options(job.quality);
  }
  return 0;
}
