/*
 * Handles the panel's COMBI-wide controls, organ drawbars and file menus by changing CurrentCombi
 * or the bank behind it. Small edits write one field and send just what depends on it, while a
 * reset, a new percussion type or a cancelled store goes through ApplyCombi, which also refreshes
 * the panel. Code that moves controls itself raises a flag first, panelFilling_ or
 * drawbarPresetApplying_, so the handlers don't take the move for the user's.
 */
#include "sound/view/tamboro_digital_piano.h"

#include <QGuiApplication>

#include <algorithm>

#include "audio/channel_mfx.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "midi/output_router.h"
#include "settings/companion_files.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_apply.h"
#include "sound/piano/combi_files.h"
#include "sound/piano/organ.h"
#include "sound/sound_file_dialogs.h"

namespace tb {

void TamboroDigitalPiano::ComboMFX_Click() {
  if (panelFilling_) return;
  // A negative index, with no row chosen, would wrap to a large number in the cast, so it counts
  // as preset 0.
  uint8_t preset = static_cast<uint8_t>(std::max(0, ComboMFX->ListIndex()));
  CurrentCombi().MfxPreset = preset;
  ApplyChannelMfx(16, preset);
}

void TamboroDigitalPiano::SliderVolume_Scroll(int value) {
  // Stored before the loop, because SendPartVolume is given only the part number and not the new
  // level.
  CurrentCombi().CombiVolume = static_cast<uint8_t>(value);
  for (int p = 0; p < 10; ++p) SendPartVolume(p);
  LabelVol->setText(QString::number(value));
}

void TamboroDigitalPiano::SliderDelCh_Scroll(int value) {
  CurrentCombi().DelaySend = static_cast<uint8_t>(value);
  SendMidiShort(0xB0, 85, static_cast<uint8_t>(value), true);
  LabelDELAY->setText(QString::number(value));
}

void TamboroDigitalPiano::ButtonMode_Press(int i) {
  // The two toggles work as a pair. Pressing the raised one releases the other; pressing the one
  // already down would leave both up, so it is put down again.
  if (ButtonMode[i]->Value() == 1)
    ButtonMode[1 - i]->setValue(0);
  else
    ButtonMode[i]->setValue(1);
  const auto& t = InterfaceTexts();
  const int target = i == 1 ? 2 : 1;
  // A reset discards the current edits, so the question comes only when the mode would really
  // change.
  if (PianoMode() != target) {
    const std::string question = i == 1 ? t.GetOr("switch_to_organ_mode_and_reset_combi", "Switch to organ mode and reset combi?")
                                        : t.GetOr("switch_to_synth_mode_and_reset_combi", "Switch to synth mode and reset combi?");
    if (DialogBox().Query(question, DialogBox().YesNo(), "", 0) == 1) ResetCombi(target);
  }
  // Runs after a refusal too: the COMBI is then unchanged, and showing it again returns the
  // buttons to its mode.
  ApplyCombi();
}

void TamboroDigitalPiano::LabeResetCombi_Click(int i) {
  ResetCombi(i == 0 ? 1 : 2);
  ApplyCombi();
}

void TamboroDigitalPiano::ComboDwPresets_Click() {
  const int r = ComboDwPresets->ListIndex();
  // Row 0 stands for a custom registration, so registration r sits at index r - 1.
  // SliderDwb_Scroll selects row 0 itself, and that click ends here.
  if (r <= 0 || panelFilling_) return;
  // Without the flag the first drawbar moved below would throw the list back to row 0.
  drawbarPresetApplying_ = true;
  const OrganRegistration& reg = FillOrganRegistrations()[r - 1];
  for (int i = 0; i < 9; ++i) {
    // Sliders run opposite to drawbars: a drawbar value of 8 is slider position 0, and 6 is
    // position 2.
    SliderDwb[i]->setPos(8 - reg.Drawbars[i]);
    SliderDwb_Scroll(i);
  }
  drawbarPresetApplying_ = false;
}

void TamboroDigitalPiano::SliderDwb_Scroll(int i) {
  PlaceDrawbar(i);
  SetDrawbarSlider(i, SliderDwb[i]->Pos());
  // The tenth slider is the percussion volume, which belongs to no registration, so moving it
  // keeps the chosen preset.
  if (i < 9 && !drawbarPresetApplying_) ComboDwPresets->setListIndex(0);
  ChVol[i]->setText(QString::number(PartVolumeLabel(i)));
}

void TamboroDigitalPiano::SliderPercMode_Scroll(int value) {
  SetPercussionType(CurrentCombi(), value);
  ApplyCombi();
}

void TamboroDigitalPiano::ButtonCopy_Click() {
  const std::string answer = DialogBox().InputQueryEx(nullptr, "Copy current COMBI to (0-127)", "Copy",
                                                      lblNum->text().toStdString(), DialogBox().OKCancel(), 0, false);
  bool whole = false;
  const int n = QString::fromStdString(answer).toInt(&whole);
  // toInt clears whole for empty text, "7x" or "12.5", so these are refused along with numbers out
  // of range.
  if (!whole || n < 1 || n > 127) {
    DialogBox().Query("Cancelled or Position non valid", "OK", "", 0);
    return;
  }
  CombiBank()[n] = CurrentCombi();
  DialogBox().Query("Copied in " + QStringLiteral("%1").arg(n, 3, 10, QChar('0')).toStdString(), "OK", "", 0);
}

void TamboroDigitalPiano::ButtonStore_Click() {
  const std::string answer =
      DialogBox().InputQuery("Write current COMBI ?", DialogBox().OKCancel(), "Store", 0);
  // Cancelling does more than close the dialog: the bank's copy replaces the current COMBI, and
  // unsaved edits are lost.
  if (answer.empty() || answer == "-1") {
    CurrentCombi() = CombiBank()[CurrentCombiNumber()];
    ApplyCombi();
    return;
  }
  lblName->setText(QString::fromStdString(answer.substr(0, 32)));
  StoreCombi(answer);
}

void TamboroDigitalPiano::popEbank_Click(int index) {
  const bool single = index == 0;
  const auto path = ChooseSoundExportFile(ProposedCombiExportPath(single),
                                          single ? "Tamboro Digital Piano Bank  (*.cbs)|*.cbs"
                                                 : "Tamboro Digital Piano Bank  (*.cbt)|*.cbt",
                                          single ? ".cbs" : ".cbt");
  if (path) ExportCombiFile(*path, single);
  Focus();
}

void TamboroDigitalPiano::popIBank_Click(int index) {
  const bool single = index == 0;
  const auto path = ChooseSoundImportFile(
      "", single ? "Tamboro Digital Single Combi (*.cbs)|*.cbs" : "Tamboro Digital Piano Bank (*.cbt)|*.cbt");
  if (!path) {
    // A dismissed file dialog is reported like a failed import, and nothing is loaded.
    ShowSoundImportResult(false);
    return;
  }
  FillPanelLists();
  ImportCombiFile(*path, single);
  Focus();
}

void TamboroDigitalPiano::CheckLockCombi_Click() {
  const bool locked = CheckLockCombi->Value() == 1;
  Companion().CombinationLock = locked;
  SaveLockStates();
  Focus();
}

void TamboroDigitalPiano::ButtonInfo_Click() {
  // Ctrl with the click swaps the synth and organ frames before the help appears, without touching
  // the COMBI's mode. isVisibleTo ignores whether the panel itself is on screen.
  if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
    FrameSynth->setVisible(!FrameSynth->isVisibleTo(this));
    FrameOrgan->setVisible(!FrameOrgan->isVisibleTo(this));
  }
  DialogBox().Query(
      "Tamboro Digital Piano, programmable and assignable 10-part synthesizer\r\n"
      "-Use mouse left/right button to increase/decrease parameters,\r\n"
      "move mouse while pressing to increase tha amount,\r\n"
      "middle mouse to assign default value.\r\n"
      "-Press Shift + PageUp/PageDown to change COMBIs\r\n"
      "-A midi program change message will change the entire COMBI",
      "OK", InterfaceTexts().GetOr("info_title", "Info"), 0);
}

void TamboroDigitalPiano::CmdSwMode_Click() {
  panelCompact_ = CmdSwMode->Value() == 1;
  CmdSwMode->setToolTip(panelCompact_ ? QStringLiteral("Minimize") : QStringLiteral("Maximize"));
  SetPanelSize(panelCompact_);
}

}  // namespace tb
