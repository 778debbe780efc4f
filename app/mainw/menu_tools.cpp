// The Tools menu's commands that the program serves: the MIDI recorder, the video engine's
// repair script, the guide, the documents folder and the update check.
#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QThread>

#include "core/commands.h"
#include "karaoke/view/auto_chords.h"
#include "app/mainw/mainw.h"
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/events_editor_window.h"
#include "app/mainw/midi_tool_windows.h"
#include "audio/audio_song_state.h"
#include "audio/view/form_medley.h"
#include "audio/view/form_mixing.h"
#include "songs/generic_loader.h"
#include "audio/view/form_mp3_plus.h"
#include "midi/view/midi_recording_ctl.h"
#include "karaoke/view/mp3_chords_ai.h"
#include "karaoke/view/syncro_text.h"
#include "karaoke/view/rtf_form.h"
#include "editor/save_dialog_state.h"
#include "core/shell_state.h"
#include "app/version_check.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "karaoke/lyrics3_tag.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "platform/forms/forms.h"
#include "platform/os/process.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songs/file_locations.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

constexpr const char* kOverwriteQuestion = "File already exists, overwrite the file?";
// The longest single wait for the script before window events are handled again.
constexpr int kScriptWaitSliceMs = 50;

// Runs the script with /bin/sh and waits for its end while the window keeps running; false
// when it is not there or cannot be started. It starts through the program's own process
// starter: ThreadSanitizer cannot follow the clone QProcess starts children with.
bool RunScriptAndWait(const std::string& script) {
  // A missing script is reported just like one that will not start. True means that the script was
  // started and has ended; its exit status plays no part in the result.
  if (!FileExists(script)) return false;
  os::ConsoleProcess process;
  if (process.Start({"/bin/sh", script}).error != 0) return false;
  process.ReleaseOutput();
  while (!process.WaitForExit(kScriptWaitSliceMs)) forms::DoEvents();
  return true;
}

std::string VlcRepairScriptPath() { return os::ProgramFolder() + "/libvlc2.sh"; }

// Every language but Italian gets the English page. The result refers to the text held in the
// settings, and an empty one means that there is no guide.
const std::string& GuidePage() {
  const auto& a = Settings().OnlineAddresses;
  return LanguageCode() == "IT" ? a.GuidePageItalian : a.GuidePageEnglish;
}

}  // namespace

// Does nothing while the drummer panel is shown or a recording is already on. All questions come
// before the first change of state, so a refusal at any of them leaves the current song and the
// flags as they were.
void BrowseW::PopMidiRecorder_Click() {
  if (Ui().DrummerPanelShown || RunFlags().MidiRecordingOn) return;
  DialogBoxService& box = DialogBox();
  if (box.QueryEx(&main_, "Start a new recording in midi format?", "Warning!", box.YesNo(), 1, false) != 1) return;
  const std::optional<std::string> path = FileDialogSlot.Get().ShowSaveDialog(
      &main_, Paths().ExportedSongsPath + "/my_recording.mid", "Midifile (*.mid)|*.mid|");
  // A cancelled dialog may give no value or an empty path, and both end the command here.
  if (!path || path->empty()) return;
  if (FileExists(*path) && box.QueryEx(&main_, kOverwriteQuestion, "Warning!", box.YesNo(), 1, false) != 1) return;
  // A live recording, not a render of the export dialog.
  RunFlags().SilentRecording = false;
  StartMidiRecording(*path);
  // The song is stopped once the recorder has its file, and the message then asks the user to
  // start playing.
  StopSong();
  box.QueryEx(&main_,
              "Midi recording will start when you play a midifile\r\nAll changes, jumps and adjustments made in real "
              "time will be recorded on midi files.",
              "Info", "OK", 1, false);
  // The control window is made once and used again for later recordings.
  if (!MidiRecordingCtl1) MidiRecordingCtl1 = new MidiRecordingCtl(&main_);
  MidiRecordingCtl1->show();
  MidiRecordingCtl1->raise();
}

