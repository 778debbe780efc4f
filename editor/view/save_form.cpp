/*
 * Builds the save window, fits its commands to the kind of the loaded song and handles asking,
 * aborting and closing. The constructor lays out the areas first and the commands second, then
 * applies what is known at once; Form_Activate adds what depends on the moment the window comes to
 * the front. Clicks and letter keys end in the same slots, which ask for a target through
 * AskSplitFolder or AskTarget and treat an empty answer as a refusal. Long work is ended through
 * shared stop flags that cmd_abort_Click raises, and done() stores the choices and resets the
 * window for its next showing.
 */
#include "editor/view/save_form.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <filesystem>

#include "controls/folder_picker.h"
#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "editor/batch_export.h"
#include "editor/locator_store.h"
#include "editor/midi_render.h"
#include "editor/save_dialog_state.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_settings_store.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// The low byte is red: 0x44 is 68, 0x55 is 85 and 0x4D is 77, the reverse of the usual RRGGBB
// reading.
constexpr uint32_t kAudioFrameBgr = 0x4D5544;  // RGB(68, 85, 77)
// The position in this list is what counts: ReadOptions looks the chosen index up in its own table
// of nine numbers, so index 5, "10 sec.", becomes 10. Change both lists together and in the same
// order.
const char* const kSecondsItems[] = {"0 sec.", "1 sec.", "2 sec.", "3 sec.", "5 sec.", "10 sec.", "15 sec.", "20 sec.", "30 sec."};
// The index of the chosen entry is what goes into Settings().svechmd, so reordering the entries
// would change the meaning of a stored setting. The constructor's upper limit of 2 is the last
// index here.
const char* const kChordModes[] = {"Std. Tamboro/Solton MEV#FF-05(%)", "Generalmusic (Kar#FF-05 - Cho#FF-01)",
                                   "Yamaha XF Chords "};

QString T(std::string_view slot, std::string_view english) { return QString::fromStdString(Tx(slot, english)); }

bool IsMidiSong() { return Song().SongKind == kMidiSong; }

// A command's own state, not that of the frame around it.
bool Reachable(const KawButton* b) { return !b->isHidden() && !b->testAttribute(Qt::WA_ForceDisabled); }

QCheckBox* Check(QWidget* parent, const QString& caption, QRect at) {
  auto* c = new QCheckBox(caption, parent);
  c->setGeometry(at);
  return c;
}

QLabel* Label(QWidget* parent, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

}  // namespace

