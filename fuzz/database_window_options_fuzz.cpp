// dbopt.ini, the database window's options. Once the program has written them, they read
// back and write again to the same file.
#include <fstream>
#include <iterator>
#include <string>

#include "core/named_paths.h"
#include "fuzz/settings_support.h"
#include "songdb/database_window_options.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = tb::Paths().DatabaseOptionsPath;
  tb::fuzz::WriteFile(path, data, size);
  tb::DbWindowOptions().reset();
  tb::dbw::ReadDBOpzioni();
  tb::dbw::DBSalvaOpzioni();
  const std::string once = ReadAll(path);
  tb::DbWindowOptions().reset();
  tb::dbw::ReadDBOpzioni();
  tb::dbw::DBSalvaOpzioni();
  TB_FUZZ_CHECK(ReadAll(path) == once);
  return 0;
}
