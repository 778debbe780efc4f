/*
 * Builds the developer console window, keeps it locked behind a code, and carries out its switches
 * and tests. A code box covers a disabled Controls panel; CmdPwdOk_Click compares the typed code
 * with the stored record and either uncovers the panel or closes the window. Meanwhile a 10 ms
 * timer shows pending errors, messages and song figures, until the command loop stops it to use
 * the same text box for its own output. Logs and toggle positions sit in a ConsoleState that
 * outlives the window, while SaveAndClose stores the options.
 */
#include "app/developer_console.h"

#include <sqlite3.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <optional>

#include "controls/kaw_button.h"
#include "controls/options_controls.h"
#include "controls/window_helpers.h"
#include "app/version_check.h"
#include "core/dialog_box.h"
#include "core/error_log.h"
#include "core/program_reset.h"
#include "core/shell_state.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/video_control.h"
#include "midi/engine_interfaces.h"
#include "midi/output_router.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/os/input_file.h"
#include "platform/os/machine.h"
#include "platform/os/special_folders.h"
#include "settings/debug_options.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

// What the console keeps for the program run, whether its window is open or not.
struct ConsoleState {
  std::string MessageLog;
  std::string ErrorLog;
  bool logoToggle = false;
  bool signatureToggle = false;
};
ConsoleState& State() {
  static ConsoleState s;
  return s;
}
const ProgramStateReset kResetConsole("app.developer_console", [] { State() = {}; });

std::string OsName() {
  const std::optional<std::string> text = os::ReadInputFile("/etc/os-release", 64 * 1024);
  if (!text) return "";
  for (const QString& line : QString::fromStdString(*text).split('\n')) {
    // The prefix is 12 characters long, so PRETTY_NAME="Some Linux 1" gives Some Linux 1. A
    // missing file or line gives the empty text.
    if (line.startsWith("PRETTY_NAME=")) return line.mid(12).remove('"').toStdString();
  }
  return "";
}

}  // namespace

// The code is appended to the raw salt bytes and hashed; both halves are written in lower-case
// hex. Salt "ab" gives "6162:" followed by 64 digits.
std::string ConsoleCodeRecord(const std::string& salt, const std::string& code) {
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(salt + code), QCryptographicHash::Sha256);
  return QByteArray::fromStdString(salt).toHex().toStdString() + ":" + hash.toHex().toStdString();
}

std::string ConsoleCodePath() { return os::ProgramDataFolder() + "/console.key"; }

bool ConsoleCodeSet() {
  const std::optional<std::string> stored = os::ReadInputFile(ConsoleCodePath(), 4096);
  return stored && QString::fromStdString(*stored).trimmed().contains(':');
}

bool ConsoleCodeMatches(const std::string& typed) {
  const std::optional<std::string> stored = os::ReadInputFile(ConsoleCodePath(), 4096);
  if (!stored) return false;
  const QString record = QString::fromStdString(*stored).trimmed();
  const qsizetype colon = record.indexOf(':');
  // indexOf gives -1 without a colon and 0 with an empty salt; both are refused, as is an empty
  // code.
  if (colon <= 0 || typed.empty()) return false;
  const std::string salt = QByteArray::fromHex(record.left(colon).toLatin1()).toStdString();
  // The record is rebuilt from the decoded salt and compared as text, so a stored record with
  // upper-case hex letters does not match.
  return ConsoleCodeRecord(salt, typed) == record.toStdString();
}

