// Our own Jet 3 and Jet 4 files (scripts/make_jet_fixture.py), read through libmdb.
#include "platform/dao/jet_reader.h"

#include <gtest/gtest.h>

#include "platform/dao/dao_value.h"
#include "testing/temp_folder.h"

namespace tb::dao {
namespace {

std::string Fixture(const std::string& name) { return std::string(TB_SOURCE_DIR) + "/platform/dao/testdata/" + name; }

TEST(JetReaderTest, Jet3RowsByPositionWithTheirBytes) {
  const JetReader reader(Fixture("old.tb47"));
  // The table is asked for as TBLSONGS here and as tblSongs below, so both lookups have to ignore
  // case.
  ASSERT_TRUE(reader.HasTable("TBLSONGS"));
  const JetTable t = reader.ReadTable("tblSongs");
  EXPECT_TRUE(t.textBytes);
  ASSERT_EQ(t.columns.size(), 23u);
  EXPECT_EQ(t.IndexOf("TEXT_LOCATORS"), 22);
  // The rows are indexed without a bounds check from here on, so a wrong count has to end the test
  // first.
  ASSERT_EQ(t.rows.size(), 2u);
  const auto& row = t.rows[0];
  EXPECT_EQ(row[1], "1");
  EXPECT_EQ(row[3], "/songs/Hit.mid");
  EXPECT_EQ(row[9], "-2");
  EXPECT_EQ(row[15].size(), 48u) << "a per-channel text keeps its NUL bytes";
  // The explicit length 4 keeps the closing NUL in the expected text; built from the literal
  // alone, it would stop after three bytes, and the one below, which starts with NUL, would be
  // empty.
  EXPECT_EQ(row[15].substr(0, 4), std::string("\x7F\x7E\x05\x00", 4));
  EXPECT_EQ(row[16].substr(0, 4), std::string("\x00\x7F\xC8\x20", 4));
  EXPECT_EQ(row[10], "");  // Null
  EXPECT_EQ(t.rows[1][1], "36");
}

TEST(JetReaderTest, Jet4TextsAsUtf8) {
  const JetReader reader(Fixture("old.tb5db"));
  const JetTable t = reader.ReadTable("Songs");
  EXPECT_FALSE(t.textBytes);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[1][t.IndexOf("Title")], "Mp3 \u00e9t\u00e9");
  EXPECT_EQ(t.rows[2][t.IndexOf("Tempo")], "97.5");
  EXPECT_FALSE(reader.HasTable("Locatori"));
  try {
    reader.ReadTable("Locatori");
    // Reached only when ReadTable returns: a missing table has to raise, not give an empty
    // JetTable.
    ADD_FAILURE();
  } catch (const DaoError& e) {
    EXPECT_EQ(e.number, kTableNotFound);
  }
  // at() throws on a missing row or column, so a short result fails the test instead of reading
  // past the end.
  EXPECT_EQ(JetReader(Fixture("old.tb5pro")).ReadTable("Locatori").rows.at(0).at(1), "1500");
}

TEST(JetReaderTest, WhatIsNoJetDatabaseIsRefused) {
  testing::TempFolder dir;
  // No bytes at all, a short text, and 8192 zero bytes, so that length alone does not make a file
  // pass.
  for (const std::string& bytes : {std::string(), std::string("a text file\r\n"), std::string(8192, '\0')}) {
    try {
      JetReader(dir.Write("x.tb47", bytes));
      ADD_FAILURE() << bytes.size();
    } catch (const DaoError& e) {
      EXPECT_EQ(e.number, kUnrecognizedFormat);
    }
  }
  try {
    JetReader(dir.Path("missing.tb47"));
    ADD_FAILURE();
  } catch (const DaoError& e) {
    EXPECT_EQ(e.number, kFileNotFound);
  }
}

}  // namespace
}  // namespace tb::dao
