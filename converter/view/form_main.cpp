/*
 * Shows the progress window and runs the conversion on the GUI thread, turning the event loop
 * between blocks so that the stop button and the timer still work. The first show or activation
 * queues ConvertFile, and both its result and a stop lead to End, which sets ended_, removes the
 * job file and quits.
 */
#include "converter/view/form_main.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <unistd.h>

namespace tb::converter {

FormMain::FormMain(std::string folder, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), folder_(std::move(folder)) {
  setWindowTitle("tbconverter");
  setFixedSize(414, 43);
  Label1 = new QLabel("Please wait while converting in MP3", this);
  Label1->setGeometry(0, 0, 377, 34);
  QFont font("Calibri");
  Label1->setFont(font);
  Button1 = new QPushButton(this);
  Button1->setGeometry(381, 0, 33, 34);
  Button1->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  Button1->setFlat(true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(0, 34, 414, 9);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  connect(Button1, &QPushButton::clicked, this, &FormMain::Button1Click);
  connect(&TimerNotify, &QTimer::timeout, this, &FormMain::TimerNotifyTimer);
  // Polls the progress every 100 ms; during a run these ticks arrive through processEvents in
  // ConvertFile.
  TimerNotify.start(100);
  job_ = ReadConverterJob(folder_);
}

FormMain::~FormMain() = default;

bool FormMain::event(QEvent* e) {
  // Where no window manager activates windows the first show counts as the first activation.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) FormActivate();
  return QWidget::event(e);
}

void FormMain::FormActivate() {
  // event calls this for the show and for each activation, but the job must start only once.
  if (started_) return;
  started_ = true;
  // The conversion runs once the window has come up.
  QTimer::singleShot(0, this, &FormMain::ConvertFile);
}

void FormMain::ConvertFile() {
  bool written = false;
  if (run_.Start(job_, folder_)) {
    while (!ended_ && run_.Step()) QApplication::processEvents();
    // After a stop Finish is skipped, so the destination stays as it was and run_ deletes its
    // temporary when destroyed. End has already run by then and is not called again.
    if (!ended_) written = run_.Finish();
  }
  if (!ended_) End(written ? 0 : 1);
}

void FormMain::TimerNotifyTimer() { ProgressBar1->setValue(int(run_.Percent())); }

void FormMain::Button1Click() { End(1); }

void FormMain::End(int exitCode) {
  // Set first: ConvertFile may be waiting in processEvents below this call and reads the flag as
  // soon as it returns.
  ended_ = true;
  exitCode_ = exitCode;
  ::unlink((folder_ + kJobFileName).c_str());
  close();
  QApplication::exit(exitCode);
}

}  // namespace tb::converter
