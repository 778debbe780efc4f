#include "platform/dao/text_fold.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dao/database.h"
#include "platform/os/test_support.h"

namespace tb::dao {
namespace {

TEST(TextFold, FoldsCaseAndLatinAccents) {
  struct Case { const char* text; const char* want; };
  for (auto c : {Case{"ÉTÉ", "ete"}, Case{"été", "ete"}, Case{"Ça Ñandú", "ca nandu"},
                 Case{"ŠŽŒÿŸ", "szœyy"}, Case{"Łódź", "lodz"}, Case{"ΑΒΓ абв", "αβγ абв"},
                 Case{"ЁЖ", "ёж"}, Case{"ß×÷", "ß×÷"}, Case{"a\xff" "b", "a\xff" "b"}}) {
    EXPECT_EQ(FoldText(c.text), c.want) << c.text;
  }
}

class FoldedQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::Create(dir.Path("t.db"));
    db->ExecuteScript("CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255) COLLATE TBFOLD)");
    for (const char* t : {"été", "Etude", "l'amour", "100% live", "Ночь", "zebra", "Apple"}) {
      db->Execute("INSERT INTO Songs (Title) VALUES (?1)", {Value(t)});
    }
    db->Execute("INSERT INTO Songs (Title) VALUES (?1)", {Value(std::string("nul\0byte", 8))});
  }
  std::vector<std::string> Titles(const std::string& where, std::vector<Value> params) {
    std::vector<std::string> out;
    Recordset rs = db->OpenRecordset("SELECT Title FROM Songs " + where, params);
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Fields("Title").AsText());
    return out;
  }
  os::testing::TempFolder dir{"tb_dao_fold"};
  std::shared_ptr<Database> db;
};

TEST_F(FoldedQueries, EqualityAndLikeIgnoreCaseAndAccents) {
  EXPECT_EQ(Titles("WHERE Title = ?1", {Value("ÉTÉ")}), std::vector<std::string>{"été"});
  EXPECT_EQ(Titles("WHERE Title LIKE ?1 ORDER BY ID", {Value("E%")}),
            (std::vector<std::string>{"été", "Etude"}));
  EXPECT_EQ(Titles("WHERE Title LIKE ?1", {Value("НОЧЬ")}), std::vector<std::string>{"Ночь"});
  EXPECT_EQ(Titles("WHERE Title LIKE ?1", {Value("_'AMOUR")}), std::vector<std::string>{"l'amour"});
}

TEST_F(FoldedQueries, EscapedPercentAndNulStayLiteral) {
  EXPECT_EQ(Titles("WHERE Title LIKE ?1 ESCAPE '!'", {Value("%!%%")}),
            std::vector<std::string>{"100% live"});
  EXPECT_TRUE(Titles("WHERE Title LIKE ?1 ESCAPE '!'", {Value("!%%")}).empty());
  EXPECT_EQ(Titles("WHERE Title = ?1", {Value(std::string("NUL\0BYTE", 8))}),
            std::vector<std::string>{std::string("nul\0byte", 8)});
}

TEST_F(FoldedQueries, SortsWithoutRegardToCase) {
  db->Execute("DELETE FROM Songs WHERE Title LIKE '%byte' OR Title LIKE 'Н%'");
  EXPECT_EQ(Titles("ORDER BY Title", {}),
            (std::vector<std::string>{"100% live", "Apple", "été", "Etude", "l'amour", "zebra"}));
}

}  // namespace
}  // namespace tb::dao
