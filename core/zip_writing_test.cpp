#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "core/zip_archive.h"
#include "core/zip_sources.h"
#include "core/zip_test_util.h"
#include "platform/archive/extract_limits.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using namespace ziptest;

// Python's view of an archive: one line per entry "name|size|compressed|method|crc".
std::string PythonListing(const std::string& archive) {
  std::string out;
  std::string script =
      "import zipfile,sys\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "for i in z.infolist(): print(f'{i.filename}|{i.file_size}|{i.compress_size}|{i.compress_type}|{i.CRC:08x}')\n"
      "bad=z.testzip()\n"
      "print('BAD', bad) if bad else None\n";
  tb::testing::WriteBytes(archive + ".py", script);
  EXPECT_EQ(Shell(std::string(kPython) + " " + Quote(archive + ".py") + " " + Quote(archive), &out), 0) << out;
  return out;
}

std::string OurListing(const cZipArchive& zip) {
  std::string out;
  char crc[16];
  for (int i = 0; i < zip.FileCount(); ++i) {
    std::snprintf(crc, sizeof crc, "%08x", Field<std::uint32_t>(zip, i, 2));
    out += Name(zip, i) + "|" + std::to_string(Size(zip, i)) + "|" +
           std::to_string(Field<std::int64_t>(zip, i, 4)) + "|" + std::to_string(Method(zip, i)) +
           "|" + crc + "\n";
  }
  return out;
}

std::uint32_t CalcCrc(const std::string& s) { return cZipArchive::CalcCrc32Array(Bytes(s)); }

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A small tree with compressible, incompressible, empty and non-ASCII entries.
struct Tree {
  tb::testing::TempFolder dir;
  Tree() {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of the song list\n";
    tb::testing::WriteBytes(dir.Path("src/text.txt"), text);
    tb::testing::WriteBytes(dir.Path("src/random.bin"), RandomBytes(100000, 7));
    tb::testing::WriteBytes(dir.Path("src/empty.dat"), "");
    tb::testing::WriteBytes(dir.Path("src/sub/deep/a.txt"), "deep file");
    tb::testing::WriteBytes(dir.Path("src/sub/caf\xC3\xA9.txt"), "accented");
    std::filesystem::create_directories(dir.Path("src/hollow"));
  }
};

TEST(ZipWriting, TreePassesOutsideToolsAndReadsBack) {
  Tree t;
  for (int utf8 : {-2, -1}) {
    SCOPED_TRACE(utf8);
    cZipArchive zip;
    ASSERT_TRUE(zip.AddFromFolder(t.dir.Path("src/*.*"), true, "data", true));
    std::string archive = t.dir.Path("out" + std::to_string(-utf8) + ".zip");
    ASSERT_TRUE(zip.CompressArchive(archive, "the comment", 6, utf8, -2)) << zip.LastError();

    std::string out;
    EXPECT_EQ(Shell("unzip -t " + Quote(archive), &out), 0) << out;
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
    std::string names;
    EXPECT_EQ(Shell("zipinfo -1 " + Quote(archive) + " | sort", &names), 0);
    EXPECT_EQ(names,
              "data/empty.dat\ndata/hollow/\ndata/random.bin\ndata/sub/caf\xC3\xA9.txt\n"
              "data/sub/deep/a.txt\ndata/text.txt\n");
    cZipArchive back;
    ASSERT_TRUE(back.OpenArchive(archive)) << back.LastError();
    EXPECT_EQ(back.Comment(), "the comment");
    EXPECT_EQ(OurListing(back), PythonListing(archive));
    EXPECT_EQ(back.FileCount(), 6);

    std::string dest = t.dir.Path("x" + std::to_string(-utf8));
    ASSERT_TRUE(back.Extract(dest + "/")) << back.LastError();
    EXPECT_EQ(back.LastError(), "");
    for (const char* f : {"text.txt", "random.bin", "empty.dat", "sub/deep/a.txt", "sub/caf\xC3\xA9.txt"}) {
      EXPECT_EQ(tb::testing::ReadBytes(dest + "/data/" + f), tb::testing::ReadBytes(t.dir.Path("src/") + f)) << f;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dest + "/data/hollow"));
    // Info-ZIP extracts it to the same bytes too.
    std::string theirs = t.dir.Path("u" + std::to_string(-utf8));
    EXPECT_EQ(Shell("unzip -q " + Quote(archive) + " -d " + Quote(theirs), &out), 0) << out;
    EXPECT_EQ(tb::testing::ReadBytes(theirs + "/data/random.bin"), tb::testing::ReadBytes(t.dir.Path("src/random.bin")));
    EXPECT_EQ(tb::testing::ReadBytes(theirs + "/data/sub/caf\xC3\xA9.txt"), "accented");
  }
}


