#pragma once
#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "medley/medley_model.h"
#include "medley/medley_test_play.h"
#include "platform/soundedit/sound_editor.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace tb {

class CustomSlider;
class ExProgressBar;
class KawButton;
class MP3ExpControl;
class SoundEditorView;

// "Medley creator": up to six songs on track editors, a part of each chosen on its waveform,
// faded, gained and pitched, heard in a test play, kept in project files and exported as one
// song. The editors' long operations run on their workers and report here through queued
// calls, so the window stays responsive and its abort button can stop them.
class FormMedley : public QDialog {
  Q_OBJECT
 public:
  explicit FormMedley(QWidget* parent = nullptr);
  ~FormMedley() override;

  // Track editing.
  void LoadTrackFile(int track);
  void ButtonRemove_Click();
  void ButtonTrSel_Click(int index);
  void ButtonSetStart_MouseDown();
  void ButtonSetStop_Click();
  void MovePoint(bool start, int32_t deltaMs);
  void ButtonZoom_Click(int index);
  void SliderIN_Scroll(int value);
  void SliderOUT_Scroll(int value);
  void TextGain_Validate();
  void TextPitch_Validate();
  void ButtonGain_Click();
  void ButtonPitch_Click();
  void ButtonUndo_Click();
  void ButtonUndoSel_Click();
  void ButtonPlay_Click();
  void ButtonPause_Click();
  void ButtonStop_Click();
  void ButtonTestStart_Click();
  void ButtonTestEnd_Click();
  void CmdOptMidiMp3_Click();
  void Timer1_Timer();
  void CmdClose_Click();
  void cmd_abort_Click();
  void CommandExport_Click(int index);
  void SaveProject_Click();
  void LoadProject_Click();
  // Reads the project file into the tracks and loads the six track editors again.
  void LoadMedleyProject(const std::string& path);

  // The editors' reports, on the window's thread (track -1: the mix editor).
  void EditorBegun(int track, soundedit::Operation op);
  void EditorProgress(int track, soundedit::Operation op, int percent);
  void EditorEnded(int track, soundedit::Operation op, int32_t result);
  // The export's end on the mix editor's worker, back on the window's thread.
  void ExportEnded(bool ok, int32_t result, const std::string& error, const std::string& target);

  medley::MedleyState State;
  std::array<std::unique_ptr<soundedit::SoundEditor>, medley::kMedleyTracks> ActiveSoundEditor;
  std::unique_ptr<soundedit::SoundEditor> ActiveSoundEditorMix;
  std::array<KawButton*, medley::kMedleyTracks> ButtonTrSel{};
  std::array<SoundEditorView*, medley::kMedleyTracks> PictureEd{};
  std::array<ExProgressBar*, medley::kMedleyTracks> ExProgWavAnalysis{};
  std::array<KawButton*, 3> ButtonZoom{};
  std::array<KawButton*, 2> CommandExport{};
  QFrame *FrameControl = nullptr, *FrameZoom = nullptr;
  KawButton *ButtonLoad = nullptr, *ButtonRemove = nullptr, *ButtonSetStart = nullptr, *ButtonSetStop = nullptr;
  KawButton *ButtonStartm = nullptr, *ButtonStartP = nullptr, *ButtonEndM = nullptr, *ButtonEndP = nullptr;
  KawButton *ButtonGain = nullptr, *ButtonPitch = nullptr, *ButtonUndo = nullptr, *ButtonUndoSel = nullptr;
  KawButton *ButtonPlay = nullptr, *ButtonPause = nullptr, *ButtonStop = nullptr;
  KawButton *ButtonTestStart = nullptr, *ButtonTestEnd = nullptr;
  KawButton *ButtonTest = nullptr, *ButtonMixPause = nullptr, *ButtonMixStop = nullptr, *ButtonFw = nullptr,
            *ButtonRw = nullptr;
  KawButton *CmdClose = nullptr, *cmd_abort = nullptr, *CmdOptMidiMp3 = nullptr;
  CustomSlider *SliderIN = nullptr, *SliderOUT = nullptr;
  QLabel *LabelIN = nullptr, *LabelOUT = nullptr, *LabelPinfo = nullptr, *Label2 = nullptr;
  QLabel *LabelTrack = nullptr, *LabelFilename = nullptr, *LabelStart = nullptr, *labelEnd = nullptr;
  QLabel *LabelEdgain = nullptr, *LabelEdtone = nullptr, *LabelTiming = nullptr, *LabelTotDur = nullptr;
  QLabel* PictureKar = nullptr;  // two lines of the lyrics heard
  MP3ExpControl* MP3ExpControl1 = nullptr;
  QLineEdit *TextGain = nullptr, *TextPitch = nullptr;
  ExProgressBar* ExProgressBar1 = nullptr;
  QMenu* PopFile = nullptr;
  QTimer Timer1;
  // Makes the exported medley the main window's current song.
  std::function<void(std::string& path)> LoadSong;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  class Reports;
  class PlayerReports;
  void Build();
  // The lyrics of the current track's song made ready from fromMs, after its editor was told to play.
  void PrepareLyrics(int32_t fromMs);
  void DrawLyrics();
  // The value labels, the track buttons' colours and the zoom frame follow the current track.
  void ShowCurrentTrack();
  void FinishProjectLoad();
  void SetRange(int32_t start, int32_t end);
  // Both fade sliders and their labels, with the scroll handling of each.
  void SetFadeSliders(int32_t in, int32_t out);
  medley::TrackPart Part(int track) const;
  int32_t Position() const;
  void SetControlsEnabled(bool on);
  void ExportMedley(bool asMp3);
  // The song read into the track's editor on its worker, the gain and pitch applied again,
  // then its waveform analysed; false when the editor is still busy.
  bool LoadIntoEditor(int track, const std::string& path, int32_t gainPercent, int32_t pitchSemitones);
  std::array<std::unique_ptr<Reports>, medley::kMedleyTracks + 1> reports_;
  std::unique_ptr<PlayerReports> playerReports_;
  std::unique_ptr<audioctl::AudioControl> Viz3od1;
  // The project being reloaded and how many of its songs are still being read.
  std::string loadingProject_;
  int projectLoads_ = 0, projectSongs_ = 0;
  std::unique_ptr<medley::MedleyTestPlay> testPlay_;
};

}  // namespace tb
