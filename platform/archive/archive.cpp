/*
 * Reads, extracts and creates ZIP archives through libzip, which is bound at run time. An Archive
 * holds one libzip handle in one of two modes: Open gives a read-only handle for listing and
 * extracting, while Create gives one that collects files through Add until Write stores them.
 * Extract and ReadEntry share a path: look up the name, let OpenEntry check the declared size
 * against the limits, then let ReadWhole count the bytes that really come. A new archive reaches
 * the disk through the source callback WriteNewArchive, which fills a temporary file and puts it
 * in place on commit.
 */
#include "platform/archive/archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/archive/extract_limits.h"
#include "platform/archive/safe_paths.h"
#include "platform/os/files.h"
#include "platform/os/shared_library.h"

namespace tb::archive {
namespace {

// libzip brings libcrypto and bzip2 with it, and only archives need them: it is mapped at the
// first archive opened, and every call goes through the functions bound here.
#define TB_ZIP_FUNCTIONS(X) \
  X(zip_close) X(zip_discard) X(zip_error_clear) X(zip_error_fini) X(zip_error_init) \
  X(zip_error_init_with_code) X(zip_error_set) X(zip_error_strerror) X(zip_error_to_data) \
  X(zip_fclose) X(zip_file_add) X(zip_file_get_error) X(zip_file_get_external_attributes) \
  X(zip_file_set_encryption) X(zip_fopen_index) X(zip_fopen_index_encrypted) X(zip_fread) \
  X(zip_get_archive_comment) X(zip_get_error) X(zip_get_name) X(zip_get_num_entries) \
  X(zip_name_locate) X(zip_open) X(zip_open_from_source) X(zip_set_default_password) \
  X(zip_source_file) X(zip_source_free) X(zip_source_function_create) X(zip_stat_index) \
  X(zip_stat_init)

struct ZipLibrary {
  TB_ZIP_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Nothing when libzip cannot be had.
const ZipLibrary* BoundZip() {
  TB_BIND_LIBRARY_ONCE(ZipLibrary, "libzip.so.4", TB_ZIP_FUNCTIONS);
}
// Dereferences without a check, so BoundZip must have succeeded before. Open and Create test it,
// and the other methods get here only with a non-null zip_, which those two alone set.
const ZipLibrary& Zip() { return *BoundZip(); }

// The text is copied at once, since libzip's string lives only as long as the error object is left
// unchanged.
std::string ZipErrorText(zip_error_t* error) {
  std::string text = Zip().zip_error_strerror(error);
  return text;
}

// The text of a failed zip_open, with the archive's path.
std::string OpenErrorText(int code, const std::string& path) {
  zip_error_t error;
  Zip().zip_error_init_with_code(&error, code);
  std::string text = ZipErrorText(&error) + " (" + path + ")";
  Zip().zip_error_fini(&error);
  return text;
}

// Creates every missing folder of `path`; returns 0 or the errno.
int MakeFolders(const std::string& path) {
  if (path.empty()) return 0;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : EEXIST;
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    // Parents come first: for `out/a/b` with only `out` there, `out/a` is made before `b`. `/a`
    // has its slash at 0 and goes straight to mkdir.
    int rc = MakeFolders(path.substr(0, slash));
    if (rc != 0) return rc;
  }
  if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  return 0;
}

// Where libzip writes a new archive: our own temporary file beside the target (AtomicFile), so
// that a write cut short leaves nothing the start-up sweep does not know.
struct NewArchiveTarget {
  std::string path;
  std::unique_ptr<os::AtomicFile> file;
  zip_error_t error;
};

// libzip calls this for each step of the output: begin, then writes mixed with seeks and tells,
// then commit or rollback, and ZIP_SOURCE_FREE last. The result is what the command asks for, such
// as a byte count or a position, and -1 makes libzip fetch the stored error with ZIP_SOURCE_ERROR.
zip_int64_t WriteNewArchive(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* target = static_cast<NewArchiveTarget*>(state);
  const auto fail = [target](int code, int system) {
    Zip().zip_error_set(&target->error, code, system);
    return zip_int64_t{-1};
  };
  switch (command) {
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
      // Always a new archive: whatever stands at the path is replaced whole.
      return fail(ZIP_ER_READ, ENOENT);  // how libzip tells a missing file
    case ZIP_SOURCE_BEGIN_WRITE:
      target->file = std::make_unique<os::AtomicFile>(target->path);
      return target->file->ok() ? 0 : fail(ZIP_ER_TMPOPEN, errno);
    case ZIP_SOURCE_WRITE:
      return target->file->Write(std::string_view(static_cast<const char*>(data), length))
                 ? zip_int64_t(length)
                 : fail(ZIP_ER_WRITE, errno);
    case ZIP_SOURCE_SEEK_WRITE: {
      // ZIP_SOURCE_GET_ARGS would call libzip by its own name.
      if (length < sizeof(zip_source_args_seek_t)) return fail(ZIP_ER_INVAL, 0);
      const auto* seek = static_cast<const zip_source_args_seek_t*>(data);
      return ::lseek(target->file->fd(), seek->offset, seek->whence) < 0 ? fail(ZIP_ER_SEEK, errno) : 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
      const off_t at = ::lseek(target->file->fd(), 0, SEEK_CUR);
      return at < 0 ? fail(ZIP_ER_TELL, errno) : zip_int64_t(at);
    }
    case ZIP_SOURCE_COMMIT_WRITE: {
      const bool placed = target->file->Commit();
      target->file.reset();
      return placed ? 0 : fail(ZIP_ER_RENAME, errno);
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
      target->file.reset();
      return 0;
    case ZIP_SOURCE_REMOVE:
      // An archive left with no entry is no file at all, as libzip has it.
      return ::unlink(target->path.c_str()) == 0 || errno == ENOENT ? 0 : fail(ZIP_ER_REMOVE, errno);
    case ZIP_SOURCE_ERROR:
      return Zip().zip_error_to_data(&target->error, data, length);
    case ZIP_SOURCE_FREE:
      Zip().zip_error_fini(&target->error);
      // The source owns `target` once Create has made it, and this is the one place that deletes
      // it, so nothing may use it afterwards.
      delete target;
      return 0;
    default:
      return fail(ZIP_ER_OPNOTSUPP, 0);
  }
}

}  // namespace

Archive::~Archive() { Close(); }

bool Archive::Fail(const std::string& text) {
  lastError_ = text;
  return false;
}

bool Archive::Open(const std::string& path, const std::string& password) {
  Close();
  lastError_.clear();
  if (!BoundZip()) return Fail("libzip could not be loaded");
  int code = 0;
  zip_ = Zip().zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!zip_) {
    lastError_ = OpenErrorText(code, path);
    return false;
  }
  password_ = password;
  // libzip only stores the password here; a wrong one shows up when an entry is read.
  if (!password.empty()) Zip().zip_set_default_password(zip_, password.c_str());
  return true;
}

void Archive::Close() {
  if (zip_) {
    if (creating_) {
      // zip_close would write the new archive here, while zip_discard drops the added entries and
      // leaves the target path alone.
      Zip().zip_discard(zip_);
    } else {
      Zip().zip_close(zip_);  // read-only: nothing to write, only releases the file
    }
  }
  zip_ = nullptr;
  creating_ = false;
  password_.clear();
}

int32_t Archive::Count() const {
  if (!zip_ || creating_) return 0;
  zip_int64_t n = Zip().zip_get_num_entries(zip_, 0);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

std::string Archive::Name(int32_t index, bool* isFolder) const {
  if (isFolder) *isFolder = false;
  if (!zip_ || creating_ || index < 0 || index >= Count()) return {};
  const char* name = Zip().zip_get_name(zip_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
  if (!name) return {};
  std::string text = name;
  if (isFolder) *isFolder = !text.empty() && (text.back() == '/' || text.back() == '\\');
  return text;
}

bool Archive::IsLink(int32_t index) const {
  if (!zip_ || creating_ || index < 0 || index >= Count()) return false;
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (Zip().zip_file_get_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, &system, &attributes) != 0) {
    return false;
  }
  // The upper 16 bits hold a Unix mode only when the entry was made on Unix, so the system is
  // tested first. Attributes of 0xA1FF0000 shift down to 0xA1FF, octal 120777, whose type bits
  // mark a symbolic link.
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

bool Archive::IsLink(const std::string& entryName) const {
  if (!zip_ || creating_) return false;
  const zip_int64_t index = Zip().zip_name_locate(zip_, entryName.c_str(), ZIP_FL_ENC_GUESS);
  return index >= 0 && index <= INT32_MAX && IsLink(int32_t(index));
}

int32_t Archive::Extract(const std::string& entryName, const std::string& password,
                         const std::string& folder, const std::string& asName) {
  lastError_.clear();
  if (!zip_ || creating_) {
    lastError_ = "Archive not opened";
    return kNotOpen;
  }
  zip_int64_t index = Zip().zip_name_locate(zip_, entryName.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) {
    lastError_ = "No such entry (" + entryName + ")";
    return kNoSuchEntry;
  }
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // A stored `../../x` becomes `_/_/x` and so lands below the folder instead of being refused.
  // StaysInsideFolder then catches what no cleaning of the name can, such as a link to elsewhere
  // on the way.
  std::string relative = CleanEntryName(asName.empty() ? entryName : asName);
  if (relative.empty() || !StaysInsideFolder(base, relative)) {
    lastError_ = "Path leaves the target folder (" + entryName + ")";
    return kUnsafeName;
  }
  std::string path = base.empty() ? relative : (base == "/" ? base : base + "/") + relative;
  // `relative` is not empty here, so back() is valid. A trailing slash marks a folder entry, and
  // making the folder is its whole extraction: no data is read and no limits apply.
  if (path.back() == '/') {
    path.pop_back();
    if (int rc = MakeFolders(path); rc != 0) {
      lastError_ = std::string(std::strerror(rc)) + " (" + path + ")";
      return kWriteFailed;
    }
    return 0;
  }
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    int rc = MakeFolders(path.substr(0, slash));
    if (rc != 0) {
      lastError_ = std::string(std::strerror(rc)) + " (" + path.substr(0, slash) + ")";
      return kWriteFailed;
    }
  }

  const ExtractLimits& limits = CurrentExtractLimits();
  zip_file_t* file = nullptr;
  std::int64_t declared = 0;
  if (int32_t rc = OpenEntry(index, entryName, password, limits.TotalBytes, &file, &declared); rc != 0) return rc;
  // The space check needs a folder: `a.txt` is measured in `.`, `/a.txt` in `/` and `out/a.txt` in
  // `out`.
  const std::string into = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (!FitsFreeSpace(into, declared)) {
    // ReadWhole closes the entry, but it has not run yet, so this return and the next close it
    // themselves.
    Zip().zip_fclose(file);
    lastError_ = "No room for the entry (" + entryName + ")";
    return kTooLarge;
  }
  ExtractedFile out(path);
  if (!out.ok()) {
    Zip().zip_fclose(file);
    lastError_ = std::string(std::strerror(errno)) + " (" + path + ")";
    return kWriteFailed;
  }
  // The sink keeps the text while errno still holds the cause; ReadWhole only learns that the
  // bytes were refused.
  const int32_t result = ReadWhole(file, entryName, declared, [&](const char* bytes, size_t n) {
    if (out.Write(bytes, n)) return true;
    lastError_ = std::string(std::strerror(errno)) + " (" + path + ")";
    return false;
  });
  if (result != 0) return result;  // the temporary file goes, an old file stays
  if (!out.Commit()) {
    lastError_ = std::string(std::strerror(errno)) + " (" + path + ")";
    return kWriteFailed;
  }
  return 0;
}

// On success the caller must see `*file` closed, which ReadWhole does at its end; on failure
// nothing is left open.
int32_t Archive::OpenEntry(zip_int64_t index, const std::string& entryName, const std::string& password,
                           std::int64_t mostBytes, zip_file_t** file, std::int64_t* declared) {
  const std::string& pass = password.empty() ? password_ : password;
  // The declared size decides the bounds; more data than declared is refused as it comes.
  zip_stat_t st;
  Zip().zip_stat_init(&st);
  if (Zip().zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
    lastError_ = ZipErrorText(Zip().zip_get_error(zip_));
    Zip().zip_error_clear(zip_);
    return kReadFailed;
  }
  *declared = static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX));
  const auto compressed = static_cast<std::int64_t>(std::min<zip_uint64_t>(st.comp_size, INT64_MAX));
  // mostBytes is TotalBytes for Extract and MemoryBytes for ReadEntry. With a ratio of 100 and no
  // small-entry allowance, 10 compressed bytes allow 10 * 100 + 1024 = 2024, so a declared 5000 is
  // refused before any data is read.
  if (*declared > EntryOutputBound(compressed, CurrentExtractLimits()) || *declared > mostBytes) {
    lastError_ = "Entry passes the extraction limits (" + entryName + ")";
    return kTooLarge;
  }
  *file = pass.empty() ? Zip().zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0)
                       : Zip().zip_fopen_index_encrypted(zip_, static_cast<zip_uint64_t>(index), 0, pass.c_str());
  if (!*file) {
    lastError_ = ZipErrorText(Zip().zip_get_error(zip_));
    Zip().zip_error_clear(zip_);
    return kReadFailed;
  }
  return 0;
}

