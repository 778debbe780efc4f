#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include <fstream>
#include <string>
#include <vector>

#include "app/mainw/mainw_test_support.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "songs/music_stand.h"
#include "songs/songs_events.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

using MusicStandScroll = MainWindowTest;

// A text of `lines` lines, "Line 0" on, in the temporary folder, plain ("txt") or as RTF,
// centred; shown on the stand with the auto-scroll's blank lines before it.
void ShowLongText(const char* type, int lines) {
  const std::string path = Paths().TempFolderPath + "/Long." + type;
  {
    std::ofstream out(path, std::ios::binary);
    if (*type == 'r') out << "{\\rtf1\\ansi\\pard\\qc ";
    for (int i = 0; i < lines; ++i) out << "Line " << i << (*type == 'r' ? "\\par\r\n" : "\r\n");
    if (*type == 'r') out << "}";
  }
  Settings().scrllTxt = 2;
  Settings().txtc = false;
  ShowLeggioText(path);
}

TEST_F(MusicStandScroll, EachSpeedHasItsIntervalAndStep) {
  Mainw& m = Open(800, 400);
  const std::string path = Paths().TempFolderPath + "/Long.txt";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 400; ++i) out << "Line " << i << "\r\n";
  }
  Settings().scrllTxt = 1;
  ShowLeggioText(path);
  ASSERT_FALSE(m.Stand.LeggioRTF->isHidden());
  EXPECT_TRUE(m.StandScroll.TimerAutoLeggio.isActive()) << "showing a text starts the scroll";
  ScrollableText& stand = *m.Stand.VisibleMainStand();
  struct Case { uint8_t speed; int interval, step; };
  for (const Case c : {Case{1, 300, 1}, Case{2, 230, 1}, Case{3, 160, 2}, Case{4, 90, 3}, Case{0, 370, 1}}) {
    Settings().scrllTxt = c.speed;
    const int32_t before = stand.ThumbPosition();
    m.StandScroll.TimerAutoLeggio_Timer();
    EXPECT_EQ(m.StandScroll.TimerAutoLeggio.interval(), c.interval) << int(c.speed);
    EXPECT_EQ(stand.ThumbPosition() - before, c.step) << int(c.speed);
  }
  // The menu's "Off" stops it; a hidden stand does not move.
  emit songs::Events().AutoScrollTimerDisabled();
  EXPECT_FALSE(m.StandScroll.TimerAutoLeggio.isActive());
  m.Stand.LeggioRTF->hide();
  Settings().scrllTxt = 9;
  m.StandScroll.TimerAutoLeggio_Timer();
  EXPECT_GT(m.StandScroll.TimerAutoLeggio.interval(), 0);
}

