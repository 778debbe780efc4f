#include "songdb/song_search_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dao/database.h"
#include "songdb/grid_query.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr int kGenerated = 100000;

// Words with accents, case, punctuation, other scripts and a byte that is not UTF-8.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> w{
      "Été",     "ETE",     "café",    "CAFÉ",       "Ça va",   "NIÑO",    "niño",    "Ærø",
      "Œuvre",   "straße",  "Ĳssel",   "ΑΒΓ δέλτα",  "Москва",  "МОСКВА",  "rock'n'roll", "50% off",
      "under_score", "back\\slash", "\"quoted\"", "Déjà vu", "naïve", "Łódź", "Ørsted", "\xE9t\xE9",
      "number",  "Number",  "love",    "LOVE",       "amour",   "Amore",   "corazón", "Straße"};
  return w;
}

std::string Generated(int i, int salt) {
  const auto& w = Words();
  const size_t n = w.size();
  const size_t a = size_t(i * 7 + salt) % n, b = size_t(i / 3 + salt * 5) % n, c = size_t(i / 11 + salt) % n;
  return w[a] + " " + w[b] + (i % 4 == 0 ? "-" : " ") + w[c] + " " + std::to_string(i % 5000);
}

std::vector<int64_t> Ids(dao::Database& db, const dbw::SqlQuery& q) {
  std::vector<int64_t> ids;
  db.ForEachRow(q.text, q.params, [&](const dao::RowView& r) {
    ids.push_back(r.Long(0));
    return true;
  });
  return ids;
}

class SongSearchIndexTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("tb_search_index_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    path_ = (folder_ / "TB6.tb6pro").string();
    auto db = dao::Database::Create(path_);
    db->ExecuteScript(
        "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, SongList INTEGER, Title TEXT COLLATE TBFOLD, "
        "Interpreter TEXT COLLATE TBFOLD, Author TEXT COLLATE TBFOLD, File TEXT); BEGIN");
    for (int i = 1; i <= kGenerated; ++i) {
      db->Execute("INSERT INTO Songs (ID, SongList, Title, Interpreter, Author) VALUES (?1, 1, ?2, ?3, ?4)",
                  {dao::Value(int64_t(i)), Generated(i, 0), Generated(i, 3),
                   i % 10 == 0 ? dao::Value() : dao::Value(Generated(i, 9))});
    }
    db->ExecuteScript("COMMIT");
    db->Close();
    StartSongSearchIndex(path_);
    ASSERT_TRUE(WaitForSongSearchIndex());
  }
  static void TearDownTestSuite() {
    StopSongSearchIndex();
    fs::remove_all(folder_);
  }

  // The database window's search without and with the index: the same rows; the index taken.
  void ExpectSameRows(dao::Database& db, const std::string& field, const std::string& typed, bool indexed) {
    const dbw::SearchCondition search{field, typed, false};
    dbw::SqlQuery plain = dbw::SearchConditionSql(search);
    dbw::SqlQuery narrowed = dbw::SearchConditionSql(search, db);
    EXPECT_EQ(narrowed.params.size() == 2, indexed) << typed;
    plain.text = "SELECT ID FROM Songs WHERE " + plain.text + " ORDER BY ID";
    narrowed.text = "SELECT ID FROM Songs WHERE " + narrowed.text + " ORDER BY ID";
    EXPECT_EQ(Ids(db, narrowed), Ids(db, plain)) << field << " " << typed;
  }

  static inline fs::path folder_;
  static inline std::string path_;
};

