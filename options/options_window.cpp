/*
 * Builds the options window, moves settings between the options file and the pages, and controls
 * how the window opens and closes. Load closes the MIDI ports, reads the settings and opens the
 * pages; lists on some pages are filled only when first needed. Apply and Export collect the pages
 * into one copy of the settings, save it and let the host apply it, while the resets change
 * settings without reading the pages. An import replaces the options file at once and keeps the
 * old contents, which Cancel puts back. Every close ends in Closing, which reopens the ports and
 * shows the main window again.
 */
#include "options/options_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "controls/folder_picker.h"
#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/waiting_view.h"
#include "karaoke/display_frame.h"
#include "karaoke/lyric_model.h"
#include "midi/engine_settings.h"
#include "midi/midi_input.h"
#include "midi/output_router.h"
#include "midi/song_scan.h"
#include "controls/options_controls.h"
#include "options/options_file_checks.h"
#include "options/options_host.h"
#include "options/options_window_parts.h"
#include "options/page_audio.h"
#include "options/page_chords.h"
#include "options/page_general.h"
#include "options/page_karaoke.h"
#include "options/page_midi.h"
#include "options/page_midi_advanced.h"
#include "options/page_song_list.h"
#include "options/page_video.h"
#include "platform/midi/midi_out.h"
#include "platform/os/files.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "settings/settings_fields.h"
#include "slider/custom_slider.h"
#include "texts/language_loading.h"

namespace tb {

namespace {

constexpr int kWidth = 980;
constexpr int kButtonsTop = 4;
constexpr int kButtonHeight = 28;
// The vertical layout is chained: frames start at 4 + 28 + 2 = 34, the commands at 34 + 490 + 6 =
// 530, and the window is 566 high.
constexpr int kFrameTop = kButtonsTop + kButtonHeight + 2;
constexpr int kFrameHeight = 490;
constexpr int kCommandsTop = kFrameTop + kFrameHeight + 6;
// Within the smallest screen, with a window manager's title bar.
constexpr int kHeight = kCommandsTop + 36;

}  // namespace

// Shared by all windows of the run, so the current page outlives a closed window. The reset
// registered below puts back fresh values.
OptionsFormValues& FormValues() {
  static OptionsFormValues values;
  return values;
}
const ProgramStateReset kFormValuesReset("FormValues", [] { FormValues() = OptionsFormValues{}; });

// The index picks the caption and object name, and must equal the page's place in Frame. All pages
// share one rectangle and start hidden, so Option1Press has only to show one.
OptionsPage::OptionsPage(OpzioniW& window, int index) : QGroupBox(&window), window_(window) {
  static const char* const kFrameNames[OpzioniW::kPages] = {"Frame(0)", "Frame(1)", "Frame(2)", "Frame(3)",
                                                            "Frame(4)", "Frame(5)", "Frame(6)", "Frame(7)"};
  // Design captions; LocalizeOptionsDialog replaces those that follow the language.
  static const char* const kFrameCaptions[OpzioniW::kPages] = {"General", "Midi 1",      "Audio ",    "Chord TxT",
                                                               "Karaoke", "CDG / Video", "Song List", "Midi 2"};
  setTitle(QString::fromLatin1(kFrameCaptions[index]));
  setObjectName(QString::fromLatin1(kFrameNames[index]));
  setGeometry(4, kFrameTop, kWidth - 8, kFrameHeight);
  hide();
}

// Keeps a reference to the host, which must outlive the window. Building makes only the controls;
// their values come with Load.
OpzioniW::OpzioniW(OptionsHost& host, OptionsDialogs dialogs)
    : QWidget(nullptr), host_(host), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("OpzioniW"));
  setWindowTitle(QStringLiteral("Tamboro  Options"));
  setFixedSize(kWidth, kHeight);
  Build();
}

OpzioniW::~OpzioniW() = default;

