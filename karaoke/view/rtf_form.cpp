/*
 * Shows one dialog in two modes: a strip of songbook settings alone, or the same strip above a
 * preview of the loaded song's songbook that can be saved. The constructor builds the controls for
 * both modes and Form_Load then hides what the mode does not need. Controls and Settings() are
 * separate copies: ShowSongbookSettings fills the controls, and cmd_regen_Click writes them back
 * before it regenerates or closes. Closing goes through Unload, which hides the window and emits
 * Unloaded once.
 */
#include "karaoke/view/rtf_form.h"

#include <QColor>
#include <QFontDatabase>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <filesystem>

#include "controls/kaw_button.h"
#include "controls/rtf_writer.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/ui_state.h"
#include "karaoke/songbook.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songdb/sync_session.h"
#include "songs/playback_state.h"
#include "songs/rtf_reader.h"
#include "songs/song_labels.h"

namespace tb {
namespace {

// Height of the control strip. The preview starts below it, and in settings mode it is the height
// of the whole window.
constexpr int kRowHeight = 64;
// The last entry is a two-byte UTF-8 degree sign, which is why the list is filled through
// QString::fromUtf8.
const char* const kSeparators[] = {" ", "|", "-", "\\", "\xC2\xB0"};

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string WarningTitle() { return Tx("warning_title", "Warning!"); }

// Red sits in the lowest byte: 0x0000DE gives red 222 with no green or blue.
QColor FromBgr(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Rounds to the nearest whole number, so "12.6" gives 13. Text that is not a number gives 0.
int32_t NumberOf(const QString& text) { return static_cast<int32_t>(std::lround(text.toDouble())); }

}  // namespace

RTF_Form::RTF_Form(bool optionMode, RtfFormHooks hooks, QWidget* parent)
    : QDialog(parent), optionMode_(optionMode), hooks_(std::move(hooks)) {
  resize(1020, 640);
  const char* labels[] = {"Font SIZE    ", "Interline SIZE", "Orientation", "Chord separator",
                          "Chord color",   "Lyrics color",   "Title color", "Backg color"};
  CmdSaveRtf = new KawButton(QStringLiteral("RTF"), this);
  CmdSaveRtf->setGeometry(6, 24, 60, 30);
  cmdSaveCPro = new KawButton(QStringLiteral("ChordPro"), this);
  cmdSaveCPro->setGeometry(70, 24, 80, 30);
  std::array<UComboBox*, 4> lists{};
  for (size_t i = 0; i < 4; ++i) {
    lists[i] = new UComboBox(this);
    // Lists stand 110 pixels apart, at x 156, 266, 376 and 486; the third is wider because it
    // holds words.
    lists[i]->setGeometry(156 + int(i) * 110, 28, i == 2 ? 104 : 70, 24);
  }
  ComboSize = lists[0];
  ComboInterline = lists[1];
  ComboOrientation = lists[2];
  ComboSep = lists[3];
  for (size_t i = 0; i < 8; ++i) {
    LabelFile[i] = new QLabel(Q(Tx("songbook_label_" + std::to_string(i), labels[i])), this);
    LabelFile[i]->setGeometry(i < 4 ? 156 + int(i) * 110 : 0, 4, 108, 20);
  }
  // Swatches 0, 1, 2 and 4 in a row; 3 lies on 2.
  const int swatchX[] = {596, 676, 756, 756, 836};
  for (size_t i = 0; i < 5; ++i) {
    ShapeCho[i] = new QLabel(this);
    ShapeCho[i]->setGeometry(swatchX[i], 28, 40, 24);
    ShapeCho[i]->setAutoFillBackground(true);
    ShapeCho[i]->setFrameShape(QFrame::Box);
    CommandCD[i] = new KawButton(QStringLiteral("..."), this);
    CommandCD[i]->setGeometry(swatchX[i] + 42, 28, 28, 24);
    const int index = int(i);
    connect(CommandCD[i], &KawButton::Click, this, [this, index] { CommandCD_Click(index); });
  }
  // Labels 4 to 7 were created at x 0 and get their places here: 596, 676 and 756 for the first
  // three. Label 7 takes swatchX[4], 836, because swatch 3 shares its place with swatch 2.
  for (size_t i = 4; i < 8; ++i) LabelFile[i]->move(i == 7 ? swatchX[4] : swatchX[i - 4], 4);
  cmd_regen = new KawButton(Q(Tx("songbook_apply", "Apply")), this);
  cmd_regen->setGeometry(916, 24, 50, 30);
  CmdClose = new KawButton(QStringLiteral("X"), this);
  CmdClose->setGeometry(970, 24, 40, 30);
  RTF1 = new QTextEdit(this);
  RTF1->setReadOnly(true);
  RTF1->setLineWrapMode(QTextEdit::NoWrap);
  // Chords stand at the character columns of their syllables: a fixed pitch keeps them there.
  RTF1->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  RTF1->setGeometry(0, kRowHeight, width(), height() - kRowHeight);
  connect(cmd_regen, &KawButton::Click, this, [this] { cmd_regen_Click(); });
  connect(CmdSaveRtf, &KawButton::Click, this, [this] { SaveSongbookFile(1); });
  connect(cmdSaveCPro, &KawButton::Click, this, [this] { SaveSongbookFile(2); });
  connect(CmdClose, &KawButton::Click, this, [this] { CmdClose_Click(); });
  // Must come last, since it fills, hides and writes to the controls created above.
  Form_Load();
}

// Drawing is held back while the two long number lists fill. The order of the orientation entries
// matters: the index is what gets saved in rtfo, 0 for above and 1 for below.
void RTF_Form::FillSongbookLists() {
  ComboSize->CLEAR();
  ComboSize->RedrawStop();
  for (int i = 6; i <= 48; ++i) ComboSize->AddItem(QString::number(i));
  ComboSize->RedrawOn();
  ComboInterline->CLEAR();
  ComboInterline->RedrawStop();
  for (int i = 0; i <= 24; ++i) ComboInterline->AddItem(QString::number(i));
  ComboInterline->RedrawOn();
  ComboOrientation->CLEAR();
  ComboOrientation->AddItem(Q(Tx("songbook_chords_above", "Chords above")));
  ComboOrientation->AddItem(Q(Tx("songbook_chords_below", "Chords below")));
  ComboSep->CLEAR();
  for (const char* s : kSeparators) ComboSep->AddItem(QString::fromUtf8(s));
}

void RTF_Form::ShowSongbookSettings() {
  const ProgramSettings& s = Settings();
  ComboSize->setText(QString::number(s.rtfs));
  ComboInterline->setText(QString::number(s.rtfi));
  ComboOrientation->setListIndex(s.rtfo);
  ComboSep->setText(Q(s.rtfs2));
  // Swatches 0 to 3 map to SongbookColors and swatch 4 to rtfb. cmd_regen_Click uses the same
  // mapping in reverse, so the two must change together.
  for (int i = 0; i < 4; ++i) SetSwatchColour(i, s.SongbookColors[size_t(i)]);
  SetSwatchColour(4, s.rtfb);
}

int32_t RTF_Form::SwatchColour(int index) const { return colours_[size_t(index)]; }

// The number in colours_ is what gets read back and saved; the palette only displays it. The
// colour is visible because the constructor turned on autoFillBackground.
void RTF_Form::SetSwatchColour(int index, int32_t bgr) {
  colours_[size_t(index)] = bgr;
  QPalette p = ShapeCho[size_t(index)]->palette();
  p.setColor(QPalette::Window, FromBgr(bgr));
  ShapeCho[size_t(index)]->setPalette(p);
}

// Runs inside the constructor, before the window is shown, so it cannot close the window on a
// refusal. It sets closeOnActivate_ instead, and Form_Activate acts on it after showing. Its
// message boxes hang on the parent for the same reason.
void RTF_Form::Form_Load() {
  closeOnActivate_ = false;
  FillSongbookLists();
  ShowSongbookSettings();
  const bool settingsMode = optionMode_;
  ShapeCho[3]->setVisible(settingsMode);
  CommandCD[3]->setVisible(settingsMode);
  ShapeCho[4]->setVisible(settingsMode);
  CommandCD[4]->setVisible(settingsMode);
  LabelFile[7]->setVisible(settingsMode);
  if (settingsMode) {
    setWindowTitle(Q(Tx("songbook_options", "Songbook Options")));
    // In settings mode swatch 3 covers swatch 2, so the label above them takes a caption for
    // swatch 3.
    LabelFile[6]->setText(Q(Tx("songbook_filling", "Filling")));
    for (QWidget* w : {static_cast<QWidget*>(LabelFile[3]), static_cast<QWidget*>(ComboSep),
                       static_cast<QWidget*>(CmdSaveRtf), static_cast<QWidget*>(cmdSaveCPro), static_cast<QWidget*>(RTF1)}) {
      w->hide();
    }
    setFixedHeight(kRowHeight);
    return;
  }
  setWindowTitle(Q(Tx("generate_songbook_lyrics_and_chords", "Generate Songbook (lyrics and chords)") + " : " +
                   Ui().LabelTitleCaption));
  const SongKind kind = Song().SongKind;
  const bool ownSync = ReadSongSnapshot().ownSyncLyrics;
  // The question is put only for a MIDI song that is playing with its own synchronized lyrics. Any
  // answer but 1 gives up; 1 goes on to Generate.
  if (IsAudioPlaying() && kind == kMidiSong && ownSync) {
    const std::string question = Tx("songbook_stop_song", "Are you sure you want to continue processing? ") + "\r\n" +
                                 Tx("songbook_stop_song_2", " This song will be stopped");
    if (DialogBox().QueryEx(parentWidget(), question, WarningTitle(), DialogBox().YesNo(), 0, false) != 1) {
      closeOnActivate_ = true;
      return;
    }
  } else if (kind != kMidiSong && kind != kAudioSong) {
    DialogBox().QueryEx(parentWidget(), Tx("songbook_invalid_file", "* - Invalid file"), WarningTitle(), DialogBox().OKOnly(), 0,
                        false);
    closeOnActivate_ = true;
    return;
  } else {
    ClearNextSongLabels();
  }
  Generate();
}

// Without an interpreter hook the heading's second part is empty. When no songbook text comes
// back, the preview keeps what it showed before.
void RTF_Form::Generate() {
  const SongbookHeading heading{Ui().LabelTitleCaption, hooks_.interpreter ? hooks_.interpreter() : std::string()};
  if (const std::optional<std::string> rtf = GenerateChordPro(heading, false, 0)) {
    RTF1->setHtml(Q(RtfToHtml(*rtf)));
  }
}

void RTF_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer puts Form_Activate off until the event loop runs again, so a refused window is
  // not hidden in the middle of being shown.
  QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void RTF_Form::Form_Activate() {
  if (closeOnActivate_) Unload();
}

void RTF_Form::Unload() {
  // A second call, such as a click on close after Apply, does nothing, so listeners get Unloaded a
  // single time.
  if (unloaded_) return;
  unloaded_ = true;
  hide();
  emit Unloaded();
}

void RTF_Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // At a height of 640 the preview gets 576; below 64 it gets 0 and not a negative height.
  if (!optionMode_) RTF1->setGeometry(0, kRowHeight, width(), std::max(0, height() - kRowHeight));
}

void RTF_Form::cmd_regen_Click() {
  ProgramSettings& s = Settings();
  s.rtfi = NumberOf(ComboInterline->Text());
  s.rtfs = NumberOf(ComboSize->Text());
  // With nothing selected the index can be negative; it is raised to 0, since -1 cast to uint8_t
  // would be stored as 255.
  s.rtfo = static_cast<uint8_t>(std::max(0, ComboOrientation->ListIndex()));
  s.rtfs2 = ComboSep->Text().toStdString();
  for (int i = 0; i < 4; ++i) s.SongbookColors[size_t(i)] = SwatchColour(i);
  s.rtfb = SwatchColour(4);
  if (optionMode_) {
    Unload();
  } else {
    // The new settings are already in Settings() at this point, so the regenerated preview can
    // follow them.
    Generate();
  }
  SaveOptions();
}

void RTF_Form::CommandCD_Click(int index) {
  if (!hooks_.chooseColour) return;
  // A cancelled choice leaves the swatch alone. A new colour stays in the window until Apply
  // copies it to the settings.
  if (const std::optional<int32_t> chosen = hooks_.chooseColour(SwatchColour(index))) SetSwatchColour(index, *chosen);
}

void RTF_Form::CmdClose_Click() { Unload(); }

// Kind 1 saves RTF and any other kind ChordPro; the dialog filter and the text written both follow
// from it.
void RTF_Form::SaveSongbookFile(int kind) {
  const std::string filter = kind == 1 ? "File RTF  (*.RTF)|*.RTF|" : "File CHORDPRO  (*.pro)|*.pro|File CPM(*.cpm)|*.cpm|";
  const std::optional<std::string> path = FileDialogSlot.Get().ShowSaveDialog(
      this, Paths().ExportedSongsPath + "/" + SanitizeFileName(Ui().LabelTitleCaption), filter);
  if (!path) return;
  std::error_code ec;
  if (FileExists(*path)) {
    if (DialogBox().QueryEx(this, Tx("file_exists_overwrite", "File already exists, overwrite the file?"), WarningTitle(),
                            DialogBox().YesNo(), 0, false) != 1) {
      return;
    }
    // The old file goes before the new one is written, so the existence check at the end proves
    // that this save created a file. A file that cannot be removed ends the save with its content
    // untouched.
    if (!std::filesystem::remove(*path, ec)) {
      DialogBox().QueryEx(this, SaveFailureText(), Tx("error_title", "Error!"), DialogBox().OKOnly(), 0, false);
      return;
    }
  }
  // RTF is made from the document in the preview, ChordPro from the text held by Songbook().
  const std::string text = kind == 1 ? DocumentToRtf(*RTF1->document()) : Songbook().ChordProText;
  SaveTextFile(*path, text, false);
  if (FileExists(*path)) {
    DialogBox().QueryEx(this, Tx("file_saved", "File saved successfully."), Tx("ok_title", "OK"), DialogBox().OKOnly(), 0, false);
  }
}

}  // namespace tb
