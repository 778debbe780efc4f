/*
 * Checks the RTF text piece by piece for a small formatted document, then has the unrtf program
 * read a written file back. The second test needs unrtf on the machine.
 */
#include "controls/rtf_writer.h"

#include <gtest/gtest.h>

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/os/test_support.h"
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
  // Found at position 0 means the text starts with this header.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"), std::string::npos) << rtf;
  // Red is the second colour met, after the black that is always entry 0, hence \cf1.
  EXPECT_NE(rtf.find("\\cf1\\b Hot}"), std::string::npos) << rtf;
  // Two spaces: the first ends the control word, the second belongs to the text " line".
  EXPECT_NE(rtf.find("\\cf0  line}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\par\n"), std::string::npos);
  // The braces and the backslash are each escaped by a backslash, and é is U+00E9, which is 233.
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
  // Its HTML output names the letters beyond ASCII, which its text output cannot show. It
  // starts through the program's own process starter, which ThreadSanitizer can follow.
  const os::testing::ProgramRun unrtf = os::testing::RunProgram({"unrtf", "--html", tmp.Path("doc.rtf")});
  // Stops here with the program's output, since the searches below mean nothing after a failed
  // run.
  ASSERT_EQ(unrtf.exitCode, 0) << unrtf.output;
  EXPECT_NE(unrtf.output.find("first"), std::string::npos) << unrtf.output;
  EXPECT_NE(unrtf.output.find("{second} &eacute;"), std::string::npos) << unrtf.output;
}

}  // namespace
}  // namespace tb
