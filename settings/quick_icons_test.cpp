/*
 * Checks the quick-icon file byte by byte, and the table after loading, saving, resetting,
 * importing and exporting. The table is a static shared by the whole process, so the fixture
 * empties it around each test. Expected sizes build on 15 full slots of 128 bytes and a 42-byte
 * header for the last record, 1962 bytes when that record has no argument.
 */
#include "settings/quick_icons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/interface_texts.h"
#include "settings/test_support.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {
namespace fs = std::filesystem;
using tb::testing::ReadBytes;
using tb::testing::WriteBytes;

class QuickIcons : public testing::SettingsTest {
 protected:
  // Emptying matters because SetDefaultQuickIcons leaves arguments alone, so one set by an earlier
  // test would otherwise turn up in the next file.
  QuickIcons() { QuickIconTable().fill({}); }
  ~QuickIcons() override { QuickIconTable().fill({}); }
};

TEST_F(QuickIcons, AFirstStartWritesTheDefaultRecords) {
  // Set before loading, as the caption of record 7 is fetched while the defaults are being filled
  // in.
  InterfaceTexts().Set("create_mp3_2_tracks", "Crea MP3+ (2 tracce)");
  LoadQuickIcons();
  const std::string bytes = ReadBytes(QuickIconsPath());
  ASSERT_EQ(bytes.size(), 15u * 128 + 42);  // the file ends with record 15's last byte
  // Code and caption are stored back to back: 3 + 11 letters + 21 spaces = 35 bytes.
  EXPECT_EQ(bytes.substr(0, 35), "PRFPerformance" + std::string(21, ' '));
  EXPECT_EQ(uint8_t(bytes[35]), 0);
  // Four colour bytes and two length bytes. The explicit count of 6 is needed because the string
  // would otherwise end at its first zero byte.
  EXPECT_EQ(bytes.substr(36, 6), std::string("\xE1\xE1\xE1\x00\x00\x00", 6));
  const size_t seven = 7 * 128;
  EXPECT_EQ(bytes.substr(seven, 35), "MP3Crea MP3+ (2 tracce)" + std::string(12, ' '));
  EXPECT_EQ(uint8_t(bytes[seven + 35]), 29);
  // Command 25 is 0x19, followed by red 192, green 254, blue 255 and the unused high byte of the
  // colour.
  EXPECT_EQ(bytes.substr(3 * 128 + 35, 5), std::string("\x19\xC0\xFE\xFF\x00", 5));
  EXPECT_EQ(QuickIconTable()[15].code, "STP");
  EXPECT_EQ(QuickIconTable()[15].caption, "STOP" + std::string(28, ' '));
  EXPECT_EQ(QuickIconTable()[9].colour, 186 + 256 * 162 + 65536 * 204);
}

TEST_F(QuickIcons, RecordsRoundTripWithFixedLengthTexts) {
  SetDefaultQuickIcons();
  auto& table = QuickIconTable();
  table[0].code = "AB";
  table[0].caption = std::string(40, 'c');
  table[1].caption = "short";
  // The accented letter takes two bytes in memory and one in the file, so this covers the
  // conversion both ways.
  table[2].argument = "xdg-open 'Canzone è'";
  table[3].colour = -1;
  table[4].argument = std::string(120, 'a');  // longer than the slot
  table[15].argument = "last";
  SaveQuickIcons();

  table.fill({});
  LoadQuickIcons();
  EXPECT_EQ(table[0].code, "AB ");
  EXPECT_EQ(table[0].caption, std::string(32, 'c'));
  EXPECT_EQ(table[1].caption, "short" + std::string(27, ' '));
  EXPECT_EQ(table[2].argument, "xdg-open 'Canzone è'");
  // All four bytes are FF in the file, which shows that the colour's sign survives the unsigned
  // packing.
  EXPECT_EQ(table[3].colour, -1);
  EXPECT_EQ(table[4].argument, std::string(86, 'a'));
  EXPECT_EQ(table[5].function, 5);
  EXPECT_EQ(table[15].argument, "last");
  // The 4 extra bytes are "last", the argument of record 15; the other arguments lie inside their
  // slots and add nothing.
  EXPECT_EQ(ReadBytes(QuickIconsPath()).size(), 15u * 128 + 42 + 4);
}

