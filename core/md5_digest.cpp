#include "core/md5_digest.h"

#include <filesystem>

#include "core/cp1252.h"
#include "platform/os/md5.h"

namespace tb {
namespace {

constexpr uint32_t kErrorBase = 0x80040000;

[[noreturn]] void Raise(const os::Md5Failure& f, const char* source) {
  uint32_t number = kErrorBase;
  const char* text = "";
  switch (f.stage) {
    case os::Md5Failure::Stage::Provider:
      number += 0xC352, text = "Failed to obtain access to CryptoAPI, system error ";
      break;
    case os::Md5Failure::Stage::Create:
      number += 0xC332, text = "Failed to create CryptoAPI Hash object, system error ";
      break;
    case os::Md5Failure::Stage::Update:
      number += 0xC312, text = "Failed to hash data block, system error ";
      break;
    case os::Md5Failure::Stage::Length:
      number += 0xC322, text = "Failed to obtain hash value length, system error ";
      break;
    case os::Md5Failure::Stage::Value:
      number += 0xC324, text = "Failed to obtain hash value, system error ";
      break;
  }
  throw Md5HashError(number, source, text + std::to_string(f.code));
}

// Same length, and each character maps to its partner: the pairs are symmetric.
constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyz0123456789.:/?=&-_";
constexpr std::string_view kScrambled = "wxyz0123456789.:/?=&-_abcdefghijklmnopqrstuv";
static_assert(kPlain.size() == 44 && kScrambled.size() == 44);

}  // namespace

std::string MD5HexString(std::string_view text) {
  return os::Md5ToHex(os::Md5OfBytes(Utf8ToCp1252(text)));
}

Md5HashError::Md5HashError(uint32_t n, std::string s, const std::string& description)
    : std::runtime_error(description), number(n), source(std::move(s)) {}

MD5Hash::MD5Hash() {
  try {
    os::CheckMd5Provider();
  } catch (const os::Md5Failure& f) {
    Raise(f, "MD5Hash.Class_Initialize");
  }
}

std::string MD5Hash::HashFile(const std::string& fileName) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::exists(fileName, ec)) {
    SetLastError({kErrorBase + 0xC342, "MD5Hash.HashFile", "err_fdntex"});
    return {};
  }
  SetLastError({});
  try {
    return os::Md5ToHex(os::Md5OfFile(fileName));
  } catch (const os::Md5Failure& f) {
    Raise(f, "MD5Hash");
  }
}

std::string MD5Hash::HashBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw std::out_of_range("Subscript out of range");
  SetLastError({});
  try {
    return os::Md5ToHex(os::Md5OfBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  } catch (const os::Md5Failure& f) {
    Raise(f, "MD5Hash");
  }
}

Md5HashErrorInfo MD5Hash::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

void MD5Hash::SetLastError(Md5HashErrorInfo info) {
  std::lock_guard lock(mutex_);
  lastError_ = std::move(info);
}

MD5Hash& fmdhash() {
  static MD5Hash instance;
  return instance;
}

std::string UnscrambleText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (const size_t at = kPlain.find(c); at != std::string_view::npos) c = kScrambled[at];
  }
  return out;
}

}  // namespace tb