int32_t Archive::ReadWhole(zip_file_t* file, const std::string& entryName, std::int64_t declared,
                           const std::function<bool(const char*, size_t)>& sink) {
  std::vector<char> buffer(1 << 16);
  std::int64_t written = 0;
  int32_t result = 0;
  while (true) {
    zip_int64_t n = Zip().zip_fread(file, buffer.data(), buffer.size());
    // libzip compares the CRC at the end of the data, so a damaged entry can fail here after its
    // bytes went to the sink. Callers must therefore treat them as provisional until 0 comes back.
    if (n < 0) {
      lastError_ = ZipErrorText(Zip().zip_file_get_error(file));
      result = kReadFailed;
      break;
    }
    if (n == 0) break;
    written += n;
    // Checked before the sink gets the block, so at most `declared` bytes are passed on: with 10
    // declared and a first read of 100, nothing is written.
    if (written > declared) {
      lastError_ = "Entry holds more than its declared size (" + entryName + ")";
      result = kReadFailed;
      break;
    }
    if (!sink(buffer.data(), static_cast<size_t>(n))) {
      result = kWriteFailed;
      break;
    }
  }
  Zip().zip_fclose(file);
  // A short entry ends like a whole one, so only the count tells them apart; an earlier error
  // keeps its text.
  if (result == 0 && written != declared) {
    lastError_ = "Entry holds less than its declared size (" + entryName + ")";
    result = kReadFailed;
  }
  return result;
}