void OpzioniW::Build() {
  static const char* const kButtonNames[kPages] = {"Option1(0)", "Option1(1)", "Option1(2)",
                                                   "Option1(3)", "Option1(4)", "Option1(5)",
                                                   "Option1(6)", "Option1(7)"};
  static const char* const kButtonCaptions[kPages] = {"General", "Midi 1", "Audio ", "Text / Rtf",
                                                      "Karaoke", "CDG / Video", "SongList", "Midi 2"};
  // 972 / 8 gives 121 after rounding down, and each button is 2 narrower to leave a gap.
  const int buttonWidth = (kWidth - 8) / kPages;
  for (int i = 0; i < kPages; ++i) {
    Option1[i] = new QPushButton(QString::fromLatin1(kButtonCaptions[i]), this);
    Option1[i]->setObjectName(QString::fromLatin1(kButtonNames[i]));
    Option1[i]->setCheckable(true);
    Option1[i]->setGeometry(4 + i * buttonWidth, kButtonsTop, buttonWidth - 2, kButtonHeight);
    connect(Option1[i], &QPushButton::clicked, this, [this, i] { ShowPage(i); });
  }
  // Each page is held twice: in Frame for the steps common to all pages, and under its own type
  // for calls only that page has. Qt's parent relation owns it.
  Frame[0] = general_ = new GeneralPage(*this, 0);
  Frame[1] = midi_ = new MidiPage(*this, 1);
  Frame[2] = audio_ = new AudioPage(*this, 2);
  Frame[3] = chords_ = new ChordsPage(*this, 3);
  Frame[4] = karaoke_ = new KaraokePage(*this, 4);
  Frame[5] = video_ = new VideoPage(*this, 5);
  Frame[6] = songList_ = new SongListPage(*this, 6);
  Frame[7] = midiAdvanced_ = new MidiAdvancedPage(*this, 7);
  // Comes after the pages because the about box and support labels are placed inside Frame[0].
  BuildCommands();
}

void OpzioniW::BuildCommands() {
  auto button = [this](const char* name, const char* caption, int left, int width) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, kCommandsTop, width, 30);
    return b;
  };
  CmdAPPLY = button("CmdAPPLY", "Apply", kWidth - 150, 140);
  CommandExit = button("CommandExit", "Cancel [ESC]", kWidth - 300, 140);
  Command3[0] = button("Command3(0)", "Reset (ALL)", 10, 120);
  Command3[1] = button("Command3(1)", "Reset (Audio/Midi)", 135, 140);
  cmdAuto = button("cmdAuto", "", 280, 260);
  vbkExport = button("vbkExport", "..Export", 545, 60);
  vbkimport = button("vbkimport", "..Import", 610, 60);
  connect(CmdAPPLY, &QPushButton::clicked, this, &OpzioniW::CmdAPPLY_Click);
  connect(CommandExit, &QPushButton::clicked, this, &OpzioniW::CommandExit_Click);
  connect(Command3[0], &QPushButton::clicked, this, [this] { Command3_Press(0); });
  connect(Command3[1], &QPushButton::clicked, this, [this] { Command3_Press(1); });
  connect(cmdAuto, &QPushButton::clicked, this, &OpzioniW::cmdAuto_Click);
  connect(vbkExport, &QPushButton::clicked, this, &OpzioniW::vbkExport_Click);
  connect(vbkimport, &QPushButton::clicked, this, &OpzioniW::vbkimport_Click);

  // The about box and the support link sit on the General page, under its lists.
  QWidget* general = Frame[0];
  Label4[0] = new QLabel(general);
  Label4[1] = new QLabel(QString::fromStdString(Settings().OnlineAddresses.SupportPage), general);
  Label4[0]->setObjectName(QStringLiteral("Label4(0)"));
  Label4[1]->setObjectName(QStringLiteral("Label4(1)"));
  Label4[0]->setGeometry(660, 300, 300, 18);
  Label4[1]->setGeometry(660, 318, 300, 18);
  for (QLabel* l : Label4) {
    l->setTextFormat(Qt::PlainText);
    l->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
    l->installEventFilter(this);
  }
  Text1 = new QPlainTextEdit(general);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Text1->setGeometry(660, 340, 300, 110);
}

bool OpzioniW::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type == QEvent::MouseButtonRelease && (watched == Label4[0] || watched == Label4[1])) {
    host_.ShowSupportBox();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

QWidget* OpzioniW::Page(int index) const { return Frame[index]; }

void OpzioniW::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Runs once for each opening, so a later show event does not mark the first button again while
  // another page is open. Closing clears the flag.
  if (!activated_) {
    Option1[0]->setChecked(true);
    Option1[0]->setEnabled(false);
    activated_ = true;
  }
}

void OpzioniW::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    CommandExit_Click();
  } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
             (e->modifiers() & Qt::ControlModifier)) {
    CmdAPPLY_Click();
  } else {
    QWidget::keyPressEvent(e);
  }
}

void OpzioniW::closeEvent(QCloseEvent* e) {
  // Closing the window itself is a cancel.
  if (!unloading_) RestoreImportedFile();
  Closing();
  e->accept();
}

