/*
 * Checks archive reading, extraction and creation against real files in temporary folders.
 * Archives come from zip and Python as well as from the class itself, so both directions are
 * tested against other implementations. Several tests damage an archive's bytes or put links and
 * old files at the target, then check both the result code and what the folder still holds. The
 * limits set by UseExtractLimits are shared by the whole process, so a test that changes them must
 * put the defaults back.
 */
#include "platform/archive/archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/archive/extract_limits.h"
#include "platform/archive/safe_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::archive {
namespace {

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(ArchiveNames, CleaningTable) {
  struct Case { const char* in; const char* out; };
  // Each case pins a rule: a `.` or `..` part becomes `_`, as does a leading slash, `\` turns into
  // `/`, and a forbidden or control character becomes one `_`. The five such characters after the
  // `t` give five underscores, while the UTF-8 bytes of the last case pass unchanged.
  for (auto c : {Case{"../../x", "_/_/x"}, Case{"/etc/passwd", "_etc/passwd"}, Case{"C:\\x", "C_/x"},
                 Case{"a<b>.txt", "a_b_.txt"}, Case{"docs\\sub\\", "docs/sub/"}, Case{"a/./b", "a/_/b"},
                 Case{"t\x01\"|?*.txt", "t_____.txt"}, Case{"caf\xC3\xA9", "caf\xC3\xA9"}}) {
    EXPECT_EQ(CleanEntryName(c.in), c.out) << c.in;
  }
}

TEST(ArchiveNames, ConfinementRefusesLinksOnTheWay) {
  tb::testing::TempFolder dir;
  std::filesystem::create_directories(dir.Path("root/real"));
  std::filesystem::create_directory_symlink("/tmp", dir.Path("root/out"));
  EXPECT_TRUE(StaysInsideFolder(dir.Path("root"), "real/a.txt"));
  EXPECT_TRUE(StaysInsideFolder(dir.Path("root"), "new/folder/a.txt"));
  EXPECT_TRUE(StaysInsideFolder(dir.Path("root"), "out"));  // replaced on rename, never followed
  // As a folder on the way the same link would lead to `/tmp`, so what passes as a last part is
  // refused here.
  EXPECT_FALSE(StaysInsideFolder(dir.Path("root"), "out/a.txt"));
  EXPECT_FALSE(StaysInsideFolder(dir.Path("root"), "../a.txt"));
  EXPECT_FALSE(StaysInsideFolder(dir.Path("root"), "/etc/a.txt"));
}

TEST(Archive, PasswordsRoundTripWithOutsideTools) {
  tb::testing::TempFolder dir;
  tb::testing::WriteBytes(dir.Path("src/song.txt"), "la la la");
  tb::testing::WriteBytes(dir.Path("src/notes.txt"), std::string(5000, 'n'));
  // ZipCrypto from Info-ZIP, read by us.
  ASSERT_EQ(Shell("cd " + dir.path() + "/src && zip -q -P k7secret ../crypt.zip song.txt notes.txt"), 0);
  Archive a;
  ASSERT_TRUE(a.Open(dir.Path("crypt.zip"), "k7secret")) << a.LastError();
  ASSERT_EQ(a.Count(), 2);
  // Starts true, so the check below shows that Name resets it for a file.
  bool folder = true;
  EXPECT_EQ(a.Name(0, &folder), "song.txt");
  EXPECT_FALSE(folder);
  EXPECT_EQ(a.Extract("notes.txt", "", dir.Path("out1/")), 0) << a.LastError();
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("out1/notes.txt")), std::string(5000, 'n'));
  // A password in the call goes before the one given to Open, so this fails although the archive
  // holds the right one.
  EXPECT_NE(a.Extract("song.txt", "wrong", dir.Path("out1")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out1/song.txt")));
  EXPECT_EQ(a.Extract("nothing.txt", "", dir.Path("out1")), Archive::kNoSuchEntry);

  // Both kinds of our own, read back by us; ZipCrypto also by unzip and Python.
  for (Encryption e : {Encryption::Aes256, Encryption::ZipCrypto}) {
    std::string path = dir.Path(e == Encryption::Aes256 ? "aes.zip" : "zc.zip");
    Archive w;
    ASSERT_TRUE(w.Create(path, "pa55", e));
    ASSERT_TRUE(w.Add(dir.Path("src/song.txt")));
    // The failed Add leaves the archive usable: Write succeeds and one entry is counted.
    EXPECT_FALSE(w.Add(dir.Path("src/missing.txt")));
    ASSERT_TRUE(w.Write()) << w.LastError();
    Archive r;
    ASSERT_TRUE(r.Open(path, "pa55"));
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Extract("song.txt", "", dir.Path("out2")), 0) << r.LastError();
    EXPECT_EQ(tb::testing::ReadBytes(dir.Path("out2/song.txt")), "la la la");
    Archive bad;
    // Open accepts a wrong password, as only reading an entry tries it.
    ASSERT_TRUE(bad.Open(path, "nope"));
    EXPECT_EQ(bad.Extract("song.txt", "", dir.Path("out3")), Archive::kReadFailed);
  }
  // Only the ZipCrypto archive goes to these tools, since Python's zipfile cannot decrypt AES
  // entries.
  EXPECT_EQ(Shell("unzip -P pa55 -t " + dir.Path("zc.zip")), 0);
  EXPECT_EQ(Shell("/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                  "assert z.read('song.txt', pwd=b'pa55')==b'la la la'\" " + dir.Path("zc.zip")),
            0);
}