int32_t Archive::ReadEntry(const std::string& entryName, const std::string& password, std::string* data) {
  data->clear();
  lastError_.clear();
  if (!zip_ || creating_) {
    lastError_ = "Archive not opened";
    return kNotOpen;
  }
  const zip_int64_t index = Zip().zip_name_locate(zip_, entryName.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) {
    lastError_ = "No such entry (" + entryName + ")";
    return kNoSuchEntry;
  }
  zip_file_t* file = nullptr;
  std::int64_t declared = 0;
  if (int32_t rc = OpenEntry(index, entryName, password, CurrentExtractLimits().MemoryBytes, &file, &declared); rc != 0)
    return rc;
  // OpenEntry has held `declared` to MemoryBytes, so a huge declared size never becomes an
  // allocation.
  data->reserve(static_cast<size_t>(declared));
  const int32_t result = ReadWhole(file, entryName, declared, [data](const char* bytes, size_t n) {
    data->append(bytes, n);
    return true;
  });
  if (result != 0) data->clear();
  return result;
}

std::string Archive::Comment() const {
  if (!zip_ || creating_) return {};
  int length = 0;
  const char* text = Zip().zip_get_archive_comment(zip_, &length, ZIP_FL_ENC_GUESS);
  return text && length > 0 ? std::string(text, size_t(length)) : std::string();
}

