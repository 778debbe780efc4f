#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "controls/mp3_exp_control.h"
#include "controls/u_combo_box.h"
#include "editor/midi_song_save.h"
#include "platform/soundedit/sound_editor.h"
#include "video/monitor_recording.h"
#include "editor/view/save_channel_table.h"

namespace tb {

// What the save dialog shows of the main window: the instrument caption of a channel, the
// tempo and key read-outs and the song's title; and the main window disabled while a
// recorded save runs.
struct SaveFormHooks {
  std::function<QString(int)> instrumentCaption;
  std::function<QString()> tempoCaption, keyCaption, songTitle;
  std::function<void(bool)> mainWindowEnabled;
};

// "Save File": the one window from which the loaded song is saved. Its commands by media
// kind, the MIDI options and the channel table, the renders and exports to WAV and MP3 and
// the batch of the booked songs.
class SaveForm : public QDialog {
  Q_OBJECT
 public:
  explicit SaveForm(SaveFormHooks hooks, QWidget* parent = nullptr);
  ~SaveForm() override;

  // Areas
  QFrame* MidiFrame = nullptr;
  QFrame* MidiRecordingFrame = nullptr;
  QFrame* FrameMtKaraoke = nullptr;
  QFrame* frameMtDebug = nullptr;
  // MIDI options and the channel table
  UComboBox* ComboSaveChordsMode = nullptr;
  UComboBox* ComboSeconds = nullptr;
  QCheckBox* CheckSaveFirst = nullptr;
  QCheckBox* CheckSaveSplitted = nullptr;
  QTableView* ChannelTable = nullptr;
  QLabel* LbLtempo2 = nullptr;
  QLabel* labelTonalita = nullptr;
  std::array<QLabel*, 2> LabelSaveFis{};
  std::array<QLineEdit*, 7> Text1{};
  UComboBox* ComboMultiTracks = nullptr;
  // Top level
  QCheckBox* CheckKar = nullptr;
  QCheckBox* CheckChord = nullptr;
  QCheckBox* CheckOverWrite = nullptr;
  ExProgressBar* ExProgressBar1 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LabelFile = nullptr;
  QLabel* LabelPinfo = nullptr;
  // Commands
  KawButton* CommandSaveFisic = nullptr;
  KawButton* CmdSaveLocators = nullptr;
  KawButton* CmdSaveVirtually = nullptr;
  KawButton* CommandExport = nullptr;
  KawButton* CmdExportMidiMp3 = nullptr;
  KawButton* CmdOptMidiMp3 = nullptr;
  KawButton* CmdAllF10Midi = nullptr;
  KawButton* CmdAllF10Wav = nullptr;
  KawButton* ButtonSaveMidiRec = nullptr;
  KawButton* ButtonRertunMidiClassic = nullptr;
  KawButton* CmdExportMP3 = nullptr;
  KawButton* CmdVidExpWav = nullptr;
  KawButton* CmdOptMp3 = nullptr;
  KawButton* CmdOk = nullptr;
  KawButton* ButtonCloseKar = nullptr;
  KawButton* cmd_abort = nullptr;
  KawButton* CmdClose = nullptr;
  // The video export: the song's audience monitor recorded (a MIDI or audio song) or the
  // video song's own file converted, with the song's sound.
  KawButton* CmdExportVideo = nullptr;
  KawButton* CmdOptVideo = nullptr;  // shows and hides the export's settings
  QFrame* FrameVideo = nullptr;
  std::array<QRadioButton*, 2> OptionVideoFormat{};  // AVI, MP4
  UComboBox* ComboVideoSpeed = nullptr;
  UComboBox* ComboVideoFps = nullptr;
  UComboBox* ComboVideoInput = nullptr;
  UComboBox* ComboVideoOutput = nullptr;
  UComboBox* ComboVideoQuality = nullptr;
  QCheckBox* CheckVideoLossless = nullptr;
  QSlider* SliderVideoDelay = nullptr;
  QLabel* LabelVideoDelay = nullptr;

  SaveChannelTable& Table() { return table_; }
  int BookedMidiCount() const { return bookedMidiCount_; }

  void Form_Activate();
  void CommandSaveFisic_Click();
  void SaveMidiSong(bool recorded);
  void CmdSaveLocators_Click();
  void CmdSaveVirtually_Click();
  void ButtonSaveMidiRec_Click();
  void ButtonRertunMidiClassic_Click();
  void cmd_abort_Click();
  void CmdClose_Click();
  void CheckOverWrite_Click();
  int CountBookedMidiFiles();
  void RefreshChannelTable();
  // The renders to WAV and MP3 and the batch of the booked songs.
  void CommandExport_Click();
  void CmdExportMidiMp3_Click();
  void CmdOptMidiMp3_Click();
  void ExportMidiToAudio(bool asMp3);
  void CmdAllF10Midi_Click();
  void cmdOK_Click();
  void CmdAllF10Wav_Click();
  bool BatchRunning() const { return batchRunning_; }
  // An audio or video song's sound as it plays, into a WAV or an MP3.
  void CmdExportMP3_Click();
  void CmdVidExpWav_Click();
  void ExportCurrentSongAudio(bool toMp3);
  bool AudioExportRunning() const { return audioExportRunning_; }
  void CmdExportVideo_Click();
  void CmdOptVideo_Click();
  // The export's choices as the recording takes them; its file, its speed and its size.
  video::MonitorRecording VideoChoices() const;
  QSize VideoInputSize() const;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The unload: the chord mode back into the settings, a running recording stopped.
  void done(int result) override;

 private:
  void BuildAreas();
  void BuildCommands();
  void BuildVideoFrame();
  void KeepVideoChoices() const;
  // The song's sound into TMP's "temp_audio.wav", which the recording and the conversion take.
  bool RenderVideoSound(const std::string& sound);
  bool RecordVideo(const std::string& target);
  // The synth engine renders a MIDI song; without it a message says so.
  bool SynthRenders() const;
  KawButton* Button(QWidget* parent, const char* caption, const char* tip, QRect at);
  MidiSaveOptions ReadOptions() const;
  void ShowResult(const MidiSaveResult& result, const std::string& title);
  void StopMonitorRecording();

  SaveFormHooks hooks_;
  SaveChannelTable table_;
  int bookedMidiCount_ = 0;
  bool activatedOnce_ = false;
  bool batchRunning_ = false;
  MP3ExpControl* MP3ExpControl1 = nullptr;
  void MidiRenderCommand(bool asMp3);
  // The folder of a split save or render, after its question; empty when not given.
  std::string AskSplitFolder();
  // The file the save chooser gives, after the overwrite question; empty when not given.
  std::string AskTarget(const std::string& proposed, const std::string& filter);
  void BatchCommand(bool asWave);
  // The editors' reports of an audio export on the progress bar and the status line.
  void ShowEditorProgress(bool mainEditor, soundedit::Operation op, int percent, bool ended);
  // Every control but Abort and the progress off while an audio export runs, and back.
  void HoldControls(bool hold);
  std::vector<std::pair<QWidget*, bool>> heldControls_;
  bool audioExportRunning_ = false;
};

}  // namespace tb