TEST_F(QuickIcons, ResettingKeepsTheArguments) {
  auto& table = QuickIconTable();
  table[6].argument = "keep me";
  table[6].caption = "changed";
  SetDefaultQuickIcons();
  EXPECT_EQ(table[6].argument, "keep me");
  EXPECT_EQ(table[6].caption, "Karaoke Monitor" + std::string(17, ' '));
}

TEST_F(QuickIcons, ADamagedFileIsReplacedByTheDefaults) {
  SetDefaultQuickIcons();
  QuickIconTable()[2].argument = "mine";
  SaveQuickIcons();
  std::string bytes = ReadBytes(QuickIconsPath());

  // The second variant keeps the file's size but sets the argument length of record 5 to 0x57 =
  // 87, one byte more than the slot has room for.
  for (const std::string& damaged : {
           bytes.substr(0, 10 * 128),                                  // ends before record 15
           bytes.substr(0, 5 * 128 + 40) + std::string("\x57\x00", 2) + bytes.substr(5 * 128 + 42),
       }) {
    WriteBytes(QuickIconsPath(), damaged);
    QuickIconTable()[0].caption = "edited";
    LoadQuickIcons();
    EXPECT_EQ(QuickIconTable()[0].caption, "Performance" + std::string(21, ' '));
    EXPECT_EQ(ReadBytes(QuickIconsPath()).size(), 15u * 128 + 42);
  }
}

TEST_F(QuickIcons, BytesPastTheLastRecordStay) {
  SetDefaultQuickIcons();
  SaveQuickIcons();
  // With no argument in record 15 the added bytes start right after its header, where the next
  // save must not reach.
  WriteBytes(QuickIconsPath(), ReadBytes(QuickIconsPath()) + std::string(100, 'z'));
  SaveQuickIcons();
  const std::string bytes = ReadBytes(QuickIconsPath());
  EXPECT_EQ(bytes.size(), 15u * 128 + 42 + 100);
  EXPECT_EQ(bytes.back(), 'z');
}

// A bank exported and imported again is the same file, byte for byte (as cmp sees it); a
// damaged one is refused and the set and its file stay.
TEST_F(QuickIcons, BanksExportAndImportWholeAndADamagedOneChangesNothing) {
  testing::TempFolder banks;
  LoadQuickIcons();
  QuickIconTable()[3].code = "ABC";
  QuickIconTable()[3].argument = "/home/me/songs";
  const std::string bank = banks.Path("set.tqb");
  ExportQuickIconBank(bank);
  EXPECT_EQ(ReadBytes(bank), ReadBytes(QuickIconsPath()));

  SetDefaultQuickIcons();
  SaveQuickIcons();
  ImportQuickIconBank(bank);
  EXPECT_EQ(QuickIconTable()[3].argument, "/home/me/songs");
  const std::string again = banks.Path("again.tqb");
  ExportQuickIconBank(again);
  EXPECT_EQ(std::system(("cmp -s '" + bank + "' '" + again + "'").c_str()), 0);

  const std::string before = ReadBytes(QuickIconsPath());
  std::string damaged = before;
  // Offset 35 is the function byte. The record is well formed otherwise, so only the import's
  // range check can refuse it.
  damaged[5 * 128 + 35] = char(31);  // no such command
  // The 700-byte cut leaves records 0 to 5 readable, as record 5 ends at byte 682; the import
  // fails at record 6, which would start at 768.
  for (const std::string& bytes : {damaged, before.substr(0, 700), std::string()}) {
    WriteBytes(banks.Path("bad.tqb"), bytes);
    EXPECT_THROW(ImportQuickIconBank(banks.Path("bad.tqb")), std::runtime_error) << bytes.size();
    EXPECT_EQ(ReadBytes(QuickIconsPath()), before);
    EXPECT_EQ(QuickIconTable()[3].code, "ABC");
  }
  EXPECT_THROW(ImportQuickIconBank(banks.Path("missing.tqb")), std::runtime_error);
}

}  // namespace
}  // namespace tb
