// The captions of the options window outside its pages.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/interface_texts.h"
#include "options/options_page.h"
#include "options/options_window_parts.h"

namespace tb {

void OpzioniW::LocalizeOptionsDialog() {
  // Pages 3, 5 and 6 keep the captions of the design, page button 3 a fixed one.
  for (int i : {0, 1, 2, 4, 7}) {
    static const char* const kTitles[kPages] = {"General", "Midi 1", "Audio ", "", "Karaoke Pictures", "", "", "Midi 2"};
    Option1[i]->setText(QTx(kTitles[i]));
    Frame[i]->setTitle(QTx(kTitles[i]));
  }
  Option1[3]->setText(QStringLiteral("Text / Rtf"));
  Command3[0]->setText(QStringLiteral("Reset (ALL)"));
  Command3[1]->setText(QStringLiteral("Reset (Audio/Midi)"));
  CommandExit->setText(QTx("&Cancel") + QStringLiteral(" [ESC]"));
  CmdAPPLY->setText(QTx("Apply"));
  cmdAuto->setText(QTx("Use settings for minimum requirements"));
  Label4[0]->setText(QTx("Visit our website for support:"));
  Text1->setPlainText(QString::fromStdString(InterfaceTexts().Get("about_text")));
}

}  // namespace tb
