#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>

#include <array>
#include <functional>

#include "karaoke/syllabifier.h"

namespace tb {

class KawButton;
class UComboBox;

// What the sync text window asks of the main window.
struct SyncroTextHooks {
  std::function<void()> pauseResume;   // pause or resume whatever plays
  std::function<void()> tempoUp, tempoDown;
  std::function<void()> playVideo;     // the video song started as its play button does
  std::function<void()> openEditView;  // the main window's edit layout
  std::function<void()> openSaveForm;  // the loaded song's save dialog, overwrite ticked
};

// "Syncro Text": the performer types or opens the lyrics (or chord names) of the loaded song,
// chooses how they are split, starts the song and taps Enter at every entry; the sync editor
// stamps the taps and, after the last one, stores them into the song. Editing happens with no
// run going; during a run the frame of editing controls is disabled.
class SyncroText : public QDialog {
  Q_OBJECT
 public:
  explicit SyncroText(SyncroTextHooks hooks, QWidget* parent = nullptr);

  void Form_Activate();
  void Unload();

  void CheckAcc_Click();
  void OptionMode_Click(int index);
  void ComboFontsize_Click();
  void CmdtoUpper_Click();
  void CmdApriFile_Click();
  void CommandSAVEfile_Click();
  void CmdImportFromMidi_Click();
  void CheckAllignback_Click();
  void NormalizeSyncText();

  void Calculate_Click();
  void CmdRegistra_Click();
  void CmdBack_Click();
  void CmdPause_Click();
  void syFW_Click();
  void syRew_Click();
  void CmdAbort_Click();

  SplitMode SyncMethod = 2;
  QStringList TextLines;
  QString InlineText;
  int InlineMark = 0;

  QGroupBox* Frame1 = nullptr;
  QTextEdit* RTB = nullptr;
  UComboBox* ComboFontsize = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* CheckAcc = nullptr;
  QLabel* LabelSMethod = nullptr;
  std::array<QRadioButton*, 3> OptionMode{};
  KawButton* CmdApriFile = nullptr;
  KawButton* CommandSAVEfile = nullptr;
  KawButton* CmdtoUpper = nullptr;
  KawButton* CmdImportFromMidi = nullptr;
  QLabel* LabelKmid = nullptr;
  KawButton* CmdClose = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LabelTCurrent = nullptr;
  std::array<QLabel*, 2> LabelKNext{};
  QLabel* LabelInline = nullptr;
  KawButton* Calculate = nullptr;
  KawButton* CmdRegistra = nullptr;
  KawButton* CmdBack = nullptr;
  KawButton* syRew = nullptr;
  KawButton* syFW = nullptr;
  KawButton* CmdPause = nullptr;
  KawButton* CmdAbort = nullptr;
  QCheckBox* CheckAllignback = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LabelInfo = nullptr;

 signals:
  void Unloaded();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void LoadEditorText();
  void SetRunButtons(bool running);
  void StepBack();
  void UpdatePreview();
  void MoveSong(bool forward);
  bool KeyDown(int key);
  QFont LyricFont() const;

  SyncroTextHooks hooks_;
  bool unloaded_ = false;
  // Between Start and the song's start: a tap then has no song time to take.
  bool startPending_ = false;
};

// Opens the sync text window for the loaded song, modally, or refuses it with a message
// (songbook mode, a song inside a ZIP archive, a MIDI song whose lyrics are SysEx messages).
// The window stays loaded while a finished run only hid it.
void CanModifySongFile(const SyncroTextHooks& hooks, QWidget* owner);

}  // namespace tb
