#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tb {

class cZipArchive;
class ZipVfs;

using ZipBytes = std::vector<std::uint8_t>;

// A local date and time to the second, counted in seconds from 1970-01-01 00:00:00 of the
// local clock (no time zone applied); 0 means no date.
using ZipDateTime = std::int64_t;

// What an outside object answers to serve as a source or target of the class.
struct ZipStream {
  virtual ~ZipStream() = default;
  // origin 0 start, 1 current, 2 end; returns the new position.
  virtual std::int64_t VfsSetFilePointer(std::int64_t distance, int origin) = 0;
  virtual std::int32_t VfsReadFile(void* address, std::int32_t count) = 0;
  virtual std::int32_t VfsWriteFile(const void* address, std::int32_t count) = 0;
  // The data ends at the current position; `name` names what was written.
  virtual void VfsSetEndOfFile(const std::string& name) = 0;
};

// An entry of another opened archive, as the source of an added entry.
struct ZipEntryRef {
  cZipArchive* archive = nullptr;
  std::int32_t entry = 0;
};

// Everything the class reads from or writes to: a path ("stdin:", "stdout:", "stderr:" are the
// standard handles), a copy of bytes, the caller's own buffer (read and written in place), a
// stream object (kept by reference), or an entry of another archive.
using ZipData =
    std::variant<std::string, ZipBytes, ZipBytes*, std::shared_ptr<ZipStream>, ZipEntryRef>;

// Which entries Extract writes out: all; entry i when element i is non-zero; a mask; one number.
using ZipFilter = std::variant<std::monostate, std::vector<int>, std::string, std::int32_t>;

// One field of an entry as FileInfo returns it: text, a 32-bit value, or a 64-bit value
// (sizes, offsets and LastModified).
using ZipField = std::variant<std::string, std::uint32_t, std::int64_t>;

enum ZipFlags : std::uint32_t {
  kZipFlagEncrypted = 0x1,
  kZipFlagDescriptor = 0x8,
  kZipFlagUtf8 = 0x800,
};

struct ZipEntry {
  std::string FileName;  // "/" between folders; a name ending in "/" is a folder entry
  std::uint32_t Attributes = 0;
  std::uint32_t Crc32 = 0;
  std::int64_t Size = 0;
  std::int64_t CompressedSize = 0;
  std::string Comment;
  ZipDateTime LastModified = 0;
  std::uint32_t Method = 0;
  std::int64_t LocalOffset = 0;
  std::uint32_t Flags = 0;
  ZipBytes Extra;                  // extra field of the directory record as read
  std::optional<ZipData> Source;   // where an added entry's data comes from
  std::int32_t Level = -1;         // negative: the level CompressArchive is given
};

// The error that AddFile raises to its caller for a password.
class ZipRaisedError : public std::runtime_error {
 public:
  ZipRaisedError(std::int32_t number, const std::string& text)
      : std::runtime_error(text), number_(number) {}
  std::int32_t number() const { return number_; }

 private:
  std::int32_t number_;
};

// A self-contained ZIP archive reader and writer: stored and deflated entries, Zip64, no
// encryption.
class cZipArchive {
 public:
  cZipArchive();
  ~cZipArchive();
  cZipArchive(const cZipArchive&) = delete;
  cZipArchive& operator=(const cZipArchive&) = delete;

  std::string SemVersion() const { return "0.3.1"; }
  std::string ThunkBuildDate() const { return "12.1.2018 17:15:52"; }

  const std::string& LastError() const { return lastError_; }
  void SetLastError(std::string text) { lastError_ = std::move(text); }
  std::int32_t FileCount() const { return fileCount_; }
  // Lowering the count drops the entries above it; raising it adds empty entries.
  void SetFileCount(std::int32_t count);
  std::int32_t CodePage() const { return codePage_; }
  void SetCodePage(std::int32_t codePage) { codePage_ = codePage; }
  const std::string& Comment() const { return comment_; }

  // Field `index` (0 to 9) of the entry as one value, every field in order for a negative
  // index, nothing for an unknown entry or an index above 9. A name is found ignoring case.
  std::vector<ZipField> FileInfo(std::int32_t file, std::int32_t index) const;
  std::vector<ZipField> FileInfo(std::string_view file, std::int32_t index) const;

