#include "controls/rtf_writer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

TEST(DocumentToRtf, ColoursRunsEscapesAndParagraphs) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  red.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("Hot"), red);
  c.insertText(QStringLiteral(" line"), QTextCharFormat());
  c.insertBlock();
  c.insertText(QString::fromUtf8("{a}\\b é"));
  const std::string rtf = DocumentToRtf(doc);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf1\\b Hot}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf0  line}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\par\n"), std::string::npos);
  EXPECT_NE(rtf.find("\\{a\\}\\\\b \\u233?"), std::string::npos) << rtf;
}

TEST(DocumentToRtf, UnrtfReadsTheTextBack) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText(QStringLiteral("first"));
  c.insertBlock();
  c.insertText(QString::fromUtf8("{second} é"));
  testing::TempFolder tmp;
  testing::WriteBytes(tmp.Path("doc.rtf"), DocumentToRtf(doc));
  // Its HTML output names the letters beyond ASCII, which its text output cannot show.
  QProcess unrtf;
  unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), QString::fromStdString(tmp.Path("doc.rtf"))});
  ASSERT_TRUE(unrtf.waitForFinished(60000));
  const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
  EXPECT_TRUE(html.contains(QStringLiteral("first"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("{second} &eacute;"))) << html.toStdString();
}

}  // namespace
}  // namespace tb
