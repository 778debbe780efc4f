/*
 * Moves the MIDI options between ProgramSettings and the controls: the fixed lists and the device
 * lists are filled separately, Open shows stored values and Store writes the controls into the
 * settings it is given. Devices are remembered as list positions, so a list must hold its entries
 * before a stored position is selected in it. CheckDevices gets the members that hold the
 * placeholder positions of missing devices; Open prefers those to the stored positions, and Store
 * passes them to DevicePosition. The click handlers keep the engine, port and metronome boxes in
 * step with one another. The sound bank path travels through FormValues(), since its label shows
 * just the file name.
 */
#include "options/page_midi.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/waiting_view.h"
#include "midi/midi_events.h"
#include "midi/midi_input.h"
#include "options/options_window_parts.h"
#include "options/page_audio.h"
#include "platform/midi/midi_out.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "texts/language_loading.h"

namespace tb {

namespace {

// Display text for the state without a custom bank; the stored path is empty in that case, and
// this name is not used as a path here.
const char* const kDefaultBank = "Tamboro GS/GM+ bank 110MB ver 9.00";
// Limits the entries listed, not the count reported: with 20 ports the label says 20 and the lists
// hold 16.
constexpr int kMaxMidiOutputs = 16;

}  // namespace

MidiPage::MidiPage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 3);
  Label1 = p.Label("Label1", "Midi devices found:");
  OutputDevCombo = p.Combo("OutputDevCombo", "");
  SynthEngine = p.Check("SynthEngine", "Use Tamboro Vivod Engine (TSE)");
  MidiAndSynth = p.Check("MidiAndSynth", "Duplicate midi signal (Midi out + TSE)");
  ComboAudioS = p.Combo("ComboAudioS", Fixed("OUT"));
  ComboOutRouting0 = p.Combo("ComboOutRouting(0)", "");
  LabelWlse = p.Label("LabelWlse", "");
  auto* sf2 = p.Button("CmdSythSf2(0)", Fixed("..."), 40);
  auto* defaultBank = p.Button("CmdSythDefault", Fixed("Default"), 80);
  p.Gap();
  Primanota = p.Check("Primanota", "Start from the first note");
  UltimaNota = p.Check("UltimaNota", "Stop on the last NOTE-OFF");
  CheckMidiComp = p.Check("CheckMidiComp", "Midifile compression");
  LabelMinDyn = p.Number("LabelMinDyn", Fixed("Min dyn (1-80):"), 1, 80, "50");
  LabelMaxDyn = p.Number("LabelMaxDyn", Fixed("Max dyn (80-127):"), 80, 127, "100");
  labelbaseVol0 = p.Number("labelbaseVol(0)", Fixed("Midi tracks Vol % (1 - 100):"), 20, 100, "75");
  CheckLocMode = p.Check("CheckLocMode", "Measure / RealTime markers (SHIFT / Normal)");

  p.Column(1);
  OutputDevMetronomo = p.Combo("OutputDevMetronomo", "Metronome device");
  ComboMetMethod = p.Combo("ComboMetMethod", "");
  ComboInitMet = p.Combo("ComboInitMet", "Initial measures with metronome (pre-count)");
  p.Label("LabelMetSnds", "Sounds Metronome");
  // The captions run against the indexes: the box captioned 1 is index 1 and goes with Metron2 and
  // MetronV2, the one captioned 2 is index 0 and goes with Metron1 and MetronV1.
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

  // Connected once every control exists, because the handlers reach across columns:
  // SynthEngine_Click also touches the metronome boxes of the second column.
  connect(SynthEngine, &QCheckBox::toggled, this, &MidiPage::SynthEngine_Click);
  connect(MidiAndSynth, &QCheckBox::toggled, this, &MidiPage::MidiAndSynth_Click);
  const auto markChange = [this] { window_.MarkAudioChange(); };
  connect(ComboAudioS, &QComboBox::currentIndexChanged, this, markChange);
  connect(ComboOutRouting0, &QComboBox::currentIndexChanged, this, markChange);
  connect(ComboMetMethod, &QComboBox::currentIndexChanged, this, &MidiPage::ComboMetMethod_Click);
  connect(sf2, &QPushButton::clicked, this, &MidiPage::CmdSythSf2_Click);
  connect(defaultBank, &QPushButton::clicked, this, &MidiPage::CmdSythDefault_Click);
  connect(refresh, &QPushButton::clicked, this, [this] { window_.RestartMessage(); });
}