// The members are initialised in the order of their declaration, so hooks_ is filled before table_
// takes its instrument caption from it. Swapping the two in the class would hand the table a
// caption function from a member not yet constructed.
SaveForm::SaveForm(SaveFormHooks hooks, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)), table_(hooks_.instrumentCaption) {
  setWindowTitle(QStringLiteral("Save File"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(760, 560);
  setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  // The areas come first because BuildCommands gives several buttons MidiFrame, MidiRecordingFrame
  // or FrameMtKaraoke as parent. The settings applied below need the controls of both.
  BuildAreas();
  BuildCommands();
  BuildVideoFrame();
  // Load
  if (Settings().OFFSETKAR != 0) {
    LabelPinfo->setText(T("kar_offset_warning", "!!WARNING, KarOffset is different from 0 karaoke saves can be shifted!"));
  }
  // For a song that is not MIDI the window is recoloured and the MIDI commands are hidden or
  // disabled. Hidden and disabled commands also stop answering their letter keys, since
  // keyReleaseEvent asks Reachable first.
  if (!IsMidiSong()) {
    MidiFrame->setEnabled(false);
    Label5->setText(QStringLiteral("Save AUDIO song"));
    for (QWidget* w : std::initializer_list<QWidget*>{MidiFrame, CheckChord, CheckKar, CheckSaveSplitted}) {
      // Without this a child widget would not paint its own Window colour, and the palette set
      // below would not show.
      w->setAutoFillBackground(true);
      QPalette p = w->palette();
      p.setColor(QPalette::Window, forms::Bgr(kAudioFrameBgr));
      if (w == CheckChord || w == CheckKar) p.setColor(QPalette::WindowText, Qt::white);
      w->setPalette(p);
    }
    for (KawButton* b : {CommandSaveFisic, CmdAllF10Midi, CommandExport, CmdAllF10Wav}) b->hide();
    CmdOptMidiMp3->setEnabled(false);
    CmdExportMidiMp3->setEnabled(false);
  }
  if (Song().SongKind == kMidiSong || Song().SongKind == kAudioSong) {
    // Markers can be saved only when the song has some; for other kinds of song the button stays
    // disabled as BuildCommands left it.
    CmdSaveLocators->setEnabled(CurrentSongSettings().HasLocators);
  }
  for (const char* item : kSecondsItems) ComboSeconds->AddItem(QString::fromLatin1(item));
  ComboSeconds->setListIndex(0);
  for (const char* item : kChordModes) ComboSaveChordsMode->AddItem(QString::fromLatin1(item));
  // A stored mode above the last entry falls back to it: 5 would select index 2. The list must be
  // filled before an index can be set.
  ComboSaveChordsMode->setListIndex(std::min<int>(Settings().svechmd, 2));
  CheckOverWrite->setChecked(SaveDialog().AllowOverwriteSongFile);
  SaveDialog().MainTrackSaveRunning = false;
  FrameMtKaraoke->hide();
  frameMtDebug->setVisible(SaveDialog().VudurUziduzuSaveMode);
  SaveDialog().SaveDialogOpen = true;
}

// Clears the flag also when the window is destroyed without having gone through done().
SaveForm::~SaveForm() { SaveDialog().SaveDialogOpen = false; }

// Creates the frames, options and labels at fixed positions. MidiFrame and MidiRecordingFrame
// share one rectangle, so just one of them is meant to be seen at a time; Form_Activate picks it
// and ButtonRertunMidiClassic_Click swaps it.
void SaveForm::BuildAreas() {
  Label5 = Label(this, QStringLiteral("Save Midi song"), {10, 6, 300, 18});
  QFont title = Label5->font();
  title.setBold(true);
  title.setPointSize(11);
  Label5->setFont(title);
  LabelFile = Label(this, QString::fromStdString(CurrentSongSlot().File), {10, 26, 740, 16});
  MidiFrame = new QFrame(this);
  MidiFrame->setFrameShape(QFrame::Box);
  MidiFrame->setGeometry(10, 46, 740, 390);
  Label(MidiFrame, QStringLiteral("Midi settings"), {8, 4, 200, 16});
  Label(MidiFrame, T("midi_chord_format", "MIDI chord saving format"), {8, 24, 160, 18});
  ComboSaveChordsMode = new UComboBox(MidiFrame);
  ComboSaveChordsMode->setGeometry(170, 22, 250, 20);
  Label(MidiFrame, T("add_seconds", "Add seconds to the end"), {430, 24, 130, 18});
  ComboSeconds = new UComboBox(MidiFrame);
  ComboSeconds->setGeometry(560, 22, 80, 20);
  CheckSaveFirst = Check(MidiFrame, T("start_first_note", "Start from the first note"), {8, 46, 200, 18});
  CheckSaveSplitted = Check(MidiFrame, T("save_splitted", "Save splitted tracks (multitrack)"), {220, 46, 240, 18});
  Label(MidiFrame, QStringLiteral("Tempo"), {470, 46, 40, 18});
  LbLtempo2 = Label(MidiFrame, {}, {510, 46, 60, 18});
  Label(MidiFrame, QStringLiteral("Tone"), {580, 46, 40, 18});
  labelTonalita = Label(MidiFrame, {}, {620, 46, 60, 18});
  ChannelTable = new QTableView(MidiFrame);
  // The view does not take ownership of the model. table_ is a member of the form and stays the
  // place from which ReadOptions takes the rows.
  ChannelTable->setModel(&table_);
  ChannelTable->setGeometry(8, 68, 560, 312);
  ChannelTable->verticalHeader()->hide();
  ChannelTable->verticalHeader()->setDefaultSectionSize(19);
  ChannelTable->horizontalHeader()->setDefaultSectionSize(56);
  ChannelTable->setColumnWidth(SaveChannelTable::kChannel, 30);
  ChannelTable->setColumnWidth(SaveChannelTable::kSave, 30);
  ChannelTable->setColumnWidth(SaveChannelTable::kInstrument, 160);
  LabelSaveFis[0] = Label(MidiFrame, {}, {576, 68, 156, 200});
  LabelSaveFis[0]->setWordWrap(true);
  LabelSaveFis[0]->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  MidiRecordingFrame = new QFrame(this);
  MidiRecordingFrame->setFrameShape(QFrame::Box);
  MidiRecordingFrame->setGeometry(10, 46, 740, 390);
  LabelSaveFis[1] = Label(MidiRecordingFrame, {}, {20, 120, 700, 120});
  LabelSaveFis[1]->setWordWrap(true);
  LabelSaveFis[1]->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  frameMtDebug = new QFrame(this);
  frameMtDebug->setFrameShape(QFrame::Box);
  frameMtDebug->setGeometry(586, 246, 156, 140);
  Label(frameMtDebug, QStringLiteral("MetroStylesHelper"), {6, 2, 140, 16});
  // One caption for each of the seven Text1 boxes, taken by index; a shorter list would be read
  // past its end.
  static const char* kLabels[] = {"Misure", "Var1", "Var2", "Intro", "End", "Fill", "Perc"};
  const StylePartBars defaults;
  for (size_t k = 0; k < Text1.size(); ++k) {
    // Two columns, filled row by row: k = 3 gives x = 6 + 1 * 74 = 80 and y = 20 + 1 * 28 = 48,
    // the second box of the second row.
    const int x = 6 + int(k % 2) * 74, y = 20 + int(k / 2) * 28;
    Label(frameMtDebug, QString::fromLatin1(kLabels[k]), {x, y, 36, 20});
    Text1[k] = new QLineEdit(QString::number(defaults.Text1[k]), frameMtDebug);
    Text1[k]->setGeometry(x + 36, y, 32, 20);
  }

  FrameMtKaraoke = new QFrame(this);
  FrameMtKaraoke->setFrameShape(QFrame::Box);
  FrameMtKaraoke->setGeometry(10, 46, 740, 120);
  Label(FrameMtKaraoke, QStringLiteral("Karaoke and chors saving"), {8, 4, 300, 16});
  Label(FrameMtKaraoke, T("main_track", "Select a 'main track' where ADD metaData (Karaoke Chords etc..)"), {8, 24, 500, 16});
  ComboMultiTracks = new UComboBox(FrameMtKaraoke);
  ComboMultiTracks->setGeometry(8, 46, 400, 20);

  CheckKar = Check(this, QStringLiteral("Karaoke"), {10, 442, 90, 18});
  CheckChord = Check(this, QStringLiteral("Chords"), {100, 442, 90, 18});
  CheckOverWrite = Check(this, T("allow_overwrite", "Allow overwriting of original file"), {200, 442, 260, 18});
  // The clicked signal answers the user and not setChecked, so ticking the box from the stored
  // state in the constructor does not call the slot.
  connect(CheckOverWrite, &QCheckBox::clicked, this, &SaveForm::CheckOverWrite_Click);
  ExProgressBar1 = new ExProgressBar(this);
  ExProgressBar1->setGeometry(10, 466, 740, 14);
  ExProgressBar1->setMin(0);
  ExProgressBar1->setMax(100);
  LabelPinfo = Label(this, QStringLiteral("-"), {10, 484, 740, 16});
}

// Makes a button at a fixed place inside its parent, which owns it. A null tip leaves the button
// without a tooltip; the caption and the tip are read as Latin-1.
KawButton* SaveForm::Button(QWidget* parent, const char* caption, const char* tip, QRect at) {
  auto* b = new KawButton(QString::fromLatin1(caption), parent);
  b->setGeometry(at);
  if (tip) b->setToolTip(QString::fromLatin1(tip));
  return b;
}

// Creates the buttons and connects them to their slots. Those that depend on the song start hidden
// or disabled here, and the constructor or Form_Activate releases them when the song allows it.
void SaveForm::BuildCommands() {
  CommandSaveFisic = Button(MidiFrame, "Save in MIDI", "Save single midifile fisically [key :S]", {576, 276, 156, 22});
  CommandExport = Button(MidiFrame, "Save in WAVE", "Convert to from Midi to Wave [key :W]", {576, 302, 156, 22});
  CmdAllF10Midi = Button(this, "MIDI ALL F10", "Save all (F10) in MIDI format", {470, 506, 90, 22});
  CmdAllF10Wav = Button(this, "Wave ALL F10", "Export all (F10) in WAV format", {564, 506, 90, 22});
  CmdSaveLocators = Button(this, "Save Markers", "Save markers in the current file", {10, 506, 100, 22});
  CmdSaveVirtually = Button(this, "V", "Save Virtually [key :V]", {114, 506, 30, 22});
  CmdExportMidiMp3 = Button(this, "Save in MP3", "Mp3 Export [key :E]", {148, 506, 100, 22});
  CmdOptMidiMp3 = Button(this, ">", "Mp3 converter settings", {250, 506, 20, 22});
  CmdExportMP3 = Button(this, "Save MP3", "Mp3 Export [key : M]", {274, 506, 80, 22});
  CmdVidExpWav = Button(this, "Save WAVE", "Wave Export", {358, 506, 80, 22});
  CmdOptMp3 = Button(this, ">", "Mp3 converter settings", {440, 506, 20, 22});
  cmd_abort = Button(this, "Abort", "ABORT", {10, 532, 100, 22});
  CmdClose = Button(this, "Close", "Close [key : ESC]", {650, 532, 100, 22});
  ButtonSaveMidiRec = Button(MidiRecordingFrame, "Save midi in advanced mode", nullptr, {220, 40, 300, 30});
  ButtonRertunMidiClassic =
      Button(MidiRecordingFrame, ">>> Switch to classic mode and audio conversions", nullptr, {220, 300, 300, 24});
  CmdOk = Button(FrameMtKaraoke, "OK", nullptr, {420, 46, 60, 20});
  ButtonCloseKar = Button(FrameMtKaraoke, "Close", "Close [key : ESC]", {490, 46, 60, 20});
  // These belong to audio and video songs, for which Form_Activate shows them. Until then the M
  // key finds its button hidden and does nothing.
  for (KawButton* b : {CmdExportMP3, CmdVidExpWav, CmdOptMp3}) b->hide();
  connect(CmdOk, &KawButton::Click, this, &SaveForm::cmdOK_Click);
  MP3ExpControl1 = new MP3ExpControl(this);
  MP3ExpControl1->move(280, 340);
  // The converter settings start with a width of zero, which keeps them out of sight until
  // CmdOptMidiMp3_Click widens the panel.
  MP3ExpControl1->resize(0, MP3ExpControl1->height());
  connect(CommandExport, &KawButton::Click, this, &SaveForm::CommandExport_Click);
  connect(CmdExportMidiMp3, &KawButton::Click, this, &SaveForm::CmdExportMidiMp3_Click);
  connect(CmdOptMidiMp3, &KawButton::Click, this, &SaveForm::CmdOptMidiMp3_Click);
  connect(CmdOptMp3, &KawButton::Click, this, &SaveForm::CmdOptMidiMp3_Click);
  connect(CmdExportMP3, &KawButton::Click, this, &SaveForm::CmdExportMP3_Click);
  connect(CmdVidExpWav, &KawButton::Click, this, &SaveForm::CmdVidExpWav_Click);
  connect(CmdAllF10Midi, &KawButton::Click, this, &SaveForm::CmdAllF10Midi_Click);
  connect(CmdAllF10Wav, &KawButton::Click, this, &SaveForm::CmdAllF10Wav_Click);
  // Both start disabled: the constructor enables the markers button if the song has markers, and
  // Form_Activate enables the virtual save once the song has a nonzero Id.
  CmdSaveLocators->setEnabled(false);
  CmdSaveVirtually->setEnabled(false);
  connect(CommandSaveFisic, &KawButton::Click, this, &SaveForm::CommandSaveFisic_Click);
  connect(CmdSaveLocators, &KawButton::Click, this, &SaveForm::CmdSaveLocators_Click);
  connect(CmdSaveVirtually, &KawButton::Click, this, &SaveForm::CmdSaveVirtually_Click);
  connect(ButtonSaveMidiRec, &KawButton::Click, this, &SaveForm::ButtonSaveMidiRec_Click);
  connect(ButtonRertunMidiClassic, &KawButton::Click, this, &SaveForm::ButtonRertunMidiClassic_Click);
  connect(cmd_abort, &KawButton::Click, this, &SaveForm::cmd_abort_Click);
  connect(CmdClose, &KawButton::Click, this, &SaveForm::CmdClose_Click);
  connect(ButtonCloseKar, &KawButton::Click, this, &SaveForm::CmdClose_Click);
}

void SaveForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Where no window manager activates windows the first show counts as the activation.
  if (!activatedOnce_) Form_Activate();
}

// The event comes when the window loses activation as well as when it gains it, hence the second
// test.
void SaveForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// Runs again whenever the window regains activation, for example after a message box, so what
// stands outside the activatedOnce_ tests must bear repetition. done() clears that flag, and the
// next showing then counts as a first one.
void SaveForm::Form_Activate() {
  if (CurrentSongSlot().Id != 0) CmdSaveVirtually->setEnabled(true);
  const SongKind kind = Song().SongKind;
  if (kind == kAudioSong || kind == kVideoSong) {
    for (KawButton* b : {CmdExportMP3, CmdOptMp3, CmdVidExpWav}) b->show();
  }
  // The frames by kind at the first activation only: a message box or the folder chooser
  // closing must not take the performer out of the classic mode chosen meanwhile.
  if (!activatedOnce_) {
    // A MIDI song opens in the advanced mode: the recording frame is shown, while the classic
    // frame and the karaoke and chord boxes are hidden. Other songs get the opposite.
    const bool midi = kind == kMidiSong;
    MidiFrame->setVisible(!midi);
    CheckKar->setVisible(!midi);
    CheckChord->setVisible(!midi);
    MidiRecordingFrame->setVisible(midi);
  }
  // Booked MIDI files enable the frame even if the loaded song is not MIDI and the constructor had
  // disabled it.
  if (CountBookedMidiFiles() > 0) MidiFrame->setEnabled(true);
  // Later activations leave the table, the labels and the progress bar as they stand, so a closing
  // message box does not reset them.
  if (!activatedOnce_) RefreshChannelTable();
  // Set only after both tests above have read it, and before the message below, whose closing can
  // activate the window again.
  activatedOnce_ = true;
  if (Ui().SongbookMode) {
    DialogBox().QueryEx(this, Tx("songbook_no_save", "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before"),
                        Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    close();
  }
}

int SaveForm::CountBookedMidiFiles() {
  // The namespace must be named: inside the class the plain name finds this method, which would
  // then call itself without end. The result is kept for BookedMidiCount() and for the question in
  // BatchCommand.
  bookedMidiCount_ = tb::CountBookedMidiFiles();
  return bookedMidiCount_;
}

// Brings the texts, the table and the read-outs in line with the current song. It runs at the
// first activation and again from the batch's songLoaded hook, just before the options are read.
void SaveForm::RefreshChannelTable() {
  LabelSaveFis[0]->setText(T("save_fis_classic",
                             "Physical saving of the song. \r\n NB: the song will be saved in format 0  and the lyrics and "
                             "chords will be converted to the standard. \r\n (It is recommended not to overwrite the "
                             "original file)"));
  LabelSaveFis[1]->setText(
      T("save_fis_advanced",
        "The midi will be saved according to the flow programmed by the user\r\nThe events, the style remix, the marker "
        "jumps and everything that is performed during tamboro play will be included in the generated midi.\r\nIn this "
        "mode it is not possible to perform conversions to Audio"));
  LabelFile->setText(QString::fromStdString(CurrentSongSlot().File));
  table_.RefreshChannelTable();
  // Both read-outs come from optional hooks; where one is not given, its label keeps the text it
  // had.
  if (hooks_.tempoCaption) LbLtempo2->setText(hooks_.tempoCaption());
  if (hooks_.keyCaption) labelTonalita->setText(hooks_.keyCaption());
  ExProgressBar1->setValue(0);
  update();
}

// Asks before opening the folder chooser. Callers get an empty string both for a refusal and for a
// missing folder, and need to test only for that.
std::string SaveForm::AskSplitFolder() {
  const int yes = DialogBox().QueryEx(
      this,
      Tx("extract_tracks", "Extraction of singles tracks.") + "\r\n" +
          Tx("extract_folder", "Select a folder in which the files will be saved.") +
          Tx("extract_empty", "NB: It is recommended that you select or create an empty folder before proceeding. "
                              "Choose YES to continue"),
      Tx("tmt_extract", "TMT Extract"), DialogBox().YesNo(), 0, false);
  if (yes != 1) return {};
  const std::string folder = BrowseForFolder(0, this);
  // A path of one character or none counts as no choice, so "/" is refused while "/out" is
  // accepted.
  return folder.size() <= 1 ? std::string() : folder;
}

std::string SaveForm::AskTarget(const std::string& proposed, const std::string& filter) {
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowSaveDialog(this, proposed, filter);
  if (!chosen) return {};
  std::error_code ec;
  // The overload with an error code does not throw. If the path cannot be examined the test is
  // false, and the name is returned without the overwrite question.
  if (std::filesystem::exists(*chosen, ec) &&
      DialogBox().Query(Tx("overwrite_question", "File already exists, overwrite the file?"), DialogBox().YesNo(),
                        Tx("warning_title", "Warning!"), 0) != 1) {
    return {};
  }
  return *chosen;
}

// The song is stopped only after a yes and before the markers are written, as the question
// announces. Any other answer leaves playback and window alone.
void SaveForm::CmdSaveLocators_Click() {
  const int yes = DialogBox().QueryEx(this,
                                      Tx("save_markers_question", "Save 'Markers'(cue points) in the file?") + "\r\n" +
                                          Tx("song_stopped", "NB:Current song will be stopped"),
                                      Tx("save_title", "Save"), DialogBox().YesNo(), 0, false);
  if (yes != 1) return;
  StopSong();
  SaveLOCATORS_Fisically();
  close();
}

void SaveForm::CmdSaveVirtually_Click() {
  const int yes = DialogBox().Query(Tx("save_virtually", "Save the song virtually? ") + "\r\n" +
                                        Tx("saved_in_database", " The parameters will be saved in the database"),
                                    DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0);
  if (yes == 1) SaveSongSettingsToDatabase(0);
}

// Each kind of work watches its own signal, so several are raised. AbortRequested is set in any
// case, StopRequested for an audio export or a running video capture, and the render is aborted
// only when a batch or a render is under way.
void SaveForm::cmd_abort_Click() {
  AbortRequested = true;
  if (audioExportRunning_) StopRequested = true;
  if (batchRunning_ || MidiRender().Running) AbortMidiRender();
  StopMonitorRecording();
}

// A monitor recording that this window started watches the program's stop flag.
void SaveForm::StopMonitorRecording() {
  // The flag belongs to the whole program and is also watched by the video sound export, so it is
  // left alone when no capture is running.
  if (RunFlags().VideoCaptureRunning.load()) StopRequested = true;
}

void SaveForm::CmdClose_Click() {
  // During a batch or an audio export the request is dropped without a message; Abort has to end
  // the work first. The Escape key and both Close buttons come through here.
  if (!batchRunning_ && !audioExportRunning_) close();
}

void SaveForm::CheckOverWrite_Click() { SaveDialog().AllowOverwriteSongFile = CheckOverWrite->isChecked(); }

// Maps letter keys to buttons and clicks them, so a key takes the same path as the mouse.
// Reachable looks at the button's own state: S still works for a MIDI song while the classic frame
// is hidden, but M does nothing there because its button is hidden itself.
void SaveForm::keyReleaseEvent(QKeyEvent* event) {
  KawButton* target = nullptr;
  switch (event->key()) {
    case Qt::Key_Escape: return CmdClose_Click();
    case Qt::Key_S: target = CommandSaveFisic; break;
    case Qt::Key_W: target = CommandExport; break;
    case Qt::Key_E: target = CmdExportMidiMp3; break;
    case Qt::Key_V: target = CmdSaveVirtually; break;
    case Qt::Key_M: target = CmdExportMP3; break;
    default: return QDialog::keyReleaseEvent(event);
  }
  if (Reachable(target)) target->PerformClick();
}

void SaveForm::done(int result) {
  // Returning before QDialog::done keeps the window open. An export must therefore release the
  // controls, which clears this flag, before it calls close().
  if (audioExportRunning_) return;  // the export ends first, or Abort ends it
  // With nothing selected the index is negative, and 0 is stored in its place; a direct cast of -1
  // to uint8_t would give 255.
  Settings().svechmd = static_cast<uint8_t>(std::max(ComboSaveChordsMode->ListIndex(), 0));
  KeepVideoChoices();
  // A recorded save still running is told to abort, since its progress and its Abort button go
  // away with the window.
  if (RunFlags().MidiRecordingOn.load()) AbortRequested = true;
  StopMonitorRecording();
  SaveDialog().SaveDialogOpen = false;
  // Makes the next showing choose the frames and fill the table anew.
  activatedOnce_ = false;
  QDialog::done(result);
}

}  // namespace tb
