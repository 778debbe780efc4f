#pragma once
#include <QTimer>
#include <QWidget>

#include <string>

#include "app/console_commands.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tb {

class KawButton;
class VideoControl;

// The console's access code: a salted SHA-256 of it in console.key of the program's data
// folder, "salt:hash" in hexadecimal. No file, or an empty one, keeps the console closed.
std::string ConsoleCodeRecord(const std::string& salt, const std::string& code);
std::string ConsoleCodePath();
bool ConsoleCodeMatches(const std::string& typed);
bool ConsoleCodeSet();

// The developer console: live engine values, the developer switches, a few one-shot tests and
// the command loop, behind its access code. Locked, every control but the code box is off.
class DeveloperConsole : public QWidget, private ConsoleIo {
  Q_OBJECT
 public:
  // video: the main window's video control, nullptr until the video player is there;
  explicit DeveloperConsole(VideoControl* video, QWidget* parent = nullptr);

  void CmdPwdOk_Click();
  void SaveAndClose();
  void RSTimer1_Timer();
  void Command10_Click();  // the command loop
  void Command17_Click();  // the PDF resolution
  void CmdLogMonDel_Click();
  void CmdSynByTB_Click();
  void Command8_Click();            // the metronome drummer's save mode
  void CommandSimUpgrade_Click();   // the update check against a version typed here
  void Command4_Click();            // GS Reset
  void Command16_Click();           // the karaoke views' line count
  void Command12_Click();           // the main karaoke view's test scroll
  void TextScroll_LostFocus();
  bool Unlocked() const;

  QFrame* FramePassword = nullptr;
  QLineEdit* Text1 = nullptr;
  KawButton* CmdPwdOk = nullptr;
  QWidget* Controls = nullptr;  // everything the access code unlocks
  QCheckBox* CheckFFmode2 = nullptr;
  QCheckBox* ChecKYtbTest = nullptr;
  QCheckBox* CheckMtdTest = nullptr;  // the drummer panel's test mode
  QLineEdit* TextScroll = nullptr;
  QLineEdit* TextPdfDpi = nullptr;
  QLineEdit* TextMidiInfo = nullptr;
  QPlainTextEdit* TextMidiExcept = nullptr;
  QLabel* LabelMidiMode = nullptr;
  QLabel* LabelDaoVersion = nullptr;
  QLabel* LabelSynth = nullptr;
  QLabel* LabelMtask = nullptr;
  KawButton* Command13 = nullptr;  // the video's sound off
  QTimer RSTimer1;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::string Ask(const std::string& prompt, const std::string& title, const std::string& answer) override;
  void Show(const std::string& text) override;
  std::string LogText() override;
  void SetLogText(const std::string& text) override;
  void StopMonitor() override;
  KawButton* Button(const char* caption, int x, int y, void (DeveloperConsole::*action)());
  void Command18_Click();
  void Command11_Click();
  void Command15_Click();
  void Command3_Click();

  VideoControl* video_;
};

}  // namespace tb
