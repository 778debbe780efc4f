#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct zip;
struct zip_file;

namespace tb::archive {

// How Create protects the entries it adds.
enum class Encryption { Aes256, ZipCrypto };

// The audio control's archive object: one ZIP archive at a time, opened for reading with an
// optional password (ZipCrypto and AES), or created, filled with files and written.
class Archive {
 public:
  Archive() = default;
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Opens an archive for reading; an empty password opens it without one. Closes any
  // archive held before. False when it cannot be opened (LastError tells why).
  bool Open(const std::string& path, const std::string& password);
  // Releases the archive; ends a creation without writing it.
  void Close();
  // Number of entries of the opened archive; 0 when none is open.
  int32_t Count() const;
  // Name of entry `index` (from 0) as stored, with "/" separators; `isFolder` tells folders
  // (a name ending in "/") from files. Empty for an index out of range.
  std::string Name(int32_t index, bool* isFolder) const;
  // Whether entry `index` was stored as a symbolic link (a Unix entry of that file type).
  bool IsLink(int32_t index) const;
  // The same for the entry of that name (its data is the link's target).
  bool IsLink(const std::string& entryName) const;
  // Writes the entry of that name as a file of its cleaned name below `folder` (or as the
  // plain file `asName` in it), creating the folders on the way. Returns 0 on success, else
  // one of the codes below.
  int32_t Extract(const std::string& entryName, const std::string& password,
                  const std::string& folder, const std::string& asName = {});
  // Reads the entry of that name whole into `data`, within the extraction limits' memory
  // bound; 0 on success, else one of the codes below (data is then empty).
  int32_t ReadEntry(const std::string& entryName, const std::string& password, std::string* data);
  // The archive's own comment; empty when it has none or none is open.
  std::string Comment() const;

  // Starts a new archive at `path`; a file of that name is replaced only by Write. An empty
  // password adds the entries without encryption.
  bool Create(const std::string& path, const std::string& password,
              Encryption encryption = Encryption::Aes256);
  // Adds the file as an entry under its bare file name.
  bool Add(const std::string& filePath);
  // Writes the archive being created (atomically) and releases it.
  bool Write();

  const std::string& LastError() const { return lastError_; }

  enum : int32_t {
    kNotOpen = 1,
    kNoSuchEntry = 2,
    kUnsafeName = 3,
    kReadFailed = 4,   // wrong password, damaged data, CRC or size mismatch
    kWriteFailed = 5,
    kTooLarge = 6,     // the entry passes the extraction limits (extract_limits.h)
  };

 private:
  bool Fail(const std::string& text);
  // Opens entry `index` for reading when its declared size keeps within the bounds and
  // mostBytes; 0 or a code below.
  int32_t OpenEntry(int64_t index, const std::string& entryName, const std::string& password, int64_t mostBytes,
                    zip_file** file, int64_t* declared);
  // Reads the opened entry to its end into sink, which may refuse (kWriteFailed); closes it.
  int32_t ReadWhole(zip_file* file, const std::string& entryName, int64_t declared,
                    const std::function<bool(const char*, size_t)>& sink);
  zip* zip_ = nullptr;
  bool creating_ = false;
  std::string password_;
  Encryption encryption_ = Encryption::Aes256;
  std::string lastError_;
};

}  // namespace tb::archive