void MidiPage::Open() {
  const ProgramSettings& o = Settings();
  Primanota->setChecked(o.StartPrimaNota == 1);
  SetChecked(UltimaNota, o.LastNote);
  // A position of 0 or more in a missingAt_ member means the stored device was not found, so its
  // placeholder is selected instead of whatever now stands at the stored position.
  SelectPosition(ComboAudioS, synthOutMissingAt_ >= 0 ? synthOutMissingAt_ : o.TSEDevice);
  SelectPosition(OutputDevCombo,
                 midiDeviceMissingAt_ >= 0 ? midiDeviceMissingAt_ : o.MidiDevice0ForFirstDefaultWindow);
  SelectPosition(OutputDevMetronomo, metronomeMissingAt_ >= 0 ? metronomeMissingAt_ : o.DeviceMetronomo);
  SetChecked(CheckMidiComp, o.midiComp);
  // The two names differ in case alone: midiCompm holds the upper limit and midiCompM the lower
  // one. Store keeps the same pairing.
  LabelMaxDyn->setText(QString::number(o.midiCompm));
  LabelMinDyn->setText(QString::number(o.midiCompM));
  SetChecked(SynthEngine, o.SoundFonts);
  SynthEngine_Click();  // the enabled states follow the box also when it did not change
  SetChecked(MidiAndSynth, o.midiTse);
  labelbaseVol0->setText(QString::number(o.BaseMidiVol));
  SetChecked(CheckLocMode, o.LOCmode);
  // A path of two characters or fewer counts as no custom bank.
  LabelWlse->setText(o.CSF2.size() > 2 ? QString::fromStdString(GetFileNameFromPath(o.CSF2, true)) : QTx(kDefaultBank));
  MeShT->setText(QString::number(o.MetrShift));
  SetChecked(CheckMetric, o.METCHCK);
  // Store writes CSF2 from chosenSoundFont, so the current path has to be put there first;
  // otherwise storing without a new choice would write whatever the form values held before.
  if (FileExists(o.CSF2)) FormValues().chosenSoundFont = o.CSF2;
}

void MidiPage::Fill() {
  const ProgramSettings& o = Settings();
  FillList(ComboMelodyTrack, {"1 (some kar files)", "2", "3", "4 (standard midi)", "5", "6", "7", "8", "9", "10", "11",
                              "12", "13", "14", "15", "16"},
           false);
  // The setting counts from 1 and the list from 0: a stored 4 selects position 3, "4 (standard
  // midi)". Store adds the 1 again.
  SelectPosition(ComboMelodyTrack, int(o.defMelTr) - 1);
  FillList(ComboInitMet, {"0 (custom)", "1", "2", "3", "4"}, false);
  SelectPosition(ComboInitMet, o.BattuteMetronomo);
  // An empty first name means that the shared name table has not been set up yet.
  if (Drums().Names[0].empty()) InitDrumNoteMap();
  ComboMetS[0]->clear();
  ComboMetS[1]->clear();
  // One entry for each of the 128 MIDI notes, in order, so that the list position is the note
  // number that gets stored.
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
  // The limits keep the cast from wrapping: 300 becomes 255, where a bare cast would give 44.
  return uint8_t(RoundClamped(box->Value(), 0, 255));
}

}  // namespace