// Runs on opening and again after an import, so it must reset all state of the earlier run.
// Clearing pageFilled_ makes the lists fill again from the new settings.
void OpzioniW::Load() {
  ProgramSettings& o = Settings();
  OptionsChangeFlagTable& flags = OptionsChangeFlags();
  pageFilled_.fill(false);
  unloading_ = false;
  host_.SetKeyCommandsSuspended(true);
  host_.UnloadSideWindows();
  flags.reset();
  // Filling lists and setting controls can trigger their handlers; while this is set,
  // MarkAudioChange ignores them.
  isFilling_ = true;
  LocalizeOptionsDialog();
  // Outputs and inputs are closed before the devices are listed, and stay closed until Closing
  // opens them with the settings then in force.
  CloseMidiOutputs();

  CloseMidiInputs();
  midi_->ListInputs();
  midi_->ListSynthOutputs(audio_->READ_AUDIO_DEVICE_INFO());
  midi_->READ_MIDI_DEVICE_INFO();

  // Pending changes are written first, so that the reload reads them back.
  if (o.SettingsChanged) SaveOptions();
  ReloadOptionsUnderLock();
  optionsFileExtension_ = "1601";
  midi_->CheckDevices();
  audio_->CheckDevices();

  // Must come before ShowPage(0): filling a page there clears isFilling_, and handlers triggered
  // after that would count as changes by the user.
  for (OptionsPage* page : Frame) page->Open();
  move(host_.MainWindow() ? host_.MainWindow()->x() : 0, 0);
  midi_->OpenMetronomeMethods();

  ShowPage(0);
  if (QWidget* main = host_.MainWindow()) main->hide();
  isFilling_ = false;
}

void OpzioniW::FillOptionsPage(uint8_t page) {
  // Makes repeated calls cheap and keeps later choices in the lists from being overwritten. An
  // index out of range is ignored; -1 arrives here as 255.
  if (page >= kPages || pageFilled_[page]) return;
  isFilling_ = true;
  // The audio page fills its lists as the window opens.
  if (auto* listed = dynamic_cast<ListedOptionsPage*>(Frame[page])) listed->Fill();
  isFilling_ = false;
  pageFilled_[page] = true;
}

void OpzioniW::Option1Press(int index) {
  // A reference into the shared form values, so the page being left must be filled before the new
  // index is assigned.
  int& current = FormValues().currentPage;
  FillOptionsPage(uint8_t(current));
  FillOptionsPage(uint8_t(index));
  current = index;
  audio_->ClearOutputMarks();
  for (int i = 0; i < kPages; ++i) {
    if (i == index) {
      Frame[i]->show();
      // The open page's button is disabled, so a second click cannot uncheck it.
      Option1[i]->setEnabled(false);
    } else {
      Frame[i]->hide();
      Option1[i]->setChecked(false);
      Option1[i]->setEnabled(true);
    }
  }
  // Refilled only after an audio or MIDI change, since such a change can alter which outputs the
  // metronome may use.
  if (OptionsChangeFlags().settingsChanged) midi_->FillMetronomeOutputs();
}

void OpzioniW::ShowPage(int index) {
  // Needed for calls from code such as Load, where no click has checked the button. setChecked
  // does not emit clicked, so this does not call itself again.
  Option1[index]->setChecked(true);
  Option1Press(index);
}

int OpzioniW::CurrentPage() const { return FormValues().currentPage; }

void OpzioniW::Unload() {
  // Tells closeEvent that the caller has already settled what happens to an imported file.
  unloading_ = true;
  close();
}

// Undoes what Load did to the rest of the program: the ports open again, the main window returns
// and key commands work. The port initialisation is sent only after the outputs are open.
void OpzioniW::Closing() {
  host_.ResetTitleLabels();
  ClearMidiEvents();
  ResetLyrics();
  Viz3od().ClosePlayer(0);
  Viz3od().ClosePlayer(1);
  if (QWidget* main = host_.MainWindow()) main->show();
  OpenMidiOutputs();
  OpenMidiInput();
  SendTsdPortInit();
  host_.SetChannelGainSliderShown(Settings().canGain);
  host_.SetKeyCommandsSuspended(false);
  activated_ = false;
}

void OpzioniW::PickSwatchColour(ColourSwatch* swatch) {
  if (!dialogs_.pickColour) return;
  // An empty result means no colour was picked, and the swatch keeps its own.
  if (const auto c = dialogs_.pickColour(this, ColourOf(swatch->Fill()))) swatch->SetFill(BgrOf(*c));
}

