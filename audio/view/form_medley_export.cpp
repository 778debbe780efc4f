// The medley creator's editor reports, the export of the joined medley and its projects.
#include "audio/view/form_medley.h"

#include <QPointer>

#include <algorithm>
#include <filesystem>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "medley/medley_export.h"
#include "medley/medley_project.h"
#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "controls/mp3_exp_control.h"
#include "controls/placed_controls.h"
#include "controls/sound_editor_view.h"
#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/file_dialogs.h"
#include "core/helper_app_conversion.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/karaoke_surface.h"
#include "midi/lyric_chord_state.h"
#include "platform/audioctl/audio_control.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songs/audio_song_load.h"

namespace tb {
namespace {

using medley::kMedleyTracks;
using soundedit::Operation;

constexpr const char* kProjectFilter = "File Tamboro Medley Project  (*.tmpj)|*.tmpj";

std::string TempExportFile() { return Paths().TempFolderPath + "/temp_exp.wav"; }

}  // namespace

void FormMedley::EditorBegun(int track, Operation op) {
  if (track < 0) {
    if (op == Operation::kMix) {
      ExProgressBar1->setValue(0);
      LabelPinfo->setText("Status: Mixing songs 0%");
    }
    return;
  }
  if (op == Operation::kReading && projectLoads_ > 0) {
    const std::string& song = State.MedleyTracks[size_t(track)].TrackFilePath;
    LabelPinfo->setText(QString::fromStdString(" Loading :" + GetFileNameFromPath(song, true)));
  }
  if (op == Operation::kReading || op == Operation::kAnalysis) {
    ExProgWavAnalysis[size_t(track)]->show();
  } else if (op == Operation::kEdit) {
    LabelPinfo->setText(QString("Song %1 Elaboration start").arg(track + 1));
    ExProgressBar1->setValue(0);
  }
}

void FormMedley::EditorProgress(int track, Operation op, int percent) {
  if (track < 0) {
    if (AbortRequested.load()) ActiveSoundEditorMix->Cancel();
    LabelPinfo->setText(op == Operation::kSave ? QString("Exporting song to file %1%").arg(percent)
                                               : QString("Creating mixing %1%").arg(percent));
    ExProgressBar1->setValue(percent);
    return;
  }
  if (op == Operation::kReading || op == Operation::kAnalysis) {
    ExProgWavAnalysis[size_t(track)]->setValue(percent);
  } else if (op == Operation::kEdit) {
    if (AbortRequested.load()) ActiveSoundEditor[size_t(track)]->Cancel();
    LabelPinfo->setText(QString("Song %1 Apply effects").arg(track + 1));
    ExProgressBar1->setValue(percent);
  }
}

void FormMedley::EditorEnded(int track, Operation op, int32_t result) {
  if (track < 0) {
    if (op == Operation::kMix) LabelPinfo->setText(result == soundedit::kDone ? "Song mixing created" : "Join the songs");
    if (op == Operation::kSave && result == soundedit::kDone) {
      LabelPinfo->setText("Song Exported");
      ExProgressBar1->setValue(100);
    }
    return;
  }
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(track)].get();
  medley::MedleyTrack& t = State.MedleyTracks[size_t(track)];
  if (op == Operation::kReading) {
    if (result != soundedit::kDone) {
      const std::string path = t.TrackFilePath;
      t.TrackFilePath.clear();
      ExProgWavAnalysis[size_t(track)]->hide();
      DialogBox().Query("Cannot load file " + path + " due to error " + std::to_string(result), "OK", "", 0);
    }
  } else if (op == Operation::kAnalysis) {
    ExProgWavAnalysis[size_t(track)]->hide();
    SoundEditorView* v = PictureEd[size_t(track)];
    const int32_t start = t.PartStartMs, end = t.PartEndMs;
    v->SetWaveform(e->Peaks(), e->LengthMs());
    if (end != -1 && end != 0) v->SetSelection(true, start, end);
  }
  const bool read = op == Operation::kAnalysis || (op == Operation::kReading && result != soundedit::kDone);
  if (read && projectLoads_ > 0) {
    --projectLoads_;
    ExProgressBar1->setValue(100 * (projectSongs_ - projectLoads_) / projectSongs_);
    if (projectLoads_ == 0) FinishProjectLoad();
  }
}

