/*
 * Collects two mp3 paths and some optional tag texts, and has them written as one mp3 that carries
 * the second track inside it. The paths in TrackPaths are the state that matters: choosing and
 * removing change them, and EnableSave then decides whether saving is possible. Saving runs in a
 * fixed order, with the target name and overwrite question first, then the file itself, then the
 * lyrics. A failure to add lyrics is reported but does not undo the created file.
 */
#include "audio/view/form_mp3_plus.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

#include "sampler/mp3_plus_file.h"
#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "platform/forms/forms.h"
#include "songs/audio_song_load.h"
#include "songdb/booked_song.h"

namespace tb {
namespace {

using forms::Twips;

QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(Twips(left), Twips(top), Twips(width), Twips(285));
  return l;
}

KawButton* Button(QWidget* parent, const QString& caption, int left, int top, int width) {
  auto* b = new KawButton(parent);
  b->setCaption(caption);
  b->setGeometry(Twips(left), Twips(top), Twips(width), Twips(375));
  return b;
}

QLineEdit* Text(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* t = new QLineEdit(text, parent);
  t->setGeometry(Twips(left), Twips(top), Twips(width), Twips(315));
  return t;
}

}  // namespace

// Up to 64 characters are shown whole. Longer paths keep their last 45 behind "... ", so the file
// name end stays readable: a path of 80 characters becomes a caption of 49.
QString Mp3PlusTrackCaption(const std::string& path) {
  const QString p = QString::fromStdString(path);
  return p.size() <= 64 ? p : QStringLiteral("... ") + p.right(45);
}