// The records of an archive in memory, as the tests need them.
struct Record {
  std::string name;
  std::uint16_t version = 0, flags = 0, method = 0, extraLength = 0;
  std::uint32_t crc = 0, compressed = 0, size = 0, external = 0;
  ZipBytes extra;
};
struct Layout {
  std::vector<Record> central, local;
  bool zip64End = false;
  std::uint16_t endCount = 0;
  std::uint32_t endOffset = 0;
};

Layout Parse(const ZipBytes& z) {
  Layout l;
  size_t end = z.size() - 22;
  while (end > 0 && ZipGet32(&z[end]) != kZipEndSig) --end;
  l.endCount = ZipGet16(&z[end + 10]);
  l.endOffset = ZipGet32(&z[end + 16]);
  l.zip64End = end >= 20 && ZipGet32(&z[end - 20]) == kZip64LocatorSig;
  std::uint64_t pos = l.endOffset;
  if (l.zip64End) pos = ZipGet64(&z[ZipGet64(&z[end - 12]) + 48]);
  while (pos + 46 <= z.size() && ZipGet32(&z[pos]) == kZipCentralSig) {
    const std::uint8_t* p = &z[pos];
    Record r;
    r.version = ZipGet16(p + 6);
    r.flags = ZipGet16(p + 8);
    r.method = ZipGet16(p + 10);
    r.crc = ZipGet32(p + 16);
    r.compressed = ZipGet32(p + 20);
    r.size = ZipGet32(p + 24);
    std::uint16_t n = ZipGet16(p + 28), x = ZipGet16(p + 30), c = ZipGet16(p + 32);
    r.external = ZipGet32(p + 38);
    r.extraLength = x;
    r.name.assign(reinterpret_cast<const char*>(p + 46), n);
    r.extra.assign(p + 46 + n, p + 46 + n + x);
    std::uint32_t offset = ZipGet32(p + 42);
    if (offset != 0xFFFFFFFF) {
      const std::uint8_t* q = &z[offset];
      Record lr;
      lr.version = ZipGet16(q + 4);
      lr.method = ZipGet16(q + 8);
      lr.compressed = ZipGet32(q + 18);
      lr.size = ZipGet32(q + 22);
      lr.extraLength = ZipGet16(q + 28);
      lr.name.assign(reinterpret_cast<const char*>(q + 30), ZipGet16(q + 26));
      lr.extra.assign(q + 30 + ZipGet16(q + 26), q + 30 + ZipGet16(q + 26) + lr.extraLength);
      l.local.push_back(lr);
    }
    l.central.push_back(r);
    pos += 46 + n + x + c;
  }
  return l;
}

