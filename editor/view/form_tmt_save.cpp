/*
 * Builds the window that edits a multitrack song's package, fills it from the state of the loaded
 * song, and then writes or unpacks the package. Form_Load copies the archive flag into
 * archiveMode_, which decides the rest: a song from an archive has that archive rebuilt or its
 * tracks extracted, another song gets a new archive. The linked picture and text live in
 * CurrentSongSettings and change there as soon as they are picked or removed, so Save reads them
 * from there and not from the labels. The lyrics flag and the track choices are read back from the
 * widgets.
 */
#include "editor/view/form_tmt_save.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "audio/audio_song_state.h"
#include "controls/folder_picker.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/waiting_view.h"
#include "karaoke/audio_lyrics_chords.h"
#include "midi/lyric_chord_state.h"
#include "midi/play_stop.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// The most a linked picture may hold (32 MiB); the message names it.
constexpr std::uintmax_t kMaxPictureBytes = 33554432;
constexpr std::uintmax_t kMaxTextBytes = 65535;

// The parent owns the label and deletes it, so callers may drop the pointer when the text stays
// fixed.
QLabel* Label(QWidget* parent, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

// tip may be null, as for Close, and then no tooltip is set.
KawButton* Button(QWidget* parent, const char* caption, const char* tip, QRect at) {
  auto* b = new KawButton(QString::fromLatin1(caption), parent);
  b->setGeometry(at);
  if (tip) b->setToolTip(QString::fromLatin1(tip));
  return b;
}

// Compares by the last three characters, without looking for a dot: "a.pdf" gives "PDF", but
// "a.jpeg" gives "PEG". A shorter path comes back whole, so an empty one matches no type.
std::string UpperTail3(const std::string& path) { return AsciiUpper(path.size() >= 3 ? path.substr(path.size() - 3) : path); }

bool IsMediaPath(const std::string& path) {
  const std::string e = UpperTail3(path);
  return e == "PDF" || e == "BMP" || e == "JPG" || e == "GIF";
}

// "... " and the last 58 characters.
QString Tail(const std::string& path) {
  // right(58) returns the whole path when it is shorter; the dots are put in front even then.
  const QString p = QString::fromStdString(path);
  return QStringLiteral("... ") + p.right(58);
}

// On an error file_size returns the largest possible number, which would read as a file far over
// the limit. It is turned into 0 instead, and the error_code overload keeps a missing file from
// throwing.
std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t n = fs::file_size(path, ec);
  return ec ? 0 : n;
}

}  // namespace

