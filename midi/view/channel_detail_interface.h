#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "midi/channel_editor_state.h"
#include "slider/custom_slider.h"
#include "sound/sound_choice.h"
#include "sound/user_sounds.h"

namespace tb {

// True while the channel editor is shown with its sound editor page in front: the key
// commands then leave the keys to it.
bool& SoundEditorOnShow();

// The panel's own fields.
struct ChannelPanelState {
  bool fillingMfxList = false;  // the panel sets the MFX list itself: its clicks are ignored
  bool mfxListHasFocus = false;
  bool soloOn = false;
  bool ctrlHeld = false;
  uint8_t testNote = 0;
  uint32_t normalButtonColour = 0;
  bool multitrackLayout = false;
  uint8_t editorFamily = 1, editorProgram = 1;  // the sound editor's selection
  std::array<bool, 128> songDrumNotesUsed{};
  uint8_t selectedDrumRow = 0;
  bool drumListsFilled = false;
};

// The channel editor beside the mixer: one MIDI channel (or multitrack track) at a time on
// three pages: "Channel Manager" with the sliders, on/off, solo, key lock, MFX, output and the
// sound choice, mirrored from the channel every 200 ms while it is open; "Sound Editor" for
// the user sounds; "Drum Editing" for the song's drum note replacements.
class ChannelDetailInterface : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSliders = 14;

  explicit ChannelDetailInterface(QWidget* parent = nullptr);

  // The channel shown, 1..16; the callers set it before UserControl_Show.
  uint8_t SelectedChannel = 1;
  // The mixer strip's name (the sound name) and device of a channel, and the mixer frame whose hiding
  // closes the panel; both given by the host.
  std::function<QString(int)> StripName;
  QWidget* MixerFrame = nullptr;
  // Opens the sound menu of a family, its top right corner at the point given in the panel's
  // window; returns when the menu has closed and the chosen item's handler has run.
  std::function<void(const FamilyMenu&, const QPoint&)> ShowSoundMenu;

  void UserControl_Show();
  void UserControl_FirstPage();
  void RestoreChannel(int c);
  void CmdClose_Click();
  void CheckTimer_Timer();
  void CmdSolo_Click();
  void ComboMfx_Click(int index);
  void LabelTrack_Click(int index);
  // The sound choice.
  void SetFamilyCaptions(int mode);
  void Family_Click(int i);
  void EditPc_Click();
  void cmdOK_Click();
  void Discard_Click();
  void PCTEST_MouseDown(int index);
  void PCTEST_MouseUp(int index);
  void RefreshOutputAndSoundKind();
  // The sound editor page.
  void CmdGoUser_Click();
  void SelectUserFamily(int i);
  void USERPROG_Click(int j);
  void CmdSaveSound_Click();
  void VbkFlat2_Click();
  void PictureTest_MouseDown(int x, int y);
  void PictureTest_MouseUp();
  // The drum editing page.
  void CmdDrumEdit_Click();
  void CmdPrev_Click();
  void RestoreDrum();
  void DmKey_Click(int row);
  void DMfromSelector_Click(int note);
  void DMKeyTo_Click(int row, int note);
  void DMDyn_Scroll(int row, int value);
  void DMDyn_DblClick(int row);
  void PrWOld_Click(int row);
  void PrWNew_Click(int row);
  void ResetNote_Click();
  void CheckTimer2_Timer();

