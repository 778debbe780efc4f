/*
 * Sends the current song's sound to an online analysis service and stores the chords, tempo and
 * key that come back. CmdProcess_Click starts the work; AnalyzeSongOnline closes the players,
 * uploads, splits the answer, and writes the chord block first and the database row after it.
 * tempo_ and key_ carry two of the answer's fields from there to the tags, the row and the label.
 * RSTimer1 moves the progress bar while a run is under way. CmdDone_Click reloads the song at the
 * end, because the run has closed its players.
 */
#include "karaoke/view/mp3_chords_ai.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>

#include <filesystem>
#include <system_error>

#include "audio/audio_file_length.h"
#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "audio/audio_song_state.h"
#include "controls/window_helpers.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "karaoke/id3v2_tag.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/online_chord_analysis.h"
#include "karaoke/sync_block_edit.h"
#include "midi/song_model.h"
#include "controls/options_controls.h"
#include "platform/dao/dao_value.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"
#include "songdb/song_state.h"
#include "songs/audio_song_load.h"
#include "video/song_video.h"
#include "video/video_song_load.h"
#include "video/video_transport.h"
#include "platform/os/files.h"

namespace tb {
namespace {

// Ten minutes. The test in Form_Activate is "greater than", so a song of exactly 600000 ms is
// accepted and one of 600001 ms is refused.
constexpr int32_t kLongestSongMs = 600000;
// "<TB5CHORD>" alone is 10 characters: a block holds at least one more.
constexpr size_t kShortestBlock = 11;
constexpr uint8_t kLyrics3v2 = 2;


std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// The work runs on the window's own thread, so labels and cursor are repainted only when pending
// events get a turn. Timer ticks and clicks waiting in the queue run here too.
void LetEventsRun() { QCoreApplication::processEvents(); }

// Copies a file over another through a sibling copy, so the target is whole or unchanged.
void CopyOver(const std::string& from, const std::string& to) {
  // The throw ends in the catch of AnalyzeSongOnline, which shows errno as the error number.
  if (!os::CopyFileAtomic(from, to)) throw std::system_error(errno, std::generic_category(), "cannot replace " + to);
}

}  // namespace

// Hands out a reference to a single flag, so callers read and set the same value and a second
// window skips the version check.
bool& AiServiceConfirmed() {
  static bool confirmed = false;
  return confirmed;
}

Mp3ChordsAi::Mp3ChordsAi(Hooks hooks, QWidget* parent) : QWidget(parent, Qt::Dialog), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("Mp3ChordsAi"));
  setWindowTitle(QTx("mp3_and_video_chord_and_bpm", "MP3 and Video Chord and BPM detector (AI service)"));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(420, 230);
  CheckBpm = new QCheckBox(this);
  CheckBpm->setGeometry(16, 12, 300, 22);
  CheckBpm->setChecked(true);
  CheckTempo = new QCheckBox(this);
  CheckTempo->setGeometry(16, 38, 300, 22);
  CheckTempo->setChecked(true);
  LabelStatus = new QLabel(QStringLiteral("-"), this);
  LabelStatus->setGeometry(16, 70, 388, 20);
  ExprogressBar1 = new ExProgressBar(this);
  ExprogressBar1->setGeometry(16, 96, 388, 18);
  ExprogressBar1->setMin(0);
  ExprogressBar1->setMax(100);
  ExprogressBar1->setValue(0);
  LabelInfo = new QLabel(this);
  LabelInfo->setGeometry(16, 122, 388, 40);
  CmdProcess = new KawButton(QStringLiteral("Process"), this);
  CmdProcess->setGeometry(16, 176, 120, 36);
  CmdDone = new KawButton(QStringLiteral("Finished"), this);
  CmdDone->setGeometry(144, 176, 120, 36);
  // Stays hidden until a run has succeeded; reloading makes sense only then.
  CmdDone->hide();
  // The button face takes no picture: a cross stands for the close picture.
  CmdAnnulla = new KawButton(QStringLiteral("X"), this);
  CmdAnnulla->setGeometry(368, 176, 36, 36);
  RSTimer1.setInterval(500);
  connect(&RSTimer1, &QTimer::timeout, this, &Mp3ChordsAi::RSTimer1_Timer);
  connect(CmdProcess, &KawButton::Click, this, &Mp3ChordsAi::CmdProcess_Click);
  connect(CmdDone, &KawButton::Click, this, &Mp3ChordsAi::CmdDone_Click);
  connect(CmdAnnulla, &KawButton::Click, this, &Mp3ChordsAi::CMDAnnulla_Click);
}

