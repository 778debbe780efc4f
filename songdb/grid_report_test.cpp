/*
 * Checks the text and HTML reports by writing them to a temporary folder and comparing the bytes
 * read back. Grid() and Song() build small 14-column grids, so a test states just the ID, title,
 * notes or widths that matter to it. The template reader is tested directly on strings, without
 * files. The last test needs python3 and the source tree's shipped template.
 */
#include "songdb/grid_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// Columns as the database window shows them: 0 unused, 1 ID, then Songlist, Title, Artist,
// Author, Genre_Notes, File, Type, Info, Tempo, ChOff, TempoP, Transpose.
DatabaseGridView Grid(std::vector<std::vector<std::string>> songs, std::vector<int> widths = {}) {
  // Without widths every column but 0 is visible at 100. Column 0 is then set to 0 in either case,
  // so given widths need no special first entry.
  DatabaseGridView g;
  g.cells.push_back({"", "ID", "Songlist", "Title", "Artist", "Author", "Genre_Notes", "File", "Type", "Info",
                     "Tempo", "ChOff", "TempoP", "Transpose"});
  for (auto& s : songs) g.cells.push_back(std::move(s));
  g.widths = widths.empty() ? std::vector<int>(14, 100) : std::move(widths);
  g.widths[0] = 0;
  return g;
}

// Fills all 14 cells in title order, so each cell stands under its own title. ChOff and TempoP
// stay empty, which shows up as ",," in the text report.
std::vector<std::string> Song(const std::string& id, const std::string& title, const std::string& notes) {
  return {"", id, "3 - Rock", title, "Artist", "Author", notes, "/m/a.mid", "MID", "K", "120", "", "", "+2"};
}

// GoogleTest builds a new fixture for each test, so each has its own folder object.
class GridReport : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir{"tb_grid_report"};
};

TEST_F(GridReport, TextReportKeepsVisibleColumnsAndDropsTheSeparatorFromCells) {
  const std::string title40(40, 't');
  std::vector<int> widths(14, 100);
  widths[10] = 0;  // Tempo hidden by the user
  widths[1] = 0;   // the ID is written hidden or not
  // The ID holds a comma on purpose: it must come through unchanged, while the comma in the notes
  // is dropped.
  const DatabaseGridView g = Grid({Song("7,1", title40, "pop, dance")}, widths);
  const std::string csv = dir.Path("r.csv"), xls = dir.Path("r.xls");
  ASSERT_TRUE(ExportGridToText(g, ',', csv));
  ASSERT_TRUE(ExportGridToText(g, '\t', xls));
  // Eleven titles follow "*ID": the 12 columns from 2 to 13 less the hidden Tempo.
  EXPECT_EQ(tb::testing::ReadBytes(csv),
            "*ID,SONGLIST,TITLE,ARTIST,AUTHOR,GENRE_NOTES,FILE,TYPE,INFO,CHOFF,TEMPOP,TRANSPOSE\r\n"
            "7,1,3 - Rock," + title40 + ",Artist,Author,pop dance,/m/a.mid,MID,K,,,+2\r\n");
  // With a tab as separator the comma in the notes is ordinary text and stays.
  EXPECT_NE(tb::testing::ReadBytes(xls).find("\tpop, dance\t"), std::string::npos);
}

TEST_F(GridReport, TextCellsAreCutTo255CharactersAndWrittenIn1252) {
  // The notes hold one character of each kind: C3 A9 becomes the single byte E9, E2 82 AC becomes
  // 80, and E4 B8 AD, which Windows-1252 lacks, becomes "?".
  const DatabaseGridView g = Grid({Song("1", std::string(300, 'x'), "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD")});
  ASSERT_TRUE(ExportGridToText(g, ',', dir.Path("r.csv")));
  const std::string text = tb::testing::ReadBytes(dir.Path("r.csv"));
  EXPECT_NE(text.find("," + std::string(255, 'x') + ","), std::string::npos);
  // Together with the line above this fixes the cut at exactly 255: that many are there, one more
  // is not.
  EXPECT_EQ(text.find(std::string(256, 'x')), std::string::npos);
  EXPECT_NE(text.find("caf\xE9 \x80 ?"), std::string::npos);
}

TEST_F(GridReport, AnEmptyGridGivesTheHeaderAloneAndAnUnwritableTargetKeepsNothing) {
  ASSERT_TRUE(ExportGridToText(Grid({}), '\t', dir.Path("r.xls")));
  const std::string text = tb::testing::ReadBytes(dir.Path("r.xls"));
  EXPECT_EQ(text.rfind("*ID", 0), 0u);
  // The first CR LF is also the last two bytes, so the report has a single line.
  EXPECT_EQ(text.find("\r\n"), text.size() - 2);
  // The folder "no/such" does not exist, so the write fails and the export must pass that on.
  EXPECT_FALSE(ExportGridToText(Grid({}), '\t', dir.Path("no/such/r.xls")));
}

