// The MIDI page: the output device or the synth engine, the sound bank, the metronome,
// MIDI file playback and the MIDI input.
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "options/options_window_parts.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "texts/language_loading.h"

namespace tb {

namespace {

const char* const kDefaultBank = "Tamboro GS/GM+ bank 110MB ver 9.00";

}  // namespace

void OpzioniW::BuildMidi(QWidget* f) {
  PagePlacer p(f, 3);
  Label1 = p.Label("Label1", "Midi devices found:");
  OutputDevCombo = p.Combo("OutputDevCombo", "");
  SynthEngine = p.Check("SynthEngine", "Use Tamboro Vivod Engine (TSE)");
  MidiAndSynth = p.Check("MidiAndSynth", "Duplicate midi signal (Midi out + TSE)");
  ComboAudioS = p.Combo("ComboAudioS", Fixed("OUT"));
  ComboOutRouting[0] = p.Combo("ComboOutRouting(0)", "");
  LabelWlse = p.Label("LabelWlse", "");
  auto* sf2 = p.Button("CmdSythSf2(0)", Fixed("..."), 40);
  auto* defaultBank = p.Button("CmdSythDefault", Fixed("Default"), 80);
  p.Gap();
  Primanota = p.Check("Primanota", "Start from the first note");
  UltimaNota = p.Check("UltimaNota", "Stop on the last NOTE-OFF");
  CheckMidiComp = p.Check("CheckMidiComp", "Midifile compression");
  LabelMinDyn = p.Number("LabelMinDyn", Fixed("Min dyn (1-80):"), 1, 80, "50");
  LabelMaxDyn = p.Number("LabelMaxDyn", Fixed("Max dyn (80-127):"), 80, 127, "100");
  labelbaseVol[0] = p.Number("labelbaseVol(0)", Fixed("Midi tracks Vol % (1 - 100):"), 20, 100, "75");
  CheckLocMode = p.Check("CheckLocMode", "Measure / RealTime markers (SHIFT / Normal)");

  p.Column(1);
  OutputDevMetronomo = p.Combo("OutputDevMetronomo", "Metronome device");
  ComboMetMethod = p.Combo("ComboMetMethod", "");
  ComboInitMet = p.Combo("ComboInitMet", "Initial measures with metronome (pre-count)");
  p.Label("LabelMetSnds", "Sounds Metronome");
  ComboMetS[1] = p.Combo("ComboMetS(1)", Fixed("1"));
  VolMetT[1] = p.Number("VolMetT(1)", Fixed("Vol (1-127)"), 1, 127, "110");
  ComboMetS[0] = p.Combo("ComboMetS(0)", Fixed("2"));
  VolMetT[0] = p.Number("VolMetT(0)", Fixed("Vol (1-127)"), 1, 127, "110");
  MeShT = p.Number("MeShT", "Metronome compensation (- / + 999 ms)", -999, 999, "0");
  CheckMetric = p.Check("CheckMetric", "Enter the metric");

  p.Column(2);
  ComboMelodyTrack = p.Combo("ComboMelodyTrack", "Midi melody channel");
  ComboIgnoreTrack = p.Combo("ComboIgnoreTrack", "Ignore midi track data reading");
  ComboMidiInputs = p.Combo("ComboMidiInputs", Fixed("Midi Input"));
  ComboKeySens = p.Combo("ComboKeySens", "Keyboard sensitivity");
  auto* refresh = p.Button("CmdCheckNewMidi", Fixed("Refresh"), 100);

  connect(SynthEngine, &QCheckBox::toggled, this, &OpzioniW::SynthEngine_Click);
  connect(MidiAndSynth, &QCheckBox::toggled, this, &OpzioniW::MidiAndSynth_Click);
  connect(ComboAudioS, &QComboBox::currentIndexChanged, this, &OpzioniW::MarkAudioChange);
  connect(ComboMetMethod, &QComboBox::currentIndexChanged, this, &OpzioniW::ComboMetMethod_Click);
  connect(sf2, &QPushButton::clicked, this, &OpzioniW::CmdSythSf2_Click);
  connect(defaultBank, &QPushButton::clicked, this, &OpzioniW::CmdSythDefault_Click);
  connect(refresh, &QPushButton::clicked, this, &OpzioniW::RestartMessage);
}

void OpzioniW::OpenMidi() {
  const ProgramSettings& o = Settings();
  Primanota->setChecked(o.StartPrimaNota == 1);
  SetChecked(UltimaNota, o.LastNote);
  SelectPosition(ComboAudioS, missingAt_[kSynthOut] >= 0 ? missingAt_[kSynthOut] : o.TSEDevice);
  SelectPosition(OutputDevCombo,
                 missingAt_[kMidiDevice] >= 0 ? missingAt_[kMidiDevice] : o.MidiDevice0ForFirstDefaultWindow);
  SelectPosition(OutputDevMetronomo, missingAt_[kMetronomeDevice] >= 0 ? missingAt_[kMetronomeDevice] : o.DeviceMetronomo);
  SetChecked(CheckMidiComp, o.midiComp);
  LabelMaxDyn->setText(QString::number(o.midiCompm));
  LabelMinDyn->setText(QString::number(o.midiCompM));
  SetChecked(SynthEngine, o.SoundFonts);
  SynthEngine_Click();  // the enabled states follow the box also when it did not change
  SetChecked(MidiAndSynth, o.midiTse);
  labelbaseVol[0]->setText(QString::number(o.BaseMidiVol));
  SetChecked(CheckLocMode, o.LOCmode);
  LabelWlse->setText(o.CSF2.size() > 2 ? QString::fromStdString(GetFileNameFromPath(o.CSF2, true)) : QTx(kDefaultBank));
  MeShT->setText(QString::number(o.MetrShift));
  SetChecked(CheckMetric, o.METCHCK);
}

void OpzioniW::FillMidi() {
  const ProgramSettings& o = Settings();
  FillList(ComboMelodyTrack, {"1 (some kar files)", "2", "3", "4 (standard midi)", "5", "6", "7", "8", "9", "10", "11",
                              "12", "13", "14", "15", "16"},
           false);
  SelectPosition(ComboMelodyTrack, int(o.defMelTr) - 1);
  FillList(ComboInitMet, {"0 (custom)", "1", "2", "3", "4"}, false);
  SelectPosition(ComboInitMet, o.BattuteMetronomo);
  if (Drums().Names[0].empty()) InitDrumNoteMap();
  ComboMetS[0]->clear();
  ComboMetS[1]->clear();
  for (int n = 0; n < 128; ++n) {
    const QString name = QString::fromStdString(Drums().Names[n]);
    ComboMetS[0]->addItem(name, 0);
    ComboMetS[1]->addItem(name, 0);
  }
  SelectPosition(ComboMetS[0], o.Metron1);
  SelectPosition(ComboMetS[1], o.Metron2);
  VolMetT[0]->setText(QString::number(o.MetronV1));
  VolMetT[1]->setText(QString::number(o.MetronV2));
  FillList(ComboIgnoreTrack, {"<off>", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
           false);
  SelectPosition(ComboIgnoreTrack, o.noloadtrk);
  FillList(ComboKeySens, {"Full Range", "Optimized for Windows 7", "Hard touch", "Soft touch"}, true);
  SelectPosition(ComboKeySens, o.KeySens);
}

namespace {

// A number box as a byte: clamped first, then rounded with halves to the even neighbour.
uint8_t ByteOf(NumberBox* box) {
  box->Validate();
  return uint8_t(RoundClamped(box->Value(), 0, 255));
}

}  // namespace

void OpzioniW::StoreMidi() {
  ProgramSettings& o = edited_;
  o.StartPrimaNota = Primanota->isChecked() ? 1 : 0;
  o.LastNote = Checked(UltimaNota);
  const bool compress = Checked(CheckMidiComp), synth = Checked(SynthEngine), synthAndPorts = Checked(MidiAndSynth);
  const uint8_t most = ByteOf(LabelMaxDyn), least = ByteOf(LabelMinDyn);
  o.midiComp = compress;
  o.midiCompm = most;
  o.midiCompM = least;
  o.SoundFonts = synth;
  o.midiTse = synthAndPorts;
  o.BaseMidiVol = ByteOf(labelbaseVol[0]);
  o.LOCmode = Checked(CheckLocMode);
  MeShT->Validate();
  o.MetrShift = int32_t(RoundClamped(MeShT->Value(), -999, 999));
  o.METCHCK = Checked(CheckMetric);
  o.MidiDevice0ForFirstDefaultWindow = int16_t(DevicePosition(kMidiDevice, OutputDevCombo, 0));
  o.DeviceMetronomo = uint8_t(std::max(0, DevicePosition(kMetronomeDevice, OutputDevMetronomo, 0)));
  StorePosition(ComboMetMethod, o.metmthd);
  if (ComboMelodyTrack->currentIndex() >= 0) o.defMelTr = uint8_t(ComboMelodyTrack->currentIndex() + 1);
  if (ComboInitMet->currentIndex() >= 0) {
    o.BattuteMetronomo = uint8_t(RoundClamped(LeadingNumber(ComboInitMet->currentText()), 0, 4));
  }
  StorePosition(ComboMetS[0], o.Metron1);
  StorePosition(ComboMetS[1], o.Metron2);
  o.MetronV1 = ByteOf(VolMetT[0]);
  o.MetronV2 = ByteOf(VolMetT[1]);
  StorePosition(ComboIgnoreTrack, o.noloadtrk);
  StorePosition(ComboKeySens, o.KeySens);
  o.MidiIn = ComboMidiInputs->currentIndex();
  o.CSF2 = FormValues().chosenSoundFont;
}

void OpzioniW::SynthEngine_Click() {
  if (!Checked(SynthEngine)) {
    SetChecked(MidiAndSynth, false);
    OutputDevCombo->setEnabled(true);
    OutputDevMetronomo->setEnabled(true);
    ComboAudioS->setEnabled(false);
  } else {
    OutputDevCombo->setEnabled(Checked(MidiAndSynth));
    OutputDevMetronomo->setEnabled(false);
    ComboAudioS->setEnabled(true);
  }
  if (!isFilling_) {
    OptionsChangeFlags().settingsChanged = true;
    FillMetronomeOutputs();
  }
}

void OpzioniW::MidiAndSynth_Click() {
  if (Checked(MidiAndSynth)) SetChecked(SynthEngine, true);
  OutputDevCombo->setEnabled(Checked(MidiAndSynth));
  OutputDevMetronomo->setEnabled(false);
  ComboAudioS->setEnabled(true);
  MarkAudioChange();
}

void OpzioniW::ComboMetMethod_Click() {
  MarkAudioChange();
  if (metronomeListFilling_ || isFilling_) return;
  const int method = ComboMetMethod->currentIndex();
  if (method < 1 || Checked(CheckUseSecondDevice)) return;
  if (DialogBox().QueryEx(this, Tx("No device assigned to OUT") + "\r\n" + Tx("Choose device for output?"),
                          Tx("Warning!"), DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  Option1[2]->setChecked(true);
  Option1Press(2);
  SetChecked(CheckUseSecondDevice, true);
  QComboBox* const targets[] = {ComboAudio2, ComboAudio3, ComboAudio4};
  targets[method - 1]->setFocus();
  Shape1[method]->setLineWidth(3);
}

void OpzioniW::CmdSythSf2_Click() {
  const auto chosen =
      FileDialogSlot.Get().ShowOpenDialog(this, "", Tx("SoundFont Bank v. 2:10") + "(*.sf2)|*.sf2");
  if (chosen && !chosen->empty()) {
    LabelWlse->setText(QString::fromStdString(GetFileNameFromPath(*chosen, true)));
    FormValues().chosenSoundFont = *chosen;
  }
  OptionsChangeFlags().settingsChanged = true;
}

void OpzioniW::CmdSythDefault_Click() {
  LabelWlse->setText(QTx(kDefaultBank));
  FormValues().chosenSoundFont.clear();
  OptionsChangeFlags().settingsChanged = true;
}

}  // namespace tb
