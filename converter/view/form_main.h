#pragma once
#include <QTimer>
#include <QWidget>

#include <string>

#include "converter/converter_job.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tb::converter {

// The converter's only window: a line of text, a stop button and a progress bar. It reads
// the job when it is made and runs it at its first activation; at the end, or at a stop, the
// job file goes and the application ends, with status 0 only when the destination was
// written.
class FormMain : public QWidget {
  Q_OBJECT
 public:
  // folder: the converter's own, ending in "/".
  explicit FormMain(std::string folder, QWidget* parent = nullptr);
  ~FormMain() override;

  void ConvertFile();
  void TimerNotifyTimer();
  void Button1Click();
  // The status the application ends with.
  int ExitCode() const { return exitCode_; }

  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTimer TimerNotify;

 protected:
  bool event(QEvent* e) override;

 private:
  void FormActivate();
  void End(int exitCode);

  const std::string folder_;
  ConverterJob job_;
  ConverterRun run_;
  bool started_ = false, ended_ = false;
  int exitCode_ = 1;
};

}  // namespace tb::converter