TEST(Archive, HostileNamesAndFolderEntries) {
  tb::testing::TempFolder dir;
  ASSERT_EQ(Shell("/usr/bin/python3 -c \"import zipfile; z=zipfile.ZipFile('" + dir.Path("h.zip") +
                  "','w'); z.writestr('../../up.txt','x'); z.writestr('d/',''); z.writestr('link/in.txt','y'); z.close()\""),
            0);
  std::filesystem::create_directories(dir.Path("out"));
  std::filesystem::create_directories(dir.Path("away"));
  // Following this link would put `link/in.txt` into `away`, outside `out`.
  std::filesystem::create_directory_symlink(dir.Path("away"), dir.Path("out/link"));
  Archive a;
  ASSERT_TRUE(a.Open(dir.Path("h.zip"), ""));
  bool folder = false;
  EXPECT_EQ(a.Name(1, &folder), "d/");
  EXPECT_TRUE(folder);
  EXPECT_EQ(a.Extract("../../up.txt", "", dir.Path("out")), 0);
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("out/_/_/up.txt")), "x");
  EXPECT_EQ(a.Extract("link/in.txt", "", dir.Path("out")), Archive::kUnsafeName);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("away")));
  a.Close();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Extract("d/", "", dir.Path("out")), Archive::kNotOpen);
}

TEST(Archive, ExtractionNeverFollowsALinkAtTheTarget) {
  tb::testing::TempFolder dir;
  ASSERT_EQ(Shell("/usr/bin/python3 -c \"import zipfile; z=zipfile.ZipFile('" + dir.Path("l.zip") +
                  "','w'); z.writestr('song.txt','from the archive'); z.close()\""),
            0);
  tb::testing::WriteBytes(dir.Path("victim.txt"), "keep me");
  std::filesystem::create_directories(dir.Path("out"));
  std::filesystem::create_symlink(dir.Path("victim.txt"), dir.Path("out/song.txt"));
  Archive a;
  ASSERT_TRUE(a.Open(dir.Path("l.zip"), ""));
  // Commit replaces the link itself; writing through it would have changed `victim.txt`.
  EXPECT_EQ(a.Extract("song.txt", "", dir.Path("out")), 0) << a.LastError();
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("victim.txt")), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Path("out/song.txt")));
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("out/song.txt")), "from the archive");
}

// Patches a 32-bit field of the one entry's directory record (offset from its signature).
void PatchDirectory(const std::string& path, size_t field, uint32_t value) {
  std::string z = tb::testing::ReadBytes(path);
  // The directory follows the entry data, so the search from the end finds its record.
  size_t at = z.rfind("PK\x01\x02");
  // Low byte first, as ZIP stores numbers: 0x12345678 becomes 78 56 34 12.
  for (int k = 0; k < 4; ++k) z[at + field + k] = static_cast<char>(value >> (8 * k));
  std::ofstream(path, std::ios::binary) << z;
}

