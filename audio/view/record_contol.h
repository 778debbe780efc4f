#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/ex_progress_bar.h"
#include "controls/u_combo_box.h"
#include "platform/audio/capture_devices.h"
#include "platform/audio/wave_in_recorder.h"
#include "platform/audioctl/encoder_wav.h"
#include "slider/custom_slider.h"

namespace tb {

// What the recording panel asks of the main window it sits on.
class RecordPanelHost {
 public:
  virtual ~RecordPanelHost() = default;
  // The next-song title becomes "STOP" and its interpreter and author go: nothing follows.
  virtual void ClearNextSong() = 0;
  // The current song from its very beginning: start positions 1, then the play button.
  virtual void PlayFromBeginning() = 0;
  virtual void StopSong() = 0;
  // The bottom frame, the status bar and the tablet picture, which the record button disabled.
  virtual void EnableBottomControls() = 0;
};

// The path of a recording named after a song: one file inside folder, whatever the title.
std::string RecordingFilePath(const std::string& folder, const std::string& title);

// The panel on the main window that records a sound card input into a WAV file while the
// current song plays from its beginning, shows the input levels, offers a level test and
// can attach the recording to the song's database row.
class RecordContol : public QWidget {
  Q_OBJECT
 public:
  RecordContol(QWidget* host, RecordPanelHost& mainWindow,
               audio::CaptureSystem& capture = audio::RtAudioCapture());
  ~RecordContol() override;

  void RECORD_FILENAME(const std::string& path);
  void STOP_RECORD();
  bool IS_IN_RECORDIND() const { return inRecording_; }
  void clsRecorder_GotData(int16_t* intBuffer, int32_t lngLen);

  void cboDev_Click();
  void cboRecLine_Click();
  void sldVol_Scroll(int16_t Value);
  void cmdSelFmt_Click();
  void cmdBrowse_Click();
  void Check1_Click();
  void CmdDO_Click();
  void CmdClose_Click();
  void tmrVis_Timer();

  // The program's chooser is a list of the formats; tests put a scripted one in its place.
  void SetFormatChooser(std::unique_ptr<audioctl::FormatChooserView> chooser);
  audio::WaveInRecorder& Recorder() { return *clsRecorder; }
  audioctl::EncoderWAV& Encoder() { return *encoder_; }
  const std::vector<int16_t>& MeterBuffer() const { return meter_; }
  // The level-test file in the program's data folder.
  static std::string MeterTestPath();

  QGroupBox* frmInp = nullptr;
  QLabel* lblDev = nullptr;
  UComboBox* cboDev = nullptr;
  QLabel* lblLine = nullptr;
  UComboBox* cboRecLine = nullptr;
  QLabel* lblVol = nullptr;
  CustomSlider* sldVol = nullptr;
  QLabel* lblVolPer = nullptr;
  QGroupBox* frmOut = nullptr;
  QLabel* lblWAVFmt = nullptr;
  QLineEdit* txtWAVFmt = nullptr;
  QPushButton* cmdSelFmt = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtFile = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QPushButton* CmdDO = nullptr;
  QPushButton* Check1 = nullptr;
  QPushButton* CmdClose = nullptr;
  ExProgressBar* ProgressControlRecL = nullptr;
  ExProgressBar* ProgressControlRecR = nullptr;
  QLabel* LabelInRecord = nullptr;
  QTimer* tmrVis = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowFormat();
  void Message(const std::string& text);
  std::string OutputPath() const;
  // The checks and the encoder's opening that the test and the record button share; false
  // when the start was refused.
  bool OpenEncoder(const std::string& path);
  // After a start the device refused: the file goes and the panel stays idle.
  void AbandonStart(const std::string& path);
  void MoveLeftEdge(int twips);
  // True when the recording became the song's media.
  bool AskAboutTheSongsMedia(const std::string& path);

  RecordPanelHost& host_;
  std::unique_ptr<audio::WaveInRecorder> clsRecorder;
  std::unique_ptr<audioctl::EncoderWAV> encoder_;
  std::unique_ptr<audioctl::FormatChooserView> formatChooser_;
  std::vector<int16_t> meter_ = std::vector<int16_t>(1024, 0);
  bool inRecording_ = false;
  int homeLeft_ = 0;
};

}  // namespace tb
