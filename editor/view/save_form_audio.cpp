/*
 * Exports the sound of an audio or video song to WAV or MP3 while the window stays responsive.
 * ExportCurrentSongAudio asks for the target, holds the controls, quiets the players and runs the
 * export with hooks that report back to the progress bar and the status line. The hooks also pump
 * events, which is how a click on Abort gets through during the work. HoldControls must be called
 * in pairs, because it both guards the window against closing and remembers which controls were
 * enabled.
 */
#include <QCoreApplication>

#include <filesystem>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/text_conversions.h"
#include "editor/audio_song_export.h"
#include "editor/view/save_form.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "songdb/song_state.h"
#include "video/song_video.h"

namespace tb {

// An audio or video song's sound exported as it plays, the controls held meanwhile.
void SaveForm::CmdExportMP3_Click() { ExportCurrentSongAudio(true); }
void SaveForm::CmdVidExpWav_Click() { ExportCurrentSongAudio(false); }

void SaveForm::ExportCurrentSongAudio(bool toMp3) {
  const SongKind kind = Song().SongKind;
  const std::string song = CurrentSongSlot().File, extension = toMp3 ? ".mp3" : ".wav";
  // The proposal keeps the extension of the chosen format.
  const std::string name = GetFileNameFromPath(song, true);
  // With overwriting allowed the proposal lies beside the song, its last four characters replaced:
  // "Ballad.wav" keeps six characters and becomes "Ballad.mp3". A name of four characters or fewer
  // leaves just the extension. Otherwise the song's title is used in the export folder.
  const std::string proposed =
      CheckOverWrite->isChecked()
          ? GetFolderOfPath(song) + "/" + name.substr(0, name.size() > 4 ? name.size() - 4 : 0) + extension
          : Paths().ExportedAudioPath + "/" +
                SanitizeFileName(hooks_.songTitle ? hooks_.songTitle().toStdString() : std::string("song")) + extension;
  const std::string target = AskTarget(proposed, toMp3 ? "Mp3 file  (*.mp3)|*.mp3" : "Wave file  (*.wav)|*.wav");
  if (target.empty()) return;
  // Held only once a target is given, so a refusal above leaves nothing to undo.
  HoldControls(true);
  audioctl::AudioControl& ctl = Viz3od();
  if (AudioState().SecondTrackLoaded) ctl.Pause(kSecondTrackPlayer);
  // Multitrack players are only paused, at most 16 of them. Without a multitrack, both song
  // players are stopped before either one is closed.
  if (AudioState().MultitrackLoaded) {
    const MultitrackPlayerMapState& map = MultitrackPlayerMap();
    for (int t = 0; t < std::min<int>(map.TrackCount, 16); ++t) ctl.Pause(map.Players[size_t(t)]);
  } else {
    for (int16_t p : {int16_t(kSongPlayerA), int16_t(kSongPlayerB)}) ctl.Stop(p);
    for (int16_t p : {int16_t(kSongPlayerA), int16_t(kSongPlayerB)}) ctl.ClosePlayer(p);
  }
  AudioExportHooks hooks;
  hooks.karaoke = CheckKar->isChecked();
  hooks.chords = CheckChord->isChecked();
  hooks.pump = [] { QCoreApplication::processEvents(); };
  hooks.stage = [this](int percent, const std::string& status) {
    ExProgressBar1->setValue(percent);
    if (!status.empty()) LabelPinfo->setText(QString::fromStdString(status));
    LabelPinfo->repaint();
  };
  hooks.editorProgress = [this](bool mainEditor, soundedit::Operation op, int percent, bool ended) {
    ShowEditorProgress(mainEditor, op, percent, ended);
  };
  AudioExportResult r;
  if (kind == kAudioSong) {
    r = ExportAudioSong(target, toMp3, "", hooks);
  } else if (kind == kVideoSong) {
    // The video's sound waits in TMP, so a failed export leaves an older target whole.
    const std::string sound = Paths().TempFolderPath + "/temp_video.wav";
    StopSong();
    // The callback lets Abort end this step: while audioExportRunning_ is set, cmd_abort_Click
    // raises StopRequested.
    if (video::ExportSongVideo(song, sound, false, [] { return StopRequested.load(); }))
      r = ExportAudioSong(target, toMp3, sound, hooks);
    // The temporary sound is removed whether or not the export succeeded; the error code keeps a
    // missing file from throwing.
    std::error_code ec;
    std::filesystem::remove(sound, ec);
  }
  // Must come before close() below, since done() refuses to close while the export is marked as
  // running.
  HoldControls(false);
  if (r.ok) {
    DialogBox().Query(Tx("file_saved", "File saved successfully.") + "\r\n\r\n" + target, DialogBox().OKOnly(),
                      Tx("file_saved", "File saved successfully."), 0);
    close();
  } else if (r.aborted) {
    LabelPinfo->setText(QString::fromStdString(Tx("export_aborted", "Export aborted.")));
  } else {
    DialogBox().Query("File not converted.", DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
  }
}

// Turns an editor's report into a percentage and a status text. An ended step counts as 100
// whatever was reported. Steps without a text leave the last one standing: an ended kSave moves
// the bar only.
void SaveForm::ShowEditorProgress(bool mainEditor, soundedit::Operation op, int percent, bool ended) {
  using soundedit::Operation;
  const char* text = nullptr;
  if (ended) {
    percent = 100;
    if (op == Operation::kEdit) text = mainEditor ? "Finalizing Export" : "Other Track mixing..";
    if (op == Operation::kMix) text = "Mixing Done!";
  } else if (op == Operation::kSave) {
    text = mainEditor ? "Exporting audio..." : "Other Track Exporting audio...";
  } else if (op == Operation::kReading || op == Operation::kAnalysis) {
    text = mainEditor ? "Creating waweform..." : "Other Track Creating waweform..";
  } else if (op == Operation::kMix) {
    text = "Mixing tracks...";
  }
  ExProgressBar1->setValue(percent);
  if (text) LabelPinfo->setText(QString::fromLatin1(text));
}

// Remembers and disables the window's direct children; widgets inside them follow their parent.
// Two holds in a row would record everything as disabled the second time, and the release would
// then leave it so.
void SaveForm::HoldControls(bool hold) {
  audioExportRunning_ = hold;
  if (!hold) {
    for (auto [w, enabled] : heldControls_) w->setEnabled(enabled);
    heldControls_.clear();
    return;
  }
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w == cmd_abort || w == ExProgressBar1 || w == LabelPinfo) continue;
    // The widget's own setting is recorded before it is changed, so a markers button that was
    // already disabled stays disabled after the release.
    heldControls_.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
    w->setEnabled(false);
  }
}

}  // namespace tb
