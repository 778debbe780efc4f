// Building the entry list and writing it as an archive.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "core/zip_archive.h"
#include "core/zip_sources.h"
#include "platform/os/files.h"

namespace tb {

namespace {

constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
const char* const kNoZip64 = "Missing Zip64 extension above 4GB limit";

// A failure of one entry that CompressArchive may pass over.
struct EntryFailure {
  std::string operation;
  std::string step;
  std::string description;
};
struct UserCancel {};

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

enum class EnumKind { Files, Folders };

std::vector<std::string> pvEnumFiles(const std::string& folder, const std::string& mask,
                                     EnumKind kind) {
  std::string where = folder.empty() ? "." : folder;
  DIR* dir = ::opendir(where.c_str());
  if (!dir) {
    throw ZipStepError{SystemMessage(errno) + " (" + JoinPath(folder, "*.*") + ")", "pvEnumFiles"};
  }
  std::vector<std::string> found;
  while (dirent* d = ::readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    std::string path = JoinPath(folder, name);
    struct stat st {};
    bool isFolder;
    if (kind == EnumKind::Folders) {
      // Linked folders are not walked: a link back up would never end.
      isFolder = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      if (!isFolder) continue;
    } else {
      if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    }
    if (!os::WildcardMatch(name, mask)) continue;
    found.push_back(std::move(path));
  }
  ::closedir(dir);
  return found;
}

// Zip64 extended information fields are the class's own to write: one read from an archive
// is dropped from the extra bytes written back, so a copied entry never carries two.
ZipBytes ExtraWithoutZip64(const ZipBytes& extra) {
  ZipBytes out;
  size_t i = 0;
  while (i + 4 <= extra.size()) {
    std::uint16_t id = ZipGet16(&extra[i]);
    std::uint16_t len = ZipGet16(&extra[i + 2]);
    size_t end = std::min(extra.size(), i + 4 + len);
    if (id != 0x0001) out.insert(out.end(), extra.begin() + static_cast<long>(i), extra.begin() + static_cast<long>(end));
    i = end;
  }
  return out;
}

struct HeaderValues {
  std::uint16_t version = 20;
  std::uint32_t flags = 0;
  std::uint32_t method = 8;
  std::uint32_t dos = 0;
  std::uint32_t crc = 0xFFFFFFFF;
  std::uint64_t size = 0;
  std::uint64_t compressed = 0;
};

ZipBytes LocalHeader(const HeaderValues& h, const std::string& name, bool zip64,
                     const ZipBytes& extra) {
  ZipBytes b;
  b.reserve(30 + name.size() + 20 + extra.size());
  ZipPut32(b, kZipLocalSig);
  ZipPut16(b, zip64 ? 45 : h.version);
  ZipPut16(b, h.flags);
  ZipPut16(b, h.method);
  ZipPut32(b, h.dos);
  ZipPut32(b, h.crc);
  ZipPut32(b, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(h.compressed));
  ZipPut32(b, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(h.size));
  ZipPut16(b, static_cast<std::uint32_t>(name.size()));
  ZipPut16(b, static_cast<std::uint32_t>((zip64 ? 20 : 0) + extra.size()));
  b.insert(b.end(), name.begin(), name.end());
  if (zip64) {
    ZipPut16(b, 0x0001);
    ZipPut16(b, 16);
    ZipPut64(b, h.size);
    ZipPut64(b, h.compressed);
  }
  b.insert(b.end(), extra.begin(), extra.end());
  return b;
}

void WriteAll(ZipVfs& out, const ZipBytes& bytes) {
  if (pvVfsWrite(out, bytes.data(), bytes.size()) != bytes.size()) {
    throw ZipStepError{"Error writing (" + out.name + ")", "pvVfsWrite"};
  }
}

// Made on Unix, version 4.5: unzip then takes names as they are instead of converting them
// from an OEM code page, and reads the permissions below.
constexpr std::uint32_t kMadeBy = 0x0300 | 45;

// Windows attribute bits in the low byte; Unix readers want a mode in the high 16 bits.
std::uint32_t ExternalAttributes(std::uint32_t attributes) {
  if (attributes >> 16) return attributes;
  std::uint32_t mode = (attributes & 0x10) ? 040755 : (attributes & 0x01) ? 0100444 : 0100644;
  return mode << 16 | attributes;
}

std::string NameForArchive(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

bool cZipArchive::AddFile(const ZipData& source, const std::string& name,
                          const std::string& comment, const std::string& password,
                          std::int32_t /*encryptionStrength*/, std::int32_t level) {
  Begin();
  return AddFileInner(source, name, comment, password, level);
}

bool cZipArchive::AddFileInner(const ZipData& source, const std::string& name,
                               const std::string& comment, const std::string& password,
                               std::int32_t level) {
  std::unique_ptr<ZipVfs> in;
  try {
    in = pvVfsOpen(source);
  } catch (const ZipStepError& e) {
    Report("AddFile", e.step, e.description, true);
    return false;
  }
  if (!password.empty()) throw ZipRaisedError(0x80040000, "Crypto not compiled (ZIP_CRYPTO = 1)");
  ZipEntry e;
  e.FileName = name;
  if (e.FileName.empty()) {
    size_t slash = in->name.find_last_of('/');
    e.FileName = slash == std::string::npos ? in->name : in->name.substr(slash + 1);
  }
  std::replace(e.FileName.begin(), e.FileName.end(), '\\', '/');  // ZIP separates with "/"
  if (!e.FileName.empty() && e.FileName.back() == '/') {
    e.Size = 0;
    e.Attributes = 0x10;
  } else {
    e.Size = in->size;
    e.Attributes = in->attributes;
  }
  e.Comment = comment;
  e.LastModified = in->lastWrite;
  e.Source = source;
  e.Level = level;
  if (in->kind == ZipVfs::Kind::Archive) {
    auto fields = in->archive->FileInfo(in->entry, -1);
    e.FileName = std::get<std::string>(fields[0]);
    e.Comment = std::get<std::string>(fields[5]);
  }
  if (static_cast<size_t>(fileCount_) >= entries_.size()) {
    entries_.resize(std::max<size_t>(16, entries_.size() * 2));
  }
  entries_[static_cast<size_t>(fileCount_)] = std::move(e);
  ++fileCount_;
  return true;
}

bool cZipArchive::AddFromFolder(const std::string& folderAndMask, bool recursive,
                                const std::string& targetFolder, bool includeEmptyFolders,
                                const std::string& password, std::int32_t /*encryptionStrength*/,
                                std::int32_t level) {
  Begin();
  std::string root, mask = folderAndMask;
  if (size_t slash = folderAndMask.find_last_of('/'); slash != std::string::npos) {
    root = folderAndMask.substr(0, slash);
    mask = folderAndMask.substr(slash + 1);
    if (root.empty()) root = "/";
  }
  auto relative = [&](const std::string& path) {
    if (root.empty()) return path;
    std::string rest = path.substr(std::min(root.size(), path.size()));
    if (root.back() != '/' && !rest.empty() && rest[0] == '/') rest.erase(0, 1);
    return rest;
  };
  auto entryName = [&](const std::string& rel) {
    if (targetFolder.empty() || targetFolder.back() == '/' || rel.empty()) return targetFolder + rel;
    return targetFolder + "/" + rel;
  };

  bool added = false;
  std::deque<std::string> queue{root};
  try {
    while (!queue.empty()) {
      std::string folder = queue.front();
      queue.pop_front();
      int here = 0;
      for (const std::string& file : pvEnumFiles(folder, mask, EnumKind::Files)) {
        if (AddFileInner(file, entryName(relative(file)), {}, password, level)) {
          ++here;
          added = true;
        }
      }
      if (includeEmptyFolders && here == 0) {
        std::string name = entryName(relative(folder));
        if (!name.empty() && AddFileInner(JoinPath(folder.empty() ? "." : folder, ""), name + "/",
                                          {}, password, level)) {
          added = true;
        }
      }
      if (recursive) {
        for (std::string& sub : pvEnumFiles(folder, "*.*", EnumKind::Folders)) {
          queue.push_back(std::move(sub));
        }
      }
    }
  } catch (const ZipStepError& e) {
    Report("AddFromFolder", e.step, e.description, true);
  } catch (const ZipRaisedError& e) {
    Report("AddFromFolder", {}, e.what(), true);
  }
  return added;
}

bool cZipArchive::frCopyCompressed(std::int32_t entry, ZipVfs& target, cZipArchive& writer,
                                   std::int32_t writerEntry, std::uint32_t* flags,
                                   std::uint32_t* method, std::uint16_t* version,
                                   std::uint32_t* dos) {
  lastError_.clear();
  if (!opened_ || entry < 0 || entry >= fileCount_) {
    lastError_ = "Archive not opened";
    return false;
  }
  const ZipEntry& e = entries_[static_cast<size_t>(entry)];
  try {
    auto in = pvVfsOpen(*opened_);
    pvVfsSeek(*in, e.LocalOffset, 0);
    std::uint8_t fixed[30];
    if (pvVfsReadFull(*in, fixed, 30) != 30 || ZipGet32(fixed) != kZipLocalSig) {
      lastError_ = "Invalid local header. Entry " + std::to_string(entry + 1) + " has invalid signature";
      return false;
    }
    ZipFixedRecord r = ZipParseLocal(fixed + 4);
    *flags = r.flags;
    *method = r.method;
    *version = r.version;
    *dos = static_cast<std::uint32_t>(r.date) << 16 | r.time;
    ZipBytes header(fixed, fixed + 30);
    header.resize(30 + r.nameLength + r.extraLength);
    if (pvVfsReadFull(*in, header.data() + 30, header.size() - 30) != header.size() - 30) {
      lastError_ = "Error reading archive";
      return false;
    }
    WriteAll(target, header);
    ZipBytes block(kZipBlock);
    std::int64_t done = 0;
    while (done < e.CompressedSize) {
      if (writer.RaiseProgress(writerEntry, done, e.CompressedSize)) {
        lastError_ = "User cancelled";
        return false;
      }
      size_t want = static_cast<size_t>(std::min<std::int64_t>(kZipBlock, e.CompressedSize - done));
      size_t got = pvVfsRead(*in, block.data(), want);
      if (got == 0) {
        lastError_ = "Error reading archive";
        return false;
      }
      if (pvVfsWrite(target, block.data(), got) != got) {
        lastError_ = "Error writing (" + target.name + ")";
        return false;
      }
      done += static_cast<std::int64_t>(got);
    }
  } catch (const ZipStepError& err) {
    lastError_ = err.description;
    return false;
  }
  return true;
}

bool cZipArchive::CompressArchive(const ZipData& target, const std::string& comment,
                                  std::int32_t level, std::int32_t utf8Mode,
                                  std::int32_t zip64Mode) {
  const auto resetCurrent = BeginEntryWalk();

  std::unique_ptr<ZipVfs> out;
  try {
    out = pvVfsCreate(target);
  } catch (const ZipStepError& e) {
    Report("CompressArchive", e.step, e.description, true);
    return false;
  }
  ZipBytes first(kZipBlock), second(kZipBlock), packed;
  ZipDeflater deflater;
  std::uint16_t archiveVersion = 10;
  std::vector<std::uint32_t> dosOf(static_cast<size_t>(fileCount_));

  for (std::int32_t i = 0; i < fileCount_; ++i) {
    current_ = i;
    ZipEntry& e = entries_[static_cast<size_t>(i)];
    std::int32_t entryLevel = e.Level >= 0 ? e.Level : level;
    bool skip = false;
    if (BeforeCompress) BeforeCompress(i, entryLevel, skip, cancel_);
    if (cancel_) {
      Cancelled();
      return false;
    }
    if (skip) {
      e.LocalOffset = -1;
      continue;
    }
    std::int64_t localOffset;
    try {
      localOffset = pvVfsSeek(*out, 0, 1);
    } catch (const ZipStepError& err) {
      Report("CompressArchive", err.step, err.description, true);
      return false;
    }
    e.LocalOffset = localOffset;

    try {
      if (!e.Source) throw ZipStepError{"No data for the entry (" + e.FileName + ")", "pvVfsOpen"};
      auto in = pvVfsOpen(*e.Source);
      HeaderValues h;
      if (in->kind == ZipVfs::Kind::Archive) {
        cZipArchive* from = in->archive;
        const ZipEntry& src = from->entries_[static_cast<size_t>(in->entry)];
        e.CompressedSize = src.CompressedSize;
        std::uint32_t flags = 0, method = 0, dos = 0;
        std::uint16_t version = 20;
        if (!from->frCopyCompressed(in->entry, *out, *this, i, &flags, &method, &version, &dos)) {
          throw EntryFailure{"frCopyCompressed", {}, from->LastError()};
        }
        e.Crc32 = src.Crc32;
        e.Size = src.Size;
        e.Method = method;
        e.Flags = flags;
        dosOf[static_cast<size_t>(i)] = dos;
        if (flags & kZipFlagDescriptor) {
          bool wide = zip64Mode == -1 || static_cast<std::uint64_t>(e.Size) > kMax32 ||
                      static_cast<std::uint64_t>(e.CompressedSize) > kMax32;
          if (wide && zip64Mode == 0) throw ZipStepError{kNoZip64, {}};
          if (wide) version = 45;
          ZipBytes d;
          ZipPut32(d, kZipDescriptorSig);
          ZipPut32(d, e.Crc32);
          if (wide) {
            ZipPut64(d, static_cast<std::uint64_t>(e.CompressedSize));
            ZipPut64(d, static_cast<std::uint64_t>(e.Size));
          } else {
            ZipPut32(d, static_cast<std::uint32_t>(e.CompressedSize));
            ZipPut32(d, static_cast<std::uint32_t>(e.Size));
          }
          WriteAll(*out, d);
        }
        archiveVersion = std::max(archiveVersion, version);
        continue;
      }

      entryLevel = std::clamp(entryLevel, 0, 9);
      std::string name = NameForArchive(e.FileName);
      if (utf8Mode == -1) {
        h.flags = kZipFlagUtf8;
      } else if (utf8Mode == -2) {
        bool lossy = BytesToText(TextToBytes(name, false), false) != name;
        // Info-ZIP's unzip on Unix reads unmarked names as Latin-1, not as the OEM code page,
        // so a name beyond ASCII is marked UTF-8 unless the caller chose a code page.
        bool oem = codePage_ != 0 && codePage_ != 1252;
        bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        h.flags = lossy || (oem && !ascii) ? std::uint32_t{kZipFlagUtf8} : 0u;
      }
      h.dos = ZipToDos(e.LastModified);
      dosOf[static_cast<size_t>(i)] = h.dos;
      std::string nameBytes = TextToBytes(name, h.flags & kZipFlagUtf8);
      ZipBytes extra = ExtraWithoutZip64(e.Extra);
      bool zip64 = zip64Mode == -1 || static_cast<std::uint64_t>(e.Size) > kMax32;
      if (zip64 && zip64Mode == 0) throw ZipStepError{kNoZip64, {}};
      WriteAll(*out, LocalHeader(h, nameBytes, zip64, extra));
      std::int64_t dataStart = pvVfsSeek(*out, 0, 1);

      if (e.Attributes & 0x18) {
        // No data: stored, since a deflated entry of no bytes at all fails unzip's test.
        h.method = 0;
        h.version = 10;
      } else {
        if (entryLevel > 0) {
          if (!deflater.Open(entryLevel)) throw EntryFailure{"CompressArchive", {}, "Cannot init deflate compressor"};
          size_t n = pvVfsRead(*in, first.data(), kZipBlock);
          while (true) {
            std::swap(first, second);
            size_t blockLength = n;
            n = pvVfsRead(*in, first.data(), kZipBlock);
            bool final = n == 0;
            if (!deflater.Compress(second.data(), blockLength, final, h.crc, packed)) {
              throw EntryFailure{"CompressArchive", {}, "Error compressing"};
            }
            WriteAll(*out, packed);
            h.size += blockLength;
            h.compressed += packed.size();
            if (RaiseProgress(i, static_cast<std::int64_t>(h.size), e.Size)) throw UserCancel{};
            if (final) break;
          }
          if (h.size == 0 && h.compressed == 0) {
            h.method = 0;
            h.version = 10;
          }
        }
        if (entryLevel == 0 || (h.compressed > h.size && !(h.flags & kZipFlagEncrypted))) {
          pvVfsSeek(*in, 0, 0);
          pvVfsSeek(*out, dataStart, 0);
          h.method = 0;
          h.version = 10;
          h.crc = 0xFFFFFFFF;
          h.size = h.compressed = 0;
          while (true) {
            if (RaiseProgress(i, static_cast<std::int64_t>(h.size), e.Size)) throw UserCancel{};
            size_t n = pvVfsRead(*in, first.data(), kZipBlock);
            if (n == 0) break;
            CalcCrc32Ptr(first.data(), n, h.crc);
            if (pvVfsWrite(*out, first.data(), n) != n) {
              throw ZipStepError{"Error writing (" + out->name + ")", "pvVfsWrite"};
            }
            h.size += n;
            h.compressed += n;
          }
        }
      }
      in.reset();
      h.crc = ~h.crc;
      bool needs64 = h.size > kMax32 || h.compressed > kMax32;
      if (needs64 && zip64Mode == 0) throw ZipStepError{kNoZip64, {}};
      // The first header has no room for the Zip64 field when the source grew past 4 GiB
      // after it was added.
      if (needs64 && !zip64) throw ZipStepError{kNoZip64, {}};
      if (zip64) h.version = 45;
      std::int64_t end = pvVfsSeek(*out, 0, 1);
      pvVfsSeek(*out, localOffset, 0);
      WriteAll(*out, LocalHeader(h, nameBytes, zip64, extra));
      pvVfsSeek(*out, end, 0);
      e.Crc32 = h.crc;
      e.Size = static_cast<std::int64_t>(h.size);
      e.CompressedSize = static_cast<std::int64_t>(h.compressed);
      e.Method = h.method;
      e.Flags = h.flags;
      archiveVersion = std::max(archiveVersion, zip64 ? std::uint16_t{45} : h.version);
      continue;
    } catch (const UserCancel&) {
      return false;
    } catch (const ZipStepError& err) {
      if (Report("CompressArchive", err.step, err.description, false)) return false;
    } catch (const EntryFailure& err) {
      if (Report(err.operation, err.step, err.description, false)) return false;
    }
    // The entry is dropped: the next one overwrites what was written of it.
    try {
      pvVfsSeek(*out, localOffset, 0);
    } catch (const ZipStepError& err) {
      Report("CompressArchive", err.step, err.description, true);
      return false;
    }
    e.LocalOffset = -1;
  }
  current_ = -1;

  try {
    std::int64_t dirStart = pvVfsSeek(*out, 0, 1);
    std::uint64_t count = 0;
    ZipBytes dir;
    for (std::int32_t i = 0; i < fileCount_; ++i) {
      const ZipEntry& e = entries_[static_cast<size_t>(i)];
      if (e.LocalOffset < 0) continue;
      auto usize = static_cast<std::uint64_t>(e.Size);
      auto csize = static_cast<std::uint64_t>(e.CompressedSize);
      auto offset = static_cast<std::uint64_t>(e.LocalOffset);
      bool zip64 = zip64Mode == -1 || usize > kMax32 || csize > kMax32 || offset > kMax32;
      if (zip64 && zip64Mode == 0) {
        Report("CompressArchive", {}, kNoZip64, true);
        return false;
      }
      bool utf8 = e.Flags & kZipFlagUtf8;
      std::string name = TextToBytes(NameForArchive(e.FileName), utf8);
      std::string entryComment = TextToBytes(e.Comment, utf8);
      ZipBytes z64;
      if (zip64) {
        ZipPut16(z64, 0x0001);
        ZipPut16(z64, 0);
        if (usize > kMax32) ZipPut64(z64, usize);
        if (csize > kMax32) ZipPut64(z64, csize);
        if (offset > kMax32) ZipPut64(z64, offset);
        z64[2] = static_cast<std::uint8_t>(z64.size() - 4);
      }
      ZipBytes extra = ExtraWithoutZip64(e.Extra);
      ZipPut32(dir, kZipCentralSig);
      ZipPut16(dir, kMadeBy);
      ZipPut16(dir, zip64 ? 45 : archiveVersion);
      ZipPut16(dir, e.Flags);
      ZipPut16(dir, e.Method);
      ZipPut32(dir, dosOf[static_cast<size_t>(i)]);
      ZipPut32(dir, e.Crc32);
      ZipPut32(dir, static_cast<std::uint32_t>(std::min(csize, kMax32)));
      ZipPut32(dir, static_cast<std::uint32_t>(std::min(usize, kMax32)));
      ZipPut16(dir, static_cast<std::uint32_t>(std::min<size_t>(name.size(), 0xFFFF)));
      ZipPut16(dir, static_cast<std::uint32_t>(z64.size() + extra.size()));
      ZipPut16(dir, static_cast<std::uint32_t>(std::min<size_t>(entryComment.size(), 0xFFFF)));
      ZipPut16(dir, 0);
      ZipPut16(dir, 0);
      ZipPut32(dir, ExternalAttributes(e.Attributes));
      ZipPut32(dir, static_cast<std::uint32_t>(std::min(offset, kMax32)));
      dir.insert(dir.end(), name.begin(), name.begin() + static_cast<long>(std::min<size_t>(name.size(), 0xFFFF)));
      dir.insert(dir.end(), z64.begin(), z64.end());
      dir.insert(dir.end(), extra.begin(), extra.end());
      dir.insert(dir.end(), entryComment.begin(),
                 entryComment.begin() + static_cast<long>(std::min<size_t>(entryComment.size(), 0xFFFF)));
      ++count;
      if (dir.size() >= kZipBlock) {
        WriteAll(*out, dir);
        dir.clear();
      }
    }
    WriteAll(*out, dir);
    if (count == 0) {
      Report("CompressArchive", {}, "Empty archive", true);
      return false;
    }
    std::int64_t dirEnd = pvVfsSeek(*out, 0, 1);
    auto dirSize = static_cast<std::uint64_t>(dirEnd - dirStart);
    auto start = static_cast<std::uint64_t>(dirStart);
    bool zip64End = zip64Mode == -1 || count > 65534 || dirSize > kMax32 || start > kMax32;
    if (zip64End && zip64Mode == 0) {
      Report("CompressArchive", {}, kNoZip64, true);
      return false;
    }
    ZipBytes end;
    if (zip64End) {
      ZipPut32(end, kZip64EndSig);
      ZipPut64(end, 44);
      ZipPut16(end, 45);
      ZipPut16(end, 45);
      ZipPut32(end, 0);
      ZipPut32(end, 0);
      ZipPut64(end, count);
      ZipPut64(end, count);
      ZipPut64(end, dirSize);
      ZipPut64(end, start);
      ZipPut32(end, kZip64LocatorSig);
      ZipPut32(end, 0);
      ZipPut64(end, static_cast<std::uint64_t>(dirEnd));
      ZipPut32(end, 1);
    }
    std::string archiveComment = TextToBytes(comment, false);
    if (archiveComment.size() > 0xFFFF) archiveComment.resize(0xFFFF);
    ZipPut32(end, kZipEndSig);
    ZipPut16(end, 0);
    ZipPut16(end, 0);
    ZipPut16(end, count > 65534 ? 0xFFFF : static_cast<std::uint32_t>(count));
    ZipPut16(end, count > 65534 ? 0xFFFF : static_cast<std::uint32_t>(count));
    ZipPut32(end, static_cast<std::uint32_t>(std::min(dirSize, kMax32)));
    ZipPut32(end, zip64End ? 0xFFFFFFFFu : static_cast<std::uint32_t>(start));
    ZipPut16(end, static_cast<std::uint32_t>(archiveComment.size()));
    end.insert(end.end(), archiveComment.begin(), archiveComment.end());
    WriteAll(*out, end);
    pvVfsSetEof(*out, "[output_archive]", ZipNow());
  } catch (const ZipStepError& err) {
    Report("CompressArchive", err.step, err.description, true);
    return false;
  }
  return true;
}

}  // namespace tb