FormTmtSave::FormTmtSave(FormTmtSaveHooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("Edit / Create TMT"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(640, 600);
  setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  // The table holds the addresses of the member pointers, so the loop can create each box and
  // store it in its member. Five rows of 24 pixels from y = 10 end at 130, just above the track
  // headings at 136.
  const std::pair<const char*, QLineEdit**> boxes[] = {
      {"Title", &TextTitle}, {"Artist", &TextInterpreter}, {"Author", &TextAuthor}, {"Gen.Note", &TextGenre}, {"Key", &TextKey}};
  int y = 10;
  for (const auto& [caption, box] : boxes) {
    Label(this, QString::fromLatin1(caption), {10, y, 60, 20});
    *box = new QLineEdit(this);
    (*box)->setGeometry(70, y, 300, 20);
    y += 24;
  }
  TextTitle->setText(QStringLiteral("No song"));
  TextKey->setFixedWidth(60);
  Label(this, QStringLiteral("Main track"), {10, 136, 80, 16});
  Label(this, QStringLiteral("Not transposed"), {470, 136, 100, 16});
  // All 16 rows are created whatever the song holds, so later code can index them without null
  // checks. They run from y = 154 to 424, which leaves the locators at 446 clear. The Save boxes
  // stay hidden until Form_Load finds a track for them.
  for (int i = 0; i < 16; ++i) {
    const int row = 154 + i * 18;
    LabelTrackName[size_t(i)] = Label(this, {}, {90, row, 300, 16});
    CheckSave[size_t(i)] = new QCheckBox(QStringLiteral("Save"), this);
    CheckSave[size_t(i)]->setGeometry(400, row, 70, 16);
    CheckSave[size_t(i)]->hide();
    CheckNotranspose[size_t(i)] = new QCheckBox(this);
    CheckNotranspose[size_t(i)]->setGeometry(500, row, 20, 16);
  }
  // Its box is not shown later either, so the user cannot clear it.
  CheckSave[0]->setChecked(true);  // the main track always goes in and comes out
  Label(this, QStringLiteral(" (Image or Pdf)"), {390, 10, 120, 16});
  LabelMedia = Label(this, {}, {390, 28, 240, 16});
  buttonMedia = Button(this, "...", "Choose image or pdf", {390, 46, 30, 20});
  cmdRemoveMedia = Button(this, "X", "Remove Image or Pdf", {424, 46, 30, 20});
  Label(this, QStringLiteral("Text"), {390, 72, 120, 16});
  LabelText = Label(this, {}, {390, 90, 240, 16});
  ButtonText = Button(this, "...", "Choose text or rtf", {390, 108, 30, 20});
  ButtonRemoveText = Button(this, "X", "Remove Txt or Rtf", {424, 108, 30, 20});
  Imagekar = Label(this, QStringLiteral("KARAOKE"), {560, 108, 70, 20});
  Imagekar->setStyleSheet(QStringLiteral("color: white; background: #8b0000; font-weight: bold;"));
  Imagekar->setAlignment(Qt::AlignCenter);
  Imagekar->hide();
  Label(this, QStringLiteral("CUE / LOCATORS"), {10, 446, 200, 16});
  LabelLocatorsTable = Label(this, QStringLiteral("No cue / locators found."), {10, 462, 460, 100});
  LabelLocatorsTable->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  LabelTmtNumTracks = Label(this, QStringLiteral("TMT num tracks : 0"), {480, 446, 150, 16});
  OK_save[0] = Button(this, "Save", "Save / Create TMT file", {480, 500, 70, 24});
  OK_save[1] = Button(this, "Extract", "Extract track from .TMT", {556, 500, 70, 24});
  // Form_Load enables Extract for a song that came from an archive.
  OK_save[1]->setEnabled(false);
  Discard = Button(this, "Close", nullptr, {556, 566, 70, 24});
  connect(buttonMedia, &KawButton::Click, this, &FormTmtSave::buttonMedia_Click);
  connect(ButtonText, &KawButton::Click, this, &FormTmtSave::ButtonText_Click);
  connect(cmdRemoveMedia, &KawButton::Click, this, &FormTmtSave::cmdRemoveMedia_Click);
  connect(ButtonRemoveText, &KawButton::Click, this, &FormTmtSave::ButtonRemoveText_Click);
  connect(OK_save[0], &KawButton::Click, this, [this] { OK_save_Click(0); });
  connect(OK_save[1], &KawButton::Click, this, [this] { OK_save_Click(1); });
  connect(Discard, &KawButton::Click, this, &FormTmtSave::Discard_Click);
  // Comes last, because it writes into the widgets created above.
  Form_Load();
}

FormTmtSave::~FormTmtSave() = default;

void FormTmtSave::Form_Load() {
  archiveMode_ = AudioState().MultitrackFile;
  // Held to the 16 rows of the window: a count of 20 would otherwise index past the arrays, and a
  // negative one is shown as 0.
  const int32_t count = std::clamp(MultitrackPlayerMap().TrackCount, 0, 16);
  LabelTmtNumTracks->setText(QStringLiteral("TMT tracks :") + QString::number(count));
  // A hook may be left empty; its box then keeps the text from the constructor, such as "No song".
  if (hooks_.title) TextTitle->setText(hooks_.title());
  if (hooks_.author) TextAuthor->setText(hooks_.author());
  if (hooks_.interpreter) TextInterpreter->setText(hooks_.interpreter());
  if (hooks_.key) TextKey->setText(hooks_.key().left(4));
  const SongSettings& s = CurrentSongSettings();
  TextGenre->setText(QString::fromStdString(s.SaveWindowGenre.empty() ? "Created by Tamboro" : s.SaveWindowGenre));
  StopSong();
  // Loaded before the syllable count is read, since the KARAOKE sign depends on that count and
  // Save later takes its lyrics flag from the sign.
  LoadAudioLyricsChords(AudioState().AudioFilePath, false);
  Imagekar->setVisible(Lyrics().SyllableCount > 0);
  if (IsMediaPath(s.LinkedMedia)) LabelMedia->setText(Tail(s.LinkedMedia));
  if (s.LinkedTextFile.size() > 3) LabelText->setText(Tail(s.LinkedTextFile));
  for (int i = 0; i < count; ++i) {
    if (archiveMode_) CheckSave[size_t(i)]->setText(QStringLiteral("Extract"));
    // Track 0 is the main track: its name is shown, but its box stays hidden and checked.
    if (i >= 1) {
      CheckSave[size_t(i)]->show();
      CheckSave[size_t(i)]->setChecked(true);
    }
    LabelTrackName[size_t(i)]->setText(QString::fromStdString(MultitrackTrack()[size_t(i)].TrackName));
    CheckNotranspose[size_t(i)]->setChecked(MultitrackTrack()[size_t(i)].TrackNoTranspose);
  }
  if (s.HasLocators) {
    QString table;
    // Locators are numbered from 1 to 10, and the same number is the index into Current.
    for (int n = 1; n <= 10; ++n) {
      const SongLocator& l = Locators().Current[size_t(n)];
      table += QString::number(n) + ' ' + QString::fromStdString(std::string(TrimSpaces(l.Name))) +
               QStringLiteral("\t\t , pos:") + QString::number(l.Position) + QStringLiteral("\r\n");
    }
    LabelLocatorsTable->setText(table);
  } else {
    LabelLocatorsTable->setText(QStringLiteral("NO cue / locators"));
  }
  // In an archive, a linked file has to be removed before another can be chosen. That way
  // RemoveLinked records the old name for the rebuild, and it is also what enables the button
  // again.
  if (archiveMode_) {
    buttonMedia->setEnabled(s.LinkedMedia.empty());
    ButtonText->setEnabled(s.LinkedTextFile.empty());
    OK_save[1]->setEnabled(true);
  }
}

// Callers take a result of 1 as Yes, and anything else as a refusal.
int FormTmtSave::Ask(const std::string& text, const std::string& title, const std::string& buttons) {
  return DialogBox().QueryEx(this, text, title, buttons, 0, false);
}

void FormTmtSave::buttonMedia_Click() {
  const std::optional<std::string> chosen =
      FileDialogSlot.Get().ShowOpenDialog(this, "", "Supported files(*.bmp;*.jpg;*.gif;*.pdf)|*.bmp;*.jpg;*.gif;*.pdf");
  // A cancelled dialog becomes an empty path, which passes the list below and ends at the empty
  // check.
  const std::string file = chosen.value_or("");
  static const char* const kRefused[] = {"MID", "KAR", "MPG", "AVI", "FLV", "MP4", "WMV", "MP3", "WAV", "WMA"};
  // Audio, video and MIDI files are turned down without a message, in case one was chosen despite
  // the dialog's filter.
  for (const char* e : kRefused) {
    if (UpperTail3(file) == e) return;
  }
  SongSettings& s = CurrentSongSettings();
  if (UpperTail3(file) == "PDF") {
    s.LinkedPdf = true;
  } else {
    if (file.empty()) return;
    // The limit holds for pictures and not for a PDF. A file of exactly 33554432 bytes still
    // passes.
    if (SizeOf(file) > kMaxPictureBytes) {
      Ask(Tx("image_too_large", "Image file too large! ") + "\r\n" + Tx("max_image_size", " Maximum size allowed 32MB"),
          Tx("warning_title", "Warning!"), DialogBox().OKOnly());
      return;
    }
  }
  // Both paths are set together here and cleared together in RemoveLinked. The choice counts at
  // once, so closing the window without saving does not take it back.
  s.LinkedMedia = file;
  s.MediaCopy = file;
  LabelMedia->setText(QString::fromStdString(file));
}

void FormTmtSave::ButtonText_Click() {
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", "Text file(*.txt;*.rtf)|*.txt;*.rtf");
  if (!chosen || chosen->empty()) return;
  // Only a TXT file is measured; an RTF of any length is taken.
  if (UpperTail3(*chosen) == "TXT" && SizeOf(*chosen) >= kMaxTextBytes) {
    Ask(Tx("text_too_long", "Too long text file! ") + "\r\n" + Tx("max_text_size", " Maximum size 65535 characters"),
        Tx("warning_title", "Warning!"), DialogBox().OKOnly());
    return;
  }
  CurrentSongSettings().LinkedTextFile = *chosen;
  LabelText->setText(QString::fromStdString(*chosen));
}

// In archive mode only after the question answered Yes, the song stopped; the removed file
// is kept for the rebuild to leave out.
void FormTmtSave::RemoveLinked(bool media) {
  if (archiveMode_ && Ask(Tx("remove_from_tmt", "Remove the file from the .TMT package?") + "\r\n",
                          Tx("warning_title", "Warning!"), DialogBox().YesNo()) != 1)
    return;
  SongSettings& s = CurrentSongSettings();
  // A reference into the settings, so clearing it unlinks the file. The path must be copied into
  // the Removed field before that, or the rebuild would not know what to leave out.
  std::string& path = media ? s.LinkedMedia : s.LinkedTextFile;
  if (archiveMode_) {
    StopSong();
    (media ? RemovedMediaFile : RemovedTextFile) = path;
    (media ? buttonMedia : ButtonText)->setEnabled(true);
  }
  path.clear();
  (media ? LabelMedia : LabelText)->clear();
  if (media) {
    s.MediaCopy.clear();
    s.LinkedPdf = false;
  }
}

// Reads the check state whether or not a box is shown, so track 0 counts as chosen and so do the
// hidden boxes' defaults.
TmtTrackFlags FormTmtSave::Flags(const std::array<QCheckBox*, 16>& boxes) const {
  TmtTrackFlags flags{};
  for (size_t i = 0; i < 16; ++i) flags[i] = boxes[i]->isChecked();
  return flags;
}

void FormTmtSave::OK_save_Click(int index) {
  if (index == 0) return Save();
  // The method is public and can be called without the button, so the enabled state is tested here
  // as well.
  if (OK_save[1]->isEnabled()) Extract();
}

void FormTmtSave::Save() {
  StopSong();
  const SongSettings& s = CurrentSongSettings();
  TmtHeader h;
  h.Title = TextTitle->text().toStdString();
  h.Interpreter = TextInterpreter->text().toStdString();
  h.Author = TextAuthor->text().toStdString();
  h.Key = TextKey->text().toStdString();
  h.GenreNote = TextGenre->text().toStdString();
  h.MainTrack = GetFileNameFromPath(AudioState().AudioFilePath, true);
  // isHidden asks about the sign itself, whereas isVisible would also be false whenever the window
  // is not on screen.
  h.HasLyrics = !Imagekar->isHidden();
  std::array<bool, 16> noTranspose{};
  for (size_t i = 0; i < 16; ++i) noTranspose[i] = CheckNotranspose[i]->isChecked();
  h.NoTransposeMask = PackBoolsToMask(noTranspose, -1);
  const bool withMedia = IsMediaPath(s.LinkedMedia);
  const bool withText = s.LinkedTextFile.size() > 3;
  // The header names the linked files without their folders.
  if (withMedia) h.MediaFile = GetFileNameFromPath(s.LinkedMedia, true);
  if (withText) h.TextFile = GetFileNameFromPath(s.LinkedTextFile, true);
  if (s.HasLocators) {
    h.LocatorsFilled = true;
    // The song's locators count from 1 and the header's from 0, so Current[1] goes to entry 0.
    // Names are cut to 16 bytes.
    for (size_t n = 1; n <= 10; ++n) {
      h.LocatorNames[n - 1] = Locators().Current[n].Name.substr(0, 16);
      h.LocatorPositions[n - 1] = Locators().Current[n].Position;
    }
  }
  const std::string header = Paths().TempFolderPath + "/_tmtheader.h";
  // The header goes to the temporary folder first, as both ways of saving pack it from there. If
  // it cannot be written, the window stays open and no archive is touched.
  if (!WriteTmtHeader(header, h)) return;
  if (archiveMode_) {
    // The track boxes play no part in this branch, where they choose what to extract. Linked files
    // are added only if they exist on disk.
    std::vector<std::string> files{header, AudioState().AudioFilePath};
    if (FileExists(s.LinkedMedia)) files.push_back(s.LinkedMedia);
    if (FileExists(s.LinkedTextFile)) files.push_back(s.LinkedTextFile);
    ShowWaiting("Saving TMT", Tx("please_wait", "Please wait..."), 0, false);
    const bool rebuilt = RebuildTmtArchive(MultitrackPath(), RemovedMediaFile, RemovedTextFile, files);
    ShowWaiting("", "", -1, false);
    if (!rebuilt) return;  // the rebuild told why; the window stays
    Ask(Tx("operation_completed", "Operation completed!"), Tx("info_title", "Info"), DialogBox().OKOnly());
    close();
    return;
  }
  // The title is free text, so it is cleaned before it becomes part of the proposed path.
  const std::string proposed = Paths().ExportedSongsPath + "/" + SanitizeFileName(h.Title) + ".tmt";
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowSaveDialog(this, proposed, "File TMT (*.tmt)|*.tmt");
  if (!chosen) return;
  if (FileExists(*chosen) &&
      Ask(Tx("overwrite_question", "File already exists, overwrite the file?"), Tx("warning_title", "Warning!"),
          DialogBox().YesNo()) != 1)
    return;
  // An archive that could not be made leaves an older file of that name as it was.
  if (!Waiting("Create TMT", [&] { CreateTmtArchive(*chosen, withMedia, withText, Flags(CheckSave)); })) return;
  // Reached only once the archive is made. A header that cannot be removed is ignored and does not
  // hold back the message of success.
  std::error_code ec;
  fs::remove(header, ec);
  Ask(Tx("tmt_created", "File TMT has been created!"), Tx("info_title", "Info"), DialogBox().OKOnly());
  close();
}

bool FormTmtSave::Waiting(const char* title, const std::function<void()>& work) {
  ShowWaiting(title, Tx("please_wait", "Please wait..."), 0, false);
  std::string failure;
  // The exception is held until the waiting window is gone. Otherwise that window would stay up,
  // and the error box would have to open beside it.
  try {
    work();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  ShowWaiting("", "", -1, false);
  if (!failure.empty()) Ask(failure, Tx("error_title", "Error!"), DialogBox().OKOnly());
  return failure.empty();
}

void FormTmtSave::Extract() {
  // The choice of tracks is fixed before the question and the folder picker open.
  const TmtTrackFlags flags = Flags(CheckSave);
  StopSong();
  if (Ask(Tx("extract_tracks", "Extraction of singles tracks.") + "\r\n" +
              Tx("extract_folder", "Select a folder in which the files will be saved.") +
              Tx("extract_empty", "NB: It is recommended that you select or create an empty folder before proceeding. "
                                  "Choose YES to continue"),
          "TMT Extract", DialogBox().YesNo()) != 1)
    return;
  // This window is set to stay on top, so it goes away while the folder is picked. It is shown
  // again before the answer is tested, so a cancelled choice brings it back too.
  hide();
  const std::string folder = BrowseForFolder(0, this);
  show();
  // An empty answer ends the extraction, and so does a path of one character such as "/".
  if (folder.size() < 2) return;
  if (!Waiting("TMT Track extracting", [&] { ExtractTmtTracks(MultitrackPath(), folder, flags, false, false); })) return;
  Ask(Tx("operation_completed", "Operation completed!"), Tx("ok", "OK"), DialogBox().OKOnly());
  close();
}

void FormTmtSave::keyPressEvent(QKeyEvent* event) {
  // QDialog would answer Escape with reject(); here it takes the same path as the Close button.
  // Other keys keep their usual effect.
  if (event->key() == Qt::Key_Escape) return Discard_Click();
  QDialog::keyPressEvent(event);
}

}  // namespace tb