bool Archive::Create(const std::string& path, const std::string& password,
                     Encryption encryption) {
  Close();
  lastError_.clear();
  if (!BoundZip()) return Fail("libzip could not be loaded");
  // The old file stays whole until Write succeeds.
  auto* target = new NewArchiveTarget{path, nullptr, {}};
  Zip().zip_error_init(&target->error);
  zip_error_t error;
  Zip().zip_error_init(&error);
  zip_source_t* source = Zip().zip_source_function_create(WriteNewArchive, target, &error);
  // On success the archive takes over the source, and with it the target; until then both are
  // freed below.
  if (source) zip_ = Zip().zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip_) {
    lastError_ = ZipErrorText(&error) + " (" + path + ")";
    Zip().zip_error_fini(&error);
    // Freeing the source makes libzip send ZIP_SOURCE_FREE, which deletes the target. Without a
    // source nobody sends it, so the callback is called directly.
    if (source) {
      Zip().zip_source_free(source);
    } else {
      WriteNewArchive(target, nullptr, 0, ZIP_SOURCE_FREE);
    }
    return false;
  }
  Zip().zip_error_fini(&error);
  creating_ = true;
  password_ = password;
  encryption_ = encryption;
  return true;
}

bool Archive::Add(const std::string& filePath) {
  lastError_.clear();
  if (!zip_ || !creating_) return Fail("Archive not created");
  struct stat st {};
  if (stat(filePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return Fail(std::string(std::strerror(errno ? errno : ENOENT)) + " (" + filePath + ")");
  }
  // libzip reads the file only when Write closes the archive, so it must stay in place unchanged
  // until then. The length -1 stands for the whole file.
  zip_source_t* source = Zip().zip_source_file(zip_, filePath.c_str(), 0, -1);
  if (!source) return Fail(ZipErrorText(Zip().zip_get_error(zip_)));
  size_t slash = filePath.find_last_of('/');
  std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
  // `x/a.txt` and `y/a.txt` are both stored as `a.txt`, and ZIP_FL_OVERWRITE lets the later one
  // replace the earlier.
  zip_int64_t index = Zip().zip_file_add(zip_, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    Zip().zip_source_free(source);
    return Fail(ZipErrorText(Zip().zip_get_error(zip_)));
  }
  if (!password_.empty()) {
    zip_uint16_t method =
        encryption_ == Encryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
    if (Zip().zip_file_set_encryption(zip_, static_cast<zip_uint64_t>(index), method,
                                password_.c_str()) != 0) {
      return Fail(ZipErrorText(Zip().zip_get_error(zip_)));
    }
  }
  return true;
}

bool Archive::Write() {
  lastError_.clear();
  if (!zip_ || !creating_) return Fail("Archive not created");
  if (Zip().zip_close(zip_) != 0) {
    // A failed zip_close leaves the handle alive, so its error is read before zip_discard frees
    // it.
    lastError_ = ZipErrorText(Zip().zip_get_error(zip_));
    Zip().zip_discard(zip_);
    zip_ = nullptr;
    creating_ = false;
    return false;
  }
  zip_ = nullptr;
  creating_ = false;
  password_.clear();
  return true;
}

}  // namespace tb::archive
