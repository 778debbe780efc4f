#pragma once
// What the harnesses share: a private scratch folder for the files a parser reads, the
// taking apart of an input that carries several values, and a check that ends the run when
// a harness's own rule about the parser does not hold.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace tb::fuzz {

// Made once per process (under /dev/shm when it can, so the file traffic stays in memory)
// and removed at exit.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
    std::string name = base + "/tb_fuzz_XXXXXX";
    if (!::mkdtemp(name.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    static const std::string removed = name;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    return name;
  }();
  return folder;
}

inline std::string ScratchPath(std::string_view name) {
  return ScratchFolder() + "/" + std::string(name);
}

// The input as the whole file.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) {
    std::perror(path.c_str());
    std::abort();
  }
}
inline void WriteFile(const std::string& path, std::string_view bytes) {
  WriteFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The next value of the input in this machine's byte order, as many bytes of it as are
// left (zeros for the rest).
template <typename T>
T Take(std::string_view& input) {
  T value{};
  const size_t n = std::min(sizeof value, input.size());
  std::memcpy(&value, input.data(), n);
  input.remove_prefix(n);
  return value;
}

// The input up to the next NUL, or all that is left; the NUL is taken too.
inline std::string_view TakeUntilNul(std::string_view& input) {
  const size_t nul = std::min(input.find('\0'), input.size());
  const std::string_view field = input.substr(0, nul);
  input.remove_prefix(std::min(nul + 1, input.size()));
  return field;
}

[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: harness check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace tb::fuzz

// An abort is what the fuzzer keeps as a crash, with the input that led to it.
#define TB_FUZZ_CHECK(cond) \
  ((cond) ? (void)0 : ::tb::fuzz::Fail(__FILE__, __LINE__, #cond))
