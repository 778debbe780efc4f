/*
 * Runs the dialog in which lyrics or chords are typed and then timed against the playing song.
 * Calculate_Click cleans and splits the text, starts the song and records a first step; each
 * CmdRegistra_Click after that records another and UpdatePreview shows where the text stands,
 * until the text ends or the run is abandoned. The recorded entries, the chord mode and the key
 * flag live in SyncEditList(), shared with the code outside the dialog. CanModifySongFile decides
 * whether the window may open, and Unload is the single way to close it for good.
 */
#include "karaoke/view/syncro_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTimer>

#include <cmath>

#include "audio/audio_transport.h"
#include "controls/kaw_button.h"
#include "controls/rtf_writer.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_model.h"
#include "karaoke/midi_sync_events.h"
#include "karaoke/sync_edit_list.h"
#include "karaoke/sync_editor.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"
#include "songdb/medley_sync.h"
#include "songdb/song_state.h"
#include "songdb/sync_session.h"
#include "songs/audio_song_play.h"
#include "songs/song_labels.h"
#include "video/video_transport.h"

namespace tb {
namespace {

// In chord mode each line of the text is cut to this many characters.
constexpr int kChordNameLength = 16;
constexpr int kLeastLineBreaks = 5;
constexpr int kLinesAboveNext = 6;
// One hour, used as the end of the range when importing from an audio file.
constexpr int32_t kWholeSongMs = 3600000;
const char* const kFontSizes[] = {"8", "10", "12", "16", "20", "24"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string WarningTitle() { return Tx("warning_title", "Warning!"); }
std::string InfoTitle() { return Tx("info_title", "Info"); }
std::string PressEnter() { return Tx("sync_press_enter", "Press 'ENTER' to synchronize the text."); }

KawButton* Button(QWidget* parent, const QString& caption, QRect at, const std::string& tip = "") {
  auto* b = new KawButton(caption, parent);
  b->setGeometry(at);
  if (!tip.empty()) b->setToolTip(Q(tip));
  return b;
}

QLabel* Label(QWidget* parent, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

// Waits without freezing the window. Clicks and keys are still handled meanwhile, so a caller must
// be ready for its own handlers to run during the wait.
void WaitPumping(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

SyncroText::SyncroText(SyncroTextHooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("Syncro Text"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(640, 600);

  Frame1 = new QGroupBox(QStringLiteral("Syncro Window"), this);
  Frame1->setGeometry(8, 4, 624, 440);
  RTB = new QTextEdit(Frame1);
  RTB->setGeometry(8, 20, 420, 300);
  // Pasted text arrives without its formatting, as the recording works on plain positions.
  RTB->setAcceptRichText(false);
  Label1 = Label(Frame1, QStringLiteral("Font size"), QRect(440, 20, 80, 20));
  ComboFontsize = new UComboBox(Frame1);
  ComboFontsize->setGeometry(530, 18, 80, 24);
  CheckAcc = new QCheckBox(Frame1);
  CheckAcc->setGeometry(440, 52, 170, 22);
  LabelSMethod = Label(Frame1, QString(), QRect(440, 80, 176, 20));
  for (int i = 0; i < 3; ++i) {
    OptionMode[size_t(i)] = new QRadioButton(Frame1);
    OptionMode[size_t(i)]->setGeometry(448, 102 + 24 * i, 160, 22);
    // The index is captured by value, so each button keeps its own number after the loop.
    connect(OptionMode[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionMode_Click(i); });
  }
  CmdApriFile = Button(Frame1, QStringLiteral("Open"), QRect(440, 184, 82, 26), "Open txt");
  CommandSAVEfile = Button(Frame1, QStringLiteral("Save"), QRect(530, 184, 82, 26), "Save txt");
  CmdtoUpper = Button(Frame1, QStringLiteral("ABC"), QRect(440, 216, 82, 26));
  CmdImportFromMidi = Button(Frame1, QStringLiteral("Import"), QRect(440, 252, 82, 26));
  LabelKmid = Label(Frame1, QString(), QRect(530, 246, 90, 40));
  LabelKmid->setWordWrap(true);
  CmdClose = Button(Frame1, QStringLiteral("Close"), QRect(440, 294, 172, 26));
  Label2 = Label(Frame1, QStringLiteral("Preview"), QRect(8, 326, 100, 18));
  LabelTCurrent = Label(Frame1, QString(), QRect(8, 346, 608, 22));
  LabelInline = Label(Frame1, QString(), QRect(8, 370, 608, 22));
  LabelInline->setStyleSheet(QStringLiteral("color: #0000ff"));
  LabelKNext[0] = Label(Frame1, QString(), QRect(8, 394, 608, 20));
  LabelKNext[1] = Label(Frame1, QString(), QRect(8, 414, 608, 20));
  for (QLabel* l : {LabelKNext[0], LabelKNext[1]}) l->setStyleSheet(QStringLiteral("color: #606060"));

  Calculate = Button(this, QString(), QRect(8, 452, 150, 30));
  CmdRegistra = Button(this, QStringLiteral("Rec [Return]"), QRect(166, 452, 150, 30), "RECORD");
  CmdBack = Button(this, QStringLiteral("Back [Backspace]"), QRect(324, 452, 150, 30));
  CmdAbort = Button(this, QString(), QRect(482, 452, 150, 30), Tx("sync_abort", "Abort"));
  syRew = Button(this, QStringLiteral("<<"), QRect(8, 490, 60, 30), "R - Rewind");
  CmdPause = Button(this, QStringLiteral("Play - Pause"), QRect(76, 490, 150, 30));
  syFW = Button(this, QStringLiteral(">>"), QRect(234, 490, 60, 30), "F - FastForward");
  CheckAllignback = new QCheckBox(this);
  CheckAllignback->setGeometry(310, 494, 320, 22);
  Label3 = Label(this, QStringLiteral("INFO SYNCRO"), QRect(8, 528, 200, 18));
  LabelInfo = Label(this, QString(), QRect(8, 548, 624, 44));
  LabelInfo->setWordWrap(true);

  connect(CheckAcc, &QCheckBox::clicked, this, [this] { CheckAcc_Click(); });
  connect(ComboFontsize, &UComboBox::Click, this, [this] { ComboFontsize_Click(); });
  connect(CmdtoUpper, &KawButton::Click, this, [this] { CmdtoUpper_Click(); });
  connect(CmdApriFile, &KawButton::Click, this, [this] { CmdApriFile_Click(); });
  connect(CommandSAVEfile, &KawButton::Click, this, [this] { CommandSAVEfile_Click(); });
  connect(CmdImportFromMidi, &KawButton::Click, this, [this] { CmdImportFromMidi_Click(); });
  connect(CmdClose, &KawButton::Click, this, [this] { Unload(); });
  connect(CheckAllignback, &QCheckBox::clicked, this, [this] { CheckAllignback_Click(); });
  connect(Calculate, &KawButton::Click, this, [this] { Calculate_Click(); });
  connect(CmdRegistra, &KawButton::Click, this, [this] { CmdRegistra_Click(); });
  connect(CmdBack, &KawButton::Click, this, [this] { CmdBack_Click(); });
  connect(CmdPause, &KawButton::Click, this, [this] { CmdPause_Click(); });
  connect(syFW, &KawButton::Click, this, [this] { syFW_Click(); });
  connect(syRew, &KawButton::Click, this, [this] { syRew_Click(); });
  connect(CmdAbort, &KawButton::Click, this, [this] { CmdAbort_Click(); });
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::SyncWindowButtonsResetRequested, this,
          [this] { SetRunButtons(false); });
  // Only hides the window: it is not unloaded, so its text remains and CanModifySongFile can show
  // the same window again.
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::SyncWindowHideRequested, this, [this] { hide(); });
  // The window's own keys too: Esc during a run abandons it rather than closing the dialog.
  installEventFilter(this);
  // Reaches just the widgets that exist now, so it has to stay after the last one is created.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Last, because it fills and enables controls built above.
  Form_Load();
}

// The editor's own font, with the family replaced if the settings name one; an empty name keeps
// the editor's family.
QFont SyncroText::LyricFont() const {
  QFont font = RTB->font();
  if (!Settings().KaraokeFont.empty()) font.setFamily(Q(Settings().KaraokeFont));
  return font;
}

void SyncroText::Form_Load() {
  setWindowIcon(QIcon(QApplication::applicationDirPath() + QStringLiteral("/res/tamboroblue.ico")));
  const bool chords = SyncEditList().ChordMode;
  // setChecked does not emit clicked, so CheckAcc_Click does not run here.
  CheckAcc->setChecked(chords);
  for (QRadioButton* option : OptionMode) option->setEnabled(!chords);
  // The box is set before the keys are taken: the chord hint shows when the window opens.
  if (chords) {
    DialogBox().QueryEx(this, Tx("sync_chord_hint", "Write the chords one below the other preferably in the Anglo-Saxon notation"),
                        Tx("sync_chord_mode", "Chord mode"), DialogBox().OKOnly(), 0, false);
  }
  LabelSMethod->setText(Q(Tx("sync_method", "Synchronization method:")));
  CheckAcc->setText(Q(Tx("sync_chord_mode", "Chord mode")));
  CmdAbort->setCaption(Q(Tx("sync_abort", "Abort")));
  Calculate->setCaption(Q(Tx("sync_start", "Start the Syncro")));
  CheckAllignback->setText(Q(Tx("sync_seek_back", "Seek rewind when Backspace (Back)")));
  OptionMode[0]->setText(Q(Tx("sync_per_row", "Per row")));
  OptionMode[1]->setText(Q(Tx("sync_by_word", "By word")));
  OptionMode[2]->setText(Q(Tx("sync_by_syllable", "By syllable")));
  CheckAllignback->setChecked(Settings().sybkagn);
  RTB->clear();
  SyncEditList().SyncKeysActive = true;
  RTB->setFont(LyricFont());
  // The index of the "By syllable" button; Form_Activate checks that button from it.
  SyncMethod = 2;
  StopSong();
  ComboFontsize->CLEAR();
  for (const char* size : kFontSizes) ComboFontsize->AddItem(QString::fromLatin1(size));
  ComboFontsize->setText(QString::number(Settings().swfsize));
  SetRunButtons(false);
  // These three come after SetRunButtons(false), which has just switched them off. The order lets
  // the performer listen to the song before starting a run.
  CmdPause->setEnabled(true);
  syRew->setEnabled(true);
  syFW->setEnabled(true);
  LoadEditorText();
}

// Replaces whatever is in the editor with the song's chords or lyrics, according to the chord
// mode.
void SyncroText::LoadEditorText() {
  RTB->setPlainText(Q(SyncEditList().ChordMode ? GetChordListText() : GetSongLyricsText(false, false, false)));
}

// Runs after every show and every activation, so it sets states from their sources rather than
// toggling them. A posted call can arrive after Unload, hence the first check.
void SyncroText::Form_Activate() {
  if (unloaded_) return;
  const bool midi = Song().SongKind == kMidiSong;
  CmdImportFromMidi->setEnabled(!midi);
  CmdImportFromMidi->setToolTip(midi ? QStringLiteral("Not available for midifiles")
                                     : Q(Tx("sync_import_tip", "Import Text / Chords from another music file")));
  LabelKmid->setVisible(!midi);
  LabelKmid->setText(Q(Tx("sync_import", "Import from Midi / Audio")));
  CmdtoUpper->setToolTip(Q(Tx("sync_upper_tip", "All in UPPER CASE")));
  // The text doubles the ampersand for the mnemonic rule of its labels; ours show it as typed.
  LabelInfo->setText(Q(Tx("sync_amp_hint",
                          "Insert the '&&' character at the beginning of each row to use the alternative coloring for that row"))
                         .replace(QStringLiteral("&&"), QStringLiteral("&")));
  for (QLabel* l : {LabelInline, LabelKNext[0], LabelKNext[1], LabelTCurrent}) {
    QFont f = l->font();
    f.setFamily(LyricFont().family());
    l->setFont(f);
  }
  // SyncMethod serves as an index, so it must stay within 0 to 2.
  OptionMode[SyncMethod]->setChecked(true);
  CheckAllignback->setChecked(Settings().sybkagn);
  CheckAcc->setChecked(SyncEditList().ChordMode);
  // An editor holding exactly this text is taken as a signal to close: it is emptied and the
  // window unloads itself.
  if (RTB->toPlainText() == QStringLiteral("n-1")) {
    RTB->clear();
    Unload();
  }
}

// May be reached from a button, a key, the title bar or the end of a run, and does its work once.
// Hiding the dialog also ends the exec() in CanModifySongFile; the signal comes last because its
// receiver schedules the deletion.
void SyncroText::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  SyncEditList().SyncKeysActive = false;
  hide();
  emit Unloaded();
}

void SyncroText::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Posted, so that a window that closes itself is shown first, as the caller asked.
  QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

bool SyncroText::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isVisible()) Form_Activate();
  return QDialog::event(event);
}

void SyncroText::closeEvent(QCloseEvent* event) {
  Unload();
  event->accept();
}

// Switches between editing and running. During a run the whole frame with the editor is disabled,
// since the recorded positions refer to its text. The enabled state of CmdRegistra is also what
// KeyDown reads to learn which mode is on.
void SyncroText::SetRunButtons(bool running) {
  for (KawButton* b : {CmdRegistra, CmdBack, CmdAbort}) b->setEnabled(running);
  for (KawButton* b : {CmdPause, syRew, syFW}) b->setEnabled(running);
  Calculate->setEnabled(!running);
  Frame1->setEnabled(!running);
}

// Key preview: the window sees every key before the focused control.
bool SyncroText::eventFilter(QObject* watched, QEvent* event) {
  // A key that was used stops here. Otherwise it could travel from the child up to the window,
  // which has the same filter, and count twice.
  if (event->type() == QEvent::KeyPress && KeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
  return QDialog::eventFilter(watched, event);
}

bool SyncroText::KeyDown(int key) {
  // Outside a run only Esc is taken, and it closes the window; all other keys go on to the focused
  // control, so typing works as usual.
  if (!CmdRegistra->isEnabled()) {
    if (key != Qt::Key_Escape) return false;
    Unload();
    return true;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CmdRegistra_Click();
      return true;
    case Qt::Key_Escape:
      CmdAbort_Click();
      return true;
    case Qt::Key_PageUp:
      // The key is consumed even when the hook is empty.
      if (hooks_.tempoUp) hooks_.tempoUp();
      return true;
    case Qt::Key_PageDown:
      if (hooks_.tempoDown) hooks_.tempoDown();
      return true;
    case Qt::Key_Backspace:
      StepBack();
      return true;
    case Qt::Key_Pause:
    case Qt::Key_Space:
      CmdPause_Click();
      return true;
    case Qt::Key_F:
      syFW_Click();
      return true;
    case Qt::Key_R:
      syRew_Click();
      return true;
    default:
      return false;
  }
}

void SyncroText::CheckAcc_Click() {
  const bool chords = CheckAcc->isChecked();
  SyncEditList().ChordMode = chords;
  for (QRadioButton* option : OptionMode) option->setEnabled(!chords);
  if (!SyncEditList().SyncKeysActive) {
    if (chords) {
      DialogBox().QueryEx(this, Tx("sync_chord_hint", "Write the chords one below the other preferably in the Anglo-Saxon notation"),
                          Tx("sync_chord_mode", "Chord mode"), DialogBox().OKOnly(), 0, false);
    } else {
      DialogBox().QueryEx(this, Tx("sync_lyric_hint", "It is good practice not to exceed 20-25 characters per line."),
                          Tx("sync_karaoke_mode", "Karaoke mode"), DialogBox().OKOnly(), 0, false);
    }
  }
  // Text typed so far is replaced, as the two modes show different content.
  LoadEditorText();
}

// Remembers the choice for the next activation; a run reads the radio buttons themselves.
void SyncroText::OptionMode_Click(int index) { SyncMethod = static_cast<SplitMode>(index); }

// Applies the new size by way of NormalizeSyncText, so changing the size also cleans the text.
void SyncroText::ComboFontsize_Click() {
  NormalizeSyncText();
  Settings().swfsize = static_cast<int16_t>(ComboFontsize->Text().toInt());
}

void SyncroText::CmdtoUpper_Click() { RTB->setPlainText(RTB->toPlainText().toUpper()); }

void SyncroText::CmdApriFile_Click() {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(this, "", "Text File  (*.txt)|*.txt");
  if (!path) return;
  // Read into a local string first, so a file that fails halfway cannot leave part of itself in
  // the editor.
  std::string text;
  try {
    ReadTextFile(*path, text);
  } catch (const std::exception&) {
    return;  // the editor keeps its text
  }
  RTB->setPlainText(Q(text));
}

void SyncroText::CommandSAVEfile_Click() {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowSaveDialog(
      this, Paths().DocumentsPath + "/" + Ui().LabelTitleCaption, "File TXT(*.txt)|*.txt|File RTF (*.rtf)|*.rtf");
  if (!path) return;
  // An answer other than Yes leaves the existing file untouched and saves nothing.
  if (FileExists(*path) && DialogBox().QueryEx(this, Tx("file_exists_overwrite", "File already exists, overwrite the file?"),
                                               WarningTitle(), DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  // The name decides the format, whatever filter was chosen.
  if (UpperLastThree(*path) == "RTF") {
    SaveTextFile(*path, DocumentToRtf(*RTB->document()), false);
    return;
  }
  QString plain = RTB->toPlainText();
  // All breaks are brought to a single LF before becoming CR LF; expanding at once would turn an
  // existing CR LF into CR CR LF.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  SaveTextFile(*path, plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString(), false);
}

void SyncroText::CmdImportFromMidi_Click() {
  const std::string question =
      SyncEditList().ChordMode
          ? Tx("sync_import_chords", "Import chords based on a midifile, an MP3 file or a Wave file? (if it contains them)")
          : Tx("sync_import_lyrics", "Import karaoke text based on a midifile, an MP3 file or a Wave file? (if it contains karaoke)");
  // Declining here keeps the window open. Once past this question it closes at the end, even if no
  // file is chosen.
  if (DialogBox().QueryEx(this, question, InfoTitle(), DialogBox().YesNo(), 0, false) != 1) return;
  const std::string filter = "Audio/Midi (*.mid;*.kar;*.mp3;*.wav)|*.mid;*.kar;*.mp3;*.wav|" + Tx("midi_sequence", "Midi Sequence") +
                             " (*.mid;*.kar)|*.mid;*.kar|File Audio MP3 e WAVE (*.mp3;*.wav)|*.mp3;*.wav|";
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(this, "", filter);
  if (path) {
    // The last three letters of the path decide, in upper case: MP3 and WAV take the audio import,
    // anything else is treated as a MIDI file.
    const std::string type = UpperLastThree(*path);
    if (type == "MP3" || type == "WAV") {
      ImportAudioSyncRange(*path, 1.0, 0, 0, kWholeSongMs, false);
    } else {
      ImportLyricsFromMidiFile(*path);
    }
    // The question belongs to the parent window, since this one is about to close.
    if (DialogBox().QueryEx(parentWidget(), Tx("sync_open_editor", "Open the editor for editing lyrics / chords?"), InfoTitle(),
                            DialogBox().YesNo(), 0, false) == 1 &&
        hooks_.openEditView) {
      hooks_.openEditView();
    }
  }
  Unload();
}

void SyncroText::CheckAllignback_Click() {
  Settings().sybkagn = CheckAllignback->isChecked();
  // setFocus on a disabled button is of no use, so this applies to a run only.
  if (CmdRegistra->isEnabled()) CmdRegistra->setFocus();
}

// Brings the editor's text into the form the run expects and puts it back in the chosen size. It
// works on a plain copy and writes the editor once, at the end.
void SyncroText::NormalizeSyncText() {
  const QFont lyric = LyricFont();
  QString text = RTB->toPlainText();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.remove(QLatin1Char('%'));
  // Each pass halves a run of line breaks, rounding up. Sixteen become 8, 4, 2 and then 1, so four
  // passes clear up to fifteen empty lines in a row; 17 would still leave one.
  for (int pass = 0; pass < 4; ++pass) text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  // "|" splits the syllabified text: a bar the performer typed must not.
  text.replace(QLatin1Char('|'), QChar(0x00A6));
  std::string plain = text.toStdString();
  if (SyncEditList().ChordMode) CutLinesToLength(plain, kChordNameLength);
  // The first call is used just for its answer; the text is replaced only when that answer is "1".
  if (WrapLongLines(plain, true) == "1") plain = WrapLongLines(plain, false);
  QFont font = lyric;
  // A size that is not a number reads as 0, which Qt does not accept, so at least 1 is used.
  font.setPointSize(std::max(1, ComboFontsize->Text().toInt()));
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  RTB->setFont(font);
  // Set before the text goes in, so that the new text is laid out in this font.
  RTB->document()->setDefaultFont(font);
  RTB->setPlainText(Q(plain));
}

void SyncroText::Calculate_Click() {
  // Has to come before the count below, because empty lines are removed here and do not count.
  NormalizeSyncText();
  // Line breaks are counted, not lines: six lines without a final break have five and pass.
  if (CountCharOccurrences("\n", RTB->toPlainText().toStdString()) < kLeastLineBreaks) {
    DialogBox().QueryEx(this,
                        Tx("sync_few_lines", "It is not possible to synchronize less than 5 lines of text. ") + "\r\n" +
                            Tx("sync_few_lines_2", " Add the necessary text"),
                        WarningTitle(), DialogBox().OKOnly(), 0, false);
    ResetSyncWindowButtons();
    StopSong();
    return;
  }
  DialogBox().QueryEx(this, PressEnter(), InfoTitle(), DialogBox().OKOnly(), 0, false);
  ClearNextSongLabels();
  // What an earlier run left in the preview and in the entry list must go before the first new
  // step is recorded.
  TextLines.clear();
  InlineText.clear();
  InlineMark = 0;
  SyncEditList().SyncKeysActive = true;
  ClearSyncEditList();
  SetRunButtons(true);
  // Chord mode keeps method 0, whatever button was checked before the mode was switched on.
  SplitMode method = 0;
  if (!SyncEditList().ChordMode) {
    for (int i = 0; i < 3; ++i) {
      if (OptionMode[size_t(i)]->isChecked()) method = static_cast<SplitMode>(i);
    }
  }
  // If the text cannot be prepared, the choice falls back to "Per row" for the next try, and
  // CmdAbort_Click undoes the buttons switched over above.
  if (!PrepareSyncText(*RTB->document(), RTB->toPlainText().toStdString(), method, ComboFontsize->Text().toInt())) {
    OptionMode[0]->setChecked(true);
    SyncMethod = 0;
    CmdAbort_Click();
    return;
  }
  // Taken after the preparation, which is handed the document itself, so the preview lines match
  // the blocks UpdatePreview looks up.
  TextLines = RTB->toPlainText().split(QLatin1Char('\n'));
  LabelKNext[0]->setText(TextLines.isEmpty() ? QStringLiteral("************") : TextLines[0]);
  LabelTCurrent->setText(QStringLiteral("*****") + Q(PressEnter()));
  LabelInline->clear();
  InlineText.clear();
  InlineMark = 0;
  // The record button is already enabled during this half second. The flag makes CmdRegistra_Click
  // ignore a press that would otherwise record a step before the song plays.
  startPending_ = true;
  WaitPumping(500);
  startPending_ = false;
  switch (Song().SongKind) {
    case kMidiSong:
      PlayMidi(false);
      break;
    case kAudioSong:
      PlayAudioSong();
      break;
    case kVideoSong:
      if (hooks_.playVideo) hooks_.playVideo();
      break;
    default:
      break;
  }
  // The first step is recorded with the start of the song, without a key; its result is not needed
  // here.
  RecordSyncStep(*RTB->document());
  CmdRegistra->setFocus();
}

void SyncroText::CmdRegistra_Click() {
  if (startPending_) return;
  // False means there is no further step to record, so the session is closed.
  if (!RecordSyncStep(*RTB->document())) {
    EndSyncSession();
    // A failed save keeps the window, its entries and its keys for another try.
    if (!SyncEditList().SyncKeysActive) Unload();
    return;
  }
  UpdatePreview();
}

// Shows the line being sung, the part of it already recorded and the two lines that follow. It
// compares the new RecordedLength with InlineMark, the length at the previous call.
void SyncroText::UpdatePreview() {
  const int recorded = SyncEditList().RecordedLength;
  const QString plain = RTB->toPlainText();
  // With the mark at 4 and 6 characters recorded, "Volare" adds its last two letters, "re".
  InlineText += plain.mid(InlineMark, recorded - InlineMark);
  const int line = RTB->document()->findBlock(recorded).blockNumber();
  // findBlock gives block number -1 for a position outside the text, so each index is checked
  // before use.
  if (line >= 0 && line < TextLines.size()) LabelTCurrent->setText(TextLines[line]);
  if (line + 1 >= 0 && line + 1 < TextLines.size()) {
    LabelKNext[0]->setText(TextLines[line + 1]);
  } else {
    // There is no next line any more: the first label is emptied and the second announces the end.
    LabelKNext[0]->clear();
    LabelKNext[1]->setText(QStringLiteral("******FINISHED!******"));
  }
  if (line + 2 >= 0 && line + 2 < TextLines.size()) LabelKNext[1]->setText(TextLines[line + 2]);
  // The inline text covers one line at most: it starts again after a line break or once it is as
  // long as the current line.
  if (InlineText.contains(QLatin1Char('\n')) || InlineText.size() == LabelTCurrent->text().size()) InlineText.clear();
  LabelInline->setText(InlineText);
  const QTextBlock top = RTB->document()->findBlockByNumber(std::max(0, line - kLinesAboveNext));
  RTB->verticalScrollBar()->setValue(static_cast<int>(RTB->document()->documentLayout()->blockBoundingRect(top).top()));
  // Moved last, as the text added above is measured from the old mark.
  InlineMark = recorded;
}

void SyncroText::StepBack() {
  StepBackSync(*RTB->document());
  LabelInline->clear();
}

void SyncroText::CmdBack_Click() {
  StepBack();
  // The recorded length has just been changed by StepBack; the next preview must add text from
  // there.
  InlineMark = SyncEditList().RecordedLength;
}

void SyncroText::CmdPause_Click() {
  if (hooks_.pauseResume) hooks_.pauseResume();
  CmdRegistra->setFocus();
}

// Moves a MIDI song by four quarter notes; audio and video songs use the step of their own
// players.
void SyncroText::MoveSong(bool forward) {
  switch (Song().SongKind) {
    case kMidiSong: {
      const bool running = PlaybackTimerRunning();
      // Stopped before the position is read, so that the song does not run on between the reading
      // and the jump. It is started again only if it was running, which leaves a paused song
      // paused.
      if (running) StopPlaybackTimer();
      const SongSnapshot m = ReadSongSnapshot();
      // The length of a quarter must be in the unit of the position. With 480 ticks a quarter and
      // a position of 5000, forward gives 6920 and back 3080.
      const double quarter = m.msTimeBase ? m.quarter : m.ppqn;
      const auto target = static_cast<int32_t>(std::lround(m.position + (forward ? 4 : -4) * quarter));
      if (forward) {
        ChaseToTime(target);
      } else {
        JumpToTime(target);
      }
      if (running) StartPlaybackTimer();
      break;
    }
    case kAudioSong:
      if (forward) ForwardAudioSong(); else RewindAudioSong();
      break;
    case kVideoSong:
      if (forward) video::VideoFastForward(); else video::VideoRewind();
      break;
    default:
      break;
  }
  CmdRegistra->setFocus();
}

void SyncroText::syFW_Click() { MoveSong(true); }
void SyncroText::syRew_Click() { MoveSong(false); }

// Abandons the run but keeps the window and its text, so that the performer can start again.
void SyncroText::CmdAbort_Click() {
  ResetSyncWindowButtons();
  StopSong();
}

// Opens the window for the current song unless something forbids it. Songbook mode and songs from
// a ZIP file end with a message; a MIDI song with its lyrics in SysEx messages is offered the save
// form instead. Otherwise the call does not return until the dialog is hidden.
void CanModifySongFile(const SyncroTextHooks& hooks, QWidget* owner) {
  if (Ui().SongbookMode) {
    DialogBox().QueryEx(owner, Tx("sync_songbook_mode", "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before"),
                        Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    return;
  }
  // Compared in upper case, so "zip" and "Zip" are caught as well.
  if (AsciiUpper(CurrentSongSlot().Type) == "ZIP") {
    DialogBox().QueryEx(owner, Tx("sync_zip", "Cannot save or modify in ZIP file, please unzip before"),
                        Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    return;
  }
  const SongSnapshot song = ReadSongSnapshot();
  const bool sysexLyrics = song.kind == kMidiSong && song.ownSyncLyrics;
  if (sysexLyrics) {
    const std::string question =
        Tx("sync_sysex_lyrics", "The Midi song uses the text encapsulated in the SysEx messages! ") + "\r\n" +
        Tx("sync_sysex_lyrics_2", " In order to synchronize / edit a text, convert the song into standard format by physically saving it. ") +
        "\r\n" + Tx("sync_sysex_lyrics_3", " Proceed?");
    if (DialogBox().QueryEx(owner, question, Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0, false) == 1 &&
        hooks.openSaveForm) {
      hooks.openSaveForm();
    }
    // Released on both answers, since the synchronizing window does not open on this path.
    SyncEditList().SyncKeysActive = false;
    return;
  }
  // The pointer becomes null by itself when the window is deleted after Unloaded, and the next
  // call then builds a new one. A window that was merely hidden is used again, with its text and
  // with the hooks and owner of the call that created it.
  static QPointer<SyncroText> window;
  if (!window) {
    window = new SyncroText(hooks, owner);
    QObject::connect(window, &SyncroText::Unloaded, window, &QObject::deleteLater);
  } else {
    // Form_Load sets this flag for a new window; a window used again does not pass through it.
    SyncEditList().SyncKeysActive = true;
  }
  window->exec();
}

}  // namespace tb
