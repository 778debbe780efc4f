#pragma once
#include <QtContainerFwd>

#include <array>

#include "options/options_page.h"

class QLabel;

namespace tb {

class NumberBox;

// The MIDI page: the output device or the synth engine with its audio output, the sound
// bank, the metronome, MIDI file playback and the MIDI input.
class MidiPage : public ListedOptionsPage {
 public:
  MidiPage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;

  // The device lists, read on opening.
  void ListInputs();
  void READ_MIDI_DEVICE_INFO();
  // The synth's output list holds the audio devices; its channel mode is the first routing.
  void ListSynthOutputs(const QStringList& devices);
  // Tells of each stored device the lists lack and shows a placeholder for it.
  void CheckDevices();
  void FillMetronomeOutputs();
  // The metronome methods listed, the stored one selected.
  void OpenMetronomeMethods();

  QLabel *Label1 = nullptr, *LabelWlse = nullptr;
  QComboBox *OutputDevCombo = nullptr, *OutputDevMetronomo = nullptr, *ComboAudioS = nullptr,
            *ComboMetMethod = nullptr, *ComboInitMet = nullptr, *ComboMelodyTrack = nullptr,
            *ComboIgnoreTrack = nullptr, *ComboMidiInputs = nullptr, *ComboKeySens = nullptr;
  QComboBox* ComboOutRouting0 = nullptr;  // ComboOutRouting(0), the synth's channel mode
  std::array<QComboBox*, 2> ComboMetS{};
  QCheckBox *Primanota = nullptr, *UltimaNota = nullptr, *CheckMidiComp = nullptr,
            *SynthEngine = nullptr, *MidiAndSynth = nullptr, *CheckLocMode = nullptr,
            *CheckMetric = nullptr;
  std::array<NumberBox*, 2> VolMetT{};
  NumberBox* labelbaseVol0 = nullptr;  // labelbaseVol(0), the MIDI tracks' volume
  NumberBox *MeShT = nullptr, *LabelMinDyn = nullptr, *LabelMaxDyn = nullptr;

 private:
  void SynthEngine_Click();
  void MidiAndSynth_Click();
  void ComboMetMethod_Click();
  void CmdSythSf2_Click();
  void CmdSythDefault_Click();

  bool metronomeListFilling_ = false;
  // A device stored but not found at opening: the position of the placeholder its list
  // shows for it, -1 when found. The setting keeps its value until Apply.
  int midiDeviceMissingAt_ = -1, metronomeMissingAt_ = -1, synthOutMissingAt_ = -1;
};

}  // namespace tb
