/*
 * Computes MD5 digests through libcrypto functions bound at run time. Md5Algorithm has to come
 * first: it checks the binding and fetches the algorithm, which the Md5 constructor sets up in a
 * new context for Update and then Final. Md5OfBytes and Md5OfFile each run one such digest, the
 * latter feeding it block by block from a descriptor. Library failures surface as Md5Failure with
 * a stage, file failures as std::system_error with the path.
 */
#include "platform/os/md5.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/os/shared_library.h"

namespace tb::os {
namespace {

// libcrypto is a large library that few starts need: it is mapped at the first digest, and
// every call goes through the functions bound here.
#define TB_CRYPTO_FUNCTIONS(X)                                                                        \
  X(ERR_get_error) X(EVP_MD_fetch) X(EVP_MD_CTX_new) X(EVP_MD_CTX_free) X(EVP_DigestInit_ex)        \
  X(EVP_DigestUpdate) X(EVP_DigestFinal_ex) X(EVP_MD_CTX_get0_md) X(EVP_MD_get_size)

struct CryptoLibrary {
  TB_CRYPTO_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Nothing when libcrypto cannot be had.
const CryptoLibrary* BoundCrypto() {
  TB_BIND_LIBRARY_ONCE(CryptoLibrary, "libcrypto.so.3", TB_CRYPTO_FUNCTIONS);
}
// Dereferences without a check, so it may run only after BoundCrypto has returned non-null. The
// Md5 constructor sees to that through Md5Algorithm, which lets Update, Final and the destructor
// call it directly.
const CryptoLibrary& Crypto() { return *BoundCrypto(); }

const char* StageText(Md5Failure::Stage stage) {
  switch (stage) {
    case Md5Failure::Stage::Provider: return "MD5 is not available";
    case Md5Failure::Stage::Create: return "cannot start an MD5 digest";
    case Md5Failure::Stage::Update: return "cannot digest a data block";
    case Md5Failure::Stage::Length: return "cannot read the MD5 length";
    case Md5Failure::Stage::Value: return "cannot read the MD5 value";
  }
  return "MD5 failure";
}

// ERR_get_error takes the oldest entry off this thread's OpenSSL error queue, or gives 0 when the
// queue is empty.
[[noreturn]] void Fail(Md5Failure::Stage stage) { throw Md5Failure(stage, Crypto().ERR_get_error()); }

// Fetched once and kept. MD5 only names and compares content here, so a system that asks
// for FIPS algorithms by default still lends us its ordinary one.
const EVP_MD* Md5Algorithm() {
  // Thrown directly, since Fail would itself call through the null binding.
  if (!BoundCrypto()) throw Md5Failure(Md5Failure::Stage::Provider, 0);
  // A failed fetch leaves null here for good, so later calls throw too, without another try.
  static EVP_MD* md = Crypto().EVP_MD_fetch(nullptr, "MD5", "-fips");
  if (!md) Fail(Md5Failure::Stage::Provider);
  return md;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void FileError(int err, const std::string& path) {
  throw std::system_error(err, std::generic_category(), path);
}

// Reads exactly size bytes; a file that ends early is a read error.
void ReadFully(int fd, uint8_t* buf, size_t size, const std::string& path) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buf + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FileError(errno, path);
    }
    if (n == 0) FileError(EIO, path);
    done += static_cast<size_t>(n);
  }
}

}  // namespace

Md5Failure::Md5Failure(Stage s, unsigned long c)
    : std::runtime_error(StageText(s)), stage(s), code(c) {}

void CheckMd5Provider() { Md5Algorithm(); }

Md5::Md5() {
  const EVP_MD* md = Md5Algorithm();
  ctx_ = Crypto().EVP_MD_CTX_new();
  if (!ctx_) Fail(Md5Failure::Stage::Create);
  if (Crypto().EVP_DigestInit_ex(ctx_, md, nullptr) != 1) {
    // The destructor does not run when the constructor throws, so the context is freed here.
    Crypto().EVP_MD_CTX_free(ctx_);
    Fail(Md5Failure::Stage::Create);
  }
}

Md5::~Md5() { Crypto().EVP_MD_CTX_free(ctx_); }

void Md5::Update(const void* data, size_t size) {
  if (Crypto().EVP_DigestUpdate(ctx_, data, size) != 1) Fail(Md5Failure::Stage::Update);
}

Md5Digest Md5::Final() {
  const CryptoLibrary& c = Crypto();
  // Checked before finalizing, because EVP_DigestFinal_ex writes as many bytes as the algorithm
  // yields and out has room for 16.
  if (c.EVP_MD_get_size(c.EVP_MD_CTX_get0_md(ctx_)) != static_cast<int>(sizeof(Md5Digest))) {
    Fail(Md5Failure::Stage::Length);
  }
  Md5Digest out{};
  unsigned int len = 0;
  if (c.EVP_DigestFinal_ex(ctx_, out.data(), &len) != 1 || len != out.size()) {
    Fail(Md5Failure::Stage::Value);
  }
  return out;
}

Md5Digest Md5OfBytes(std::string_view bytes) {
  Md5 md5;
  md5.Update(bytes.data(), bytes.size());
  return md5.Final();
}

Md5Digest Md5OfFile(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) FileError(errno, path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) FileError(errno, path);
  // Opening a directory read-only succeeds, so it has to be turned away here.
  if (S_ISDIR(st.st_mode)) FileError(EISDIR, path);
  if (!S_ISREG(st.st_mode)) FileError(EINVAL, path);

  Md5 md5;
  const auto length = static_cast<uint64_t>(st.st_size);
  std::vector<uint8_t> block(kMd5FileBlock);
  // A file of 50000 bytes takes 3 whole blocks (49152 bytes) and then a rest of 848; an empty file
  // needs no read at all. Bytes appended after fstat are not read.
  for (uint64_t left = length / kMd5FileBlock; left > 0; --left) {
    ReadFully(fd.get(), block.data(), block.size(), path);
    md5.Update(block.data(), block.size());
  }
  if (const size_t rest = length % kMd5FileBlock; rest != 0) {
    ReadFully(fd.get(), block.data(), rest, path);
    md5.Update(block.data(), rest);
  }
  return md5.Final();
}

std::string Md5ToHex(const Md5Digest& digest) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(32);
  for (uint8_t b : digest) {
    // 0xD4 gives 'D' from its high half (13), then '4' from its low half.
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace tb::os
