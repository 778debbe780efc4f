/*
 * Checks the folding at two levels: FoldText directly, then the TBFOLD collation and the LIKE
 * replacement through SQL on a real database. The fixture builds a fresh Songs table for each
 * test, and Titles runs a WHERE or ORDER BY clause against it, so the column's own collation
 * decides the result. Later tests compare bound values without the table, and one sets our LIKE
 * against the built-in one on a second, plain SQLite connection.
 */
#include "platform/dao/text_fold.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/dao/database.h"
#include "testing/temp_folder.h"

namespace tb::dao {
namespace {

TEST(TextFold, FoldsCaseAndLatinAccents) {
  struct Case { const char* text; const char* want; };
  // Œ has no base letter and becomes its small form, one code point on; Ё (U+0401) lies outside
  // the main Cyrillic range and moves by 80 to U+0451. The byte FF is no UTF-8 and comes back
  // unchanged; its literal is split because "\xffb" would read the b as another hex digit.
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
    // The column names TBFOLD, so the connection that Create returns must already have the
    // collation registered.
    db->ExecuteScript("CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255) COLLATE TBFOLD)");
    for (const char* t : {"été", "Etude", "l'amour", "100% live", "Ночь", "zebra", "Apple"}) {
      db->Execute("INSERT INTO Songs (Title) VALUES (?1)", {Value(t)});
    }
    // The length 8 counts the NUL and the four letters after it; a plain literal would store only
    // "nul".
    db->Execute("INSERT INTO Songs (Title) VALUES (?1)", {Value(std::string("nul\0byte", 8))});
  }
  std::vector<std::string> Titles(const std::string& where, std::vector<Value> params) {
    std::vector<std::string> out;
    Recordset rs = db->OpenRecordset("SELECT Title FROM Songs " + where, params);
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Fields("Title").AsText());
    return out;
  }
  // Declared before db, so it is destroyed after it: the fixture lets go of the database before
  // the folder that holds its file.
  tb::testing::TempFolder dir{"tb_dao_fold"};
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
  // With '!' as escape the pattern becomes three steps: any run, a literal percent sign, any run.
  // Without the leading run, as in the next check, the title would have to begin with the percent
  // sign, and none does.
  EXPECT_EQ(Titles("WHERE Title LIKE ?1 ESCAPE '!'", {Value("%!%%")}),
            std::vector<std::string>{"100% live"});
  EXPECT_TRUE(Titles("WHERE Title LIKE ?1 ESCAPE '!'", {Value("!%%")}).empty());
  EXPECT_EQ(Titles("WHERE Title = ?1", {Value(std::string("NUL\0BYTE", 8))}),
            std::vector<std::string>{std::string("nul\0byte", 8)});
}

TEST_F(FoldedQueries, SortsWithoutRegardToCase) {
  // Takes out the NUL and Cyrillic titles, which leaves six. Among them "été" comes before "Etude"
  // because their keys "ete" and "etude" first differ at e against u.
  db->Execute("DELETE FROM Songs WHERE Title LIKE '%byte' OR Title LIKE 'Н%'");
  EXPECT_EQ(Titles("ORDER BY Title", {}),
            (std::vector<std::string>{"100% live", "Apple", "été", "Etude", "l'amour", "zebra"}));
}


// Texts that share their start, or differ only inside one character, compare by their
// folded characters; a byte that is no UTF-8 sorts before every character.
TEST_F(FoldedQueries, ComparesTextsThatShareTheirStart) {
  struct Case { std::string a, b; int want; };
  // For é against è the bytes first differ at index 3, inside a character, so the comparison steps
  // back to index 2 and decodes both whole: each folds to e, giving 0. The lone C3 decodes to
  // -195, below any real character, hence -1.
  for (const Case& c : {Case{"Song title number 12", "SONG TITLE NUMBER 12", 0},
                        Case{"Song title number 12", "SONG TITLE NUMBER 13", -1},
                        Case{"ab\xC3\xA9", "ab\xC3\xA8", 0},                // é and è share their first byte
                        Case{"ab\xC3\xA9z", "AB\xC3\x89Y", 1},
                        Case{"x\xC3y", "x\xC3\xA9", -1},                     // a lone lead byte
                        Case{"ab\xE2\x82", "ab\xE2\x82\xAC", -1},           // cut off before its end
                        Case{"Zo\xC3\xAB", "zoe", 0}, Case{"abc", "ABCD", -1}, Case{"abd", "ABC", 1}}) {
    // Bound values have no column to take a collation from, so each comparison names TBFOLD
    // itself.
    Recordset rs = db->OpenRecordset(
        "SELECT CASE WHEN ?1 = ?2 COLLATE TBFOLD THEN 0 WHEN ?1 < ?2 COLLATE TBFOLD THEN -1 ELSE 1 END AS c",
        {Value(c.a), Value(c.b)});
    EXPECT_EQ(rs.Fields("c").AsLong(), c.want) << c.a << " / " << c.b;
  }
}