TEST(ZipWriting, HeaderValuesOfEachKindOfEntry) {
  cZipArchive zip;
  std::string text(5000, 'a');
  ASSERT_TRUE(zip.AddFile(ZipBytes{}, "empty.txt"));
  ASSERT_TRUE(zip.AddFile(Bytes(RandomBytes(3000, 1)), "noise.bin"));
  ASSERT_TRUE(zip.AddFile(ZipBytes{}, "docs\\"));
  ASSERT_TRUE(zip.AddFile(Bytes(text), "a.txt"));
  ZipBytes out;
  ASSERT_TRUE(zip.CompressArchive(&out, "", 6, -2, -2)) << zip.LastError();
  Layout l = Parse(out);
  ASSERT_EQ(l.central.size(), 4u);
  EXPECT_FALSE(l.zip64End);
  struct Want { const char* name; std::uint16_t version, method; bool sizesZero; };
  Want want[] = {{"empty.txt", 10, 0, true}, {"noise.bin", 10, 0, false},
                 {"docs/", 10, 0, true}, {"a.txt", 20, 8, false}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(l.central[i].name, want[i].name);
    EXPECT_EQ(l.local[i].version, want[i].version);
    EXPECT_EQ(l.central[i].method, want[i].method);
    EXPECT_EQ(l.local[i].method, want[i].method);
    EXPECT_EQ(l.central[i].version, 20) << "the archive's highest version in every record";
    EXPECT_EQ(l.central[i].size == 0 && l.central[i].crc == 0, want[i].sizesZero);
  }
  EXPECT_EQ(l.central[1].compressed, 3000u);  // stored: deflate would make it larger
  EXPECT_EQ(l.central[1].size, 3000u);
  EXPECT_LT(l.central[3].compressed, 100u);
  EXPECT_EQ(l.central[2].external & 0xFFFF, 0x10u);
  EXPECT_EQ(Field<std::uint32_t>(zip, 2, 1), 0x10u);
  EXPECT_EQ(Field<std::uint32_t>(zip, 3, 2), CalcCrc(text));

  // Stored entries only: version 10 everywhere.
  cZipArchive stored;
  ASSERT_TRUE(stored.AddFile(Bytes(text), "a.txt", "", "", 0, 0));
  ZipBytes out2;
  ASSERT_TRUE(stored.CompressArchive(&out2, "", 6, -2, -2));
  EXPECT_EQ(Parse(out2).central.at(0).version, 10);
  EXPECT_EQ(Parse(out2).central.at(0).method, 0);
}


TEST(ZipWriting, NameEncodingFollowsTheUtf8Mode) {
  struct Case { int codePage; int mode; const char* name; std::uint16_t flags; const char* bytes; };
  for (auto c : {Case{1, -2, "plain.txt", 0, "plain.txt"},
                 Case{1, -2, "caf\xC3\xA9.txt", 0x800, "caf\xC3\xA9.txt"},
                 Case{1252, -2, "caf\xC3\xA9.txt", 0, "caf\xE9.txt"},
                 Case{1252, -2, "\xC5\x91.txt", 0x800, "\xC5\x91.txt"},  // not in 1252
                 Case{1, 0, "caf\xC3\xA9.txt", 0, "caf\x82.txt"},         // code page 437
                 Case{1, -1, "plain.txt", 0x800, "plain.txt"}}) {
    SCOPED_TRACE(c.name);
    cZipArchive zip;
    zip.SetCodePage(c.codePage);
    ASSERT_TRUE(zip.AddFile(Bytes("x"), c.name, c.name));
    ZipBytes out;
    ASSERT_TRUE(zip.CompressArchive(&out, "", 6, c.mode, -2));
    Layout l = Parse(out);
    EXPECT_EQ(l.central.at(0).flags, c.flags);
    EXPECT_EQ(l.central.at(0).name, c.bytes);
    EXPECT_EQ(l.local.at(0).name, c.bytes);
    cZipArchive back;
    back.SetCodePage(c.codePage);
    ASSERT_TRUE(back.OpenArchive(out));
    EXPECT_EQ(Name(back, 0), c.name);
    EXPECT_EQ(Field<std::string>(back, 0, 5), c.name);  // the comment goes the same way
  }
}

TEST(ZipWriting, Zip64AlwaysOnASmallArchive) {
  tb::testing::TempFolder dir;
  cZipArchive zip;
  ASSERT_TRUE(zip.AddFile(Bytes(std::string(3000, 'z')), "a.txt"));
  ASSERT_TRUE(zip.AddFile(Bytes("tiny"), "b.txt", "", "", 0, 0));
  ZipBytes out;
  ASSERT_TRUE(zip.CompressArchive(&out, "", 6, -2, -1)) << zip.LastError();
  Layout l = Parse(out);
  EXPECT_TRUE(l.zip64End);
  EXPECT_EQ(l.endOffset, 0xFFFFFFFFu);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(l.local[i].extraLength, 20);
    EXPECT_EQ(l.local[i].size, 0xFFFFFFFFu);
    EXPECT_EQ(l.local[i].version, 45);
    EXPECT_EQ(l.central[i].extra, (ZipBytes{1, 0, 0, 0}));
    EXPECT_EQ(l.central[i].version, 45);
  }
  std::string path = dir.Path("z64.zip");
  tb::testing::WriteBytes(path, Text(out));
  std::string msg;
  EXPECT_EQ(Shell("unzip -t " + Quote(path), &msg), 0) << msg;
  cZipArchive back;
  ASSERT_TRUE(back.OpenArchive(path));
  EXPECT_EQ(OurListing(back), PythonListing(path));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Field<std::int64_t>(back, i, 8), Field<std::int64_t>(zip, i, 8));
    EXPECT_EQ(Size(back, i), Size(zip, i));
  }
  ZipBytes data;
  ASSERT_TRUE(back.Extract(&data, 0));
  EXPECT_EQ(Text(data), std::string(3000, 'z'));
}

