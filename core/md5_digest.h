#pragma once
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// MD5 of the Windows-1252 bytes of a text ("?" for what 1252 lacks), 32 upper-case digits.
std::string MD5HexString(std::string_view text);

// A numbered failure of the file digests.
class Md5HashError : public std::runtime_error {
 public:
  Md5HashError(uint32_t number, std::string source, const std::string& description);
  uint32_t number;
  std::string source;
};

// The error a call leaves behind without raising it (a missing file); number 0 when none.
struct Md5HashErrorInfo {
  uint32_t number = 0;
  std::string source;
  std::string description;
};

class MD5Hash {
 public:
  MD5Hash();  // throws Md5HashError when MD5 cannot be had
  // MD5 of a file's content; "" for a missing path, which LastError() then tells.
  // Other file failures throw std::system_error.
  std::string HashFile(const std::string& fileName);
  // Throws std::out_of_range for an empty array.
  std::string HashBytes(const std::vector<uint8_t>& bytes);
  Md5HashErrorInfo LastError() const;

 private:
  void SetLastError(Md5HashErrorInfo info);
  mutable std::mutex mutex_;
  Md5HashErrorInfo lastError_;
};

MD5Hash& fmdhash();  // the one instance, made at its first use

// Our fixed character substitution; applying it twice gives the text back, so it also
// makes the scrambled form.
std::string UnscrambleText(std::string_view text);

}  // namespace tb
