/*
 * Loads the MIDI, SysEx and engine timing options into their widgets and writes them back into the
 * settings object it is given. The constructor builds the widgets, Open sets boxes and sliders,
 * Fill rebuilds the combo lists and picks the stored rows, and Store reads the widgets back. The
 * SysEx list takes its own path: BoxText splits the stored string into lines, TextSysEx_Validate
 * checks them when the box loses focus and again in Store, and ListText joins them into one
 * string.
 */
#include "options/page_midi_advanced.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

#include "core/dialog_box.h"
#include "options/options_file_checks.h"
#include "options/options_window_parts.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {

namespace {

// In milliseconds. The combo takes typed text, so Store clamps the wait to 0 to 10000, well above
// the largest listed item, 500.
constexpr int64_t kMaxFirstNoteWaitMs = 10000;
constexpr int64_t kMaxSysExPauseMs = 1000;
// The stored engine value for each row of ComboMTask: row 1 stands for 3, row 2 for 4. Fill looks
// up the row by value and Store the value by row, so the order must match the addItem calls in
// Fill.
constexpr uint8_t kClockModes[] = {0, 3, 4};

// One line a message in the box, "|" between them in the setting.
QString BoxText(const std::string& list) {
  return QString::fromStdString(list).replace(QLatin1Char('|'), QStringLiteral("\n"));
}

// The way back from BoxText, in upper case: the lines "f0 01 f7" and "f0 02 f7 " become "F0 01
// F7|F0 02 F7". Spaces are cut at the two ends of the whole text, not around a "|", and a final
// line break leaves a final "|".
std::string ListText(const QString& box) {
  std::string text = box.toUpper().toStdString();
  std::string list;
  for (char c : text) {
    if (c == '\r') continue;
    list += c == '\n' ? '|' : c;
  }
  const size_t first = list.find_first_not_of(' ');
  const size_t last = list.find_last_not_of(' ');
  // Text that is empty or all spaces has no first position; substr would throw if it were called
  // with npos.
  return first == std::string::npos ? std::string() : list.substr(first, last - first + 1);
}

}  // namespace

// Leaving the SysEx box checks it at once; what it holds is stored at Apply.
class SysExBox : public QPlainTextEdit {
 public:
  SysExBox(QWidget* parent, std::function<void()> validate) : QPlainTextEdit(parent), validate_(std::move(validate)) {}

 protected:
  // The reason for the focus change is not looked at, so switching to another window checks the
  // text too. The base class still needs the event for its own cursor and focus handling.
  void focusOutEvent(QFocusEvent* e) override {
    validate_();
    QPlainTextEdit::focusOutEvent(e);
  }

 private:
  // Called without a test, so it must not be empty: calling an empty std::function throws.
  std::function<void()> validate_;
};

MidiAdvancedPage::MidiAdvancedPage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 3);
  p.Label("Label13", "Advanced settings (Expert users)");
  SliderRis = p.Slider("SliderRis", "Resolution Timer (ms)", 2, 100);
  ComboMTask = p.Combo("ComboMTask", "Midi Engine Multitasking");
  ComboWaitPrimaNota = p.Combo("ComboWaitPrimaNota", "(ms) Waiting before the first note", true);
  CheckOnlySelectedCtr = p.Check("CheckOnlySelectedCtr", "Filter Non-GM-GS Messages");
  CheckMidiOptimize[0] = p.Check("CheckMidiOptimize(0)",
                                 Caption(QTx("Stream optimization") + QStringLiteral("\n") +
                                         QTx("(Recommended for USB devices)") + QStringLiteral("\n") +
                                         QTx("NB: Deselect for harmonizer use")),
                                 3);
  CheckMidiOptimize[1] =
      p.Check("CheckMidiOptimize(1)", "Send ProgramChange and N / RPN in redundancy during jumps", 2);
  CheckMidiOptimize[2] = p.Check("CheckMidiOptimize(2)", "Hide 'info extra' song SysEx");
  CheckPc1 = p.Check("CheckPc1", "Program changes start at 1 (not 0)");
  CheckAllowMultiOut = p.Check("CheckAllowMultiOut", "Open all MIDI ports (allows separate output management)", 2);
  noteOFF = p.Check("noteOFF", Caption(QTx("Partial off notes") + QStringLiteral("\n") + QTx("(Not recommended)")), 2);
  LightLoad = p.Check("LightLoad", Fixed("Light load"));

  p.Column(1);
  CheckSysex = p.Check("CheckSysex", "Send SysEx messages");
  MidiReset = p.Check("MidiReset", "Send SysEx reset before the song");
  SysCombo = p.Combo("SysCombo", "");
  CheckIgnoraSysex = p.Check("CheckIgnoraSysex", "Ignore SysEx reset messages");
  CheckSysList = p.Check("CheckSysList", "Send SysEx messages before start");
  TextSysEx = new SysExBox(this, [this] { TextSysEx_Validate(); });
  TextSysEx->setObjectName(QStringLiteral("TextSysEx"));
  p.Place(TextSysEx, 150);
  p.Label("LabelSysexEsempio",
          Caption(QTx("Example") + QStringLiteral("\nF0 43 10 4C 00 00 7E 00 F7\nF0 41 10 42 12 40 00 04 72 4A F7")), 3);
  ComboSysSleep = p.Combo("ComboSysSleep", "SysEx timings", true);
  ComboSysExMode = p.Combo("ComboSysExMode", "");

  connect(SliderRis, &CustomSlider::DblClick, this, [this] { SliderRis->setPos(5); });
}

