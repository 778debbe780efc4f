#pragma once
#include <functional>
#include <QTimer>
#include <QWidget>

#include <string>

class QCheckBox;
class QLabel;

namespace tb {

class ExProgressBar;
class KawButton;

// Set the first time the AI service's version check passes; never cleared during the run.
bool& AiServiceConfirmed();

// The online chord analysis: the loaded audio song, or a video song's sound as an MP3, goes to
// the analysis service, whose chords are stored with the song (a video's in its side file)
// and whose tempo and key go into an audio song's tags and the song's database row.
class Mp3ChordsAi : public QWidget {
  Q_OBJECT
 public:
  // The version check of the vendor's services, which the window asks before it sends a song.
  struct Hooks {
    std::function<bool()> aiServiceCompatible;  // this build may still use the AI services
    std::function<void()> offerNewVersion;      // asks for a newer build and offers it
    std::function<std::string()> accountCode;  // the program's account code; empty while it has none
  };
  explicit Mp3ChordsAi(Hooks hooks, QWidget* parent = nullptr);

  void Form_Activate();
  void CmdProcess_Click();
  void RSTimer1_Timer();
  void CmdDone_Click();
  void CMDAnnulla_Click();
  // True once the chord block is stored.
  bool AnalyzeSongOnline();

  const std::string& TempoText() const { return tempo_; }
  const std::string& KeyText() const { return key_; }

  QCheckBox* CheckBpm = nullptr;
  QCheckBox* CheckTempo = nullptr;
  KawButton* CmdProcess = nullptr;
  KawButton* CmdDone = nullptr;
  KawButton* CmdAnnulla = nullptr;
  ExProgressBar* ExprogressBar1 = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelInfo = nullptr;
  QTimer RSTimer1;

 protected:
  bool event(QEvent* event) override;

 private:
  void Step(const char* status, int progress);
  void StoreBlockInSongFile(const std::string& block);
  void StoreBlockInSideFile(const std::string& block) const;
  void UpdateDatabaseRow() const;

  Hooks hooks_;
  std::string tempo_, key_;
  bool inFront_ = false;
};

// Loads the window over owner and shows it modally; it is deleted when it closes.
void ShowMp3ChordsAi(QWidget* owner, Mp3ChordsAi::Hooks hooks);

}  // namespace tb