void FormMedley::CommandExport_Click(int index) {
  std::array<int32_t, kMedleyTracks> lengths{};
  for (int t = 0; t < kMedleyTracks; ++t) lengths[size_t(t)] = ActiveSoundEditor[size_t(t)]->LengthMs();
  State.ComputeLengths(lengths);
  const int32_t length = State.MedleyLengthMs;
  const std::string error = Tx("error_title", "Error!"), warning = Tx("warning_title", "Warning!");
  if (length < 3000) {
    DialogBox().QueryEx(this, "Cannot export less than 3 seconds", error, DialogBox().OKOnly(), 0, false);
    return;
  }
  if (length > 3600000) {
    DialogBox().QueryEx(this, "Your mix is longer than 60 minutes. Mixing longer than 60 minutes are not allowed ",
                        error, DialogBox().OKOnly(), 0, false);
    return;
  }
  if (length > 1200000 &&
      DialogBox().QueryEx(this,
                          "Your mix is longer than 20 minutes. Mixing longer than 20 minutes is not recommended. "
                          "Proceed anyway?",
                          warning, DialogBox().YesNo(), 0, false) == 2)
    return;
  const std::string confirm =
      Tx("medley_finalize", "Close and finalize this song mix? ") + "\r\n" +
      Tx("medley_finalize_nb", " NB: After you export will be impossibile modify or save project");
  if (DialogBox().QueryEx(this, confirm, Tx("info_title", "Info"), DialogBox().YesNo(), 0, false) != 1) return;
  ExportMedley(index == 1);
}

void FormMedley::ExportMedley(bool asMp3) {
  std::error_code ec;
  std::filesystem::remove(TempExportFile(), ec);
  AbortRequested.store(false);
  const std::string name = SanitizeFileName("Medley1") + (asMp3 ? ".mp3" : ".wav");
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowSaveDialog(
      this, Paths().ExportedSongsPath + "/" + name, asMp3 ? "File MP3  (*.mp3)|*.mp3" : "File Wave  (*.wav)|*.wav");
  if (!chosen || chosen->empty()) return;
  const std::string target = *chosen;
  if (std::filesystem::exists(target, ec) &&
      DialogBox().Query(Tx("file_exists_overwrite", "File already exists, overwrite the file?"), DialogBox().YesNo(),
                        Tx("warning_title", "Warning!"), 0) != 1)
    return;
  SetControlsEnabled(false);
  testPlay_->Stop();
  medley::ReleaseSongPlayers();
  std::array<medley::TrackPart, kMedleyTracks> parts{};
  medley::TrackEditors editors{};
  for (int t = 0; t < kMedleyTracks; ++t) {
    parts[size_t(t)] = Part(t);
    editors[size_t(t)] = ActiveSoundEditor[size_t(t)].get();
  }
  const uint8_t quality = AudioPanels().Mp3ExportQuality;
  const std::string tmp = Paths().TempFolderPath;
  soundedit::SoundEditor* mix = ActiveSoundEditorMix.get();
  QPointer<FormMedley> guard(this);
  const medley::MedleyState state = State;
  const bool posted = mix->Post([=] {
    int32_t result = medley::JoinMedleyParts(state, editors, parts, *mix, AbortRequested);
    std::string why;
    bool ok = false;
    if (result == soundedit::kDone && AbortRequested.load()) result = soundedit::kCancelled;
    if (result == soundedit::kDone) {
      const medley::Mp3Converter convert = [quality](const std::string& s, const std::string& t, std::string* e) {
        return ConvertAudioWithHelperApp(s, t, quality, nullptr, e);
      };
      ok = medley::ExportMedleyFile(*mix, target, asMp3, tmp, convert, &result, &why);
    }
    QMetaObject::invokeMethod(
        qApp, [guard, ok, result, why, target] { if (guard) guard->ExportEnded(ok, result, why, target); },
        Qt::QueuedConnection);
  });
  if (!posted) SetControlsEnabled(true);
}