// The base class handles the event first; showing or returning to the front then leads to
// Form_Activate. inFront_ is set on Show, so the WindowActivate that follows it does not run the
// checks a second time.
bool Mp3ChordsAi::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The first showing activates it, and so does coming back after another window (a message
  // box) was in front; a window that closed itself is not activated on its way out.
  switch (event->type()) {
    case QEvent::Show:
      inFront_ = true;
      Form_Activate();
      break;
    case QEvent::WindowDeactivate:
      inFront_ = false;
      break;
    case QEvent::WindowActivate:
      if (!inFront_ && !isHidden()) {
        inFront_ = true;
        Form_Activate();
      }
      break;
    default:
      break;
  }
  return handled;
}

// Decides whether the current song can be analysed and closes the window if not. It runs again
// when the window returns to the front, so it must stay harmless when repeated.
void Mp3ChordsAi::Form_Activate() {
  const SongEntry& song = CurrentSongSlot();
  const int32_t lengthMs = GetAudioFileLength(song.File);
  CheckBpm->setText(QTx("calculate_tempo_bpm", "Calculate tempo (BPM)"));
  CheckTempo->setText(QTx("calculate_song_key", "Calculate song key"));
  const AudioSongState& a = AudioState();
  const bool audioOrVideo = Song().SongKind == kAudioSong || Song().SongKind == kVideoSong;
  if (!audioOrVideo || a.MultitrackLoaded || lengthMs > kLongestSongMs || a.IsWav) {
    DialogBox().QueryEx(this,
                        Tx("only_mp3_or_video_audio_files",
                             "Only MP3 or Video audio files are allowed and are less than 10 minutes long."),
                        Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    close();
    return;
  }
  LabelStatus->setText(QStringLiteral("Song loaded: ") + QString::fromStdString(song.Title));
}

void Mp3ChordsAi::CmdProcess_Click() {
  // The hook is asked only while the flag is still false; after one pass the rest of the program's
  // run goes straight to the analysis.
  if (!AiServiceConfirmed() && !hooks_.aiServiceCompatible()) {
    DialogBox().QueryEx(this, Tx("to_use_the_ai_service_you", "To use the AI service, you need to update the software"),
                        Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    // Hiding takes this modal window out of the way of the offer. The close() afterwards is still
    // needed, since hiding alone does not trigger the deletion set up in ShowMp3ChordsAi.
    hide();
    hooks_.offerNewVersion();
    close();
    return;
  }
  AiServiceConfirmed() = true;
  RSTimer1.start();
  // A false result leaves CmdProcess enabled and CmdDone hidden, so the user can try again in the
  // same window.
  if (AnalyzeSongOnline()) {
    if (CheckBpm->isChecked() || CheckTempo->isChecked()) {
      LabelInfo->setText(QString::fromStdString("TEMPO :" + tempo_ + "\r\n KEY :" + key_));
    }
    std::string done = Tx("operation_completed", "Operation completed!");
    if (Song().SongKind == kAudioSong) done += "\r\n" + Tx("metatags_added_to_mp3_file", "");
    DialogBox().QueryEx(this, done, Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    ExprogressBar1->setValue(100);
    CmdProcess->setEnabled(false);
    CmdDone->show();
  }
  // Ends the ticking after a failed run; a successful one has already stopped the timer itself.
  RSTimer1.stop();
}

void Mp3ChordsAi::Step(const char* status, int progress) {
  LabelStatus->setText(QString::fromLatin1(status));
  ExprogressBar1->setValue(progress);
}

// Fails in two ways, both returning false: an answer without a usable chord block shows only in
// the status label, while an exception from any step gets an error box. The wait cursor is taken
// back on both paths.
bool Mp3ChordsAi::AnalyzeSongOnline() {
  try {
    Step("Init tamboro Ai onlie web services", 10);
    // The song file is rewritten below: no player may hold it.
    for (int16_t player : {int16_t(kSongPlayerA), int16_t(kSongPlayerB), int16_t(kSecondTrackPlayer)}) {
      Viz3od().Stop(player);
      Viz3od().ClosePlayer(player);
    }
    video::StopVideo(-1);
    setCursor(Qt::WaitCursor);
    // Gives the wait cursor and status a chance to appear before the long work begins.
    LetEventsRun();
    const std::string code = hooks_.accountCode();
    Step("Upload song to our web services", 40);
    const bool video = Song().SongKind == kVideoSong;
    // A video's sound goes as an MP3 of its own; a failed extraction is told by the export,
    // and whatever stands under that name goes.
    const std::string sound = video ? Paths().TempFolderPath + "/tempav.mp3" : CurrentSongSlot().File;
    if (video) {
      Step("Extracting audio", 50);
      video::ExportSongVideo(CurrentSongSlot().File, sound, true, [] { return StopRequested.load(); });
      Step("Extracting audio", 60);
    }
    const std::string answer =
        CurlExec("song=" + sound, AnalysisParameters(code, CheckBpm->isChecked(), CheckTempo->isChecked()), AnalysisUrl());
    // Only the extracted MP3 may be deleted: for an audio song, sound is the path of the song file
    // itself. The error_code form of remove does not throw, so a leftover temporary file cannot
    // spoil a good answer.
    if (video) {
      std::error_code ec;
      std::filesystem::remove(sound, ec);
    }
    Step("Apply chords in file", 70);
    unsetCursor();
    // Both fields are taken before the block is checked, so they change even when the run then
    // fails for lack of chords.
    tempo_ = GetAnswerField(answer, 0);
    key_ = GetAnswerField(answer, 1);
    const std::string block = ExtractChordBlockFromAnswer(answer);
    // A bare "<TB5CHORD>" has size 10, which is below 11, and is refused before the song, side
    // file or database is touched.
    if (block.size() < kShortestBlock) {
      Step("ACTION FAILED! Retry later", 99);
      return false;
    }
    if (video) {
      StoreBlockInSideFile(block);
    } else {
      StoreBlockInSongFile(block);
    }
    // Comes after the file is written: if storing throws, the row keeps its old tempo and key.
    UpdateDatabaseRow();
    // Stopped here and not only in the caller, because a tick during the caller's message box
    // would replace the success text and pull the bar back to 90.
    RSTimer1.stop();
    Step("Process completed successfully!", 100);
    return true;
  } catch (const std::exception& e) {
    unsetCursor();
    const auto* dao = dynamic_cast<const dao::DaoError*>(&e);
    const auto* sys = dynamic_cast<const std::system_error*>(&e);
    // Database errors bring their own number and system errors, file system ones included, their
    // code; other exceptions show 0.
    const int number = dao ? dao->number : sys ? sys->code().value() : 0;
    DialogBox().Query(Tx("error_saving_file_possible_causes_file", "Error saving file. ") + "\r\nERR NUM : " +
                          std::to_string(number) + "-" + e.what(),
                      DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
    return false;
  }
}

// The chords go into a working copy of the song, with the tempo and key as tags, and the copy
// then takes the song's place.
void Mp3ChordsAi::StoreBlockInSongFile(const std::string& block) {
  const std::string path = CurrentSongSlot().File;
  const std::string work = Paths().TempFolderPath + "/temp.tmp3";
  // copy_file without an overwrite option fails on an existing target, so a leftover from an
  // earlier run has to go first. Removing a file that does not exist is no error.
  std::filesystem::remove(work);
  std::filesystem::copy_file(path, work);
  Step("Apply chords in file", 90);
  // Taking out the old block before inserting the new one keeps a song that is analysed twice from
  // holding two.
  RemoveChordBlock(work);
  InsertBlockBeforeId3v1(work, block, false);
  // A Lyrics3 tag or an embedded second track must stay where the tag would move it.
  if (GetAudioLyricsKind(path) != kLyrics3v2 && !AudioState().SecondTrackEmbedded) {
    std::vector<std::string> ids, texts;
    // ids and texts are filled in step, so equal indexes belong together. An empty value adds to
    // neither: tempo "120" with no key gives just "TBPM" and "120".
    for (const auto& [id, text] : {std::pair{"TBPM", Trimmed(tempo_)}, std::pair{"TKEY", Trimmed(key_)}}) {
      if (text.empty()) continue;
      ids.push_back(id);
      texts.push_back(text);
    }
    const std::string refused = ids.empty() ? std::string() : WriteId3v2TextFrames(ids, texts, work);
    // The chords are stored all the same; only the tempo and key tags stay out.
    if (!refused.empty()) DialogBox().QueryEx(this, refused, Tx("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
  }
  LetEventsRun();
  // A local event loop waits 250 ms while the window keeps responding, which a plain sleep would
  // prevent.
  QEventLoop wait;
  QTimer::singleShot(250, &wait, &QEventLoop::quit);
  wait.exec();
  CopyOver(work, path);
}

// A video keeps its chords in its side file in STORE.
void Mp3ChordsAi::StoreBlockInSideFile(const std::string& block) const {
  const std::string side = Paths().StoreFolderPath + "/" + GetFileNameFromPath(CurrentSongSlot().File, true) + ".ttx";
  // With no side file yet, the block becomes the whole file; otherwise just the chord block is
  // exchanged and the file's other content is left to stand.
  if (!FileExists(side)) {
    SaveTextFile(side, block, false);
    return;
  }
  RemoveChordBlock(side);
  InsertBlockBeforeId3v1(side, block, false);
}

void Mp3ChordsAi::UpdateDatabaseRow() const {
  const int32_t id = CurrentSongSlot().Id;
  // A song without a positive Id has no row to update.
  if (id <= 0) return;
  std::shared_ptr<dao::Database> db = DbControls().MainwData1.GetDatabase();
  if (!db) return;
  const double tempo = LeadingNumber(tempo_);
  // Values outside 0 to 320 are ignored and the old tempo stays. The clamp covers the edges: 0.4
  // would round to 0 and is stored as 1, 319.7 would round to 320 and is stored as 319.
  if (tempo > 0 && tempo < 320) {
    db->Execute("UPDATE Songs SET Tempo = ?1 WHERE ID = ?2", {dao::Value(RoundClamped(tempo, 1, 319)), dao::Value(int64_t(id))});
  }
  std::string key = Trimmed(key_);
  std::erase(key, '\'');
  if (!key.empty()) {
    // The key is stored as Windows-1252 bytes in a blob, so code reading Extra1 has to decode it
    // that way and not as UTF-8.
    db->Execute("UPDATE Songs SET Extra1 = ?1 WHERE ID = ?2", {dao::Value::Blob(Utf8ToCp1252(key)), dao::Value(int64_t(id))});
  }
}

void Mp3ChordsAi::RSTimer1_Timer() {
  LetEventsRun();
  // Each half-second tick adds 5, for example 40 to 45, and the bar rests at 90. The end of the
  // scale is left to the steps that report a result.
  ExprogressBar1->setValue(ExprogressBar1->Value() < 90 ? ExprogressBar1->Value() + 5 : 90);
  LabelStatus->setText(QStringLiteral("Process in progress WAIT PLEASE"));
}

void Mp3ChordsAi::CmdDone_Click() {
  std::string path = CurrentSongSlot().File;
  if (Song().SongKind == kVideoSong) {
    video::LoadVideoSong(path, false, false);
  } else {
    LoadAudioSong(path);
  }
  close();
}

void Mp3ChordsAi::CMDAnnulla_Click() { close(); }

void ShowMp3ChordsAi(QWidget* owner, Mp3ChordsAi::Hooks hooks) {
  auto* window = new Mp3ChordsAi(std::move(hooks), owner);
  // The window deletes itself on closing, so no pointer to it may be kept beyond that.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->activateWindow();
}

}  // namespace tb