// The video engine runs it after its own question; only a repair that ran ends the program.
void BrowseW::popInstallCodecSubMenu_Click(int Index) {
  // Only item 3 of this submenu is served here; clicks on the others pass without effect.
  if (Index != 3) return;
  DialogBoxService& box = DialogBox();
  const std::string script = VlcRepairScriptPath();
  if (!RunScriptAndWait(script)) {
    box.QueryEx(&main_, "Error in module " + script, "Warning!", box.OKOnly(), 1, false);
    return;
  }
  box.QueryEx(&main_, "CODEC VLC INSTALLED/REPAIRED\r\nRestart Tamboro", "Warning!", box.OKOnly(), 1, false);
  // The flag must be set before the exit is called, since the user has just been told about the
  // restart and should not be asked again.
  Shell().QuitWithoutAskingFlag = true;
  exit_.ExitPrg_Click(false);
}

void BrowseW::PopGuida_Click() {
  // The program's window is minimised first, so it does not cover the page.
  main_.showMinimized();
  OpenUrl(GuidePage());
}

// The Tools menu asks this each time it opens and disables the guide item when the address is
// empty.
bool BrowseW::GuideAvailable() { return !GuidePage().empty(); }

void BrowseW::popOpenDocuments_Click() { OpenWithSystem(Paths().DocumentsPath + "/TamboroPro"); }

void BrowseW::PopAggiornamenti_Click() {
  // Pending events are handled before the thread sleeps, so the menu can close and the window
  // repaint; during the 200 ms nothing is drawn.
  QCoreApplication::processEvents();
  QThread::msleep(200);
  main_.setCursor(Qt::WaitCursor);
  CheckForNewVersion(false, 0, false);
  main_.unsetCursor();
}

// The hooks are filled by position, so their order here must match the order of the fields in
// Hooks. The last one keeps a reference to the main window, which must outlive them.
Mp3ChordsAi::Hooks Mp3ChordsAiHooks(Mainw& main) {
  return {IsAiServiceCompatible, [] { CheckForNewVersion(false, 0, false); },
          [&main] { return ProgramAccountCode(main); }};
}

// Gives the chord window just three abilities: reading a channel's strip name, resetting the tone
// and toggling pause. Both panels are held by reference and must outlive the window.
AutoChords::Hooks AutoChordsHooks(MixerPanel& mixer, TempoKeyPanel& tempoKey) {
  return {[&mixer](int channel) { return mixer.StripName(channel); }, [&tempoKey] { tempoKey.ResetTone(); },
          [] { RunCommand(CommandName::PauseResume); }};
}

void BrowseW::AutoChordsFromMidi_Click() {
  // A visible window is only brought forward. One that was closed or hidden is replaced by a new
  // object, so it does not come back with its old contents.
  if (!AutoChords1 || !AutoChords1->isVisible()) AutoChords1 = std::make_unique<AutoChords>(AutoChordsHooks(mixer_, tempoKey_));
  AutoChords1->show();
  AutoChords1->raise();
}

void BrowseW::popLyrics3_Click() {
  try {
    // Only system errors, such as a file that cannot be written, become a message here; other
    // exceptions pass on to the caller.
    ExportMp3WithLyrics(&main_);
  } catch (const std::system_error& e) {
    DialogBox().Query(InterfaceTexts().GetOr("error_saving_file", "Error saving file. ") + e.what(),
                      DialogBox().OKOnly(), "", 1);
  }
}

// The lyric timing window drives the player through these hooks. Tempo moves one step per call, +1
// or -1.
void BrowseW::PopSyncrotext_Click() {
  SyncroTextHooks hooks;
  hooks.pauseResume = [] { RunCommand(CommandName::PauseResume); };
  hooks.tempoUp = [] { RunCommand(CommandName::Tempo, 1); };
  hooks.tempoDown = [] { RunCommand(CommandName::Tempo, -1); };
  hooks.playVideo = [] { RunCommand(CommandName::Play); };
  hooks.openEditView = [this] { RunBrowseCommand("PopEditView"); };
  hooks.openSaveForm = [this] {
    // Overwriting the song file is allowed only while SaveFile_Click runs. The earlier value is
    // put back, not plain false, so a permission that was already given survives.
    const bool before = SaveDialog().AllowOverwriteSongFile;
    SaveDialog().AllowOverwriteSongFile = true;
    SaveFile_Click();
    SaveDialog().AllowOverwriteSongFile = before;
  };
  CanModifySongFile(hooks, &main_);
}

