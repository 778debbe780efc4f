#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/font_dialog.h"
#include "controls/options_dialogs.h"
#include "settings/program_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tb {

class CustomSlider;
class MidiPortBackend;
class OptionsHost;

// A text box of a number within a range: leaving it clamps the number, a double click
// writes its reset value.
class NumberBox;

// A filled rectangle that shows one colour.
class ColourSwatch;


// The options window: eight pages of the program-wide settings, filled once per opening,
// stored back by Apply. Nothing reaches the settings before Apply, Reset or the minimum
// settings; Cancel and Esc leave the settings and the options file as they were.
class OpzioniW : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPages = 8;

  explicit OpzioniW(OptionsHost& host, OptionsDialogs dialogs = DefaultOptionsDialogs());
  ~OpzioniW() override;

  // The opening sequence; also run again on the open window by the import.
  void Load();
  void FillOptionsPage(uint8_t page);
  void Option1Press(int index);
  bool PageFilled(int page) const { return pageFilled_[page]; }
  int CurrentPage() const;

  // The commands.
  void CmdAPPLY_Click();
  void CommandExit_Click();
  void Command3_Press(int index);
  void cmdAuto_Click();
  void vbkExport_Click();
  void vbkimport_Click();
  void ReadOptionsFromDialog();

  // Device lists.
  void READ_MIDI_DEVICE_INFO();
  void READ_AUDIO_DEVICE_INFO();
  void FillAsioChannelCombo(int device, int output);
  void FillMetronomeOutputs();

  // Pages, for the handlers that reach across them and for tests.
  QWidget* Page(int index) const;
  QPushButton* PageButton(int index) const { return Option1[index]; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Pending;  // what the dialogs and the theme list chose, stored by Apply

  void Build();
  void BuildCommands();
  void Unload();
  void Closing();
  bool Ask(const std::string& text);
  void CheckDevices();
  void ListInputs();
  int DevicePosition(int check, const QComboBox* list, int replacement) const;
  std::string OptionsFilter() const;
  void RestoreImportedFile();

  // Pages: building, the values set on opening, the page fill, the store-back.
  void BuildGeneral(QWidget* f);
  void OpenGeneral();
  void FillGeneral();
  void StoreGeneral();
  void StoreLanguage();
  void BuildMidi(QWidget* f);
  void OpenMidi();
  void FillMidi();
  void StoreMidi();
  void BuildAudio(QWidget* f);
  void OpenAudio();
  void StoreAudio();
  void BuildChords(QWidget* f);
  void OpenChords();
  void FillChords();
  void StoreChords();
  void BuildKaraoke(QWidget* f);
  void OpenKaraoke();
  void FillKaraoke();
  void StoreKaraoke();
  void BuildVideo(QWidget* f);
  void OpenVideo();
  void FillVideo();
  void StoreVideo();
  void BuildSongList(QWidget* f);
  void OpenSongList();
  void FillSongList();
  void StoreSongList();
  void BuildMidiAdvanced(QWidget* f);
  void OpenMidiAdvanced();
  void FillMidiAdvanced();
  void StoreMidiAdvanced();
  void StoreRoutingAndChannels();
  void LocalizeOptionsDialog();

  // Handlers.
  void MarkAudioChange();
  void SynthEngine_Click();
  void MidiAndSynth_Click();
  void ComboMetMethod_Click();
  void CmdSythSf2_Click();
  void CmdSythDefault_Click();
  void ComboAudio_Click(int output);
  void CheckRtDriver_Changed(int index);
  void ComboKar0_Click();
  void ShowKaraokeFontPreview();
  void PickSwatchColour(ColourSwatch* swatch);
  void cmdFont_Click();
  void ChoosePicture(bool banner);
  void CheckRandomImages_Click();
  void ComboTema_Click();
  void ComboPosSlist_Click();
  void ComboFonts_DropDown();
  void CMD_TXTFNT_Click();
  bool TextSysEx_Validate();
  void RestartMessage();

  OptionsHost& host_;
  OptionsDialogs dialogs_;
  std::unique_ptr<Pending> pending_;
  std::array<bool, 9> pageFilled_{};
  bool isFilling_ = false;
  bool activated_ = false;
  bool unloading_ = false;
  bool fontListLoaded_ = false;
  bool metronomeListFilling_ = false;
  bool driverFallback_ = false;  // the stored driver was not there: Apply re-initialises
  // The options as the pages store them; the clock thread reads the live set, so it is swapped in whole.
  ProgramSettings edited_;
  std::string optionsFileExtension_;
  std::string lastImport_;
  // A device stored but not found at opening: the position of the placeholder its list
  // shows for it, -1 when found. The setting keeps its value until Apply.
  std::array<int, 7> missingAt_{};
  // After an import: the options file as it was, put back by Cancel.
  std::optional<std::string> importBackup_;

  std::array<QPushButton*, kPages> Option1{};
  std::array<QGroupBox*, kPages> Frame{};

 public:
  // Window-level controls.
  QPushButton* CmdAPPLY = nullptr;
  QPushButton* CommandExit = nullptr;
  std::array<QPushButton*, 2> Command3{};
  QPushButton* cmdAuto = nullptr;
  QPushButton* vbkExport = nullptr;
  QPushButton* vbkimport = nullptr;
  std::array<QLabel*, 2> Label4{};
  QPlainTextEdit* Text1 = nullptr;

  // General.
  std::array<QCheckBox*, 2> CheckStop{};
  QCheckBox *CheckRand = nullptr, *NOStartSubito = nullptr, *CheckMelodyBar = nullptr,
            *CheckLocMelody = nullptr, *Check_Usa_tacche_metr = nullptr, *CheckDoubleEsc = nullptr,
            *CheckWatch = nullptr, *CheckContrastoElevato = nullptr, *CheckLed = nullptr,
            *CheckVU = nullptr, *CheckAutoUpgrade = nullptr, *CheckFrameSkip = nullptr;
  std::array<QCheckBox*, 2> CheckCountDown{};
  std::array<QCheckBox*, 3> CheckAutoM{};
  QComboBox *ComboWait = nullptr, *ComboTko = nullptr, *ComboTast10 = nullptr,
            *ComboSpacebar = nullptr, *ComboSearchPos = nullptr, *ComboAutoMix = nullptr,
            *ComboTablet = nullptr, *ComboFps = nullptr, *ComboDBBuffer = nullptr,
            *ComboLanguage = nullptr, *ComboCpuArch = nullptr;
  std::array<QComboBox*, 3> ComboMelody{};
  std::array<QComboBox*, 2> ComboInfoKmon{};

  // MIDI.
  QComboBox *OutputDevCombo = nullptr, *OutputDevMetronomo = nullptr, *ComboAudioS = nullptr,
            *ComboMetMethod = nullptr, *ComboInitMet = nullptr, *ComboMelodyTrack = nullptr,
            *ComboIgnoreTrack = nullptr, *ComboMidiInputs = nullptr, *ComboKeySens = nullptr;
  std::array<QComboBox*, 2> ComboMetS{};
  std::array<QComboBox*, 5> ComboOutRouting{};
  QCheckBox *Primanota = nullptr, *UltimaNota = nullptr, *CheckMidiComp = nullptr,
            *SynthEngine = nullptr, *MidiAndSynth = nullptr, *CheckLocMode = nullptr,
            *CheckMetric = nullptr;
  std::array<NumberBox*, 2> VolMetT{};
  std::array<NumberBox*, 2> labelbaseVol{};
  NumberBox *MeShT = nullptr, *LabelMinDyn = nullptr, *LabelMaxDyn = nullptr;
  QLabel *Label1 = nullptr, *LabelWlse = nullptr;

  // Audio.
  QComboBox *ComboAudio = nullptr, *ComboAudio2 = nullptr, *ComboAudio3 = nullptr,
            *ComboAudio4 = nullptr, *ComboVideoOut = nullptr;
  std::array<QComboBox*, 5> ComboAsioMultiOut{};
  QCheckBox *CheckUseSecondDevice = nullptr, *CheckAudioSilence = nullptr, *CheckFastLoad = nullptr,
            *CheckPreload = nullptr, *CheckAudioSync = nullptr, *CheckAudioComp = nullptr,
            *CheckCanGain = nullptr;
  std::array<QCheckBox*, 2> CheckRtDriver{};
  std::array<QCheckBox*, 2> CheckNoDistTempo{};
  std::array<CustomSlider*, 3> SliderAudioBuff{};
  std::array<QLabel*, 3> LabelBuff{};
  std::array<QLabel*, 3> LabelBff{};
  // On the caption row of the first buffer slider, at its right: the output latency the sound
  // server reports for the open device; empty when none is open.
  QLabel* LabelOutputLatency = nullptr;
  CustomSlider *SliderIN = nullptr, *SliderOUT = nullptr, *SliderFW = nullptr;
  QLabel *LabelIN = nullptr, *LabelOUT = nullptr, *LabelFW = nullptr, *LabelVideoOut = nullptr;
  std::array<QLabel*, 4> Shape1{};  // the row frames of OUT 1 to OUT 4

  // Chords and text.
  QComboBox *ComboNotation = nullptr, *ComboBarSize = nullptr, *ComboChordBarCells = nullptr,
            *ComboTxtMon = nullptr, *ComboAutoScrollingTxt = nullptr, *ComboAutoChords = nullptr,
            *ComboSaveChordsMode = nullptr;
  QCheckBox *CheckNoBass = nullptr, *CheckChoTrans = nullptr, *CheckChordLeggioOpt = nullptr,
            *CheckChordMel = nullptr, *CheckAutoChordsMode = nullptr;
  std::array<QCheckBox*, 2> CheckGEM{};
  std::array<QCheckBox*, 3> CheckScrollChord{};
  std::array<QCheckBox*, 4> CheckTXTRTF{};
  std::array<ColourSwatch*, 6> ShapeCho{};
  std::array<ColourSwatch*, 3> ShapeTXT{};
  QLabel* TxtFontSample = nullptr;  // Label22(4)

  // Karaoke.
  std::array<QComboBox*, 4> ComboKar{};
  std::array<QComboBox*, 2> ComboCodify{};
  std::array<QComboBox*, 2> ComboMediaImg{};
  QComboBox *ComboExtraDim = nullptr, *ComboTema = nullptr;
  QLabel* LabelFont = nullptr;
  CustomSlider* SliderKarOffset = nullptr;
  QCheckBox *CheckSign = nullptr, *CheckForceWaveKar = nullptr, *CheckkarAntiAlias = nullptr,
            *CheckSfondo = nullptr, *CheckFixKarMon = nullptr, *CheckRandomImages = nullptr,
            *CheckLogKmon = nullptr;
  std::array<QCheckBox*, 2> CheckAutoOptimizeKar{};
  std::array<QCheckBox*, 3> CheckKmonBar{};
  std::array<ColourSwatch*, 2> ShapeKarColor{};
  std::array<ColourSwatch*, 2> ShapeBackColor{};
  ColourSwatch *ShapeOutColor = nullptr, *ShapeExtraColor = nullptr, *ShapeColor = nullptr;
  std::array<QLabel*, 5> LbColor{};
  QLabel *KarImg = nullptr, *ImageBANNER = nullptr, *LabelRandomFolder = nullptr;

  // CDG and video.
  std::array<QCheckBox*, 5> CheckCDG{};
  std::array<CustomSlider*, 3> SliderCDG{};
  CustomSlider *SliderCDGD = nullptr, *SliderAD = nullptr;
  QCheckBox *CheckTCP = nullptr, *CheckOSXFFAdv = nullptr, *CheckAudioVideoMode = nullptr,
            *CheckSeekFFmode2 = nullptr, *CheckVideoOnlyKar = nullptr, *CheckNoExtVideo = nullptr,
            *CheckVideoProp = nullptr, *CheckVideoTempo = nullptr;
  std::array<QCheckBox*, 3> CheckAsso{};
  QComboBox *ComboVideoEngine = nullptr, *ComboMedia = nullptr, *ComboVideoAssMon = nullptr;

  // Song list.
  QComboBox *ComboListOrder = nullptr, *ComboRowList = nullptr, *ComboSlistCol = nullptr,
            *ComboSlistWidth = nullptr, *ComboCellHeight = nullptr, *ComboMaxCarCell = nullptr,
            *ComboFonts = nullptr, *ComboPosSlist = nullptr, *ComboInterpMet = nullptr,
            *ComboTipoRic = nullptr, *ComboStileGriglia = nullptr, *ComboStileTesto = nullptr;
  QCheckBox *CheckSlistBold = nullptr, *CheckSlistMon = nullptr, *CheckIntP = nullptr,
            *CheckSlistExec = nullptr, *CheckPreloadSlsit = nullptr, *CheckLesList = nullptr,
            *CheckHighlightOrph = nullptr, *CheckHighlightFav = nullptr;
  std::array<QCheckBox*, 2> CheckKarIco{};
  std::array<ColourSwatch*, 16> SongListColor{};
  QLabel* SlistFontSample = nullptr;  // SlistLabel(10)

  // MIDI advanced.
  QCheckBox *CheckSysex = nullptr, *CheckSysList = nullptr, *MidiReset = nullptr,
            *CheckIgnoraSysex = nullptr, *CheckOnlySelectedCtr = nullptr, *CheckPc1 = nullptr,
            *CheckAllowMultiOut = nullptr, *noteOFF = nullptr, *LightLoad = nullptr;
  std::array<QCheckBox*, 3> CheckMidiOptimize{};
  CustomSlider* SliderRis = nullptr;
  QPlainTextEdit* TextSysEx = nullptr;
  QComboBox *ComboMTask = nullptr, *SysCombo = nullptr, *ComboWaitPrimaNota = nullptr,
            *ComboSysSleep = nullptr, *ComboSysExMode = nullptr;
};

// The main window's Options button: refused while MIDI recording runs, a question while
// audio plays; otherwise the current song closes and the options window opens in place of
// the main window. The window that opened, nullptr when none did.
OpzioniW* OpenOptionsWindow(OptionsHost& host, OptionsDialogs dialogs = DefaultOptionsDialogs());

}  // namespace tb