bool OpzioniW::Ask(const std::string& text) {
  // Only the answer 1 counts as consent; any other result leaves things unchanged.
  return DialogBox().QueryEx(this, text, Tx("Warning!"), DialogBox().YesNo(), 0, false) == 1;
}

void OpzioniW::MarkAudioChange() {
  if (!isFilling_) OptionsChangeFlags().settingsChanged = true;
}

void OpzioniW::RestartMessage() {
  DialogBox().QueryEx(this, "Restart tamboro to read new devices", Tx("Info"), DialogBox().OKOnly(), 0, false);
}

void OpzioniW::CmdAPPLY_Click() {
  if (!Ask(Tx("Confirm and make the new settings effective?"))) return;
  // Saves before the host is told to apply, because a host may read the options back from the
  // file, as the one in the tests does.
  ReadOptionsFromDialog();
  host_.ApplyOptions();
  Unload();
  // Still valid after Unload: close() with WA_DeleteOnClose only schedules the deletion, so host_
  // can be used until control returns to the event loop.
  host_.UnloadLoadingWindow();
}

void OpzioniW::CommandExit_Click() {
  RestoreImportedFile();
  Unload();
}

void OpzioniW::Command3_Press(int index) {
  if (index != 0 && index != 1) return;
  const std::string question = index == 0
                                   ? Tx("Attention all options and settings will be reset. Proceed ?")
                                   : Tx("Reset Audio and Midi settings to default values?");
  if (!Ask(question)) return;
  // The defaults go straight into the settings and the pages are not read, so edits not yet
  // applied are lost.
  SetDefaultOptions(index == 0 ? 0 : -1);
  MarkAudioChange();
  SaveOptions();
  host_.ApplyOptions();
  Unload();
}

void OpzioniW::cmdAuto_Click() {
  if (!Ask(Tx("The minimum tamboro options will be set to optimize the execution speed ") + "\r\n" +
           Tx(" Use this setting on slow PCs or if you have serious problems ") + "\r\n" + Tx(" Continue?"))) {
    return;
  }
  // Starts from a copy, so settings not named below keep their values, and puts it in place in one
  // step. Edits still on the pages are not included.
  ProgramSettings o = Settings();
  o.RisTimer = 10;
  o.UsaSfondo = false;
  o.LightEvent = 0;
  o.BallBnc = false;
  o.DoubleBuffer = false;
  o.ModalitaKaraoke = 0;
  o.kStyle = 0;
  o.SelMidiCTRL = true;
  o.MBARSCROLL = false;
  o.CDGcustBK = false;
  o.CDGBorder = false;
  o.midiComp = false;
  o.AudioFastLoad = true;
  o.ImageKar.clear();
  o.KaraokeFont = "Arial";
  o.MidiSwait = 200;
  o.Frameskip = true;
  o.Fps = 2;
  o.MTTASKMidiEngine = 1;
  o.wavkf = false;
  o.TSElight = true;
  o.mfxDelay = false;
  o.mfxExtra = false;
  o.TSEeqon = false;
  ReplaceSettings(o);
  MarkAudioChange();
  SaveOptions();
  host_.ApplyOptions();
  Unload();
}

std::string OpzioniW::OptionsFilter() const {
  return "Tamboro Options  (*." + optionsFileExtension_ + ")|*." + optionsFileExtension_;
}

void OpzioniW::vbkExport_Click() {
  auto chosen = FileDialogSlot.Get().ShowSaveDialog(this, Paths().UserFolderPath + "/Options", OptionsFilter());
  if (!chosen || chosen->empty()) return;
  std::string target = *chosen;
  // Added before the overwrite question, so that the question is about the name really written:
  // "my" becomes "my.1601", while "my.txt" stays.
  if (std::filesystem::path(target).extension().empty()) target += "." + optionsFileExtension_;
  if (FileExists(target) &&
      DialogBox().Query(Tx("File already exists, overwrite the file?"), DialogBox().YesNo(), Tx("Warning!"), 0) != 1) {
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Export copies the options file, so the pages are first stored and saved into it. Exporting
    // therefore also applies the settings and ends any chance to cancel an import. The second
    // attempt repeats all steps only if the first copy failed.
    ReadOptionsFromDialog();
    host_.ApplyOptions();
    std::string bytes;
    if (ReadFileBytes(Paths().OptionsFilePath, bytes) && os::WriteFileAtomic(target, std::string_view(bytes))) break;
  }
  Unload();
}