DeveloperConsole::DeveloperConsole(VideoControl* video, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), video_(video) {
  setObjectName("DeveloperConsole");
  setWindowTitle("Debug/Test Console ");
  // close() also deletes the window, so whoever opened it must not keep using a plain pointer to
  // it afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  QFont f("Calibri");
  f.setPixelSize(12);
  setFont(f);
  resize(640, 420);

  Controls = new QWidget(this);
  Controls->setGeometry(0, 0, 640, 420);
  auto label = [this](const QString& text, const QRect& r) {
    auto* l = new QLabel(text, Controls);
    l->setGeometry(r);
    return l;
  };
  const ProgramSettings& o = Settings();
  CheckFFmode2 = new QCheckBox("FFVidSeek2", Controls);
  CheckFFmode2->setGeometry(10, 10, 120, 20);
  CheckFFmode2->setChecked(o.ffmpgmode2);
  // This switch takes effect at once, unlike the two test-mode boxes below, whose state reaches
  // Ui() only in SaveAndClose.
  connect(CheckFFmode2, &QCheckBox::clicked, this, [](bool on) { Settings().ffmpgmode2 = on; });
  TextPdfDpi = new QLineEdit(QString::number(o.PdfRenderDpi), Controls);
  TextPdfDpi->setGeometry(140, 10, 50, 20);
  Button("Set Pdf DPI", 194, 10, &DeveloperConsole::Command17_Click);
  LabelMidiMode = label(o.mticks ? "MidiMode:ticks" : "MidiMode:ms", {330, 10, 120, 20});
  LabelSynth = label(Shell().SynthEdition ? "DLL TSE" : "NO TSE", {460, 10, 80, 20});
  LabelMtask = label("", {550, 10, 80, 20});
  LabelDaoVersion = label(QString("Database engine version:") + sqlite3_libversion(), {10, 36, 300, 20});
  ChecKYtbTest = new QCheckBox("YtbTestMode", Controls);
  ChecKYtbTest->setGeometry(330, 36, 120, 20);
  ChecKYtbTest->setChecked(Ui().YoutubeTestMode);
  // The next opening of the web-video list reads its list again.
  connect(ChecKYtbTest, &QCheckBox::clicked, this, [] { SongLists().CurrentSlot = 0; });
  CheckMtdTest = new QCheckBox("Vuduruziduzu TestMode", Controls);
  CheckMtdTest->setGeometry(460, 36, 170, 20);
  CheckMtdTest->setChecked(Ui().VudurUziduzuTestMode);
  TextMidiInfo = new QLineEdit(Controls);
  TextMidiInfo->setGeometry(10, 60, 620, 20);
  TextMidiInfo->setReadOnly(true);
  TextMidiExcept = new QPlainTextEdit(Controls);
  TextMidiExcept->setGeometry(10, 86, 620, 220);

  int x = 10;
  // Five buttons 120 wide at a step of 124 start at 10, 134, 258, 382 and 506; the last ends at
  // 626, inside the 640 panel.
  for (auto [caption, action] : std::initializer_list<std::pair<const char*, void (DeveloperConsole::*)()>>{
           {"Use Midi Ticks Y/N", &DeveloperConsole::Command18_Click},
           {"Info Hrdw", &DeveloperConsole::Command11_Click},
           {"OsVers", &DeveloperConsole::Command15_Click},
           {"Y/N Klog", &DeveloperConsole::CmdLogMonDel_Click},
           {"Y/N TB Sync Sign", &DeveloperConsole::CmdSynByTB_Click}}) {
    Button(caption, x, 316, action);
    x += 124;
  }
  Command13 = new KawButton("VlcVol0", Controls);
  Command13->setGeometry(10, 352, 120, 26);
  Command13->setEnabled(video_ != nullptr);  // the video player comes with its own window
  connect(Command13, &KawButton::Click, this, [this] {
    if (video_) video_->SetAudioVolume(0);
  });
  Button("CMD", 134, 352, &DeveloperConsole::Command10_Click);
  Button("Clear", 258, 352, &DeveloperConsole::Command3_Click);
  Button("GS Reset", 382, 352, &DeveloperConsole::Command4_Click);
  Button("MT save mode Y/N", 506, 352, &DeveloperConsole::Command8_Click);
  Button("Sim Upgrade", 10, 386, &DeveloperConsole::CommandSimUpgrade_Click);
  TextScroll = new QLineEdit("8", Controls);
  TextScroll->setGeometry(134, 388, 30, 22);
  TextScroll->installEventFilter(this);
  Button("Set scroll karlines (5-12)", 168, 386, &DeveloperConsole::Command16_Click)->resize(150, 26);
  Button("Test Scroll 2 sec", 322, 386, &DeveloperConsole::Command12_Click);
  Button("Save and Close", 506, 386, &DeveloperConsole::SaveAndClose);
  // Disabling the parent disables the controls in it, so a new control has to be a child of
  // Controls to be covered by the lock.
  Controls->setEnabled(false);

  FramePassword = new QFrame(this);
  FramePassword->setGeometry(0, 0, width(), height());
  // A child widget paints no background of its own by default, and the controls beneath would show
  // through.
  FramePassword->setAutoFillBackground(true);
  auto* caption = new QLabel("Password", FramePassword);
  caption->setGeometry(220, 150, 200, 20);
  Text1 = new QLineEdit(FramePassword);
  Text1->setGeometry(220, 174, 140, 22);
  Text1->setEchoMode(QLineEdit::Password);
  CmdPwdOk = new KawButton("Ok", FramePassword);
  CmdPwdOk->setGeometry(366, 174, 50, 22);
  connect(CmdPwdOk, &KawButton::Click, this, &DeveloperConsole::CmdPwdOk_Click);
  connect(Text1, &QLineEdit::returnPressed, this, &DeveloperConsole::CmdPwdOk_Click);
  FramePassword->show();
  Text1->setFocus();

  ConsoleState& st = State();
  if (o.SyncSignatureOff) st.MessageLog += "'Syncro by Tamboro' Signature : OFF\r\n";
  if (o.SmallLogoOff) st.MessageLog += "External small logo : OFF\r\n";
  // An application-wide filter sees a key before the focused control does; Qt drops the filter
  // when this object is destroyed.
  qApp->installEventFilter(this);
  RSTimer1.setInterval(10);
  connect(&RSTimer1, &QTimer::timeout, this, &DeveloperConsole::RSTimer1_Timer);
  RSTimer1.start();
}

