#include "songs/key_level_commands.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "audio/audio_song_state.h"
#include "core/program_reset.h"
#include "midi/channel_mixing.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/songdb_events.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

constexpr int kMutedLevel = 1;

void ToggleDrumParts(int first, int last) {
  {
    std::lock_guard lock(EngineMutex());
    auto& gates = Channels().DrumPartSwitch;
    for (int i = first; i <= last; ++i) gates[size_t(i)] = gates[size_t(i)] ? 0 : 1;
  }
  for (int i = first; i <= last; ++i) emit songs::Events().DrumPartButtonToggled(i);
}

void SetMidiMasterVolume(int level) {
  {
    std::lock_guard lock(EngineMutex());
    Song().MasterMidiVolume = static_cast<uint8_t>(level);
  }
  SendChannelVolumes();
}

void ShowSecondTrackSliders(int level) { emit midi::Events().SecondTrackSliderSet(level); }

int StepMidiVolume(int32_t step) {
  int value = 0;
  {
    std::lock_guard lock(EngineMutex());
    value = std::clamp(int(Song().MasterMidiVolume) + step, 0, 100);
  }
  SetMidiMasterVolume(value);
  emit songdb::Events().SliderPositionSet(songdb::Slider::MidiVol, value);
  return value;
}

// "AudioVol" by step, on the song's players when applyToPlayers is set.
int StepAudioVolume(int32_t step, bool applyToPlayers) {
  int32_t& volume = Settings().AudioVol;
  volume = std::clamp(volume + step, 0, 100);
  emit midi::Events().AudioVolSliderSet(volume);
  if (applyToPlayers) {
    AudioPlayerSide& a = AudioSide();
    if (a.MultitrackMode()) SetMultitrackMasterVolume(volume);
    else a.SetAudioPlayerVolume(a.CurrentMainPlayer(), volume, -1);
  }
  return volume;
}

void ShowVolumeNotice(int value) {
  emit midi::Events().NotificationShown("Song volume set: " + std::to_string(value) + "%");
}

}  // namespace

void SetMultitrackMasterVolume(int level) {
  MultitrackScale() = static_cast<int16_t>(level);
  AudioPlayerSide& a = AudioSide();
  for (int t = 0; t < a.MultitrackTrackCount(); ++t)
    a.SetAudioPlayerVolume(a.MultitrackPlayer(t), a.TrackVolume(t), -1);
}

KeyCommandState& KeyCommands() {
  static KeyCommandState state;
  return state;
}
const ProgramStateReset kKeyCommandsReset("KeyCommands", [] { KeyCommands().reset(); });

KeyLevelState& KeyLevels() {
  static KeyLevelState state;
  return state;
}
const ProgramStateReset kKeyLevelsReset("KeyLevels", [] { KeyLevels().reset(); });

void ToggleDrumPartsA() { ToggleDrumParts(0, 4); }
void ToggleDrumPartsB() { ToggleDrumParts(5, 7); }

void ToggleSecondTrackMute() {
  int32_t& saved = KeyLevels().SavedSecondTrackLevel;
  uint8_t& level = CurrentSongSettings().SecondTrackVolume;
  // The slider shows the level: a level above 1 is a track that sounds.
  const bool mute = level > kMutedLevel;
  if (AudioSide().SecondTrackOn()) {
    if (mute) {
      ShowSecondTrackSliders(kMutedLevel);
      AudioSide().SetAudioPlayerVolume(kSecondTrackPlayer, 0, -1);
      saved = level;
      level = kMutedLevel;
    } else {
      level = static_cast<uint8_t>(saved);
      AudioSide().SetAudioPlayerVolume(kSecondTrackPlayer, saved, -1);
      ShowSecondTrackSliders(saved);
    }
  } else if (SongFacts().MidiSecondTrack()) {
    // The master volume drops for the mute alone: the stored "MidiVol" keeps the performer's.
    if (mute) {
      ShowSecondTrackSliders(kMutedLevel);
      SetMidiMasterVolume(kMutedLevel);
      saved = level;
      level = kMutedLevel;
    } else {
      level = static_cast<uint8_t>(saved);
      SetMidiMasterVolume(saved);
      ShowSecondTrackSliders(saved);
    }
  }
}

void StepSongVolume(const int32_t& Step) {
  int value = 0;
  switch (Song().SongKind) {
    case kMidiSong: value = StepMidiVolume(Step); break;
    case kAudioSong:
    case kVideoSong: value = StepAudioVolume(Step, true); break;
    // The web page's own volume follows once the web video player is there.
    case kWebVideoSong: value = StepAudioVolume(Step, false); break;
    default: return;
  }
  ShowVolumeNotice(value);
}

void SetTemporaryMasterVolumes(int32_t audioLevel, int32_t midiLevel) {
  AudioPlayerSide& a = AudioSide();
  if (a.MultitrackMode()) SetMultitrackMasterVolume(audioLevel);
  else a.SetAudioPlayerVolume(a.CurrentMainPlayer(), audioLevel, -1);
  SetMidiMasterVolume(midiLevel);
}

void SetSongVolume(int32_t level) {
  switch (Song().SongKind) {
    case kMidiSong: {
      int current = 0;
      {
        std::lock_guard lock(EngineMutex());
        current = Song().MasterMidiVolume;
      }
      StepMidiVolume(level - current);
      break;
    }
    case kAudioSong:
    case kVideoSong: StepAudioVolume(level - Settings().AudioVol, true); break;
    default: break;
  }
}

void SetSecondTrackLevel(int32_t level) {
  const bool audioTrack = AudioSide().SecondTrackOn();
  if (!audioTrack && !SongFacts().MidiSecondTrack()) return;
  CurrentSongSettings().SecondTrackVolume = static_cast<uint8_t>(std::clamp(level, 0, 255));
  if (audioTrack) AudioSide().SetAudioPlayerVolume(kSecondTrackPlayer, level, -1);
  else SendChannelVolumes();
  ShowSecondTrackSliders(level);
}

void StepQuickIconVolume(int32_t step) {
  ShowVolumeNotice(Song().SongKind == kMidiSong ? StepMidiVolume(step) : StepAudioVolume(step, true));
}

}  // namespace tb