void OpzioniW::vbkimport_Click() {
  auto chosen = FileDialogSlot.Get().ShowOpenDialog(this, lastImport_, OptionsFilter());
  // A cancelled dialog is no error: nothing to tell.
  if (!chosen || chosen->empty()) {
    ShowWaiting("", "", -1, false);
    return;
  }
  lastImport_ = *chosen;
  std::string bytes;
  // Checked before anything is written, so a refused file leaves the current options file
  // untouched.
  if (!ReadFileBytes(*chosen, bytes) || !IsReadableOptionsFile(bytes)) {
    DialogBox().Query(Tx("* - Invalid file"), DialogBox().OKOnly(), Tx("Warning!"), 0);
    ShowWaiting("", "", -1, false);
    return;
  }
  const std::string& path = Paths().OptionsFilePath;
  std::string old;
  const bool hadFile = ReadFileBytes(path, old);
  bool replaced = false;
  for (int attempt = 0; attempt < 2 && !replaced; ++attempt) {
    // The .bak copy must succeed before the options file is replaced; when it fails, && skips the
    // second write. With no old file there is nothing to copy.
    replaced = (!hadFile || os::WriteFileAtomic(path + ".bak", std::string_view(old))) &&
               os::WriteFileAtomic(path, std::string_view(bytes));
  }
  if (!replaced) {
    DialogBox().Query(Tx("File access error.") + "\r\n" + Tx("Cannot save : ") + path, DialogBox().OKOnly(),
                      Tx("Error!"), 0);
    ShowWaiting("", "", -1, false);
    return;
  }
  // The file is now newer than the program's values, even after a save that failed.
  Settings().OptionsFileBehind = false;
  // The first import of this opening keeps the file that Cancel puts back.
  if (!importBackup_) importBackup_ = hadFile ? old : std::string();
  DialogBox().QueryEx(this, "OK", Tx("Info"), DialogBox().OKOnly(), 0, false);
  Load();
  ShowWaiting("", "", -1, false);
}

void OpzioniW::RestoreImportedFile() {
  if (!importBackup_) return;
  const std::string& path = Paths().OptionsFilePath;
  if (importBackup_->empty()) {
    std::error_code ec;
    // The overload with an error code does not throw, so a file already gone does no harm.
    std::filesystem::remove(path, ec);
  } else {
    os::WriteFileAtomic(path, std::string_view(*importBackup_));
  }
  // Cleared so that a second call does nothing, then the settings are read again to match the file
  // put back.
  importBackup_.reset();
  ReloadOptionsUnderLock();
}

void OpzioniW::ReadOptionsFromDialog() {
  // Pages never shown may still have empty lists, and storing from those would lose their
  // settings, so all pages are filled first.
  for (uint8_t p = 0; p < kPages; ++p) FillOptionsPage(p);
  edited_ = Settings();
  // Every page writes into the same copy, in page order, so a later page wins where two store the
  // same field.
  for (OptionsPage* page : Frame) page->Store(edited_);
  general_->StoreLanguage();
  edited_.karAntls = true;
  ReplaceSettings(edited_);
  SaveOptions();
  // What was imported is now applied: Cancel has nothing to put back.
  importBackup_.reset();
}

// Returns null when MIDI is being recorded or the user declines to leave a playing song, so
// callers must check. Otherwise the window is already shown and deletes itself when closed; the
// caller must not keep the pointer past that unless it turns WA_DeleteOnClose off.
OpzioniW* OpenOptionsWindow(OptionsHost& host, OptionsDialogs dialogs) {
  if (RunFlags().MidiRecordingOn.load()) {
    host.ShowNotice(Tx("MIDI IS IN RECORDING. Exit record first to proceed"));
    return nullptr;
  }
  if (host.IsAudioPlaying() &&
      DialogBox().QueryEx(host.MainWindow(), Tx("Go to the 'Options' screen?"), Tx("Warning!"), DialogBox().YesNo(),
                          0, false) != 1) {
    ResetKaraokeScreen();
    return nullptr;
  }
  host.CloseCurrentSong();
  host.HidePadWindow();
  ShowWaiting(Tx("Info"), Tx("Please wait..."), 0, false);
  auto* w = new OpzioniW(host, std::move(dialogs));
  w->setAttribute(Qt::WA_DeleteOnClose);
  // Loaded before it is shown, so the window first appears with its controls set.
  w->Load();
  w->show();
  if (QWidget* main = host.MainWindow()) main->hide();
  ShowWaiting("", "", -1, false);
  return w;
}

}  // namespace tb