// isVisible() is also false while the window itself is not shown, so the enabled panel is the test
// that proves a code was accepted.
bool DeveloperConsole::Unlocked() const { return !FramePassword->isVisible() && Controls->isEnabled(); }

// Each button becomes a child of Controls and so shares its lock. The returned pointer lets a
// caller adjust it, as the scroll button does with its wider size.
KawButton* DeveloperConsole::Button(const char* caption, int x, int y, void (DeveloperConsole::*action)()) {
  auto* b = new KawButton(caption, Controls);
  b->setGeometry(x, y, 120, 26);
  connect(b, &KawButton::Click, this, action);
  return b;
}

void DeveloperConsole::CmdPwdOk_Click() {
  // One wrong try closes the window. The return matters because close() deletes the object later,
  // and the lines below would still run and unlock the panel.
  if (!ConsoleCodeMatches(Text1->text().toStdString())) {
    close();  // nothing saved; the next opening asks again
    return;
  }
  Text1->clear();
  FramePassword->hide();
  Controls->setEnabled(true);
}

void DeveloperConsole::SaveAndClose() {
  // Locked, Esc closes without storing anything.
  if (Unlocked()) {
    // The window frame's own close button does not come through here, so it leaves these two flags
    // unchanged and saves nothing.
    Ui().VudurUziduzuTestMode = CheckMtdTest->isChecked();
    Ui().YoutubeTestMode = ChecKYtbTest->isChecked();
    SaveOptions();
    SaveDebugOptions();
  }
  close();
}

bool DeveloperConsole::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TextScroll && e->type() == QEvent::FocusOut) TextScroll_LostFocus();
  // Esc anywhere in the window, ahead of its controls.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // Key events also reach objects that are not widgets, where the cast gives null. Comparing
    // window() leaves Esc alone in other windows, such as a dialog opened from here.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this) {
      SaveAndClose();
      return true;
    }
  }
  return false;
}

void DeveloperConsole::RSTimer1_Timer() {
  LabelMtask->setText("M Task =" + QString::number(Settings().MTTASKMidiEngine));
  ConsoleState& st = State();
  const PendingError e = TakePendingError();
  // Number 0 stands for no error; others are appended as a line, so the box keeps a history and
  // not just the latest one.
  if (e.number != 0) {
    st.ErrorLog += "| e:" + std::to_string(e.number) + " s:" + e.source + " d:" + std::to_string(e.lastDllError) + "\r\n";
  }
  const QString log = QString::fromStdString(st.ErrorLog + "\r\n" + st.MessageLog);
  // The editor returns \n line ends, so the log is converted before comparing; otherwise the two
  // would differ on each tick, and setting the text again would throw away cursor and selection
  // every 10 ms.
  if (TextMidiExcept->toPlainText() != QString(log).replace("\r\n", "\n")) TextMidiExcept->setPlainText(log);
  const SongSnapshot song = ReadSongSnapshot();
  TextMidiInfo->setText(
      QString("Msg:%1  TPQN:%2  MIDIFORMAT:%3  ").arg(song.eventCount).arg(song.ppqn).arg(song.multiTrackFile ? 1 : 0));
}

void DeveloperConsole::Command17_Click() {
  double dpi = LeadingNumber(TextPdfDpi->text().toStdString());
  if (dpi < 32) dpi = 32;
  if (dpi > 900) dpi = 900;
  // The box shows the clamped value, the setting its rounded form: 20 becomes 32 in both, while
  // 150.5 stays in the box and is stored as 151.
  TextPdfDpi->setText(QString::number(dpi));
  Settings().PdfRenderDpi = int32_t(std::lround(dpi));
}

void DeveloperConsole::Command18_Click() {
  bool& ticks = Settings().mticks;
  ticks = !ticks;
  Show(std::string("Use midi ticks (instead of ms) :") + (ticks ? "True" : "False"));
  LabelMidiMode->setText(ticks ? "MidiMode:ticks" : "MidiMode:ms");
}

void DeveloperConsole::Command11_Click() {
  const os::CpuInfo cpu = os::ReadCpuInfo();
  const double gb = double(os::TotalMemoryBytes()) / (1024.0 * 1024 * 1024);
  DialogBox().Query(std::to_string(int(std::lround(cpu.mhz))) + " Mhz\r\n" + std::to_string(os::ProcessorCount()) +
                        " Threads\r\n" + QString::number(gb, 'f', 1).toStdString() + " GB",
                    DialogBox().OKOnly(), "PC INFO", 0);
}