// The third case shows that a comma in unquoted text separates fields and is lost; the fifth keeps
// its comma because the field is quoted, and loses the blanks before the next field.
TEST(ReportTemplate, FieldsJoinWithoutTheirSeparatorsLineEndsAndIndentation) {
  struct Case {
    const char* text;
    const char* page;
  } cases[] = {
      {"<html><table>", "<html><table>"},
      {"<html>\r\n   <body>\r\n  <table>\r\n", "<html><body><table>"},
      {"<p>a,b</p>", "<p>ab</p>"},
      {"\"<p class=a>\",<table>", "<p class=a><table>"},
      {"\"a, b\",  \"c\"", "a, bc"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadReportTemplate(c.text), c.page) << c.text;
}

TEST_F(GridReport, HtmlReportWritesEightCutAndEscapedCellsPerSong) {
  std::ofstream(dir.Path("report.dat")) << "<html>\r\n  <table>\r\n";
  std::vector<int> widths(14, 100);
  widths[3] = 0;  // hidden columns still reach the report
  // The second title has 18 characters but 44 once escaped. It must appear in full, which proves
  // that the limit of 32 counts the characters before escaping.
  const DatabaseGridView g = Grid({Song("1", std::string(40, 'T'), ""), Song("2", "<b>Bold</b> & \"Co\"", "")}, widths);
  ASSERT_TRUE(ExportGridToHtml(g, dir.Path("report.dat"), dir.Path("r.html")));
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("r.html")),
            "<html><table><tr><td>1</td><td>3 - Rock</td><td>" + std::string(32, 'T') +
                "</td><td>Artist</td><td>Author</td><td>+2</td><td>MID</td><td>K</td></tr>\r\n"
                "<tr><td>2</td><td>3 - Rock</td><td>&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;Co&quot;</td><td>Artist</td>"
                "<td>Author</td><td>+2</td><td>MID</td><td>K</td></tr>\r\n"
                "  </table></div></b></body>\r\n");
  // With no songs the page start is followed directly by the closing line, which brings its own CR
  // LF.
  ASSERT_TRUE(ExportGridToHtml(Grid({}), dir.Path("report.dat"), dir.Path("empty.html")));
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("empty.html")), "<html><table>\r\n  </table></div></b></body>\r\n");
}

TEST_F(GridReport, AMissingTemplateWritesNoReportAndKeepsAnOldOne) {
  std::ofstream(dir.Path("r.html")) << "old";
  EXPECT_FALSE(ExportGridToHtml(Grid({Song("1", "A", "")}), dir.Path("report.dat"), dir.Path("r.html")));
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("r.html")), "old");
  // A missing template fails the export even when there are no songs to write.
  EXPECT_FALSE(ExportGridToHtml(Grid({}), dir.Path("report.dat"), dir.Path("new.html")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("new.html")));
}

// Our shipped page start makes, with the song rows, a page and a table that a standard HTML
// parser reads back cell for cell; the CSV report reads back through a standard CSV reader.
TEST_F(GridReport, TheShippedTemplateAndTheCsvReadBackByStandardReaders) {
  // "b, c" would split into two fields if its comma were kept, and the field count of 13 below
  // would not hold.
  const DatabaseGridView g = Grid({Song("1", "Caf\xC3\xA9 <Noir>", "a"), Song("2", "B & C", "b, c")});
  const std::string html = dir.Path("r.html"), csv = dir.Path("r.csv"), out = dir.Path("read.txt");
  ASSERT_TRUE(ExportGridToHtml(g, std::string(TB_SOURCE_DIR) + "/res/report.dat", html));
  ASSERT_TRUE(ExportGridToText(g, ',', csv));
  // The script collects the text between each opening and closing td or th into the current tr's
  // row and turns entities back into characters. It writes the HTML rows joined with "|", then for
  // each CSV line its field count and its third field, the title.
  const std::string script =
      "import csv, html.parser, sys\n"
      "class P(html.parser.HTMLParser):\n"
      "  rows = []; cell = None\n"
      "  def handle_starttag(self, tag, attrs):\n"
      "    if tag == 'tr': self.rows.append([])\n"
      "    if tag in ('td', 'th'): self.cell = ''\n"
      "  def handle_data(self, data):\n"
      "    if self.cell is not None: self.cell += data\n"
      "  def handle_endtag(self, tag):\n"
      "    if tag in ('td', 'th'): self.rows[-1].append(self.cell); self.cell = None\n"
      "p = P(convert_charrefs=True); p.feed(open(sys.argv[1], encoding='cp1252').read())\n"
      "o = open(sys.argv[3], 'w', encoding='utf-8')\n"
      "for r in p.rows: o.write('|'.join(r) + '\\n')\n"
      "for r in csv.reader(open(sys.argv[2], encoding='cp1252', newline='')): o.write(str(len(r)) + ':' + r[2] + '\\n')\n";
  std::ofstream(dir.Path("read.py")) << script;
  ASSERT_EQ(std::system(("python3 " + dir.Path("read.py") + " " + html + " " + csv + " " + out).c_str()), 0);
  // The first line comes from the template, since the export writes no title row of its own. 13 is
  // the ID plus the 12 visible columns.
  EXPECT_EQ(tb::testing::ReadBytes(out),
            "ID|Song list|Title|Artist|Author|Transpose|Type|Info\n"
            "1|3 - Rock|Caf\xC3\xA9 <Noir>|Artist|Author|+2|MID|K\n"
            "2|3 - Rock|B & C|Artist|Author|+2|MID|K\n"
            "13:TITLE\n13:Caf\xC3\xA9 <Noir>\n13:B & C\n");
}

}  // namespace
}  // namespace tb
