/*
 * Checks the reader against archives made by two other writers, the zip command run through the
 * shell and libzip behind Archive. The first test reads the same payload back from each kind; the
 * second alters a good archive or asks for the wrong thing and expects the matching result. Each
 * test builds its own Fixture, whose temporary folder holds the source files and the archives. The
 * zip command has to be installed.
 */
#include "platform/archive/zipcrypto_member.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/archive/archive.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::archive {
namespace {

// Gives 0 only when every command of an "&&" chain succeeded.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Some 300 kB that pack, over several of the reader's chunks.
std::string Payload() {
  std::string s;
  // The fixed start value gives the same text on every run. Seven letters carry about 2.8 bits
  // each, so some 105 kB remain after packing, more than one chunk of 64 kB.
  for (uint32_t i = 0, x = 1; i < 300000; ++i, x = x * 1103515245 + 12345) s += char('a' + (x >> 16) % 7);
  return s;
}

struct Fixture {
  tb::testing::TempFolder dir;
  std::string payload = Payload();
  Fixture() {
    tb::testing::WriteBytes(dir.Path("src/bank.dat"), payload);
    tb::testing::WriteBytes(dir.Path("src/other.txt"), "other");
    tb::testing::WriteBytes(dir.Path("comment"), "2.0\n");
  }
  // An archive by Info-ZIP's zip with those options, holding both files, commented "2.0".
  std::string InfoZip(const std::string& name, const std::string& options) {
    const std::string path = dir.Path(name);
    // other.txt goes in first, so finding bank.dat means stepping over a directory record.
    EXPECT_EQ(Shell("cd " + dir.Path("src") + " && zip -q " + options + " " + path + " other.txt bank.dat && zip -q -z " +
                    path + " < " + dir.Path("comment")),
              0);
    return path;
  }
  // Holds bank.dat alone and sets no comment, hence the empty one expected below.
  std::string Libzip(const std::string& name, Encryption encryption) {
    Archive a;
    EXPECT_TRUE(a.Create(dir.Path(name), "k7secret", encryption));
    EXPECT_TRUE(a.Add(dir.Path("src/bank.dat")));
    EXPECT_TRUE(a.Write());
    return dir.Path(name);
  }
};

TEST(ZipCryptoMember, ReadsWhatLibzipAndInfoZipWrite) {
  Fixture f;
  struct Case { const char* what; std::string path; const char* comment; };
  for (const Case& c : {Case{"deflated", f.InfoZip("deflated.zip", "-P k7secret"), "2.0"},
                        Case{"stored", f.InfoZip("stored.zip", "-0 -P k7secret"), "2.0"},
                        Case{"plain, any password", f.InfoZip("plain.zip", ""), "2.0"},
                        Case{"libzip's, its CRC after the data", f.Libzip("libzip.zip", Encryption::ZipCrypto), ""}}) {
    std::string data, comment;
    ASSERT_EQ(ReadZipCryptoMember(c.path, "bank.dat", "k7secret", &data, &comment), MemberRead::kRead) << c.what;
    // Compared outside EXPECT_EQ, which would print both texts of 300 kB on a failure.
    EXPECT_TRUE(data == f.payload) << c.what;
    EXPECT_EQ(comment, c.comment) << c.what;
  }
}

TEST(ZipCryptoMember, RefusesWhatDoesNotMatchAndLeavesOtherKindsToLibzip) {
  Fixture f;
  const std::string good = f.InfoZip("good.zip", "-P k7secret");
  const std::string bytes = tb::testing::ReadBytes(good);
  std::string damaged = bytes;
  // The first "bank.dat" is the name in the local header. 8 skips the name and 12 the cipher's
  // header; 1000 more lands in the data even if an extra field lies between. The password check
  // still passes, so the failure must come from inflating or from the CRC.
  damaged[damaged.find("bank.dat") + 8 + 12 + 1000] ^= 0x40;  // inside the packed data
  tb::testing::WriteBytes(f.dir.Path("damaged.zip"), damaged);
  // The first half has lost the end record, which stands last in the file.
  tb::testing::WriteBytes(f.dir.Path("cut.zip"), bytes.substr(0, bytes.size() / 2));
  // An end record that claims a directory of nearly 4 GB in a file of some kilobytes.
  std::string huge = bytes;
  const size_t end = huge.rfind(std::string("PK\x05\x06", 4));
  // The directory size lies 12 bytes into the end record, low byte first, and becomes 0xFFFFFFF0.
  // One of 0xFFFFFFFF would be taken for Zip64 and give kNotHandled instead.
  for (size_t i = 0; i < 4; ++i) huge[end + 12 + i] = char(i == 0 ? 0xF0 : 0xFF);
  tb::testing::WriteBytes(f.dir.Path("huge.zip"), huge);
  struct Case { const char* what; std::string path, member, password; MemberRead read; };
  for (const Case& c : {Case{"wrong password", good, "bank.dat", "other", MemberRead::kFailed},
                        Case{"no such member", good, "none.dat", "k7secret", MemberRead::kFailed},
                        Case{"no such file", f.dir.Path("none.zip"), "bank.dat", "k7secret", MemberRead::kFailed},
                        Case{"damaged data", f.dir.Path("damaged.zip"), "bank.dat", "k7secret", MemberRead::kFailed},
                        Case{"cut short", f.dir.Path("cut.zip"), "bank.dat", "k7secret", MemberRead::kFailed},
                        Case{"a directory past the end", f.dir.Path("huge.zip"), "bank.dat", "k7secret", MemberRead::kFailed},
                        Case{"not an archive", f.dir.Path("src/other.txt"), "bank.dat", "k7secret", MemberRead::kFailed},
                        Case{"AES", f.Libzip("aes.zip", Encryption::Aes256), "bank.dat", "k7secret",
                             MemberRead::kNotHandled}}) {
    // The old text shows that data is emptied on each of these paths, even when the file does not
    // exist.
    std::string data = "old", comment = "old";
    EXPECT_EQ(ReadZipCryptoMember(c.path, c.member, c.password, &data, &comment), c.read) << c.what;
    EXPECT_EQ(data, "") << c.what;
  }
}

}  // namespace
}  // namespace tb::archive