void FormMedley::ExportEnded(bool ok, int32_t result, const std::string& error, const std::string& target) {
  const bool aborted = AbortRequested.load() || result == soundedit::kCancelled;
  AbortRequested.store(false);
  if (aborted) {
    LabelPinfo->setText("Operation aborted");
    SetControlsEnabled(true);
    return;
  }
  if (!ok) {
    // Without a reason of the save's own, the join failed: the window closes after telling.
    const bool joinFailed = error.empty();
    const std::string text = joinFailed ? "Failed to create mixing ERROR:" + std::to_string(result) : error;
    LabelPinfo->setText(QString::fromStdString(text));
    DialogBox().Query(text, "OK", "", 0);
    if (joinFailed) {
      close();
    } else {
      SetControlsEnabled(true);
    }
    return;
  }
  medley::FinalizeMedleyExport(State, target, LoadSong, [this](const std::string& text, int percent) {
    LabelPinfo->setText(QString::fromStdString(text));
    ExProgressBar1->setValue(percent);
    LabelPinfo->repaint();
  });
  DialogBox().Query(AbortRequested.load() ? "Operation aborted" : "Mixing has been successufully created!", "OK", "", 0);
  AbortRequested.store(false);
  close();
}

void FormMedley::SaveProject_Click() {
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowSaveDialog(this, Paths().UserFolderPath + "/MedleyProject1.tmpj", kProjectFilter);
  if (!path || path->empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(*path, ec) &&
      DialogBox().Query(Tx("file_exists_overwrite", "File already exists, overwrite the file?"), DialogBox().YesNo(),
                        Tx("warning_title", "Warning!"), 0) != 1)
    return;
  std::string error;
  if (!medley::SaveMedleyProject(*path, State, &error)) {
    DialogBox().Query("error #" + error, "OK", "", 0);
    return;
  }
  DialogBox().QueryEx(this, "Saved :" + GetFileNameFromPath(*path, true), Tx("info_title", "Info"),
                      DialogBox().OKOnly(), 0, false);
}

void FormMedley::LoadProject_Click() {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(this, "", kProjectFilter);
  std::error_code ec;
  if (path && !path->empty() && std::filesystem::is_regular_file(*path, ec)) LoadMedleyProject(*path);
}

void FormMedley::LoadMedleyProject(const std::string& path) {
  const std::string name = GetFileNameFromPath(path, true);
  LabelPinfo->setText(QString::fromStdString(" Opening :" + name));
  medley::MedleyProject project;
  std::string error;
  if (!medley::ReadMedleyProject(path, &project, &error)) {
    FrameControl->setEnabled(true);
    LabelPinfo->setText("Error loading - R");
    DialogBox().Query("error #" + error, "OK", "", 0);
    return;
  }
  const auto exists = [](const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
  };
  const std::vector<std::string> missing = medley::ApplyMedleyProject(project, &State, exists);
  for (const std::string& m : missing)
    DialogBox().QueryEx(this, "file not found \r\n" + m, Tx("error_title", "Error!"), DialogBox().OKOnly(), 0, false);
  // The controls wait until every song is read again with its gain and pitch.
  FrameControl->setEnabled(false);
  ExProgressBar1->setValue(0);
  loadingProject_ = name;
  projectLoads_ = projectSongs_ = 0;
  for (int t = 0; t < kMedleyTracks; ++t) {
    const medley::MedleyTrack& track = State.MedleyTracks[size_t(t)];
    // A slot whose song is gone keeps its path, its editor empty.
    if (!exists(track.TrackFilePath)) {
      ActiveSoundEditor[size_t(t)]->CloseSound();
      PictureEd[size_t(t)]->SetWaveform({}, 0);
    } else if (LoadIntoEditor(t, track.TrackFilePath, track.GainPercent, track.PitchSemitones)) {
      ++projectLoads_;
    }
  }
  projectSongs_ = projectLoads_;
  ButtonTrSel_Click(0);
  if (projectLoads_ == 0) FinishProjectLoad();
}

void FormMedley::FinishProjectLoad() {
  ExProgressBar1->setValue(100);
  FrameControl->setEnabled(true);
  LabelPinfo->setText("Ready");
  const std::string name = loadingProject_;
  loadingProject_.clear();
  DialogBox().QueryEx(this, "Loaded :" + name, Tx("info_title", "Info"), DialogBox().OKOnly(), 0, false);
}

}  // namespace tb
