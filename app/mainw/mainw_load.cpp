// The main window's load: the window dressed for the settings and every engine and device
// started, in one fixed order, while the loading window tells how far it got.
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <malloc.h>

#include <exception>
#include <thread>

#include "app/apply_options.h"
#include "controls/ex_progress_bar.h"
#include "app/form_loading.h"
#include "app/key_table.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "audio/dj/mixing_presets.h"
#include "karaoke/view/ctr_notepad.h"
#include "app/safe_mode.h"
#include "app/startup.h"
#include "core/shell_state.h"
#include "audio/audio_engine_setup.h"
#include "audio/audio_song_state.h"
#include "audio/channel_mfx.h"
#include "audio/synth_engine.h"
#include "audio/synth_messages.h"
#include "platform/synth/soundfont_presets.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "karaoke/engine_start_state.h"
#include "karaoke/font_families.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/lyric_model.h"
#include "midi/channel_commands.h"
#include "midi/channel_mixing.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_input.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/os/special_folders.h"
#include "settings/companion_files.h"
#include "settings/display_tables.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "slider/custom_slider.h"
#include "songdb/database_controls.h"
#include "songdb/database_files.h"
#include "songdb/database_path.h"
#include "songdb/midi_song_params.h"
#include "songs/favourite_paths.h"
#include "songs/played_songs_history.h"
#include "songs/song_grid.h"
#include "sound/extra_pack.h"
#include "sound/sound_remap.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

constexpr int kCtrlKey = 17;
constexpr int kStatusBarTop = -23;  // 30 of its 53 pixels show

// The loading window's bar and caption; a caption alone keeps the bar where it is.
class LoadProgress {
 public:
  explicit LoadProgress(FormLoading* loading) : loading_(loading) {}
  void operator()(int position, const char* caption = nullptr) const {
    if (loading_) loading_->ShowProgress(position, caption);
  }
  void Caption(const char* caption) const {
    if (loading_) loading_->ShowProgress(loading_->sLoading->Pos(), caption);
  }

 private:
  FormLoading* loading_;
};

// From the database binding on, a step that fails is passed over: the window is usable with
// what did start, and only the routines themselves tell what went wrong.
template <typename Step>
void PassOverFailure(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// The karaoke and sequencer state every load starts from; the tick reads it on the clock
// thread.
void ResetKaraokeAndSequencer() {
  ClearScreenLines();
  ResetSongForLoad();
  ResetChannelDisplays();
}

// The one software synthesis the settings choose: the synth engine before the instrument;
// without either, MIDI leaves through the ports.
void StartSoftwareSynthesis() {
  ProgramSettings& o = Settings();
  // The extra sound pack is installed for this user when its bank is in the USER folder.
  AudioRun().ExtraPackInstalled = FileExists(ExtraPackPath());
  if (o.SoundFonts) StartSynthEngines(o.CSF2, 0);
  else if (o.vstiout) LoadVstInstrument(o.vstiDLL);
  InitAutoMfxTable();
}

// The database the window works on; a missing one is said, and the user may pick another.
void CheckWorkingDatabase() {
  if (FileExists(GetDatabasePath(false))) return;
  DialogBox().Query("Error! Main database not found", DialogBox().OKOnly(), "Warning!", 0);
  dbw::cambiaDB("", false);
}

// The day of the first start, written once beside the program.
void WriteFirstStartDate() {
  const std::string path = os::ProgramDataFolder() + "/mdat.dat";
  if (FileExists(path)) return;
  SaveTextFile(path, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString(), false);
}

}  // namespace