TEST(ZipWriting, EntryCountsAroundTheZip64Limit) {
  tb::testing::TempFolder dir;
  for (int count : {65534, 65535}) {
    SCOPED_TRACE(count);
    cZipArchive zip;
    for (int i = 0; i < count; ++i) zip.AddFile(Bytes(std::to_string(i)), "f" + std::to_string(i), "", "", 0, 0);
    ASSERT_EQ(zip.FileCount(), count);
    std::string path = dir.Path("n" + std::to_string(count) + ".zip");
    ASSERT_TRUE(zip.CompressArchive(path, "", 6, -2, -2)) << zip.LastError();
    Layout l = Parse(ZipBytes(Bytes(tb::testing::ReadBytes(path))));
    EXPECT_EQ(l.zip64End, count == 65535);
    EXPECT_EQ(l.endCount, count == 65535 ? 0xFFFF : 65534);
    EXPECT_EQ(l.endOffset == 0xFFFFFFFFu, count == 65535);
    std::string out;
    EXPECT_EQ(Shell("unzip -tqq " + Quote(path), &out), 0) << out;
    EXPECT_EQ(Shell("zipinfo -1 " + Quote(path) + " | wc -l", &out), 0);
    EXPECT_EQ(std::stoi(out), count);
    EXPECT_EQ(Shell(std::string(kPython) + " -c \"import zipfile,sys; print(len(zipfile.ZipFile(sys.argv[1]).infolist()))\" " + Quote(path), &out), 0) << out;
    EXPECT_EQ(std::stoi(out), count);
    cZipArchive back;
    ASSERT_TRUE(back.OpenArchive(path));
    EXPECT_EQ(back.FileCount(), count);
    EXPECT_EQ(Name(back, count - 1), "f" + std::to_string(count - 1));
  }
}