TEST_F(SongSearchIndexTest, FindsTheRowsOfTheFoldedLikeOnAHundredThousandSongs) {
  auto db = dao::Database::Open(path_, true);
  struct Case {
    const char* field;
    std::string typed;
    bool indexed;
  };
  const std::vector<Case> cases{
      {"Title", "ete", true},          {"Title", "ÉTÉ ", true},         {"Title", "Cafe", true},
      {"Title", "nino ni", true},      {"Title", "aerø", true},        {"Title", "ærø", true},
      {"Title", "œuvre", true},        {"Title", "STRASSE", true},      {"Title", "straße", true},
      {"Title", "москва", true},       {"Title", "δελτα", true},        {"Title", "rock'n'roll", true},
      {"Title", "50% off", true},      {"Title", "under_score", true},  {"Title", "back\\sl", true},
      {"Title", "\"quoted", true},     {"Title", "deja*vu 12", true},   {"Title", "lo?e am", true},
      {"Title", "lodz", true},         {"Title", "\xE9t\xE9", true},    {"Title", "number 4242", true},
      {"Title", "zzzz", true},         {"Title", "é", false},           {"Title", "a*b", false},
      {"Interpreter", "AMORE", true},  {"Interpreter", "ça va", true},  {"Author", "corazon 1", true},
      {"Author", "naive", true},       {"File", "love", false},
  };
  for (const Case& c : cases) ExpectSameRows(*db, c.field, c.typed, c.indexed);
}

