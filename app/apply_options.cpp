#include "app/apply_options.h"

#include <QFontInfo>
#include <QMetaType>

#include "audio/audio_engine_setup.h"
#include "audio/audio_output_names.h"
#include "audio/synth_engine.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/waiting_view.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "karaoke/engine_start_state.h"
#include "karaoke/font_families.h"
#include "karaoke/lyric_model.h"
#include "midi/channel_commands.h"
#include "midi/channel_mixing.h"
#include "midi/engine_settings.h"
#include "midi/lyric_chord_state.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/dao/database.h"
#include "settings/companion_files.h"
#include "settings/derived_settings.h"
#include "settings/interface_pictures.h"
#include "settings/display_tables.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songdb/midi_song_params.h"
#include "songs/key_level_commands.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

void ResetTempoAndMelodyData() {
  SetControllerSync(true);
  ResetSongTempo();
}

void StartSynthWithWaitingWindow() {
  ShowWaiting(InterfaceTexts().GetOr("please_wait", "Please wait..."), "Init TSE sound bank", 0, false);
  StartSynthEngines(Settings().CSF2, 0);
  ShowWaiting("", "", -1, false);
}

}  // namespace

OptionsEvents::OptionsEvents() { qRegisterMetaType<std::string>("std::string"); }

OptionsEvents& OptionEvents() {
  static OptionsEvents events;
  return events;
}

void ReloadOptions() {
  const bool tell = ReloadOptionsUntold();
  KeyCommands().SongSettingsSaving = true;
  if (tell) TellOptionsDefaultsUsed();
}

void ApplyOptions() {
  OptionsEvents& events = OptionEvents();
  const OptionsChangeFlagTable& pending = OptionsChangeFlags();
  const ProgramSettings& o = Settings();

  emit events.MainWindowLayoutRequested();
  ReloadOptions();
  ResetChannelParams(false);
  LoadInterfacePictures();
  emit events.KaraokeBackgroundScaleRequested();
  ClearScreenLines();

  ApplyKaraokeWindowFont();
  Settings().KaraokeFontInUse = QFontInfo(FontForFace(o.KaraokeFont)).family().toStdString();
  emit events.KarMonitorFontSet(o.KaraokeFontInUse);
  emit events.ProgressBarColoursRequested();
  emit events.KaraokeModeMenuChecked(o.ModalitaKaraoke == kNoKaraokeMode);
  emit events.ClockLabelShown(o.Watch);
  emit events.MainWindowShowRequested();

  ResetTempoAndMelodyData();
  // With "DoubleBuffer" on the window effects would start here; they have nothing to do.
  if (!o.DoubleBuffer) emit events.MainWindowExStyleCleared();
  ResetChannelDisplays();
  emit events.ChannelVolumeLabelsCleared();
  if (o.dbbuff > 0) dao::SetMaxBufferSize(o.dbbuff);
  emit events.SongListLayoutRequested();

  if (pending.settingsChanged) {
    ReinitAudioEngine();
    ListMidiOutDevices();
  }
  ApplyLanguageChange();
  FillCoverList();
  FillVocalEffectLists();
  if (o.SoundFonts && pending.settingsChanged) StartSynthWithWaitingWindow();
  if (o.vstiout) LoadVstInstrument(o.vstiDLL);
  emit events.SoundTablesReloadRequested();
  emit events.KarMonitorFontMenuRequested();

  InitKeySignatureNames();
  emit events.VideoOutputsRequested();
  LoadChannelDevices();
  LoadChannelOutputs();
  LoadChannelLocks();
  SetLedTimerInterval();

  emit events.KarMonitorBannerRequested();
  emit events.MelodyBarPlacementRequested();
  emit events.KarMonitorRefreshRequested();
  emit events.MainLyricViewStyleRequested();
  if (o.ModalitaKaraoke == kScrollingKaraokeMode) ArrangeKaraokeArea(false);
  emit events.SynthSettingsButtonShown(o.SoundFonts);
  GetAudioDeviceNames();
}

}  // namespace tb