TEST(ZipWriting, SkipCancelAndEntryFailures) {
  tb::testing::TempFolder dir;
  tb::testing::WriteBytes(dir.Path("one.txt"), "one");
  tb::testing::WriteBytes(dir.Path("two.txt"), "two");
  tb::testing::WriteBytes(dir.Path("three.txt"), "three");
  auto make = [&](cZipArchive& zip) {
    for (const char* f : {"one.txt", "two.txt", "three.txt"}) ASSERT_TRUE(zip.AddFile(dir.Path(f)));
  };
  {  // skipping the second entry leaves the others intact
    cZipArchive zip;
    make(zip);
    zip.BeforeCompress = [](int entry, int&, bool& skip, bool&) { skip = entry == 1; };
    ASSERT_TRUE(zip.CompressArchive(dir.Path("skip.zip")));
    EXPECT_EQ(Field<std::int64_t>(zip, 1, 8), -1);
    cZipArchive back;
    ASSERT_TRUE(back.OpenArchive(dir.Path("skip.zip")));
    ASSERT_EQ(back.FileCount(), 2);
    ZipBytes data;
    ASSERT_TRUE(back.Extract(&data, 1));
    EXPECT_EQ(Text(data), "three");
  }
  {  // a source gone since AddFile: the handler lets it pass, or stops the run
    for (bool stop : {false, true}) {
      cZipArchive zip;
      make(zip);
      std::filesystem::rename(dir.Path("two.txt"), dir.Path("gone.txt"));
      std::vector<std::string> errors;
      zip.Error = [&](int entry, const std::string& source, std::string& text, bool& cancel) {
        errors.push_back(std::to_string(entry) + "|" + source + "|" + text);
        cancel = stop;
      };
      std::string path = dir.Path(stop ? "stop.zip" : "pass.zip");
      EXPECT_EQ(zip.CompressArchive(path), !stop);
      std::filesystem::rename(dir.Path("gone.txt"), dir.Path("two.txt"));
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "1|cZipArchive.CompressArchive\r\npvVfsOpen|No such file or directory &H2 (" +
                               (dir.Path("two.txt")) + ")");
      EXPECT_EQ(Exists(path), !stop);
      if (!stop) {
        cZipArchive back;
        ASSERT_TRUE(back.OpenArchive(path));
        EXPECT_EQ(back.FileCount(), 2);
        EXPECT_EQ(Name(back, 1), "three.txt");
        std::string out;
        EXPECT_EQ(Shell("unzip -t " + Quote(path), &out), 0) << out;
      }
    }
  }
  {  // a cancel from the first progress report leaves the old archive as it was
    tb::testing::WriteBytes(dir.Path("old.zip"), "previous archive");
    cZipArchive zip;
    make(zip);
    int progress = 0;
    zip.Progress = [&](int, std::int64_t, std::int64_t, bool& cancel) { ++progress; cancel = true; };
    bool errorRaised = false;
    zip.Error = [&](int, const std::string&, std::string&, bool&) { errorRaised = true; };
    EXPECT_FALSE(zip.CompressArchive(dir.Path("old.zip")));
    EXPECT_EQ(zip.LastError(), "User cancelled");
    EXPECT_EQ(progress, 1);
    EXPECT_FALSE(errorRaised);
    EXPECT_EQ(tb::testing::ReadBytes(dir.Path("old.zip")), "previous archive");
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(f.path().string().find(".~"), std::string::npos) << "temporary left: " << f.path();
    }
  }
}

TEST(ZipWriting, PasswordsAndEmptyLists) {
  tb::testing::TempFolder dir;
  tb::testing::WriteBytes(dir.Path("in/a.txt"), "a");
  cZipArchive zip;
  try {
    zip.AddFile(dir.Path("in/a.txt"), "", "", "secret");
    ADD_FAILURE() << "no error raised";
  } catch (const ZipRaisedError& e) {
    EXPECT_EQ(std::string(e.what()), "Crypto not compiled (ZIP_CRYPTO = 1)");
    EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040000));
  }
  EXPECT_EQ(zip.FileCount(), 0);
  EXPECT_EQ(zip.LastError(), "");

  std::string reported;
  zip.Error = [&](int, const std::string&, std::string& text, bool&) { reported = text; };
  EXPECT_FALSE(zip.AddFromFolder(dir.Path("in/*.txt"), false, "", false, "secret"));
  EXPECT_EQ(zip.LastError(), "Crypto not compiled (ZIP_CRYPTO = 1)");
  EXPECT_EQ(reported, zip.LastError());

  EXPECT_FALSE(zip.AddFromFolder(dir.Path("in/*.mid")));
  EXPECT_EQ(zip.LastError(), "");
  EXPECT_FALSE(zip.CompressArchive(dir.Path("empty.zip")));
  EXPECT_EQ(zip.LastError(), "Empty archive");
  EXPECT_FALSE(Exists(dir.Path("empty.zip")));

  ASSERT_TRUE(zip.AddFile(dir.Path("in/a.txt")));
  zip.SetFileCount(0);
  EXPECT_FALSE(zip.CompressArchive(dir.Path("empty.zip")));
  EXPECT_EQ(zip.LastError(), "Empty archive");

  EXPECT_FALSE(zip.AddFromFolder(dir.Path("missing/*.txt")));
  EXPECT_EQ(zip.LastError(), "No such file or directory &H2 (" + (dir.Path("missing/*.*")) + ")");
}

