#include "app/engine_wiring.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "app/audio_lyric_wiring.h"
#include "app/chord_wiring.h"
#include "app/export_wiring.h"
#include "controls/file_dialog_window.h"
#include "audio/audio_engine_side.h"
#include "audio/channel_mfx.h"
#include "audio/synth_engine.h"
#include "audio/synth_messages.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/syllabifier.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/midi_recorder.h"
#include "midi/midi_input.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "platform/midi/midi_in.h"
#include "platform/midi/midi_out.h"
#include "platform/synth/synth_midi_output.h"
#include "songdb/booked_song.h"
#include "songdb/song_events_file.h"
#include "songdb/song_load_services.h"
#include "songdb/song_params_link.h"
#include "songdb/song_settings.h"
#include "songdb/sync_save.h"
#include "songs/audio_song_load.h"
#include "songs/audio_song_play.h"
#include "songs/locator_jumps.h"
#include "sound/channel_banks.h"
#include "sound/piano/piano_live.h"
#include "sound/sound_events.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/channel_sounds.h"
#include "video/video_song_load.h"

namespace tb {
namespace {

// The synth engine's calls as the MIDI engine makes them.
class SynthEngineCalls : public SynthCalls {
 public:
  void SendSoundFontMidi(uint8_t s, uint8_t d1, uint8_t d2) override { tb::SendSoundFontMidi(s, d1, d2); }
  void SetSynthDrumChannel(int channel, int drum) override {
    tb::SetSynthDrumChannel(static_cast<int16_t>(channel), drum);
  }
  void ResetSynthEngine() override { tb::ResetSynthEngine(); }
  void SetSynthFineTuning() override { tb::SetSynthFineTuning(); }
  // The channel's own preset stays as the MIDI engine keeps it.
  void ApplyChannelMfx(int channelIndex, int preset) override {
    auto value = static_cast<uint8_t>(preset);
    tb::ApplyChannelMfx(static_cast<uint8_t>(channelIndex), value);
  }
  int AutoMfxPreset(int program, int bankMsb) override {
    const int row = program + 1;
    if (row < 0 || row > 256 || bankMsb < 0 || bankMsb > 256) return 0;
    return AutoMfxTable()[row][bankMsb];
  }
  bool ExtraSoundBankLoaded() override { return SynthEngine().SoundBankHandles[3] != 0; }
};

// The current song's stored settings that the MIDI engine reads.
class StoredSongFacts : public CurrentSongFacts {
 public:
  bool LinkedVideo() override { return CurrentSongSettings().VideoPlays; }
  bool MidiSecondTrack() override { return CurrentSongSettings().SecondTrackMidi; }
};

// A song that took its timed lyrics or chords, loaded again by its own loader.
class SongReloads : public SyncSongLoader {
 public:
  void LoadAudioSong(const std::string& path) override {
    std::string loaded = path;
    tb::LoadAudioSong(loaded);
  }
  void LoadVideoSong(const std::string& path) override { video::LoadVideoSong(path, true, true); }
};

// While an outside program has the user's attention our windows take no input; a wait inside
// a wait locks nothing more and the outermost one gives back what it took.
void LockWindowsForOutsideProgram(bool locked) {
  static std::vector<QPointer<QWidget>> disabled;
  static int depth = 0;
  if (locked && depth++ == 0) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->isEnabled()) {
        w->setEnabled(false);
        disabled.emplace_back(w);
      }
  } else if (!locked && depth > 0 && --depth == 0) {
    for (const auto& w : disabled)
      if (w) w->setEnabled(true);
    disabled.clear();
  }
}

}  // namespace

void WireEngines() {
  // One line per interface: the slot's Set with the engine object that implements it.
  static SynthEngineCalls synth;
  static StoredSongFacts songFacts;
  static KaraokeLoadLyrics lyrics;
  static KaraokeRightsTexts rightsTexts;
  static SongDbLoadParams songParams;
  static SongEventsFile songEvents;
  static AudioEngineSide audio;
  static MidiEngineMutes midiMutes;
  static SoundTablesSide sounds;
  static SongLocatorJumps locators;
  static FileDialogWindow fileDialogs;
  static SongReloads songReloads;
  MidiRecorderSlot.Set(&MidiFileRecorder());
  SynthCallsSlot.Set(&synth);
  CurrentSongFactsSlot.Set(&songFacts);
  LyricsEngineSlot.Set(&lyrics);
  KaraokeTextsSlot.Set(&rightsTexts);
  CurrentSongParamsSlot.Set(&songParams);
  SongEventsLoaderSlot.Set(&songEvents);
  AudioPlayerSideSlot.Set(&audio);
  SongLoadMutesSlot.Set(&midiMutes);
  ChannelSoundsSlot.Set(&sounds);
  LocatorCommandsSlot.Set(&locators);
  FileDialogSlot.Set(&fileDialogs);
  RegisterStyleBarLines();
  // The piano and the style player hear the songs' and the keyboard's requests.
  ListenForPianoRequests();
  ListenForStyleRequests();
  SyncSongLoaderSlot.Set(&songReloads);
  SetShellWaitWindowLock(&LockWindowsForOutsideProgram);
  // The MIDI engine's stop reaches the audio players through its event, once a run.
  static QObject audioStop;
  static const bool stopConnected = QObject::connect(&midi::Events(), &midi::MidiEvents::StopAudioPlayersRequested,
                                                     &audioStop, &StopAudioSongPlayers);
  (void)stopConnected;
  // The song's drum edit rows reach the drum notes through the sound tables.
  static const bool drumRowsConnected = QObject::connect(
      &midi::Events(), &midi::MidiEvents::DrumEditTableApplyRequested, &audioStop, &ApplyDrumEditTable);
  (void)drumRowsConnected;
  static const bool styleConnected =
      QObject::connect(&sound::Events(), &sound::SoundEvents::StyleLoaded, &audioStop, &PrepareStyleSynthPlayer);
  (void)styleConnected;
  static const bool noNextConnected =
      QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::NoNextSongRequested, &audioStop, &ClearBookedSong);
  (void)noNextConnected;
  WireChordRequests();
  WireAudioLyricRequests();
  WireExportServices();
}

void InstallDeviceBackends() {
  static synth::TseSynthOutput synthOutput;
  SetMidiPortBackend(MakeAlsaBackend());
  SetMidiInBackend(MakeAlsaInBackend());
  SetSynthOutput(&synthOutput);
}

}  // namespace tb
