/*
 * Saves a MIDI song as a file, as split tracks, as style parts or by recording, renders it to
 * audio and runs the batch over the booked songs. The commands gather the window's choices through
 * ReadOptions, ask for a file or folder, and hand both to the writers. Renders and batches pump
 * events through their hooks, so Abort and the progress display work meanwhile. After a split
 * render with karaoke the window stays open, and cmdOK_Click adds the lyrics to one of the
 * rendered tracks.
 */
#include <QCoreApplication>

#include "controls/folder_picker.h"
#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "editor/batch_export.h"
#include "editor/midi_render.h"
#include "editor/recorded_midi_save.h"
#include "editor/save_dialog_state.h"
#include "editor/view/save_form.h"
#include "midi/play_stop.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"

namespace tb {

// The MIDI song's saves and renders, and the batch of the booked songs.
MidiSaveOptions SaveForm::ReadOptions() const {
  MidiSaveOptions o;
  // Runs parallel to kSecondsItems, the entries of the list: index 6 is "15 sec." and gives 15.
  // With nothing selected, or an index beyond the table, no time is added.
  static const uint8_t kSeconds[] = {0, 1, 2, 3, 5, 10, 15, 20, 30};
  const int s = ComboSeconds->ListIndex();
  o.SecondsAtEnd = s >= 0 && s < 9 ? kSeconds[s] : 0;
  o.FromFirstNote = CheckSaveFirst->isChecked();
  o.Karaoke = CheckKar->isChecked();
  o.Chords = CheckChord->isChecked();
  o.Split = CheckSaveSplitted->isChecked();
  // Row 0 has a save mark but no output channel; rows 1 to 16 have both, indexed by channel
  // number.
  for (int i = 0; i <= 16; ++i) {
    o.Selection[static_cast<size_t>(i)] = table_.CheckSave(i);
    if (i > 0) o.OutChannel[static_cast<size_t>(i)] = table_.OutChannel(i);
  }
  return o;
}

// The chord mode, the video choices and the volumes are passed on before the question, so they are
// kept even if the answer is no.
void SaveForm::CommandSaveFisic_Click() {
  Settings().svechmd = static_cast<uint8_t>(std::max(ComboSaveChordsMode->ListIndex(), 0));
  KeepVideoChoices();
  // Indexed by channel number from 1 to 16; element 0 stays empty.
  std::array<std::string, 17> boxes;
  for (int ch = 1; ch <= 16; ++ch) boxes[static_cast<size_t>(ch)] = table_.Fvol(ch).toStdString();
  SetFixedSaveVolumes(boxes);
  const int answer = DialogBox().Query(Tx("physical_save", "Physically save the song? ") + "\r\n" +
                                           Tx("stream_interrupted", " NB: The midi stream will be interrupted"),
                                       DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0);
  if (answer == 1) SaveMidiSong(false);
}

void SaveForm::ShowResult(const MidiSaveResult& result, const std::string& title) {
  if (!result.ok) return;  // the writer told why
  LabelPinfo->setText(QString::number(result.Written.size()) + QStringLiteral(" file(s) written"));
  DialogBox().Query(WrittenFilesText(result), DialogBox().OKOnly(), title, 0);
}

// Shared by the classic save and the recorded one. It settles the target first, then resets the
// player, and only then picks the way of writing.
void SaveForm::SaveMidiSong(bool recorded) {
  const std::string proposed =
      CheckOverWrite->isChecked()
          ? CurrentSongSlot().File
          : Paths().ExportedSongsPath + "/" +
                SanitizeFileName(hooks_.songTitle ? hooks_.songTitle().toStdString() : std::string("song")) + ".mid";
  // Read once, before the dialog is hidden, and used for the whole save.
  const MidiSaveOptions options = ReadOptions();
  std::string target = proposed, folder;
  if (options.Split) {
    folder = AskSplitFolder();
    if (folder.empty()) return;
  } else {
    target = AskTarget(proposed, "Midi file  (*.mid)|*.mid");
    if (target.empty()) return;
  }
  // Placed after the questions, so backing out of the chooser or the overwrite question leaves the
  // player as it was.
  ResetPlayer();
  if (recorded) {
    RecordingHooks run;
    run.progress = [this](int percent) { ExProgressBar1->setValue(percent); };
    run.mainWindowEnabled = [this](bool enabled) {
      if (hooks_.mainWindowEnabled) hooks_.mainWindowEnabled(enabled);
      setEnabled(true);  // the dialog, a window of the main window, keeps its Abort
    };
    const MidiSaveResult r = SaveMidiByRecording(target, run);
    // After an abort no result is announced. The recorded save leaves the dialog open in either
    // case.
    if (!AbortRequested.load()) ShowResult(r, "");
    return;
  }
  const bool styleParts = SaveDialog().VudurUziduzuSaveMode;
  // In the style parts mode the dialog stays visible during the writing and open afterwards.
  if (!styleParts) hide();  // the writing goes on without the dialog
  if (styleParts) {
    StylePartBars bars;
    // Text that is not a number becomes 0.
    for (size_t k = 0; k < Text1.size(); ++k) bars.Text1[k] = Text1[k]->text().toDouble();
    ShowResult(SaveStyleParts(target, options, bars), "");
  } else if (options.Split) {
    ShowResult(SaveSplitSong(folder, options), Tx("ok", "OK"));
  } else {
    SaveSongFile(target, options);
  }
  if (!styleParts) close();
}

void SaveForm::ButtonSaveMidiRec_Click() { SaveMidiSong(true); }

void SaveForm::ButtonRertunMidiClassic_Click() {
  MidiFrame->show();
  CheckKar->show();
  CheckChord->show();
  MidiRecordingFrame->hide();
}

void SaveForm::CommandExport_Click() { MidiRenderCommand(false); }
void SaveForm::CmdExportMidiMp3_Click() { MidiRenderCommand(true); }

void SaveForm::CmdOptMidiMp3_Click() {
  // The panel was created with zero width, so it has to be widened before showing it has any
  // effect; raise() puts it above its neighbours.
  MP3ExpControl1->resize(forms::Twips(MP3ExpControl::kShownWidthTwips), MP3ExpControl1->height());
  MP3ExpControl1->show();
  MP3ExpControl1->raise();
}

bool SaveForm::SynthRenders() const {
  if (Settings().SoundFonts) return true;
  DialogBox().Query(Tx("tse_only_audio", "It is possible to convert to audio only if you use the Tamboro Vivod Engine (TSE) ") +
                        "\r\n" + Tx("tse_set_device", " First set the device for TSE playback from the Midi Options!"),
                    DialogBox().OKOnly(), Tx("info_title", "Info"), 0);
  return false;
}

// The engine is checked before the question, so the user is not asked about a render that cannot
// start.
void SaveForm::MidiRenderCommand(bool asMp3) {
  if (!SynthRenders()) return;
  const int yes = DialogBox().Query(Tx("save_audio_question", "Save the midi song in Audio format? ") + "\r\n" +
                                        Tx("stream_interrupted", " NB: The midi stream will be interrupted"),
                                    DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0);
  if (yes == 1) ExportMidiToAudio(asMp3);
}

// The target is a folder for split tracks and a file otherwise; either way an empty one means the
// user backed out. After a single file the window closes, after split tracks it stays open.
void SaveForm::ExportMidiToAudio(bool asMp3) {
  const MidiSaveOptions options = ReadOptions();
  // The proposal keeps the extension of the chosen format.
  const std::string title = hooks_.songTitle ? hooks_.songTitle().toStdString() : std::string("song");
  const std::string target =
      options.Split ? AskSplitFolder()
                    : AskTarget(Paths().ExportedSongsPath + "/" + SanitizeFileName(title) + (asMp3 ? ".mp3" : ".wav"),
                                asMp3 ? "File MP3  (*.mp3)|*.mp3" : "File Wave  (*.wav)|*.wav");
  if (target.empty()) return;
  MidiRenderHooks hooks;
  hooks.pump = [] { QCoreApplication::processEvents(); };
  hooks.progress = [this](int percent, const std::string& name) {
    setWindowTitle(QStringLiteral("Save song - WAV( %1% )").arg(percent));
    LabelPinfo->setText(QString::fromStdString(name));
    ExProgressBar1->setValue(percent);
  };
  const MidiRenderResult r = RenderMidiToAudio(target, options, asMp3, hooks);
  // The progress hook wrote percentages into the title, so it is restored before the outcomes part
  // ways.
  setWindowTitle(QStringLiteral("Save File"));
  if (r.aborted) {
    LabelPinfo->setText(QString::fromStdString(Tx("export_aborted", "Export aborted.")));
    return;
  }
  if (r.Written.empty()) {
    LabelPinfo->setText(QString::fromStdString(Tx("file_not_converted", "File not converted.")));
    return;
  }
  LabelPinfo->setText(QStringLiteral("OK.."));
  ExProgressBar1->setValue(100);
  DialogBox().Query(Tx("file_saved", "File saved successfully."), DialogBox().OKOnly(), Tx("ok", "OK"), 0);
  if (!options.Split) {
    close();
    return;
  }
  // Offered only for several files with karaoke ticked. The entries follow the order of r.Written,
  // and cmdOK_Click uses the chosen index on MidiRender().ExportedFiles, so both lists must keep
  // the same order.
  if (CheckKar->isChecked() && r.Written.size() > 1) {
    ComboMultiTracks->CLEAR();
    for (const std::string& file : r.Written) ComboMultiTracks->AddItem(QString::fromStdString(GetFileNameFromPath(file, true)));
    ComboMultiTracks->setListIndex(0);
    FrameMtKaraoke->show();
    FrameMtKaraoke->raise();
  }
}

// Writes the lyrics into the chosen track under a new name. OK is hidden meanwhile, which prevents
// a second start, and MainTrackSaveRunning is set just for the duration of the call.
void SaveForm::cmdOK_Click() {
  const int k = ComboMultiTracks->ListIndex();
  if (k < 0 || k > 16) return;
  CmdOk->hide();
  SaveDialog().MainTrackSaveRunning = true;
  std::string track = MidiRender().ExportedFiles[size_t(k)];
  const std::string name = GetFileNameFromPath(track, true);
  // A name without a dot gets the K at its end: "Piano" becomes "PianoK".
  const size_t dot = name.find_last_of('.');
  // 03 Piano.wav becomes 03 PianoK.wav in the same folder.
  const std::string target = GetFolderOfPath(track) + "/" + name.substr(0, dot) + "K" +
                             (dot == std::string::npos ? std::string() : name.substr(dot));
  SaveLyricsIntoMainTrack(track, target);
  SaveDialog().MainTrackSaveRunning = false;
  CmdOk->show();
  CmdClose_Click();
}

void SaveForm::CmdAllF10Midi_Click() { BatchCommand(false); }
void SaveForm::CmdAllF10Wav_Click() { BatchCommand(true); }

// Counts the booked files afresh, asks, then has each loaded song exported into one folder.
void SaveForm::BatchCommand(bool asWave) {
  if (CountBookedMidiFiles() < 1) {
    DialogBox().Query(Tx("no_midi_in_f10", "No midi files found in F10"), DialogBox().OKOnly(), Tx("info_title", "Info"), 0);
    return;
  }
  const std::string count = std::to_string(bookedMidiCount_);
  const std::string question = Tx("save_all_f10", "Physically save all midi in F10?") +
                               (asWave ? "(WAVE FORMAT - " + count + " files)" : "(" + count + " files)");
  if (DialogBox().Query(question, DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0) != 1) return;
  // Set before the folder chooser opens. From here until it is cleared, CmdClose_Click is ignored
  // and Abort also reaches the render.
  batchRunning_ = true;
  MidiFrame->setEnabled(false);
  const std::string folder = BrowseForFolder(0, this);
  BatchExportResult r;
  if (folder.size() > 1) {
    BatchExportHooks hooks;
    // The table is refreshed for the song just loaded before the options are read from it; the
    // other way round the song would be exported with its predecessor's rows.
    hooks.songLoaded = [this] {
      RefreshChannelTable();
      return ReadOptions();
    };
    hooks.caption = [this](const std::string& text) { setWindowTitle(QString::fromStdString(text)); };
    hooks.pump = [] { QCoreApplication::processEvents(); };
    r = ExportAllF10(folder, asWave, hooks);
  }
  // Cleared before the test for a missing folder, so a cancelled chooser also gives the frame and
  // the title back.
  batchRunning_ = false;
  MidiFrame->setEnabled(true);
  setWindowTitle(QStringLiteral("Save File"));
  // The message says what happened: nothing chosen, cancelled, or the files written.
  if (folder.size() <= 1) return;
  std::string text = r.cancelled ? Tx("export_cancelled", "Export cancelled.") + "\r\n" : std::string();
  // The files written before a cancellation are listed too, below the line that reports it.
  text += WrittenFilesText(MidiSaveResult{r.Written, true});
  DialogBox().Query(text, DialogBox().OKOnly(), Tx("ok", "OK"), 0);
  close();
}

}  // namespace tb