TEST(ZipWriting, CopiesEntriesOfAnotherArchive) {
  tb::testing::TempFolder dir;
  std::string text;
  for (int i = 0; i < 500; ++i) text += "copied line " + std::to_string(i) + "\n";
  tb::testing::WriteBytes(dir.Path("a.txt"), text);
  tb::testing::WriteBytes(dir.Path("b.bin"), RandomBytes(5000, 3));
  std::string out;
  // Info-ZIP writing to a pipe puts sizes in data descriptors (flag bit 3).
  ASSERT_EQ(Shell("cd " + Quote(dir.path()) + " && zip -q - a.txt b.bin | cat > streamed.zip", &out), 0) << out;
  cZipArchive from;
  ASSERT_TRUE(from.OpenArchive(dir.Path("streamed.zip"))) << from.LastError();
  ASSERT_EQ(from.FileCount(), 2);
  EXPECT_TRUE(Field<std::uint32_t>(from, 0, 9) & kZipFlagDescriptor);

  cZipArchive zip;
  ASSERT_TRUE(zip.AddFile(ZipEntryRef{&from, 0}, "ignored"));
  ASSERT_TRUE(zip.AddFile(ZipEntryRef{&from, 1}));
  ASSERT_TRUE(zip.AddFile(Bytes("own"), "own.txt"));
  EXPECT_EQ(Name(zip, 0), "a.txt");
  ASSERT_TRUE(zip.CompressArchive(dir.Path("copy.zip"))) << zip.LastError();
  EXPECT_EQ(Shell("unzip -t " + Quote(dir.Path("copy.zip")), &out), 0) << out;
  cZipArchive back;
  ASSERT_TRUE(back.OpenArchive(dir.Path("copy.zip")));
  EXPECT_EQ(OurListing(back), PythonListing(dir.Path("copy.zip")));
  ASSERT_TRUE(back.Extract(dir.Path("x/")));
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("x/a.txt")), text);
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("x/b.bin")), tb::testing::ReadBytes(dir.Path("b.bin")));
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("x/own.txt")), "own");
}


// Counts what is written to it; the class checks the CRC itself.
struct CountingStream : ZipStream {
  std::int64_t written = 0;
  std::int64_t VfsSetFilePointer(std::int64_t, int) override { return written; }
  std::int32_t VfsReadFile(void*, std::int32_t) override { return 0; }
  std::int32_t VfsWriteFile(const void*, std::int32_t count) override {
    written += count;
    return count;
  }
  void VfsSetEndOfFile(const std::string&) override {}
};

// A sparse file past 4 GiB, deflated fast: Zip64 sizes in every record, every tool agrees.
TEST(ZipWriting, Zip64FileOver4GiB) {
  tb::testing::TempFolder dir;
  const std::int64_t size = (std::int64_t{4} << 30) + 12345;
  {
    std::string path = dir.Path("big.bin");
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), size), 0);
    fseek(f, 1000, SEEK_SET);
    fputs("marker near the start", f);
    fclose(f);
  }
  cZipArchive zip;
  ASSERT_TRUE(zip.AddFile(dir.Path("big.bin")));
  ASSERT_TRUE(zip.AddFile(Bytes("after the big one"), "small.txt"));
  ASSERT_TRUE(zip.CompressArchive(dir.Path("big.zip"), "", 1, -2, -2)) << zip.LastError();
  EXPECT_EQ(Size(zip, 0), size);
  std::string out;
  EXPECT_EQ(Shell("unzip -tqq " + Quote(dir.Path("big.zip")), &out), 0) << out;
  cZipArchive back;
  ASSERT_TRUE(back.OpenArchive(dir.Path("big.zip"))) << back.LastError();
  EXPECT_EQ(OurListing(back), PythonListing(dir.Path("big.zip")).substr(0, OurListing(back).size()));
  EXPECT_EQ(Size(back, 0), size);
  auto counter = std::make_shared<CountingStream>();
  // Zeros pack far past any song's ratio: this reading allows deflate's own ceiling.
  archive::ExtractLimits zeros{.InflateRatio = 1032};
  archive::UseExtractLimits(&zeros);
  const bool extracted = back.Extract(std::shared_ptr<ZipStream>(counter), std::int32_t{0});
  archive::UseExtractLimits(nullptr);
  ASSERT_TRUE(extracted) << back.LastError();
  EXPECT_EQ(counter->written, size);
  EXPECT_EQ(back.LastError(), "");
}

}  // namespace
}  // namespace tb