void Mainw::Form_Load(FormLoading* loading) {
  ProgramSettings& o = Settings();
  OptionsEvents& windowJobs = OptionEvents();
  const LoadProgress progress(loading);

  if (loading) {
    loading->LabelTip[1]->setText(QString::fromStdString(InterfaceTexts().Get(InterfaceTipSlot(RandomTipIndex()))));
  }
  progress(12, "Create video plugins");
  progress(20, "Create window surfaces");
  Shell().MainWindowCreated = true;
  // The program's commands run on this window from its load on.
  CommandDoor.Set(&Commands);
  RunSafeModeStep(forms::KeyHeld(kCtrlKey));

  if (!SelectMixPreset(o.mixType)) SelectMixPreset(0);
  progress(25, "Set Database buffer");
  if (o.dbbuff > 0) dao::SetMaxBufferSize(o.dbbuff);

  // While the title carries the mark a second start does not find this window by it.
  const QString title = windowTitle();
  setWindowTitle(title + QLatin1Char('*'));
  o.KaraokeFontInUse = o.KaraokeFont;
  KaraokeSurface& surface = MainKaraokeSurface();
  surface.SetWindowFont(o.KaraokeFont, surface.WindowFontPoints(), o.Mbld, o.Mitlc);
  TimeLine.ColourCountdownBars();
  QFont logFont = FontForFace(o.KaraokeFont);
  logFont.setPointSize(o.FontSizeMain);
  LyricArea.PictureLogVid->setFont(logFont);
  emit windowJobs.KaraokeModeMenuChecked(o.ModalitaKaraoke == kNoKaraokeMode);
  Layout.ApplySongListLayout();
  StatusBar.ShowClockLabel(o.Watch);
  setWindowTitle(title);
  LyricArea.ShowLogo(true);

  progress(41, "Sizing Windows");
  // The panels under the status bar move up with it.
  const int statusShift = kStatusBarTop - StatusBar.FrameStatus->y();
  StatusBar.FrameStatus->move(StatusBar.FrameStatus->x(), kStatusBarTop);
  const int underStatus = kStatusBarTop + StatusBar.FrameStatus->height();
  Performance.ImageIndicator->move(Performance.ImageIndicator->x(), underStatus + 5);
  for (QWidget* w : {static_cast<QWidget*>(Tablet.FrameTablet), static_cast<QWidget*>(Notices.FrameNotifications)}) {
    w->move(w->x(), underStatus);
  }
  for (QWidget* w : {static_cast<QWidget*>(FrameMixer), static_cast<QWidget*>(TabletButton.ImageTablet),
                     static_cast<QWidget*>(Notices.ImageNotify), static_cast<QWidget*>(LyricArea.LabelSave)}) {
    w->move(w->x(), w->y() + statusShift);
  }
  setWindowTitle(title);

  progress(45);
  SongLists().GridEntries.Recreate(o.RowsSlist, SongGrid().SongGridColumnCount);
  ResetChannelParams(true);
  CheckWorkingDatabase();

  const InterfacePictureSet& pictures = InterfacePictures();
  StatusBar.BarPic->setPixmap(QPixmap::fromImage(pictures.BottomBar));
  QPalette back = palette();
  back.setColor(QPalette::Window, forms::Bgr(uint32_t(o.BGcl)));
  setPalette(back);
  surface.SetBackColor(o.BGcl);
  LyricArea.ImageLogo->setPixmap(QPixmap::fromImage(pictures.logSynth));
  // The status bar's notification picture, until a notice changes it.
  StatusBar.ImageStdNotify->setPixmap(QPixmap::fromImage(pictures.notify3));

  progress(50);
  ResetKaraokeAndSequencer();
  emit windowJobs.ChannelVolumeLabelsCleared();

  progress(60, "Init AudioEngine");
  InitAudioEngine();

  progress(65, "Init Graphics Engine");
  FillCoverList();
  FillVocalEffectLists();
  InitKeySignatureNames();
  ListMidiOutDevices();
  emit windowJobs.KarMonitorFontMenuRequested();
  SongList.LabelSongListName->setText(QString::fromStdString(SongLists().SongListNames[0]));

  PassOverFailure([] { DbControls().MainwData1.DatabaseName = GetDatabasePath(false); });

  // The software synthesis starts once the window shows (StartSoftwareSynthesisOnce).
  progress(70, "Init Tamboro Vivod Engine");
  progress(75, "Init Tamboro Vivod Engine/Done");
  PassOverFailure(LoadFavouritePaths);
  PassOverFailure(LoadF10FavouritePaths);
  progress.Caption("Fav. path loaded");
  PassOverFailure([&] { emit windowJobs.VideoOutputsRequested(); });
  progress(80, "Video initialized");

  PassOverFailure([this] { ApplyLargeTimeLine(); });
  PassOverFailure(LoadChannelDevices);
  PassOverFailure(LoadChannelOutputs);
  PassOverFailure(LoadChannelLocks);
  PassOverFailure([this] { Activation.LoadNotepad(); });
  PassOverFailure(SetLedTimerInterval);
  PassOverFailure(ResetRoyaltyList);

  progress.Caption("OpenAll Midi");
  PassOverFailure(OpenMidiOutputs);
  progress.Caption("Check safe mode");
  progress.Caption("Open Midi IN");
  PassOverFailure(OpenMidiInput);

  progress(80, "Init Midi Timers");
  // No timer check: the sequencer's and the style player's thread timers are both our clock
  // thread, which every clock mode can run.
  progress(82, "Init YouTube api engine");
  video::WebVideoHostSlot.Set(&WebVideo);
  if (!Shell().SafeMode) {
    PassOverFailure([&] { emit windowJobs.MainLyricViewStyleRequested(); });
    progress(85, "Init DirectX9 Karaoke");
  }

  PassOverFailure(WriteFirstStartDate);
  Wiring.CreateSubtitlesAndSizeSwitch();
  BrowseCaptions = BrowseWMenus().CaptionsNow();
  PassOverFailure([this] { QuickCommands.RefreshQuickIcons(); });
  progress(88, "Finalizing environment");
  PassOverFailure([&] { emit windowJobs.SynthSettingsButtonShown(o.SoundFonts); });

  SetMainMenuBarCaptions();
  KeyTick.TimerKey.start();  // the key timer and the web-video test timer run from the start
  Video.StartTimerYtbTest();
  // What a panel or engine asks of this window it asks from now on.
  LowerPanelsSlot.Set(&Layout);
  MusicStandBoxesSlot.Set(&Stand);
  Ui().MainWindowLoaded = true;
  MelodyArea.Set_MelBarMode();
  forms::DoEvents();
}

void WindowActivation::LoadNotepad() { lower_.LoadNotepad(statusBar_.RowBelow()); }

void WindowActivation::StartSoftwareSynthesisOnce() {
  if (softwareSynthesisStarted_) return;
  softwareSynthesisStarted_ = true;
  PassOverFailure(StartSoftwareSynthesis);
  // The voice labels name what the sound banks now hold.
  PassOverFailure([] { emit OptionEvents().SoundTablesReloadRequested(); });
  PassOverFailure(LoadUserSoundRemap);
  // The stored reverb and chorus sends reach the synth when it plays the MIDI.
  if (Settings().SoundFonts) PassOverFailure(ApplySynthReverbChorus);
  // The start's passing buffers (the banks unpacked, the SoundFont parsed, the synth that read
  // the banks' preset names) go back to the system: the program idles with what it keeps. The
  // trim walks the whole heap for milliseconds, on a thread of its own.
  synth::EndSoundFontPresetReads();
  std::thread([] {
    ::malloc_trim(0);
    KeepFreedBlocksForReuse();
  }).detach();
}

}  // namespace tb