void MidiAdvancedPage::Open() {
  const ProgramSettings& o = Settings();
  SetChecked(CheckSysex, o.SendSYSEX);
  SetChecked(CheckSysList, o.SysexDtail);
  SetChecked(MidiReset, o.resetGSPrimaDellaSong);
  SetChecked(CheckIgnoraSysex, o.ignorereset);
  SetChecked(CheckOnlySelectedCtr, o.SelMidiCTRL);
  SetChecked(CheckMidiOptimize[0], o.MidiOptimize);
  SetChecked(CheckMidiOptimize[1], o.nrpnnew);
  SetChecked(CheckMidiOptimize[2], o.mlivemsk);
  SetChecked(CheckPc1, o.PCfrom1);
  SetChecked(CheckAllowMultiOut, o.allowMMout);
  // Any value but 1 ticks this box, while any value but 1 leaves LightLoad unticked. Store writes
  // back 0 or 1, so a stored 2 becomes 0 in both settings.
  noteOFF->setChecked(o.ModalitaNoteOff != 1);
  LightLoad->setChecked(o.LightEvent == 1);
  SliderRis->setPos(o.RisTimer);
  TextSysEx->setPlainText(BoxText(o.SysExlist));
}

void MidiAdvancedPage::Fill() {
  const ProgramSettings& o = Settings();
  ComboMTask->clear();
  ComboMTask->addItem(QTx("Without Multitasking (do not use, create interruptions)"), 0);
  ComboMTask->addItem(QStringLiteral("OSX-") + QTx("Normal priority multitasking"), 0);
  ComboMTask->addItem(QStringLiteral("OSX-") + QTx("Separate Thread Dll"), 0);
  // A stored value that is not in the table leaves no row selected. Store then skips the setting,
  // so the value lasts until the user picks a row.
  const auto mode = std::find(std::begin(kClockModes), std::end(kClockModes), o.MTTASKMidiEngine);
  ComboMTask->setCurrentIndex(mode == std::end(kClockModes) ? -1 : int(mode - std::begin(kClockModes)));
  FillList(SysCombo, {"GS type", "GM type", "Type XG", "GM2 type", "GM-OFF type", "USER"}, true);
  SelectPosition(SysCombo, o.ResetMode);
  FillList(ComboWaitPrimaNota, {"0", "1", "2", "5", "10", "15", "20", "25", "50", "100", "150", "200", "300", "500"}, false);
  // Shows a wait that is not among the items, such as 7, as it stands.
  ComboWaitPrimaNota->setEditText(QString::number(o.MidiSwait));
  FillList(ComboSysSleep,
           {"0", "1", "2", "3", "5", "10", "15", "20", "25", "30", "50", "75", "100", "150", "200", "300", "500"}, false);
  ComboSysSleep->setEditText(QString::number(o.SysExSleep));
  FillList(ComboSysExMode, {"SysEx only to the Main Device", "SysEx to All Devices"}, true);
  SelectPosition(ComboSysExMode, o.SysexMode);
}

void MidiAdvancedPage::Store(ProgramSettings& o) {
  o.RisTimer = SliderRis->Pos();
  o.SendSYSEX = Checked(CheckSysex);
  o.resetGSPrimaDellaSong = Checked(MidiReset);
  o.ignorereset = Checked(CheckIgnoraSysex);
  o.SelMidiCTRL = Checked(CheckOnlySelectedCtr);
  o.MidiOptimize = Checked(CheckMidiOptimize[0]);
  o.nrpnnew = Checked(CheckMidiOptimize[1]);
  o.mlivemsk = Checked(CheckMidiOptimize[2]);
  o.PCfrom1 = Checked(CheckPc1);
  o.allowMMout = Checked(CheckAllowMultiOut);
  o.ModalitaNoteOff = noteOFF->isChecked() ? 0 : 1;
  o.LightEvent = LightLoad->isChecked() ? 1 : 0;
  // Row -1 would read before the start of the table.
  if (ComboMTask->currentIndex() >= 0) o.MTTASKMidiEngine = kClockModes[ComboMTask->currentIndex()];
  StorePosition(SysCombo, o.ResetMode);
  o.MidiSwait = int32_t(RoundClamped(LeadingNumber(ComboWaitPrimaNota->currentText()), 0, kMaxFirstNoteWaitMs));
  o.SysExSleep = int32_t(RoundClamped(LeadingNumber(ComboSysSleep->currentText()), 0, kMaxSysExPauseMs));
  StorePosition(ComboSysExMode, o.SysexMode);
  // A list that does not pass the check is refused once more here and not sent.
  if (TextSysEx_Validate()) {
    o.SysExlist = ListText(TextSysEx->toPlainText());
    o.SysexDtail = Checked(CheckSysList);
  } else {
    o.SysExlist.clear();
    o.SysexDtail = false;
  }
}

// Checks the text as typed, before ListText changes its case and joins the lines. A failure
// empties the box and unticks CheckSysList, so Store has to call this before it reads either of
// them.
bool MidiAdvancedPage::TextSysEx_Validate() {
  if (IsSongStartSysExText(TextSysEx->toPlainText().toStdString())) return true;
  DialogBox().Query(Tx("Invalid SysEx messages. Rewrite them correctly"), DialogBox().OKOnly(), Tx("Info"), 0);
  TextSysEx->clear();
  SetChecked(CheckSysList, false);
  return false;
}

}  // namespace tb