TEST_F(SongSearchIndexTest, LiteralRunsResolveEscapesAndSkipShortOnes) {
  struct Case {
    std::string pattern;
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases{
      {"%ÉTÉ%", {"ete"}},
      {"%ab%cdé_fg%", {"cde"}},
      {"%50\\% off%", {"50% off"}},
      {"%a\\_b%", {"a_b"}},
      {"%\\\\x%", {}},
      {"Straße%", {"straße"}},
      {"%\xE9t%", {}},
      {"%\xE9t\xE9%", {"\xEF\xBF\xBDt\xEF\xBF\xBD"}},
      // A NUL, escaped or not, parts the runs: no FTS5 phrase can hold one.
      {std::string("%abc\0def%", 9), {"abc", "def"}},
      {std::string("%xy\\\0yz1%", 9), {"yz1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldedLiteralRuns(c.pattern, '\\'), c.runs) << c.pattern;
}

TEST_F(SongSearchIndexTest, KeepsInStepWithEveryCommittedWrite) {
  auto reader = dao::Database::Open(path_, true);
  auto writer = dao::Database::Open(path_);
  writer->Execute("INSERT INTO Songs (ID, Title, Interpreter) VALUES (?1, 'Xylophône Qwérty', 'Zébulon')",
                  {dao::Value(int64_t(kGenerated + 1))});
  writer->Execute("UPDATE Songs SET Title = 'Qwerty renamed' WHERE ID = 5");
  writer->Execute("DELETE FROM Songs WHERE ID = 6");
  // A rolled back change leaves the index as the songs are.
  writer->ExecuteScript("BEGIN; UPDATE Songs SET Title = 'Qwerty never' WHERE ID = 7; ROLLBACK");
  ExpectSameRows(*reader, "Title", "qwerty", true);
  ExpectSameRows(*reader, "Interpreter", "ZEBULON", true);
  ExpectSameRows(*reader, "Title", Generated(6, 0), true);
  ExpectSameRows(*reader, "Title", Generated(7, 0), true);
  const dbw::SqlQuery q = dbw::SearchConditionSql({"Title", "qwerty", false}, *reader);
  EXPECT_EQ(Ids(*reader, {"SELECT ID FROM Songs WHERE " + q.text + " ORDER BY ID", q.params}),
            (std::vector<int64_t>{5, kGenerated + 1}));

  // A whole-table delete tells every row too; so many are compared on the index's thread.
  writer->ExecuteScript("CREATE TABLE Saved AS SELECT * FROM Songs; DELETE FROM Songs");
  ExpectSameRows(*reader, "Title", "number", false);
  ASSERT_TRUE(WaitForSongSearchIndex());
  ExpectSameRows(*reader, "Title", "number", true);
  EXPECT_TRUE(Ids(*reader, {"SELECT ID FROM Songs", {}}).empty());
  writer->ExecuteScript("INSERT INTO Songs SELECT * FROM Saved; DROP TABLE Saved");
  ExpectSameRows(*reader, "Title", "number 17", false);
  ASSERT_TRUE(WaitForSongSearchIndex());
  ExpectSameRows(*reader, "Title", "number 17", true);
}

TEST_F(SongSearchIndexTest, AnotherFileAtThePathIsComparedAfreshBeforeTheIndexServesAgain) {
  const std::string copy = (folder_ / "copy.tb6pro").string();
  fs::copy_file(path_, copy);
  {
    auto other = dao::Database::Open(copy);
    other->Execute("UPDATE Songs SET Title = 'Restored wholly anew' WHERE ID = 9");
  }
  fs::rename(copy, path_);
  auto db = dao::Database::Open(path_, true);
  // The first search sees the new file and runs on the LIKE alone.
  EXPECT_EQ(dbw::SearchConditionSql({"Title", "wholly", false}, *db).params.size(), 1u);
  ASSERT_TRUE(WaitForSongSearchIndex());
  ExpectSameRows(*db, "Title", "wholly", true);
}

// An index file of the earlier form, the three fields in one table, is made anew before the
// index serves again.
TEST_F(SongSearchIndexTest, AnIndexFileOfAnEarlierFormIsMadeAnew) {
  StopSongSearchIndex();
  const std::string index = SongSearchIndexPath(path_);
  for (const char* tail : {"", "-wal", "-shm"}) fs::remove(index + tail);
  dao::Database::Create(index)->ExecuteScript(
      "CREATE TABLE Meta (Name TEXT PRIMARY KEY, Value); INSERT INTO Meta VALUES ('format', 1);"
      "CREATE VIRTUAL TABLE SongText USING fts5(Title, Interpreter, Author, tokenize = 'trigram case_sensitive 1');"
      "CREATE TABLE RowHash (ID INTEGER PRIMARY KEY, Hash INTEGER)");
  StartSongSearchIndex(path_);
  ASSERT_TRUE(WaitForSongSearchIndex());
  auto db = dao::Database::Open(path_, true);
  ExpectSameRows(*db, "Title", "number 42", true);
  ExpectSameRows(*db, "Author", "corazon 1", true);
}

// Indexing long texts takes seconds; a write to the songs file meanwhile (an edit in the
// window) waits for the read of one batch of songs, not for the indexing of them all.
TEST_F(SongSearchIndexTest, AWriteWhileLongTextsAreIndexedIsNotHeldUp) {
  StopSongSearchIndex();
  const std::string path = (folder_ / "long.tb6pro").string();
  {
    auto db = dao::Database::Create(path);
    db->ExecuteScript("CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT, Interpreter TEXT, Author TEXT); BEGIN");
    for (int i = 1; i <= 30; ++i) {
      std::string title(1 << 20, ' ');
      for (size_t j = 0; j < title.size(); ++j) title[j] = static_cast<char>('a' + (j * 7 + j / 13 + i) % 26);
      db->Execute("INSERT INTO Songs (ID, Title, Interpreter) VALUES (?1, ?2, 'singer')", {dao::Value(int64_t(i)), title});
    }
    db->ExecuteScript("COMMIT");
  }
  StartSongSearchIndex(path);
  // The index's log grows once its writing of the songs has begun.
  const std::string log = SongSearchIndexPath(path) + "-wal";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::error_code ec;
  while (!(fs::exists(log, ec) && fs::file_size(log, ec) > (1u << 20)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_GT(fs::file_size(log, ec), 1u << 20);
  auto writer = dao::Database::Open(path);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(writer->Execute("UPDATE Songs SET Interpreter = 'renamed' WHERE ID = 1"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  writer->Close();
  EXPECT_TRUE(WaitForSongSearchIndex());
  auto reader = dao::Database::Open(path, true);
  ExpectSameRows(*reader, "Interpreter", "renamed", true);
  reader->Close();
  StopSongSearchIndex();
  StartSongSearchIndex(path_);
  ASSERT_TRUE(WaitForSongSearchIndex());
}

}  // namespace
}  // namespace tb