void BrowseW::OpenSongbookWindow(bool optionMode) {
  RtfFormHooks hooks;
  hooks.interpreter = [&titles = titles_] { return titles.Interpreter().toStdString(); };
  // Colours pass as one number with red in the lowest byte: red 255, green 128, blue 0 is 255 +
  // 128 * 256 = 33023. A cancelled dialog returns no value, because 0 would mean black.
  hooks.chooseColour = [&main = main_](int32_t bgr) -> std::optional<int32_t> {
    const QColor chosen = QColorDialog::getColor(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), &main);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
  };
  auto* form = new RTF_Form(optionMode, std::move(hooks), &main_);
  // Connected before exec, so that the signal is not missed. deleteLater waits for the event loop
  // and so does not destroy the form in the middle of its own signal.
  QObject::connect(form, &RTF_Form::Unloaded, form, &QObject::deleteLater);
  form->exec();
}

void BrowseW::BindToolCommands() {
  OnClick("popSongbookSettings", [this](int) { OpenSongbookWindow(true); });
  // These three items open the same window with optionMode off; only the settings item above turns
  // it on.
  for (const char* item : {"PopExpSongBook", "popsaveChordpro", "popexportChordpro"}) {
    OnClick(item, [this](int) { OpenSongbookWindow(false); });
  }
  OnClick("PopSyncrotext", [this](int) { PopSyncrotext_Click(); });
  // Item 0 opens the window for MP3 chords, item 1 the one that works from MIDI.
  OnItemClick("popAutoChords", 0, [this] { ShowMp3ChordsAi(&main_, Mp3ChordsAiHooks(main_)); });
  OnItemClick("popAutoChords", 1, [this] { AutoChordsFromMidi_Click(); });
  OnClick("popLyrics3", [this](int) { popLyrics3_Click(); });
  OnClick("popCreateMp3Plus", [this](int) { (new FormMp3Plus(&main_))->exec(); });  // it unloads itself
  OnClick("popbacktrack", [this](int) { backgroundSongs_.ShowBacktrackW(); });
  OnClick("PopMidiRecorder", [this](int) { PopMidiRecorder_Click(); });
  OnClick("popInstallCodecSubMenu", [this](int i) { popInstallCodecSubMenu_Click(i); });
  OnClick("popGuida", [this](int) { PopGuida_Click(); });
  // No guide address is built in: without one there is nothing to open.
  OnOpen("PopStrumenti", [this] { Enable(Item("popGuida"), GuideAvailable()); });
  OnClick("popOpenDocuments", [this](int) { popOpenDocuments_Click(); });
  OnClick("PopAggiornamenti", [this](int) { PopAggiornamenti_Click(); });
  OnItemClick("popMenuUs", 0, [this] {
    // The current song is closed before the medley window opens, and exec then holds this handler
    // until the window ends.
    CloseCurrentSong();
    (new FormMedley(&main_))->exec();  // it unloads itself
  });
  OnItemClick("popMenuUs", 1, [this] { main_.Remote->Show(); });
  OnClick("popTamboroAiAudio", [this](int) { shellCmds_.OpenAiAudioProcessor(); });
  OnClick("MixingEditor", [this](int) { (new FormMixing(&main_))->exec(); });  // it unloads itself
  OnClick("SalvataggioFisicoSong", [this](int) {
    // The test is made at the click, so it goes by what is loaded at that moment and not by the
    // caption set when the menu opened.
    if (AudioState().MultitrackLoaded) SaveMultitrack_Click();
    else SaveFile_Click();
  });
  // The MIDI tool windows and the events editor bind their own items, for which they receive this
  // menu object.
  BindMidiToolWindows(*this, main_, mixer_);
  BindEventsEditor(*this, main_);
}

}  // namespace tb