// A long text is in the box a few pieces at a time: the box holds a bounded part of it, and
// paging through it shows every line in turn, none skipped, to the last and back to the first.
TEST_F(MusicStandScroll, ALongTextIsPagedThroughAPieceAtATime) {
  Mainw& m = Open(800, 400);
  const int lines = 8 * static_cast<int>(kStandPieceLines);
  const int kept = 4 * static_cast<int>(kStandPieceLines);
  QTextEdit& box = *m.Stand.LeggioRTF;
  for (const char* type : {"txt", "rtf"}) {
    ShowLongText(type, lines);
    ASSERT_FALSE(box.isHidden());
    // The number of the line at the top of the view, -1 among the blank lines before it.
    auto topLine = [&box] {
      QAbstractTextDocumentLayout* layout = box.document()->documentLayout();
      QTextBlock top = box.document()->begin();
      while (top.next().isValid() && layout->blockBoundingRect(top).bottom() <= box.verticalScrollBar()->value()) top = top.next();
      const QString text = top.text();
      return text.startsWith(QStringLiteral("Line ")) ? text.mid(5).toInt() : -1;
    };
    ScrollableText& stand = *m.Stand.VisibleMainStand();
    int top = topLine(), pages = 0;
    for (int32_t before = -1; stand.ThumbPosition() != before && pages < lines; ++pages) {
      before = stand.ThumbPosition();
      ScrollLeggioDown(true);
      ASSERT_LE(box.document()->blockCount(), kept) << type;
      const int now = topLine();
      ASSERT_GE(now, top) << type << " page " << pages;
      ASSERT_LE(now - top, 30) << type << " page " << pages << " skipped lines";
      top = now;
      if (*type == 'r') {
        ASSERT_EQ(box.document()->lastBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
      }
    }
    EXPECT_TRUE(box.toPlainText().contains(QString("Line %1").arg(lines - 1))) << type;
    EXPECT_GT(top, lines - 30) << type;
    for (int32_t before = -1; stand.ThumbPosition() != before && pages > -lines; --pages) {
      before = stand.ThumbPosition();
      ScrollLeggioUp(true);
      ASSERT_LE(box.document()->blockCount(), kept) << type;
      const int now = topLine();
      ASSERT_LE(now, top) << type;
      ASSERT_LE(top - now, 30) << type << " skipped lines back";
      top = now;
    }
    EXPECT_EQ(top, -1) << type << ": back to the blank lines before the text";
    EXPECT_TRUE(box.toPlainText().contains(QStringLiteral("Line 0\n"))) << type;
  }
}

// The song's timed jumps take a long text's stand to the text's very end and back to its
// start, not only to the end or the start of the pieces the box holds.
TEST_F(MusicStandScroll, ALongTextJumpsToItsEndAndToItsStart) {
  Mainw& m = Open(800, 400);
  const int lines = 8 * static_cast<int>(kStandPieceLines);
  ShowLongText("txt", lines);
  QTextEdit& box = *m.Stand.LeggioRTF;
  ASSERT_FALSE(box.isHidden());
  QScrollBar& bar = *box.verticalScrollBar();
  ScrollableText& stand = *m.Stand.VisibleMainStand();
  constexpr int kToTop = 255, kToBottom = 1 << 24;
  ScrollTextControl(stand, 0, kToBottom, true);
  EXPECT_TRUE(box.toPlainText().contains(QString("Line %1").arg(lines - 1))) << "the last line is in the box";
  EXPECT_EQ(bar.value(), bar.maximum()) << "and the view at its end";
  ScrollTextControl(stand, 0, kToTop, false);
  EXPECT_TRUE(box.toPlainText().contains(QStringLiteral("Line 0\n"))) << "the first line is in the box";
  EXPECT_EQ(bar.value(), 0) << "and the view at its top";
}

// The stand's text that the phones get is the whole text, also where the box holds a part.
TEST_F(MusicStandScroll, TheStandsTextIsTheWholeOfALongText) {
  Mainw& m = Open(800, 400);
  const int lines = 8 * static_cast<int>(kStandPieceLines);
  for (const char* type : {"txt", "rtf"}) {
    ShowLongText(type, lines);
    ASSERT_FALSE(m.Stand.LeggioRTF->isHidden());
    ASSERT_FALSE(m.Stand.LeggioRTF->toPlainText().contains(QString("Line %1").arg(lines - 1))) << type;
    const QString text = m.Stand.PlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Line 0\n"))) << type;
    EXPECT_TRUE(text.contains(QString("Line %1").arg(lines - 1))) << type;
    EXPECT_EQ(text.count(QStringLiteral("Line ")), lines) << type;
  }
}

// Each step of the songbook's set-up shows in the debug box, in order, only in debug mode.
TEST_F(MusicStandScroll, SongbookSetUpIsTracedInDebugMode) {
  Mainw& m = Open(800, 400);
  RecordingDialogBox box;
  std::vector<std::string> traces;
  QObject listener;
  QObject::connect(&midi::Events(), &midi::MidiEvents::DebugTraced, &listener,
                   [&traces](const std::string& line) { traces.push_back(line); });
  emit midi::Events().SetSongbookModeRequested();
  EXPECT_TRUE(traces.empty());
  Ui().DebugMode = true;
  emit midi::Events().SetSongbookModeRequested();
  Ui().DebugMode = false;
  EXPECT_FALSE(m.Stand.LeggioRTF->isHidden());
  EXPECT_EQ(traces, (std::vector<std::string>{"SetModeSongBook start-\r\n", "Generate_CHRDPRO start-\r\n",
                                              "Generate_CHRDPRO OK-\r\n", "SetVerticalScrollPos OK-\r\n",
                                              "SetModeSongBook OK-\r\n"}));
}

}  // namespace
}  // namespace tb::testing