// The matcher agrees with SQLite's own LIKE (which folds ASCII case only) on every ASCII
// pattern, "%" "_" and escapes mixed in every order.
TEST_F(FoldedQueries, LikeAgreesWithSqliteOnAsciiPatterns) {
  // Opened directly through SQLite, without our folding, so its LIKE is still the built-in one.
  sqlite3* plain = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &plain), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT ?1 LIKE ?2 ESCAPE '!'", -1, &stmt, nullptr), SQLITE_OK);
  auto builtin = [&](const std::string& text, const std::string& pattern) {
    sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, pattern.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    const int r = sqlite3_column_int(stmt, 0);
    // A stepped statement refuses new bindings until it is reset, and the next call binds again.
    sqlite3_reset(stmt);
    return r;
  };
  // The fixed seed repeats the same texts and patterns on each run, so a failure can be
  // reproduced.
  std::mt19937 rng(7);
  auto pick = [&](const char* alphabet, size_t max) {
    std::string out(std::uniform_int_distribution<size_t>(0, max)(rng), ' ');
    const size_t n = std::strlen(alphabet);
    for (char& c : out) c = alphabet[std::uniform_int_distribution<size_t>(0, n - 1)(rng)];
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string text = pick("abA%_!", 8);
    std::string pattern = pick("aBb%%__!", 7);
    // SQLite refuses a lone escape at the end; ours takes it literally (below).
    size_t k = 0;
    while (k < pattern.size()) k += pattern[k] == '!' ? 2 : 1;
    // k jumps two places at an escape, so it passes the end only when the last escape has nothing
    // to protect: "a!" gives 3 and loses its "!", while "!!" gives 2 and stays.
    if (k > pattern.size()) pattern.pop_back();
    const Value ours = db->Scalar("SELECT ?1 LIKE ?2 ESCAPE '!'", {Value(text), Value(pattern)});
    ASSERT_EQ(ours.AsLong(), builtin(text, pattern)) << "'" << text << "' LIKE '" << pattern << "'";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(plain);
}

TEST_F(FoldedQueries, LikeFoldsAccentsAndKeepsItsEdges) {
  struct Case { const char* text; const char* pattern; const char* escape; int want; };
  // In the last row but one the escape É and the é of the pattern both fold to e, so the percent
  // sign after it is literal. In the last row the escape is "%" itself and is tested before the
  // wildcard, leaving one literal "%" that cannot match the x.
  for (auto c : {Case{"Été indien", "%ETE%", nullptr, 1}, Case{"Ça va", "ca_va", nullptr, 1},
                 Case{"Ça va", "_a va", nullptr, 1}, Case{"naïve", "%I%E", nullptr, 1},
                 Case{"abc!", "abc!", "!", 1}, Case{"abc", "abc!", "!", 0},
                 Case{"ab", "ab%%%", nullptr, 1}, Case{"", "%", nullptr, 1}, Case{"", "_", nullptr, 0},
                 Case{"a_c", "a\\_c", "\\", 1}, Case{"abc", "a\\_c", "\\", 0},
                 Case{"x%", "%é%", "É", 1}, Case{"x%", "%%", "%", 0}}) {
    // Without an escape the two-argument like is called, which is registered separately from the
    // three-argument one.
    const Value got = c.escape
        ? db->Scalar("SELECT ?1 LIKE ?2 ESCAPE ?3", {Value(c.text), Value(c.pattern), Value(c.escape)})
        : db->Scalar("SELECT ?1 LIKE ?2", {Value(c.text), Value(c.pattern)});
    EXPECT_EQ(got.AsLong(), c.want) << "'" << c.text << "' LIKE '" << c.pattern << "'";
  }
}

// Many wildcards against a long title that almost matches: an answer at all, where trying
// every way of placing the wildcards would never finish.
TEST_F(FoldedQueries, ManyWildcardsAgainstALongTitleAnswer) {
  const std::string title(255, 'a');
  std::string pattern;
  // Twelve "%a" take the first twelve letters. The final "%" then moves through the other 243
  // without finding a b, and no earlier "%" is tried again.
  for (int i = 0; i < 12; ++i) pattern += "%a";
  EXPECT_EQ(db->Scalar("SELECT ?1 LIKE ?2", {Value(title), Value(pattern + "%b")}).AsLong(), 0);
  EXPECT_EQ(db->Scalar("SELECT ?1 LIKE ?2", {Value(title), Value(pattern + "%")}).AsLong(), 1);
}

}  // namespace
}  // namespace tb::dao
