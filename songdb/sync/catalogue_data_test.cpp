#include "songdb/sync/catalogue_data.h"

#include <gtest/gtest.h>

#include "songdb/sqlite3_readback.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using testing::Sqlite3;

std::string Line(int artist, const std::string& name, int song, const std::string& title, const std::string& url = "u",
                 const std::string& format = "p.mp3,MP3,KAR,,") {
  return std::to_string(artist) + "|" + name + "|" + std::to_string(100 - artist) + "|a" + std::to_string(artist) +
         "|" + std::to_string(song) + "|" + title + "|" + std::to_string(song % 7) + "|" + url + "|" + format + "\r\n";
}

std::vector<int32_t> Songs(const std::optional<std::vector<CatalogueRow>>& rows) {
  std::vector<int32_t> ids;
  for (const CatalogueRow& r : rows.value()) ids.push_back(r.idSong);
  return ids;
}

TEST(CatalogueFile, TakesWholeLinesAndRefusesABadOne) {
  const std::string good = Line(1, "Mina", 10, "Se telefonando") + " 2 |Queen| 3 |q| 11 |Bohemian|4|" +
                           std::string(300, 'x') + "|f|extra\r\n" + "3|Tail|1|t|12|No end|1|u|f";
  const auto rows = ParseCatalogueFile(good);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);  // the line without its CR LF is not one
  EXPECT_EQ((*rows)[1].idArtist, 2);
  EXPECT_EQ((*rows)[1].urlSong.size(), 255u);
  EXPECT_EQ((*rows)[1].FORMAT, "f");
  for (const std::string& bad : {Line(1, "a", 1, "t") + "\r\n" + Line(2, "b", 2, "u"),  // an empty line
                                std::string("1|a|x|u|1|t|1|u|f\r\n"), std::string("1|a|1|u|1|t|1|u\r\n"),
                                std::string("99999999999|a|1|u|1|t|1|u|f\r\n")})
    EXPECT_FALSE(ParseCatalogueFile(bad)) << bad;
  EXPECT_EQ(ParseCatalogueFile("")->size(), 0u);
}

TEST(JetPatternMatch, WildcardsSetsAndFolding) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {{"Volare", "*OLA*", true},       {"Volare", "*ola", false},     {"L'amore", "*'am*", true},
               {"Caffè", "*CAFFE*", true},      {"Blue moon", "*b*n*", true},  {"Mo0n", "*o#n", true},
               {"Moon", "*o#n", false},         {"cat", "[a-c]at", true},      {"hat", "[!a-c]at", true},
               {"bat", "[!a-c]at", false},      {"a[b", "a[b", true},          {"abc", "a?c", true},
               {"", "**", true},                {"abc", "", false},            {"CAFE OLE", "*café*", true}};
  for (const Case& c : cases) EXPECT_EQ(JetPatternMatch(c.text, c.pattern), c.match) << c.text << " " << c.pattern;
}

class CatalogueDatabase : public ::testing::Test {
 protected:
  CatalogueDatabase() {
    const std::string csv = Line(1, "Mina", 10, "Se telefonando") + Line(2, "Queen", 11, "Bohemian rhapsody") +
                            Line(1, "Mina", 12, "L'importante è finire") + Line(3, "Minotaur", 13, "Rock me") +
                            Line(2, "Queen", 14, "We will rock you");
    RebuildCatalogue(path, *ParseCatalogueFile(csv));
  }
  std::optional<std::vector<CatalogueRow>> Query(const std::string& title, const std::string& artist,
                                                 CatalogueOrder order = {}, const std::string& id = "") const {
    return LoadCatalogueQuery(path, BuildCatalogueQuery(title, artist, order, id));
  }
  testing::TempFolder folder{"tb_catalogue"};
  std::string path = folder.Path("catalog.mdb");
};

TEST_F(CatalogueDatabase, AnswersEachQueryAsSqlite3Does) {
  EXPECT_EQ(Sqlite3(path, "SELECT count(*), group_concat(idSong) FROM cSongs"), "5|10,11,12,13,14");
  const auto ids = [this](const std::string& where) {
    std::vector<int32_t> v;
    const std::string out = Sqlite3(path, "SELECT group_concat(idSong) FROM (SELECT idSong FROM cSongs " + where + ")");
    for (std::string_view s : {std::string_view(out)}) {
      size_t start = 0;
      while (start < s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string_view::npos) end = s.size();
        v.push_back(std::stoi(std::string(s.substr(start, end - start))));
        start = end + 1;
      }
    }
    return v;
  };
  EXPECT_EQ(Songs(Query("", "")), ids(""));
  EXPECT_EQ(Songs(Query("ROCK", "")), ids("WHERE titleSong LIKE '%rock%'"));
  EXPECT_EQ(Songs(Query("", "min")), ids("WHERE nameArtist LIKE '%min%'"));
  EXPECT_EQ(Songs(Query("rock", "queen")), ids("WHERE titleSong LIKE '%rock%' AND nameArtist LIKE '%queen%'"));
  EXPECT_EQ(Songs(Query("", "", {"rankSong", true})), ids("ORDER BY rankSong DESC"));
  EXPECT_EQ(Songs(Query("", "", {"titleSong", false})), ids("ORDER BY titleSong COLLATE NOCASE ASC"));
  EXPECT_EQ(Songs(Query("rock", "queen", {}, "1")), ids("WHERE idArtist = 1"));  // the artist's row wins
  EXPECT_EQ(Songs(Query("L'imp", "")), std::vector<int32_t>{12});
  EXPECT_EQ(Songs(Query("b*y", "")), std::vector<int32_t>{11});
  EXPECT_EQ(Songs(Query("x' OR 1=1 --", "")), std::vector<int32_t>{});
  const CatalogueQuery typed = BuildCatalogueQuery("x' OR 1=1 --", "Mina", {}, "");
  EXPECT_EQ(typed.sql.find("x'"), std::string::npos) << "the typed texts are bound: " << typed.sql;
  EXPECT_EQ(typed.params.size(), 2u);
}

TEST_F(CatalogueDatabase, ARebuildReplacesTheWholeCatalogueAndAMissingOneIsNoAnswer) {
  RebuildCatalogue(path, *ParseCatalogueFile(Line(9, "Solo", 99, "Only")));
  EXPECT_EQ(Songs(Query("", "")), std::vector<int32_t>{99});
  EXPECT_FALSE(LoadCatalogueQuery(folder.Path("none.mdb"), BuildCatalogueQuery("", "", {}, "")));
}

TEST(CataloguePreview, VideoKaraokeFirstThenTheBestMp3) {
  const std::string both = "v.avi,AVI,KAR,,\xC2\xA7" "a.mp3,mp3,ins,,";
  PreviewChoice c = ChoosePreview(both, true);
  ASSERT_TRUE(c.entry);
  EXPECT_EQ(c.entry->file, "v.avi");
  EXPECT_TRUE(c.video);
  c = ChoosePreview(both, false);
  ASSERT_TRUE(c.entry);
  EXPECT_EQ(c.entry->file, "a.mp3");
  EXPECT_FALSE(c.video);
  c = ChoosePreview("w.wmv,WMV,INS,,", true);
  EXPECT_TRUE(c.videoMissing);
  EXPECT_FALSE(c.entry);
  c = ChoosePreview("c.mp3,MP3,COV,,\xC2\xA7" "k.mp3,MP3,KAR,,", false);
  EXPECT_EQ(c.entry->file, "k.mp3");
  EXPECT_FALSE(ChoosePreview("", false).entry);
}

}  // namespace
}  // namespace tb