FormMp3Plus::FormMp3Plus(QWidget* parent)
    : QDialog(parent), LoadSong([](std::string& path) {
        // Clears the booked song before each load. ButtonSave_Click hands this function to
        // AddLyricsToMp3Plus for loading a song.
        ClearBookedSong();
        LoadAudioSong(path);
      }) {
  setObjectName(QStringLiteral("FormMp3Plus"));
  setWindowTitle(QStringLiteral("Tamboro MP3+ Creation"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  setFixedSize(Twips(8400), Twips(6600));
  LabelI[0] = Label(this, QStringLiteral("Main mp3 track (Backtrack)"), 120, 120, 4000);
  LabelI[1] = Label(this, QStringLiteral("Secondary mp3 track (Solo\\vocal)"), 120, 1080, 4000);
  for (int i = 0; i < 2; ++i) {
    const int top = 420 + i * 960;
    LabelTrack[size_t(i)] = Label(this, QString(), 120, top, 6000);
    LabelTrack[size_t(i)]->setFrameShape(QFrame::Panel);
    // Buttons are 375 twips high and labels 285, so starting 45 higher centres both on the same
    // line.
    ButtonTrackSel[size_t(i)] = Button(this, QStringLiteral("Choose"), 6240, top - 45, 960);
    ButtonRemove[size_t(i)] = Button(this, QStringLiteral("Remove"), 7260, top - 45, 960);
    connect(ButtonTrackSel[size_t(i)], &KawButton::Click, this, [this, i] { ButtonTrackSel_Click(i); });
    connect(ButtonRemove[size_t(i)], &KawButton::Click, this, [this, i] { ButtonRemove_Click(i); });
  }
  LabelI[2] = Label(this, QStringLiteral("Optional Fields"), 120, 2040, 3000);
  LabelI[3] = Label(this, QStringLiteral("Title"), 120, 2400, 1000);
  TextTitle = Text(this, QString(), 1200, 2385, 4800);
  LabelI[4] = Label(this, QStringLiteral("Artist"), 120, 2760, 1000);
  TextArtist = Text(this, QString(), 1200, 2745, 4800);
  LabelI[5] = Label(this, QStringLiteral("Comments"), 120, 3120, 1000);
  TextComments = Text(this, QStringLiteral("Created with Tamboro"), 1200, 3105, 4800);
  LabelI[6] = Label(this, QStringLiteral("Year"), 120, 3480, 1000);
  TextYear = Text(this, QString::number(QDate::currentDate().year()), 1200, 3465, 960);
  labelInfo = new QLabel(this);
  labelInfo->setGeometry(Twips(120), Twips(3900), Twips(8160), Twips(1500));
  labelInfo->setWordWrap(true);
  labelInfo->setText(QString::fromLatin1(
      "Files MP3+ (mp3 with 2 tracks)\r\nUsing this function you can create an MP3 of the main track with a second "
      "track included (2-track MP3).\r\nTamboro software will display and control both tracks in sync.\r\nNB: All "
      "other incompatible software will only play the master track"));
  ExProgressBar1 = new ExProgressBar(this);
  ExProgressBar1->setGeometry(Twips(120), Twips(5520), Twips(8160), Twips(240));
  // The range matches the percentage that ButtonSave_Click passes on while the file is being
  // written.
  ExProgressBar1->setMin(0);
  ExProgressBar1->setMax(100);
  ButtonSave = Button(this, QStringLiteral("Create MP3+"), 5160, 5940, 1560);
  Discard = Button(this, QStringLiteral("Close"), 6840, 5940, 1440);
  connect(ButtonSave, &KawButton::Click, this, &FormMp3Plus::ButtonSave_Click);
  connect(Discard, &KawButton::Click, this, &FormMp3Plus::Discard_Click);
  // No track is chosen yet; EnableSave turns the button on once both are.
  ButtonSave->setEnabled(false);
}

void FormMp3Plus::EnableSave() {
  // A path of four characters or fewer, such as the empty one left by Remove or a bare ".mp3",
  // does not count as a track.
  ButtonSave->setEnabled(TrackPaths[0].size() > 4 && TrackPaths[1].size() > 4);
}

void FormMp3Plus::ButtonTrackSel_Click(int index) {
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", "Files MP3(*.mp3)|*.mp3");
  // A cancelled dialog leaves the earlier choice for this track in place.
  if (chosen && !chosen->empty()) {
    std::error_code ec;
    // With an error code, file_size does not throw but returns the largest possible value, so a
    // file whose size cannot be read is refused here too. A file of exactly the maximum size is
    // accepted.
    if (std::filesystem::file_size(*chosen, ec) > kMp3PlusTrackMaxBytes) {
      DialogBox().QueryEx(this, "File too long.\r\n32 MB max length", "Warning!",
                          DialogBox().OKOnly(), 0, false);
    } else {
      TrackPaths[size_t(index)] = *chosen;
      LabelTrack[size_t(index)]->setText(Mp3PlusTrackCaption(*chosen));
    }
  }
  EnableSave();
}

void FormMp3Plus::ButtonRemove_Click(int index) {
  std::string text = "Remove\r\n";
  text += GetFileNameFromPath(TrackPaths[size_t(index)], true);
  // Only the answer 1 removes the track. Clearing the path makes EnableSave below switch saving
  // off.
  if (DialogBox().QueryEx(this, text, "Warning!", DialogBox().YesNo(), 0, false) == 1) {
    TrackPaths[size_t(index)].clear();
    LabelTrack[size_t(index)]->setText(QString());
  }
  EnableSave();
}

void FormMp3Plus::ButtonSave_Click() {
  const std::string title = TextTitle->text().toStdString();
  // The length is counted in QString units, not UTF-8 bytes, so a title of one accented letter is
  // still too short and the main track's file name is used. A plain title such as "Blue Sky"
  // suggests "Blue Sky(MP3+).mp3".
  const std::string name = TextTitle->text().size() >= 2
                               ? SanitizeFileName(title) + "(MP3+).mp3"
                               : SanitizeFileName(GetFileNameFromPath(TrackPaths[0], false) + "(MP3+).mp3");
  const std::optional<std::string> target =
      FileDialogSlot.Get().ShowSaveDialog(this, Paths().ExportedSongsPath + "/" + name, "File MP3+ (*.mp3)|*.mp3");
  if (!target || target->empty()) return;
  // Asked before anything is disabled or written, so any answer other than 1 leaves the form ready
  // for another try.
  if (FileExists(*target) &&
      DialogBox().QueryEx(this, "File already exists, overwrite the file?", "Warning!", DialogBox().YesNo(), 0,
                          false) != 1) {
    return;
  }
  // Stays off after a success, so the same file is not created again by a second click; choosing
  // or removing a track runs EnableSave again. The failure path at the end turns it back on.
  ButtonSave->setEnabled(false);
  // Qt stacks override cursors, so this call needs exactly one restoreOverrideCursor; no return
  // may be added between the two.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // An empty string means success; otherwise the text is the reason shown to the user below.
  const std::string failure = CreateMp3PlusFile(
      TrackPaths, {title, TextArtist->text().toStdString(), TextYear->text().toStdString(), TextComments->text().toStdString()},
      *target, [this](int percent) { ExProgressBar1->setValue(percent); });
  if (failure.empty()) {
    // Needs the finished target file, so it runs only after a successful creation. The main track
    // is the source given for the lyrics.
    const std::string lyrics = AddLyricsToMp3Plus(*target, TrackPaths[0], LoadSong);
    if (!lyrics.empty()) DialogBox().Query("Error adding lyrics:" + lyrics, DialogBox().OKOnly(), "", 0);
    // Fills the bar whatever percentage the callback reported last.
    ExProgressBar1->setValue(100);
  }
  QApplication::restoreOverrideCursor();
  if (failure.empty()) {
    DialogBox().Query("File saved successfully.", DialogBox().OKOnly(), "", 0);
    return;
  }
  std::string text = "Error access file, cannot create MP3+ file\r\n";
  text += failure;
  DialogBox().QueryEx(this, text, "Error!", DialogBox().OKOnly(), 0, false);
  // The tracks are still chosen, so the user can try again, for example with another target.
  ButtonSave->setEnabled(true);
}

void FormMp3Plus::Discard_Click() { UnloadForm(this); }

}  // namespace tb