void DeveloperConsole::Command15_Click() { Show(OsName()); }

void DeveloperConsole::CmdLogMonDel_Click() {
  ConsoleState& st = State();
  ProgramSettings& o = Settings();
  // Setting and message are both taken from the position before the flip, so the flip comes last.
  // From false, the first click turns the logo off and the second turns it on again. The message
  // replaces the earlier ones instead of joining them.
  o.SmallLogoOff = !st.logoToggle;
  st.MessageLog = st.logoToggle ? "External small logo : ON" : "External small logo : OFF";
  st.logoToggle = !st.logoToggle;
}

void DeveloperConsole::CmdSynByTB_Click() {
  ConsoleState& st = State();
  Settings().SyncSignatureOff = !st.signatureToggle;
  st.MessageLog = st.signatureToggle ? "'Syncro by Tamboro' Signature : ON" : "'Syncro by Tamboro' Signature : OFF";
  st.signatureToggle = !st.signatureToggle;
}

void DeveloperConsole::Command8_Click() {
  bool& on = SaveDialog().VudurUziduzuSaveMode;
  on = !on;
  Show(std::string("Metro drummer midi mode save :") + (on ? "True" : "False"));
}

void DeveloperConsole::CommandSimUpgrade_Click() {
  const std::string answer = DialogBox().InputQueryEx(this, "Inster simulated upgrade version xxxxx",
                                                      "Current version = 16013", "16014", DialogBox().OKCancel(), 0, false);
  if (answer.empty()) return;
  CheckForNewVersion(false, static_cast<int32_t>(std::lround(LeadingNumber(answer))), false);
}

void DeveloperConsole::Command4_Click() {
  if (Settings().SoundFonts) {
    SynthCallsSlot.Get().ResetSynthEngine();
  } else {
    ResetAllMidiOutputs();
  }
}

void DeveloperConsole::TextScroll_LostFocus() {
  // The cast drops decimals before the clamp, so 12.9 becomes 12, and 3 is raised to 5.
  const int lines = std::clamp(static_cast<int>(LeadingNumber(TextScroll->text().toStdString())), 5, 13);
  TextScroll->setText(QString::number(lines));
}

void DeveloperConsole::Command16_Click() {
  int32_t lines = static_cast<int32_t>(LeadingNumber(TextScroll->text().toStdString()));
  DxView1().SET_MAXLINES(lines);
  if (Ui().KarMonitorOpen) {
    // The box is read again so that the second view gets the typed count whatever the first call
    // did to lines.
    lines = static_cast<int32_t>(LeadingNumber(TextScroll->text().toStdString()));
    DxViewK().SET_MAXLINES(lines);
  }
}

void DeveloperConsole::Command12_Click() {
  // A view with nothing to scroll refuses; the test then shows nothing.
  try {
    // The scroll time is in milliseconds. Only domain_error is swallowed; another exception leaves
    // this method.
    DxView1().AUTO_SCROLL_Y(2000);
  } catch (const std::domain_error&) {
  }
}

void DeveloperConsole::Command3_Click() {
  // The text box is not touched here; the next tick of a running timer sees the difference and
  // rewrites it.
  State().ErrorLog.clear();
  State().MessageLog.clear();
}

void DeveloperConsole::Command10_Click() {
  QTextCursor c = TextMidiExcept->textCursor();
  c.movePosition(QTextCursor::End);
  TextMidiExcept->setTextCursor(c);
  // ConsoleIo is a private base, so this conversion compiles only inside the class. The call
  // returns when the loop ends.
  ConsoleCommandLoop(*this);
}

std::string DeveloperConsole::Ask(const std::string& prompt, const std::string& title, const std::string& answer) {
  return DialogBox().InputQueryEx(this, prompt, title, answer, DialogBox().OKCancel(), 0, false);
}

void DeveloperConsole::Show(const std::string& text) { DialogBox().Query(text, "OK", "", 0); }

// Puts back the \r\n that the log texts use, as the editor hands out bare \n.
std::string DeveloperConsole::LogText() { return TextMidiExcept->toPlainText().replace('\n', "\r\n").toStdString(); }
void DeveloperConsole::SetLogText(const std::string& text) { TextMidiExcept->setPlainText(QString::fromStdString(text)); }

// Without this the next tick, about 10 ms later, would overwrite what SetLogText wrote. Only the
// constructor starts the timer, so the monitor stays stopped for the rest of the window's life.
void DeveloperConsole::StopMonitor() { RSTimer1.stop(); }

}  // namespace tb