void MidiPage::Store(ProgramSettings& o) {
  o.StartPrimaNota = Primanota->isChecked() ? 1 : 0;
  o.LastNote = Checked(UltimaNota);
  const bool compress = Checked(CheckMidiComp), synth = Checked(SynthEngine), synthAndPorts = Checked(MidiAndSynth);
  const uint8_t most = ByteOf(LabelMaxDyn), least = ByteOf(LabelMinDyn);
  o.midiComp = compress;
  o.midiCompm = most;
  o.midiCompM = least;
  o.SoundFonts = synth;
  o.midiTse = synthAndPorts;
  o.BaseMidiVol = ByteOf(labelbaseVol0);
  o.LOCmode = Checked(CheckLocMode);
  MeShT->Validate();
  o.MetrShift = int32_t(RoundClamped(MeShT->Value(), -999, 999));
  o.METCHCK = Checked(CheckMetric);
  o.MidiDevice0ForFirstDefaultWindow = int16_t(DevicePosition(OutputDevCombo, midiDeviceMissingAt_, 0));
  // A negative position is raised to 0 before the cast; -1 would otherwise turn into 255 in the
  // unsigned byte.
  o.DeviceMetronomo = uint8_t(std::max(0, DevicePosition(OutputDevMetronomo, metronomeMissingAt_, 0)));
  o.TSEDevice = int16_t(std::max(0, DevicePosition(ComboAudioS, synthOutMissingAt_, 0)));
  StorePosition(ComboMetMethod, o.metmthd);
  // With nothing selected the index is -1 and the setting keeps its value.
  if (ComboMelodyTrack->currentIndex() >= 0) o.defMelTr = uint8_t(ComboMelodyTrack->currentIndex() + 1);
  if (ComboInitMet->currentIndex() >= 0) {
    // The number is taken from the entry's text, so "0 (custom)" counts as 0. It equals the list
    // position, which is what Fill selects by.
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
  StorePosition(ComboOutRouting0, o.Rout[0]);
}

// Runs on each toggle and is also called directly by Open. With the engine off, the MIDI port
// boxes are usable and the synth output is not; with it on, the port box stays usable only while
// the signal is duplicated.
void MidiPage::SynthEngine_Click() {
  if (!Checked(SynthEngine)) {
    // Cleared before the boxes are enabled: the toggle can run MidiAndSynth_Click, which sets the
    // states for a running engine, and the lines below must have the last word.
    SetChecked(MidiAndSynth, false);
    OutputDevCombo->setEnabled(true);
    OutputDevMetronomo->setEnabled(true);
    ComboAudioS->setEnabled(false);
  } else {
    OutputDevCombo->setEnabled(Checked(MidiAndSynth));
    OutputDevMetronomo->setEnabled(false);
    ComboAudioS->setEnabled(true);
  }
  // Filling the window is not a change by the user. After a real toggle the metronome list is
  // rebuilt, because its entry texts depend on the engine box.
  if (!window_.Filling()) {
    OptionsChangeFlags().settingsChanged = true;
    FillMetronomeOutputs();
  }
}

void MidiPage::MidiAndSynth_Click() {
  // Duplicating needs the engine, so ticking this box switches it on. Unticking leaves the engine
  // as it is.
  if (Checked(MidiAndSynth)) SetChecked(SynthEngine, true);
  OutputDevCombo->setEnabled(Checked(MidiAndSynth));
  OutputDevMetronomo->setEnabled(false);
  ComboAudioS->setEnabled(true);
  window_.MarkAudioChange();
}

void MidiPage::ComboMetMethod_Click() {
  window_.MarkAudioChange();
  // Selections made by code, while the list is rebuilt or the window filled, must not bring up the
  // question below.
  if (metronomeListFilling_ || window_.Filling()) return;
  const int method = ComboMetMethod->currentIndex();
  // Position 0 is the default metronome, which goes through no OUT, and -1 is an empty list;
  // neither needs a device.
  if (method < 1 || window_.Audio().UsesSecondDevice()) return;
  // Any answer but 1 ends here, and the chosen method stays selected.
  if (DialogBox().QueryEx(&window_, Tx("No device assigned to OUT") + "\r\n" + Tx("Choose device for output?"),
                          Tx("Warning!"), DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  window_.ShowPage(2);
  // Positions 1 to 3 stand for OUT 2 to 4, hence the 1 added: position 2 asks for the device of
  // OUT 3.
  window_.Audio().ChooseDeviceFor(method + 1);
}

void MidiPage::CmdSythSf2_Click() {
  const auto chosen =
      FileDialogSlot.Get().ShowOpenDialog(&window_, "", Tx("SoundFont Bank v. 2:10") + "(*.sf2)|*.sf2");
  // A cancelled dialog leaves both the label and the path alone; otherwise they change together.
  if (chosen && !chosen->empty()) {
    LabelWlse->setText(QString::fromStdString(GetFileNameFromPath(*chosen, true)));
    FormValues().chosenSoundFont = *chosen;
  }
  OptionsChangeFlags().settingsChanged = true;
}

void MidiPage::CmdSythDefault_Click() {
  LabelWlse->setText(QTx(kDefaultBank));
  // The empty path stands for the default bank, and Open shows the default name for it again.
  FormValues().chosenSoundFont.clear();
  OptionsChangeFlags().settingsChanged = true;
}

void MidiPage::ListInputs() {
  ComboMidiInputs->clear();
  // The engine hands its list over while it builds it.
  QMetaObject::Connection c = QObject::connect(
      &midi::Events(), &midi::MidiEvents::MidiInputListFilled, this,
      [this](const std::vector<std::string>& items) {
        for (const std::string& item : items) ComboMidiInputs->addItem(QString::fromStdString(item), 0);
      },
      Qt::DirectConnection);
  ListMidiInDevices();
  // The connection lasts for this one listing. Left in place, it would add each entry twice on the
  // next call.
  QObject::disconnect(c);
  ComboMidiInputs->show();
  ComboKeySens->show();
  const ProgramSettings& o = Settings();
  // A stored position beyond the end, as after an input was unplugged, falls back to the first
  // entry.
  if (o.MidiIn < ComboMidiInputs->count()) {
    ComboMidiInputs->setCurrentIndex(o.MidiIn);
  } else {
    ComboMidiInputs->setCurrentIndex(0);  // "<off>"
  }
}

void MidiPage::READ_MIDI_DEVICE_INFO() {
  ShowWaiting(Tx("Please wait..."),
              Tx("MIDI devices are being detected and reset. ") + "\r\n" +
                  Tx(" If this takes a long time, temporarily disable the antivirus"),
              0, false);
  OutputDevCombo->clear();
  OutputDevMetronomo->clear();
  const OptionsDialogs& dialogs = window_.Dialogs();
  // Without a factory, or when it returns null, the count is 0 and both lists stay empty.
  const std::unique_ptr<MidiPortBackend> outputs = dialogs.midiOutputs ? dialogs.midiOutputs() : nullptr;
  const int n = outputs ? outputs->DeviceCount() : 0;
  const int shown = std::min(n, kMaxMidiOutputs);
  Label1->setText(QTx("Midi devices found:") + QLatin1Char(' ') + QString::number(n));
  for (int i = 1; i <= shown; ++i) {
    // People see numbers from 1 while the backend counts from 0: its device 1 is listed as "Device
    // name 2: " and at most 32 characters of its name.
    const QString entry = QString::fromLatin1(i == 1 ? "Device name(Default Windows)" : "Device name") +
                          QLatin1Char(' ') + QString::number(i) + QStringLiteral(": ") +
                          QString::fromStdString(outputs->DeviceName(i - 1)).left(32);
    OutputDevCombo->addItem(entry, i - 1);
    OutputDevMetronomo->addItem(entry, i - 1);
  }
  if (!window_.Filling()) ShowWaiting("", "", -1, false);
}

void MidiPage::ListSynthOutputs(const QStringList& devices) {
  ComboAudioS->clear();
  for (const QString& entry : devices) ComboAudioS->addItem(entry, 0);
  FillList(ComboOutRouting0, {"Left + Right", "MONO->Left", "MONO->Right"}, false);
  SelectPosition(ComboOutRouting0, Settings().Rout[0]);
}

// Needs the filled device lists and has to come before Open, which reads the three placeholder
// positions.
void MidiPage::CheckDevices() {
  const ProgramSettings& o = Settings();
  CheckDeviceLists({
      {o.MidiDevice0ForFirstDefaultWindow, OutputDevCombo, "MIDI device not found", "!! Error NO DEVICE",
       &midiDeviceMissingAt_},
      {o.DeviceMetronomo, OutputDevMetronomo, "MIDI device not found", "!! Error NO DEVICE", &metronomeMissingAt_},
      {o.TSEDevice, ComboAudioS, "AUDIO device not found", nullptr, &synthOutMissingAt_},
  });
}

void MidiPage::FillMetronomeOutputs() {
  // Clearing the list loses the selection, so it is noted first. The entries keep their number and
  // order, which makes the old position valid again afterwards.
  const int remembered = ComboMetMethod->currentIndex();
  ComboMetMethod->clear();
  metronomeListFilling_ = true;
  const QString t = QTx("Midi metronome");
  ComboMetMethod->addItem(t + QStringLiteral(" (Default)"), 0);
  for (int out = 2; out <= 4; ++out) {
    const QString through = QStringLiteral(" -> OUT ") + QString::number(out);
    // With the engine off the OUT entries are only marked as disabled, not left out, so a stored
    // method keeps its position.
    ComboMetMethod->addItem(Checked(SynthEngine) ? t + through + QLatin1Char(' ') + window_.Audio().OutputDeviceName(out)
                                                 : QStringLiteral("[DISABLED]") + t + through,
                            0);
  }
  ComboMetMethod->setCurrentIndex(remembered);
  // Lowered only after the selection is restored, since that too can run ComboMetMethod_Click.
  metronomeListFilling_ = false;
}

void MidiPage::OpenMetronomeMethods() {
  // The list must be filled first, as an empty one has no entry for the stored position.
  FillMetronomeOutputs();
  ComboMetMethod->setCurrentIndex(Settings().metmthd);
}

}  // namespace tb
