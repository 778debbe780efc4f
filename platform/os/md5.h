#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace tb::os {

using Md5Digest = std::array<uint8_t, 16>;

// A failure of the crypto library, with the step that failed and the library's error code.
class Md5Failure : public std::runtime_error {
 public:
  enum class Stage { Provider, Create, Update, Length, Value };
  Md5Failure(Stage stage, unsigned long code);
  Stage stage;
  unsigned long code;
};

// Throws Md5Failure when the MD5 algorithm cannot be had from the crypto library.
void CheckMd5Provider();

// One running digest.
class Md5 {
 public:
  Md5();
  ~Md5();
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;
  void Update(const void* data, size_t size);
  Md5Digest Final();

 private:
  evp_md_ctx_st* ctx_ = nullptr;
};

Md5Digest Md5OfBytes(std::string_view bytes);

// The bytes a file holds when it is opened, read in blocks of kMd5FileBlock bytes.
// Throws std::system_error when the file cannot be opened or read through.
constexpr size_t kMd5FileBlock = 16384;
Md5Digest Md5OfFile(const std::string& path);

// 32 upper-case hexadecimal digits.
std::string Md5ToHex(const Md5Digest& digest);

}  // namespace tb::os
