/*
 * Checks the error log by writing entries into a temporary history folder and comparing the file
 * as a whole. The time of an entry cannot be known beforehand, so patterns stand in for the
 * stamps. Covered are the order of entries, a torn last line, number 0 and a folder that cannot be
 * used.
 */
#include "core/error_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/named_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ErrorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    tb::Paths().HistoryFolderPath = dir_.path();
  }
  // The paths are shared by the whole process, so the temporary folder must not stay set for later
  // tests.
  void TearDown() override { tb::Paths().reset(); }
  std::string Log() const { return tb::testing::ReadBytes(log_); }

  // Has to stand before log_: members are set up in the order of their declaration, and log_ asks
  // dir_ for its path.
  tb::testing::TempFolder dir_{"tb_error_log"};
  const std::string log_ = dir_.Path("error_log.txt");
};

TEST_F(ErrorLog, NothingPendingLeavesTheFileAlone) {
  tb::LogError({}, "LoadFileGeneric()");
  EXPECT_FALSE(fs::exists(log_));
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // log is read. Binary mode keeps the line ends as written.
  std::ofstream(log_, std::ios::binary) << "earlier\r\n";
  // Number 0 decides alone, even with the other fields filled.
  tb::LogError({0, "ignored", "x", 5}, "Tcpw.Tmainproc");
  EXPECT_EQ(Log(), "earlier\r\n");
}

TEST_F(ErrorLog, EntriesAreAppendedOldestFirst) {
  std::ofstream(log_, std::ios::binary) << "earlier\r\n";
  tb::LogError({53, "File not found", "LoadFileGeneric", 2}, "LoadFileGeneric()");
  tb::LogError({-2147221504, "Bad JSON", "JsonBag.Parse", 0}, "");

  const std::string dashes(50, '-');
  const std::string stamp = R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)";
  const std::regex want(
      "earlier\r\n" +
      stamp + " - Error: 53\r\nDescription: File not found\r\nLastDllError: 2\r\n"
              "Source: LoadFileGeneric\r\nExtraInfo: LoadFileGeneric\\(\\)\r\n" + dashes + "\r\n" +
      stamp + " - Error: -2147221504\r\nDescription: Bad JSON\r\nLastDllError: 0\r\n"
              "Source: JsonBag.Parse\r\nExtraInfo: \r\n" + dashes + "\r\n");
  // The pattern has to match the whole file, so an extra or missing byte between entries fails
  // too.
  EXPECT_TRUE(std::regex_match(Log(), want)) << Log();
}

TEST_F(ErrorLog, AnEntryAfterATornLineStartsOnANewLine) {
  std::ofstream(log_, std::ios::binary) << "12/03/2024 10:00:00 - Err";
  // The last byte is "r" and not a line feed, so the entry keeps its leading line break.
  tb::LogError({53, "File not found", "LoadFileGeneric", 2}, "x");
  const std::regex want(R"(12/03/2024 10:00:00 - Err\r\n\d\d/\d\d/\d{4} \d\d:\d\d:\d\d - Error: 53\r\n[\s\S]*)");
  EXPECT_TRUE(std::regex_match(Log(), want)) << Log();
}

TEST_F(ErrorLog, AnUnwritableLogDropsTheEntryQuietly) {
  // The folder cannot be opened for the lock, so the writer returns before it creates anything.
  tb::Paths().HistoryFolderPath = dir_.Path("missing");
  EXPECT_NO_THROW(tb::LogError({5, "d", "s", 0}, "x"));
  EXPECT_FALSE(fs::exists(dir_.Path("missing")));
  // An empty path ends the call before an entry is built.
  tb::Paths().HistoryFolderPath.clear();
  EXPECT_NO_THROW(tb::LogError({5, "d", "s", 0}, "x"));
}

}  // namespace
