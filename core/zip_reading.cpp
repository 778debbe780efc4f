// Loading the entry list of an archive and writing its entries out.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "core/file_helpers.h"
#include "core/zip_archive.h"
#include "core/zip_sources.h"
#include "platform/archive/extract_limits.h"
#include "platform/archive/safe_paths.h"
#include "platform/os/files.h"

namespace tb {

namespace {

constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;

struct ExtractFailure {
  std::string step;
  std::string description;
};
struct StopExtract {};

// Wildcard match that respects case, "*" standing for any run of characters ("/" included).
bool StarMatch(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string Numbered(const char* head, std::int32_t number, const char* tail) {
  return std::string(head) + std::to_string(number) + tail;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool cZipArchive::pvLoadFileInfo(ZipVfs& in, const ZipFixedRecord& r, ZipEntry& e,
                                 std::int32_t number) {
  e = ZipEntry{};
  e.Method = r.method;
  e.Crc32 = r.crc;
  e.Flags = r.flags;
  e.Attributes = r.central ? r.externalAttributes : 0;
  e.LastModified = ZipFromDos(r.date, r.time);
  const bool utf8 = r.flags & kZipFlagUtf8;
  // Unix writers store names in their system's character set, UTF-8 today, and Info-ZIP
  // marks that no other way; bytes that are no valid UTF-8 keep the code page.
  const std::uint8_t host = static_cast<std::uint8_t>(r.madeBy >> 8);
  const bool unixHost = r.central && (host == 3 || host == 19);
  auto decode = [&](std::string_view bytes) {
    return BytesToText(bytes, utf8 || (unixHost && ZipIsUtf8(bytes)));
  };
  std::string rawName;
  if (r.nameLength < 1) {
    std::int32_t saved = current_;
    if (Report("pvLoadFileInfo", {}, Numbered("Invalid archive. Entry ", number, " has no filename"),
               false)) {
      return false;
    }
    current_ = saved;
    e.FileName = Numbered("[entry ", number, "]");
  } else {
    rawName.resize(r.nameLength);
    rawName.resize(pvVfsReadFull(in, rawName.data(), rawName.size()));
    e.FileName = archive::CleanEntryName(decode(rawName));
  }
  e.Size = r.size;
  e.CompressedSize = r.compressedSize;
  e.LocalOffset = r.central ? r.localOffset : 0;
  if (r.extraLength > 0) {
    e.Extra.resize(r.extraLength);
    e.Extra.resize(pvVfsReadFull(in, e.Extra.data(), e.Extra.size()));
    const ZipBytes& x = e.Extra;
    bool zip64Taken = false;
    size_t i = 0;
    while (i + 4 <= x.size()) {
      std::uint16_t id = ZipGet16(&x[i]);
      std::uint16_t len = ZipGet16(&x[i + 2]);
      size_t data = i + 4;
      if (id == 0x0001 && !zip64Taken) {
        if (data + len > x.size() || len < 8) break;
        zip64Taken = true;
        size_t taken = 0;
        auto next = [&]() -> std::int64_t {
          std::uint64_t v = 0;
          if (taken + 8 <= len && taken < 24) v = ZipGet64(&x[data + taken]);
          taken += 8;
          return static_cast<std::int64_t>(v & 0x7FFFFFFFFFFFFFFFull);
        };
        if (r.size == kMax32) e.Size = next();
        if (r.compressedSize == kMax32) e.CompressedSize = next();
        if (r.central && r.localOffset == kMax32) e.LocalOffset = next();
      }
      // Info-ZIP's Unicode path counts only while the name it was made for is unchanged.
      if (id == 0x7075 && data + len <= x.size() && len > 5 && x[data] == 1) {
        std::uint32_t crc = 0xFFFFFFFF;
        CalcCrc32Ptr(rawName.data(), rawName.size(), crc);
        if (ZipGet32(&x[data + 1]) == ~crc) {
          std::string_view unicode(reinterpret_cast<const char*>(&x[data + 5]), len - 5u);
          e.FileName = archive::CleanEntryName(BytesToText(unicode, true));
        }
      }
      i = data + len;
    }
  }
  if (r.commentLength > 0) {
    std::string raw(r.commentLength, '\0');
    raw.resize(pvVfsReadFull(in, raw.data(), raw.size()));
    e.Comment = decode(raw);
  }
  return true;
}

bool cZipArchive::OpenArchive(const ZipData& source) {
  const auto resetCurrent = BeginEntryWalk();

  std::vector<ZipEntry> list;
  std::string comment;
  try {
    auto in = pvVfsOpen(source);
    std::int64_t size = pvVfsSeek(*in, 0, 2);

    // The end record: its comment must reach exactly to the end of the data.
    bool found = false;
    std::uint64_t count = 0, dirStart = 0;
    if (size >= 22) {
      std::int64_t tailLength = std::min<std::int64_t>(size, 22 + 10000);
      ZipBytes tail(static_cast<size_t>(tailLength));
      pvVfsSeek(*in, size - tailLength, 0);
      tail.resize(pvVfsReadFull(*in, tail.data(), tail.size()));
      std::int64_t limit = std::min<std::int64_t>(size - 22, 10000);
      for (std::int64_t i = 0; i <= limit && !found; ++i) {
        std::int64_t at = static_cast<std::int64_t>(tail.size()) - 22 - i;
        if (at < 0) break;
        const std::uint8_t* p = tail.data() + at;
        if (ZipGet32(p) != kZipEndSig || ZipGet16(p + 20) != i) continue;
        std::int64_t endPos = size - 22 - i;
        comment = BytesToText(std::string_view(reinterpret_cast<const char*>(p + 22),
                                               static_cast<size_t>(i)),
                              false);
        std::uint16_t entries16 = ZipGet16(p + 8);
        std::uint32_t dirSize32 = ZipGet32(p + 12);
        std::uint32_t offset32 = ZipGet32(p + 16);
        std::uint16_t thisDisk = ZipGet16(p + 4);
        bool zip64Required = offset32 == kMax32;
        // Writers other than ours keep a real offset beside a saturated count or size; the
        // Zip64 records then hold the true values when they are there.
        bool zip64Possible = zip64Required || entries16 == 0xFFFF || dirSize32 == kMax32;
        bool zip64Read = false;
        if (zip64Possible && endPos >= 76) {
          std::uint8_t loc[20];
          pvVfsSeek(*in, endPos - 20, 0);
          if (pvVfsReadFull(*in, loc, 20) == 20 && ZipGet32(loc) == kZip64LocatorSig &&
              ZipGet32(loc + 4) == thisDisk) {
            std::uint64_t recordAt = ZipGet64(loc + 8);
            std::uint8_t rec[56];
            if (recordAt <= static_cast<std::uint64_t>(size)) {
              pvVfsSeek(*in, static_cast<std::int64_t>(recordAt), 0);
              if (pvVfsReadFull(*in, rec, 56) == 56 && ZipGet32(rec) == kZip64EndSig) {
                count = ZipGet64(rec + 24);
                dirStart = ZipGet64(rec + 48);
                zip64Read = true;
              }
            }
          }
        }
        if (zip64Read) {
          found = true;
        } else if (!zip64Required) {
          count = entries16;
          dirStart = offset32;
          found = true;
        } else {
          break;  // the Zip64 records failed their checks: scan, keeping this comment
        }
      }
    }

    if (found) {
      pvVfsSeek(*in, static_cast<std::int64_t>(std::min<std::uint64_t>(dirStart, INT64_MAX)), 0);
      // The count comes from the archive: never trust it for an allocation.
      list.reserve(static_cast<size_t>(std::min<std::uint64_t>(count, 65536)));
      for (std::uint64_t i = 0; i < count; ++i) {
        current_ = static_cast<std::int32_t>(std::min<std::uint64_t>(i, INT32_MAX));
        std::uint8_t fixed[46];
        if (pvVfsReadFull(*in, fixed, 46) != 46 || ZipGet32(fixed) != kZipCentralSig) {
          Report("OpenArchive", {},
                 Numbered("Invalid archive. Entry ", current_ + 1, " has invalid signature"), true);
          return false;
        }
        ZipFixedRecord r = ZipParseCentral(fixed + 4);
        list.emplace_back();
        if (!pvLoadFileInfo(*in, r, list.back(), current_ + 1)) return false;
      }
    } else {
      // No end record: walk the local headers from the start. Jumping from header to header
      // reads little; what is searched byte by byte (for a descriptor or the next signature)
      // has a budget, so a large file of junk is not read whole.
      std::int64_t pos = 0;
      bool anyEntry = false;
      std::int64_t searchBudget = kZipScanSearchBytes;
      while (true) {
        pvVfsSeek(*in, pos, 0);
        std::uint8_t sig[4];
        if (pvVfsReadFull(*in, sig, 4) < 4) break;
        std::uint32_t s = ZipGet32(sig);
        if (s == kZipLocalSig) {
          std::uint8_t fixed[26];
          if (pvVfsReadFull(*in, fixed, 26) < 26) break;
          ZipFixedRecord r = ZipParseLocal(fixed);
          current_ = static_cast<std::int32_t>(list.size());
          list.emplace_back();
          ZipEntry& e = list.back();
          if (!pvLoadFileInfo(*in, r, e, current_ + 1)) return false;
          e.LocalOffset = pos;
          anyEntry = true;
          std::int64_t afterHeader = pos + 30 + r.nameLength + r.extraLength;
          if (e.CompressedSize == 0 && e.Size != 0) {
            // Look for the data descriptor in bounded chunks, whatever size the header claims.
            std::int64_t span = e.Size - 15;
            std::int64_t base = afterHeader;
            bool descriptor = false;
            ZipBytes chunk;
            pvVfsSeek(*in, base, 0);
            std::int64_t readSoFar = 0;
            while (readSoFar < span && !descriptor && searchBudget > 0) {
              size_t keep = chunk.size() >= 15 ? 15 : chunk.size();
              ZipBytes next(chunk.end() - static_cast<long>(keep), chunk.end());
              std::int64_t nextBase = base + static_cast<std::int64_t>(chunk.size() - keep);
              size_t want = static_cast<size_t>(std::min<std::int64_t>(kZipBlock, span - readSoFar));
              next.resize(keep + want);
              size_t got = pvVfsReadFull(*in, next.data() + keep, want);
              next.resize(keep + got);
              readSoFar += static_cast<std::int64_t>(got);
              searchBudget -= static_cast<std::int64_t>(got);
              chunk.swap(next);
              base = nextBase;
              for (size_t j = 0; j + 16 <= chunk.size(); ++j) {
                if (ZipGet32(&chunk[j]) != kZipDescriptorSig) continue;
                std::uint32_t crc = ZipGet32(&chunk[j + 4]);
                if (r.crc != 0 && crc != r.crc) continue;
                e.Crc32 = crc;
                e.CompressedSize = ZipGet32(&chunk[j + 8]);
                descriptor = true;
                break;
              }
              if (got < want) break;
            }
            if (!descriptor) break;
          }
          // Data that reaches past the end ends the scan (a Zip64 size must not wrap around).
          if (e.CompressedSize >= size - afterHeader) break;
          pos = afterHeader + e.CompressedSize;
          continue;
        }
        if (s == kZipDescriptorSig && anyEntry) {
          pos += 16;
          continue;
        }
        // Anything else: on to the next signature, searched a block at a time.
        if (searchBudget <= 0) break;
        std::int64_t from = pos + 1;
        ZipBytes block(kZipBlock);
        pvVfsSeek(*in, from, 0);
        size_t got = pvVfsReadFull(*in, block.data(), block.size());
        searchBudget -= static_cast<std::int64_t>(got);
        std::int64_t nextPos = -1;
        for (size_t j = 0; j + 4 <= got; ++j) {
          if (block[j] != 'P') continue;
          std::uint32_t v = ZipGet32(&block[j]);
          if (v == kZipLocalSig || (v == kZipDescriptorSig && anyEntry)) {
            nextPos = from + static_cast<std::int64_t>(j);
            break;
          }
        }
        if (nextPos < 0) {
          if (got < 4) break;
          nextPos = from + static_cast<std::int64_t>(got) - 3;
        }
        pos = nextPos;
      }
      if (list.empty()) {
        entries_.clear();
        fileCount_ = 0;
        Report("OpenArchive", {}, "Invalid archive", true);
        return false;
      }
    }
  } catch (const ZipStepError& err) {
    Report("OpenArchive", err.step, err.description, true);
    return false;
  }
  entries_ = std::move(list);
  fileCount_ = static_cast<std::int32_t>(entries_.size());
  comment_ = comment;
  opened_ = source;
  return true;
}

bool cZipArchive::Extract(const ZipData& target, const ZipFilter& filter,
                          const std::string& /*password*/) {
  const auto resetCurrent = BeginEntryWalk();
  if (!opened_) {
    Report("Extract", {}, "Archive not opened", true);
    return false;
  }
  std::unique_ptr<ZipVfs> in;
  try {
    in = pvVfsOpen(*opened_);
  } catch (const ZipStepError& err) {
    Report("Extract", err.step, err.description, true);
    return false;
  }

  // Selection.
  std::vector<std::int32_t> selected;
  if (std::holds_alternative<std::monostate>(filter)) {
    for (std::int32_t i = 0; i < fileCount_; ++i) selected.push_back(i);
  } else if (auto* flags = std::get_if<std::vector<int>>(&filter)) {
    for (std::int32_t i = 0; i < fileCount_; ++i) {
      if (static_cast<size_t>(i) < flags->size() && (*flags)[static_cast<size_t>(i)] != 0) {
        selected.push_back(i);
      }
    }
  } else if (auto* number = std::get_if<std::int32_t>(&filter)) {
    if (*number >= 0 && *number < fileCount_) selected.push_back(*number);
  } else {
    std::string text = std::get<std::string>(filter);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::string folderPart, mask = text;
    if (size_t slash = text.find_last_of('/'); slash != std::string::npos) {
      folderPart = text.substr(0, slash + 1);
      mask = text.substr(slash + 1);
    }
    for (std::int32_t i = 0; i < fileCount_; ++i) {
      const std::string& name = entries_[static_cast<size_t>(i)].FileName;
      if (!folderPart.empty() &&
          (!StarMatch(name, folderPart + "*") || StarMatch(name, folderPart + "*/*"))) {
        continue;
      }
      if (!mask.empty()) {
        size_t slash = name.find_last_of('/');
        std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
        if (!os::WildcardMatch(last, mask)) continue;
      }
      selected.push_back(i);
    }
  }

  // A text target is the output folder, or for one entry the file to write.
  const std::string* targetText = std::get_if<std::string>(&target);
  std::string outFolder, outName;
  if (targetText) {
    outFolder = *targetText;
    if (selected.size() == 1 && !outFolder.empty() && !IsFolder(outFolder)) {
      if (size_t slash = outFolder.find_last_of('/'); slash != std::string::npos) {
        outName = outFolder.substr(slash + 1);
        outFolder = outFolder.substr(0, slash);
        if (outFolder.empty()) outFolder = "/";
      }
    }
  }

  const archive::ExtractLimits& limits = archive::CurrentExtractLimits();
  std::int64_t writtenInAll = 0;  // to files and streams, for the total limit
  bool any = false;
  bool undecrypted = false;  // an encrypted entry fails the whole extraction
  auto result = [&] { return any && !undecrypted; };
  ZipBytes block(kZipBlock);
  ZipInflater inflater;
  for (std::int32_t i : selected) {
    current_ = i;
    ZipEntry& e = entries_[static_cast<size_t>(i)];
    std::unique_ptr<ZipVfs> out;
    try {
      try {
        pvVfsSeek(*in, e.LocalOffset, 0);
        std::uint8_t fixed[30];
        if (pvVfsReadFull(*in, fixed, 30) != 30 || ZipGet32(fixed) != kZipLocalSig) {
          throw ExtractFailure{{}, Numbered("Invalid local header. Entry ", i + 1, " has invalid signature")};
        }
        ZipFixedRecord local = ZipParseLocal(fixed + 4);
        std::int64_t dataStart = e.LocalOffset + 30 + local.nameLength + local.extraLength;
        if (e.Method != 0 && e.Method != 8) {
          // Data of another method (bzip2, LZMA, ...) is never written out as it lies.
          std::string text = "Unsupported compression method " + std::to_string(e.Method);
          if (Report("Extract", {}, text, false)) throw StopExtract{};
          continue;
        }

        ZipData where = target;
        if (targetText) {
          std::string name = e.FileName;
          if (!outName.empty()) {
            if (size_t star = outName.find("*.*"); star != std::string::npos) {
              name = outName;
              while ((star = name.find("*.*")) != std::string::npos) name.replace(star, 3, e.FileName);
            } else {
              std::string stem = e.FileName;
              size_t dot = stem.find_last_of('.');
              size_t slash = stem.find_last_of('/');
              if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
              name.clear();
              for (char c : outName) {
                if (c == '*') {
                  name += stem;
                } else {
                  name += c;
                }
              }
            }
          }
          std::string path = outFolder.empty() || outFolder.back() == '/' ? outFolder + name
                                                                          : outFolder + "/" + name;
          if (!archive::StaysInsideFolder(outFolder, name)) {
            throw ExtractFailure{{}, "Path leaves the target folder (" + path + ")"};
          }
          where = path;
        }
        bool skip = false;
        if (BeforeExtract) BeforeExtract(i, where, skip, cancel_);
        if (cancel_) {
          Cancelled();
          throw StopExtract{};
        }
        if (skip) continue;

        if (e.Flags & kZipFlagEncrypted) {
          undecrypted = true;
          if (RaiseProgress(i, 0, e.CompressedSize)) throw StopExtract{};
          throw ExtractFailure{{}, "Crypto not compiled (ZIP_CRYPTO = 1)"};
        }
        // The declared size bounds the entry: more data than that fails as it comes.
        const bool toMemory = std::holds_alternative<ZipBytes*>(where);
        if (e.Size > archive::EntryOutputBound(e.CompressedSize, limits)) {
          throw ExtractFailure{{}, "Entry inflates past the allowed ratio"};
        }
        const std::int64_t memoryBound = MemoryLimit > 0 ? std::min(MemoryLimit, limits.MemoryBytes) : limits.MemoryBytes;
        if (e.Size > (toMemory ? memoryBound : limits.TotalBytes - writtenInAll)) {
          throw ExtractFailure{{}, "Extraction passes the allowed total"};
        }
        if (const std::string* path = std::get_if<std::string>(&where);
            path && !archive::FitsFreeSpace(GetParentFolderName(*path), e.Size)) {
          throw ExtractFailure{{}, "Not enough free space (" + *path + ")"};
        }

        out = pvVfsCreate(where);
        std::string endName = e.FileName;
        if (e.CompressedSize <= 0) {
          bool folder = (!e.FileName.empty() && e.FileName.back() == '/') || (e.Attributes & 0x18);
          if (!folder) {
            if (e.Size != 0) throw ExtractFailure{{}, "Size check failed"};
            pvVfsSetEof(*out, endName, e.LastModified);
          }
          if (RaiseProgress(i, 1, 1)) throw StopExtract{};
        } else {
          std::uint32_t crc = 0xFFFFFFFF;
          std::int64_t consumed = 0;
          std::int64_t produced = 0;
          if (e.Method == 8 && !inflater.Open()) {
            throw ExtractFailure{{}, "Cannot init inflate decompressor"};
          }
          pvVfsSeek(*in, dataStart, 0);
          auto write = [&](const std::uint8_t* p, size_t n) {
            produced += static_cast<std::int64_t>(n);
            if (produced > e.Size) throw ExtractFailure{{}, "Size check failed"};
            if (pvVfsWrite(*out, p, n) != n) throw ExtractFailure{"pvVfsWrite", "Error writing (" + out->name + ")"};
          };
          while (true) {
            if (RaiseProgress(i, consumed, e.CompressedSize)) throw StopExtract{};
            if (consumed >= e.CompressedSize) break;
            size_t want = static_cast<size_t>(std::min<std::int64_t>(kZipBlock, e.CompressedSize - consumed));
            size_t got = pvVfsRead(*in, block.data(), want);
            if (got == 0) throw ExtractFailure{{}, "Error reading archive"};
            consumed += static_cast<std::int64_t>(got);
            if (e.Method == 8) {
              if (!inflater.Inflate(block.data(), got, crc, write)) {
                throw ExtractFailure{{}, "Error decompressing"};
              }
            } else {
              CalcCrc32Ptr(block.data(), got, crc);
              write(block.data(), got);
            }
          }
          // Checked before the target is ended: a damaged entry never replaces a file.
          if (produced != e.Size) throw ExtractFailure{{}, "Size check failed"};
          if (~crc != e.Crc32) throw ExtractFailure{{}, "CRC check failed"};
          pvVfsSetEof(*out, endName, e.LastModified);
          if (!toMemory) writtenInAll += produced;
        }
        if (ExtractComplete) ExtractComplete(i, where);
        any = true;
      } catch (const ZipStepError& err) {
        throw ExtractFailure{err.step, err.description};
      }
    } catch (const StopExtract&) {
      if (out) pvVfsAbandon(*out);
      return result();
    } catch (const ExtractFailure& err) {
      if (out) pvVfsAbandon(*out);
      if (Report("Extract", err.step, err.description, false)) return result();
    }
  }
  return result();
}

}  // namespace tb