  ChannelPanelState State;
  QWidget *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
  std::array<CustomSlider*, kSliders> Sliders{};  // by ChannelSlider
  std::array<QLabel*, kSliders> SliderCaptions{};
  std::array<QLabel*, 2> LabelTrack{};
  // LabelInstrName(0) the sound's name, (1) the multitrack track's.
  std::array<QLabel*, 2> LabelInstrName{};
  QLabel *LabelTipo = nullptr, *lblPc = nullptr, *LabelDevice = nullptr;
  QLabel *VolumeCaption = nullptr, *LabelVOLUME = nullptr, *LabelMidiVol = nullptr, *LabelPAN = nullptr;
  QLabel *LabelREVERB = nullptr, *LabelCHORUS = nullptr, *LabelDELAY = nullptr, *LabelKey = nullptr;
  KawButton *Activer = nullptr, *CmdSolo = nullptr, *cmdRestore = nullptr, *CmdClose = nullptr;
  KawButton* vbkFlat1 = nullptr;  // the drum page
  QCheckBox* CheckNoTranspose = nullptr;
  QComboBox* ComboMfx = nullptr;
  QWidget* FrameMFX = nullptr;
  ExProgressBar* ProgressControlLev = nullptr;
  QTimer *CheckTimer = nullptr, *CheckTimer2 = nullptr;
  // The controls only the MIDI layout shows.
  std::vector<QWidget*> MidiLayoutOnly;
  // The sound choice.
  std::array<KawButton*, 28> Family{};
  KawButton *EditPc = nullptr, *cmdOK = nullptr, *Discard = nullptr;
  std::array<KawButton*, 2> PCTEST{};
  QFrame* FrameBank = nullptr;
  QLineEdit *E_PC = nullptr, *E_MSB = nullptr, *E_LSB = nullptr;
  // The sound editor page; EditorSliders(0..7) are Slider6..Slider13, Slider12 never shown.
  std::array<KawButton*, 12> EditFam{};
  std::array<KawButton*, 8> USERPROG{};
  QLineEdit *TextName = nullptr, *TEXTPCG = nullptr, *TEXTMSB = nullptr, *TEXTLSB = nullptr;
  std::array<CustomSlider*, 8> EditorSliders{};
  QLabel* PictureTest = nullptr;
  KawButton *CmdSaveSound = nullptr, *cmdExp = nullptr, *VbkFlat2 = nullptr;
  // The drum editing page, rows 1..8 at index 0..7.
  std::array<QLabel*, 8> DmKey{};
  std::array<QComboBox*, 8> DMKeyTo{};
  std::array<CustomSlider*, 8> DMDyn{};
  std::array<KawButton*, 8> PrWOld{}, PrWNew{};
  QListWidget* DMfromSelector = nullptr;
  KawButton *ResetNote = nullptr, *CmdPrev = nullptr;
  QLabel* DrumView = nullptr;

 signals:
  // Solo of the shown channel (true) or everything unmuted (false), done by the channel menu.
  void SoloClicked(bool solo);
  // The channel shown, 0 once the panel is hidden: the mixer marks its strip.
  void ChannelShown(int channel);
  // A click on the channel or output label: the host asks for a choice of "Default" (0) or
  // 1..16 and hands it to ChannelChosen.
  void ChannelMenuRequested(int labelIndex, int defaultEntry);
  // A restore changed channels' activity: the mixer repaints its LEDs.
  void MidiLedsRefreshRequested();

 public:
  void ChannelChosen(int labelIndex, int entry);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSoundChoice();
  void BuildSoundEditor();
  void BuildDrumPage();
  void ShowPage(QWidget* page);
  bool OnShow(QWidget* page) const;
  void ApplyPanelLayout(bool multitrack);
  void RestoreTrack(int c);
  void EntryBoxChanged(QLineEdit* box, int lo, int hi);
  bool EntryBoxEvent(QObject* watched, QEvent* event);
  void ShowSoundLabels(int c);
  UserSoundRecord EditorSound() const;
  void LoadUserSoundIntoEditor(int n);
  void SelectFirstUserSound();
  void HighlightOne(KawButton* const* buttons, size_t count, size_t chosen);
  void RefreshDrumRows();
  void ApplyDrumRowsIfShown();
  void DrawDrumView();
  void SliderScroll(ChannelSlider s, int v);
  void SliderDblClick(ChannelSlider s);
  void MirrorChannel(int c);
  void SetIfDifferent(QLabel* label, const QString& text);
  void SetVolumeColour(int percent);
};

}  // namespace tb