TEST(Archive, DamagedOrOversizedEntriesReplaceNothing) {
  tb::testing::TempFolder dir;
  struct Case { const char* what; size_t field; uint32_t value; int32_t result; };
  // Fields of the directory record: CRC at 16, uncompressed size at 24.
  for (const Case& c : {Case{"crc", 16, 0x12345678, Archive::kReadFailed},
                        Case{"size below the data", 24, 10, Archive::kReadFailed},
                        Case{"size above the data", 24, 100001, Archive::kReadFailed},
                        Case{"size past the ratio", 24, 0xFFFFFFF0, Archive::kTooLarge}}) {
    // The data stays 100000 bytes long whatever the record says. A declared 10 is passed by the
    // first bytes read, 100001 is one more than ever comes, and 0xFFFFFFF0, close to 4 GiB, is
    // refused from the sizes alone.
    SCOPED_TRACE(c.what);
    const std::string zip = dir.Path(std::string(c.what) + ".zip");
    ASSERT_EQ(Shell("/usr/bin/python3 -c \"import zipfile; z=zipfile.ZipFile('" + zip +
                    "','w',zipfile.ZIP_DEFLATED); z.writestr('b.txt','B'*100000); z.close()\""),
              0);
    PatchDirectory(zip, c.field, c.value);
    const std::string out = dir.Path(std::string("out-") + c.what);
    tb::testing::WriteBytes(out + "/b.txt", "old");
    Archive a;
    ASSERT_TRUE(a.Open(zip, ""));
    EXPECT_EQ(a.Extract("b.txt", "", out), c.result) << a.LastError();
    EXPECT_EQ(tb::testing::ReadBytes(out + "/b.txt"), "old");
    // The old file is the only one left, so no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
  }
  {  // a method libzip does not read: reported as such, nothing written
    const std::string zip = dir.Path("m.zip");
    ASSERT_EQ(Shell("/usr/bin/python3 -c \"import zipfile; z=zipfile.ZipFile('" + zip +
                    "','w'); z.writestr('m.txt','data'); z.close()\""),
              0);
    std::string z = tb::testing::ReadBytes(zip);
    z[z.rfind("PK\x01\x02") + 10] = 97;  // the method in the directory record
    z[8] = 97;                           // and in the local header
    std::ofstream(zip, std::ios::binary) << z;
    Archive a;
    // Open reads the directory only, so the unknown method first matters when the entry is opened.
    ASSERT_TRUE(a.Open(zip, ""));
    EXPECT_EQ(a.Extract("m.txt", "", dir.Path("m")), Archive::kReadFailed);
    EXPECT_NE(a.LastError().find("not supported"), std::string::npos) << a.LastError();
    EXPECT_FALSE(std::filesystem::exists(dir.Path("m/m.txt")));
  }
  // A lower ratio or total refuses what the defaults let through.
  ASSERT_EQ(Shell("/usr/bin/python3 -c \"import zipfile; z=zipfile.ZipFile('" + dir.Path("z.zip") +
                  "','w',zipfile.ZIP_DEFLATED); z.writestr('zeros.bin',bytes(200000)); z.close()\""),
            0);
  Archive a;
  ASSERT_TRUE(a.Open(dir.Path("z.zip"), ""));
  EXPECT_EQ(a.Extract("zeros.bin", "", dir.Path("z1")), 0) << a.LastError();
  // The first limits keep the total high and lower the ratio to 100, which 200000 zero bytes far
  // exceed once deflated. The second keep the ratio at 1032 and allow 199999 bytes, one fewer than
  // the entry holds.
  for (ExtractLimits limits : {ExtractLimits{100, int64_t{1} << 40, 1 << 30, 0},
                               ExtractLimits{1032, 199999, 1 << 30, 0}}) {
    UseExtractLimits(&limits);
    EXPECT_EQ(a.Extract("zeros.bin", "", dir.Path("z2")), Archive::kTooLarge);
    // `limits` ends with this pass of the loop, and the pointer to it must not outlive it.
    UseExtractLimits(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("z2/zeros.bin")));
  }
}