  bool AddFile(const ZipData& source, const std::string& name = {},
               const std::string& comment = {}, const std::string& password = {},
               std::int32_t encryptionStrength = 0, std::int32_t level = -1);
  // utf8Mode and zip64Mode: -1 always, 0 never, -2 automatic.
  bool CompressArchive(const ZipData& target, const std::string& comment = {},
                       std::int32_t level = 6, std::int32_t utf8Mode = -2,
                       std::int32_t zip64Mode = -2);
  // folderAndMask: folder, "/", mask ("data/*.txt"); without "/" all mask in the current folder.
  bool AddFromFolder(const std::string& folderAndMask, bool recursive = false,
                     const std::string& targetFolder = {}, bool includeEmptyFolders = false,
                     const std::string& password = {}, std::int32_t encryptionStrength = 0,
                     std::int32_t level = -1);
  bool OpenArchive(const ZipData& source);
  // True when an entry was written out and no selected entry was encrypted (the class cannot
  // decrypt). An entry is written only whole, its size and CRC checked, within the limits of
  // platform/archive/extract_limits.h.
  bool Extract(const ZipData& target, const ZipFilter& filter = {},
               const std::string& password = {});
  // The most one entry extracted into memory may hold, for a caller that can use no more;
  // 0 leaves the extraction limits' own.
  std::int64_t MemoryLimit = 0;

  static std::uint32_t CalcCrc32Array(const ZipBytes& bytes);
  // Carries a running (uncomplemented) CRC-32 register over the bytes.
  static void CalcCrc32Ptr(const void* address, std::size_t length, std::uint32_t& crc);
  static ZipBytes ToUtf8Array(std::string_view text);
  static std::string FromUtf8Array(const ZipBytes& bytes);

  // Events, raised on the calling thread inside the call. Every Cancel is the instance's
  // one cancel flag.
  std::function<void(std::int32_t entry, std::int64_t done, std::int64_t total, bool& cancel)>
      Progress;
  std::function<void(std::int32_t entry, const std::string& source, std::string& description,
                     bool& cancel)>
      Error;
  std::function<void(std::int32_t entry, std::int32_t& level, bool& skip, bool& cancel)>
      BeforeCompress;
  std::function<void(std::int32_t entry, ZipData& target, bool& skip, bool& cancel)>
      BeforeExtract;
  std::function<void(std::int32_t entry, const ZipData& target)> ExtractComplete;

  // Text and bytes in this instance's code page (65001 UTF-8, 1252 or 0 Windows-1252,
  // anything else the OEM code page 437 that ZIP names use).
  std::string BytesToText(std::string_view bytes, bool utf8) const;
  std::string TextToBytes(std::string_view text, bool utf8) const;

 private:
  friend class ZipVfs;
  struct Failure;

  void Begin();
  // Opening, writing and extracting walk the entries with current_; it points at no entry
  // again when they end, however they end.
  struct CurrentEntryReset {
    std::int32_t& current;
    ~CurrentEntryReset() { current = -1; }
  };
  [[nodiscard]] CurrentEntryReset BeginEntryWalk();
  // Raises Error for a failure of `operation`; fatal failures set the cancel flag first.
  // Returns the cancel flag as the handler left it.
  bool Report(const std::string& operation, const std::string& step, std::string description,
              bool fatal);
  bool RaiseProgress(std::int32_t entry, std::int64_t done, std::int64_t total);
  void Cancelled() { lastError_ = "User cancelled"; }
  bool AddFileInner(const ZipData& source, const std::string& name, const std::string& comment,
                    const std::string& password, std::int32_t level);
  bool frCopyCompressed(std::int32_t entry, ZipVfs& target, cZipArchive& writer,
                        std::int32_t writerEntry, std::uint32_t* flags, std::uint32_t* method,
                        std::uint16_t* version, std::uint32_t* dosTime);
  bool pvLoadFileInfo(ZipVfs& source, const struct ZipFixedRecord& record, ZipEntry& entry,
                      std::int32_t number);
  std::vector<ZipField> Fields(std::int32_t file, std::int32_t index) const;

  std::vector<ZipEntry> entries_;
  std::int32_t fileCount_ = 0;
  std::string comment_;
  std::int32_t codePage_ = 1;
  std::string lastError_;
  bool cancel_ = false;
  std::int32_t current_ = -1;
  std::optional<ZipData> opened_;
};

}  // namespace tb