TEST(Archive, AnEntryReadIntoMemoryIsWholeOrNothing) {
  tb::testing::TempFolder dir;
  tb::testing::WriteBytes(dir.Path("src/bank.dat"), std::string(300000, 'b') + "end");
  ASSERT_EQ(Shell("cd " + dir.path() + "/src && printf '1.10' | zip -q -z -P k7secret ../bank.zip bank.dat"), 0);
  Archive a;
  // The comment needs no password, and ReadEntry takes one per call.
  ASSERT_TRUE(a.Open(dir.Path("bank.zip"), ""));
  EXPECT_EQ(a.Comment(), "1.10");
  std::string data = "stale";
  EXPECT_EQ(a.ReadEntry("bank.dat", "k7secret", &data), 0) << a.LastError();
  EXPECT_EQ(data, std::string(300000, 'b') + "end");
  EXPECT_EQ(a.ReadEntry("bank.dat", "wrong", &data), Archive::kReadFailed);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(a.ReadEntry("other.dat", "k7secret", &data), Archive::kNoSuchEntry);
  // The memory bound refuses before anything is read.
  ExtractLimits small{100, int64_t{1} << 40, 1000, 0};
  UseExtractLimits(&small);
  EXPECT_EQ(a.ReadEntry("bank.dat", "k7secret", &data), Archive::kTooLarge);
  UseExtractLimits(nullptr);
  EXPECT_TRUE(data.empty());
  Archive closed;
  EXPECT_EQ(closed.ReadEntry("bank.dat", "", &data), Archive::kNotOpen);
  EXPECT_EQ(closed.Comment(), "");
}

TEST(ArchiveLimits, BoundHoldsInsteadOfOverflowing) {
  const auto bound = [](int64_t compressed, int64_t ratio, int64_t small) {
    return EntryOutputBound(compressed, {.InflateRatio = ratio, .SmallEntryBytes = small});
  };
  // 2^62 * 1032 does not fit in 64 bits; INT64_MAX * 1 does, but leaves no room for the 1024 added
  // to it. Both give the largest value instead of wrapping round to a small one.
  EXPECT_EQ(bound(int64_t{1} << 62, 1032, 0), INT64_MAX);
  EXPECT_EQ(bound(INT64_MAX, 1, 0), INT64_MAX);
  // 10 * 1032 + 1024 = 11344, and no compressed bytes still allow 1024. With a ratio of 100 the 10
  // bytes give 2024, so the small-entry value of 5000 wins.
  EXPECT_EQ(bound(10, 1032, 0), 11344);
  EXPECT_EQ(bound(0, 1032, 0), 1024);
  EXPECT_EQ(bound(10, 100, 5000), 5000);
  EXPECT_EQ(bound(1 << 20, 100, 5000), (int64_t{100} << 20) + 1024);
}

// A new archive takes the old one's place only once written; until then, and when the write
// fails, the folder holds what it held.
TEST(Archive, ANewArchiveReplacesTheOldOnlyWhenWritten) {
  tb::testing::TempFolder dir;
  tb::testing::WriteBytes(dir.Path("song.txt"), "la la la");
  tb::testing::WriteBytes(dir.Path("old.zip"), "the old archive");
  Archive w;
  ASSERT_TRUE(w.Create(dir.Path("old.zip"), ""));
  ASSERT_TRUE(w.Add(dir.Path("song.txt")));
  // Closing without Write gives the creation up. The old bytes are not even a ZIP archive, and
  // Create and Add succeeded all the same, as they never read them.
  w.Close();
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("old.zip")), "the old archive");
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
  };
  EXPECT_EQ(entries(), 2);

  ASSERT_TRUE(w.Create(dir.Path("old.zip"), ""));
  ASSERT_TRUE(w.Add(dir.Path("song.txt")));
  ASSERT_TRUE(w.Write()) << w.LastError();
  Archive r;
  ASSERT_TRUE(r.Open(dir.Path("old.zip"), ""));
  EXPECT_EQ(r.Count(), 1);
  EXPECT_EQ(entries(), 2);

  // The folder `nowhere` does not exist, yet Create and Add succeed, because the temporary file is
  // first made when Write runs.
  ASSERT_TRUE(w.Create(dir.Path("nowhere/new.zip"), ""));
  ASSERT_TRUE(w.Add(dir.Path("song.txt")));
  EXPECT_FALSE(w.Write());
  EXPECT_NE(w.LastError().find("No such file"), std::string::npos) << w.LastError();
  EXPECT_EQ(entries(), 2);
}

}  // namespace
}  // namespace tb::archive
