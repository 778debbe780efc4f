#include "midi/channel_mixing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/interface_texts.h"
#include "core/link_slot.h"
#include "midi/channel_resets.h"
#include "midi/engine_links.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

LinkSlot<MixerLink> gMixer;
int gRememberedSongVolume = 80;  // SoloChannel4's song volume, the "AudioVol" default at start

constexpr int kAudioSong = 2, kVideoSong = 3, kWebVideoSong = 5, kMidiSong = 1;

void Mute(int c) {
  Mixer().ShowChannelMuted(c, true);
  Channels().ChannelState[c].ChannelMute = true;
  NotesOffChannel(static_cast<uint8_t>(c));
}

// The sequencer plays the channel's next notes; nothing needs sending.
void Unmute(int c) {
  Mixer().ShowChannelMuted(c, false);
  Channels().ChannelState[c].ChannelMute = false;
}

void SetMute(int c, bool muted) { muted ? Mute(c) : Unmute(c); }

bool AudioWithSecondTrack() { return Song().SongKind == kAudioSong && Mixer().SecondTrack(); }

// The items of a mute list as numbers; an empty list is the single item 0, and so is a
// blank item. Everything is read before anything changes, so a bad item changes nothing.
std::vector<long> ListItems(const std::string& list) {
  std::vector<long> items;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t first = item.find_first_not_of(" \t");
    if (first == std::string::npos) {
      items.push_back(0);
    } else {
      item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
      size_t used = 0;
      long value = 0;
      try {
        value = std::stol(item, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != item.size()) throw std::invalid_argument("not a channel number: " + item);
      items.push_back(value);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

bool Contains(const std::vector<long>& items, long value) {
  return std::find(items.begin(), items.end(), value) != items.end();
}

int VolumeOf(int c, double fade) {
  const ChannelEntry& e = Channels().ChannelState[c];
  const double v = e.ChannelVolumePercent / 100.0 * e.ChannelVolume * Song().MasterMidiVolume / 100.0 * fade;
  return std::clamp(static_cast<int>(std::floor(v)), 0, 127);
}

void Controller(int c, uint8_t number, uint8_t value) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + c - 1), number, value, false);
}

void TransposeMidi(int step) {
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    if (step > 0 ? m.Transpose >= 12 : m.Transpose <= -12) return;
    // Keeps the tick off the channels while the key moves.
    if (step > 0) m.SeekInProgress = true;
    ReleaseAllNotes();
    m.Transpose += step;
    Mixer().ShowKey(m.Transpose);
    if (step > 0) m.SeekInProgress = false;
  }
  MixerLink& x = Mixer();
  x.TransposeChordList(step);
  x.TrackChordsAtEvent(Song().PlayIndex, true);
  if (x.SongEditorShown()) x.REFRESH_SCORE();
  if (x.MusicSheetShown()) {
    const uint8_t where = Settings().MelodyBarMON;
    if (where == 0 || where == 2) x.Init_sheet(0);
    if (where == 1 || where == 2) x.Init_sheet(1);
  }
  if (x.SecondTrack() && !Settings().n2ndnotrn) {
    x.SetPlayerKey(17, static_cast<float>(Song().Transpose + Settings().AUDIOTUNE / 100.0));
  }
}

void TransposeAudio(int step, bool chords) {
  MixerLink& x = Mixer();
  const int key = x.AudioKey();
  if (step > 0 ? key >= 12 : key <= -12) return;
  x.SetAudioKey(key + step);
  x.ShowKey(key + step);
  if (chords) {
    x.ApplyAudioTranspose();
    x.TransposeChordList(step);
  } else {
    x.SetYoutubePitch();
  }
}

void Transpose(int step) {
  switch (Song().SongKind) {
    case kMidiSong: TransposeMidi(step); break;
    case kAudioSong:
    case kVideoSong: TransposeAudio(step, true); break;
    case kWebVideoSong:
      if (Mixer().WebVideoReady()) TransposeAudio(step, false);
      break;
    default: break;
  }
}

struct CoverStyle {
  const char* slot;
  const char* english;
};
constexpr CoverStyle kCoverStyles[] = {
    {"normal_style", "Normal style"}, {"unplugged", "Unplugged"}, {"jazz", "Jazz"},
    {"rock", "Rock"}, {"dance", "Dance"}, {"piano", "Piano"}, {"vintage", "Vintage"},
    {"melodies", "Melodies"}, {"live_band", "Live band"}, {"blues", "Blues"},
    {"electro_music", "Electro Music"},
};

}  // namespace

void SetMixerLink(MixerLink* link) { gMixer.Set(link); }
MixerLink& Mixer() { return gMixer.Get(); }

MuteListState& MuteLists() {
  static MuteListState state;
  return state;
}

void UnmuteAllChannels() {
  MixerLink& x = Mixer();
  if (AudioWithSecondTrack()) {
    Settings().AudioVol = 100;
    x.SetSecondTrackVolume(100);
    x.SetAudioVolSlider(100);
    x.SetSecondTrackSlider(100);
    x.Slider2ndTrk_DblClick(0);
    x.SetAudioPlayerVolume(x.CurrentAudioPlayer(), 100, -1);
    return;
  }
  std::lock_guard lock(EngineMutex());
  const bool multitrack = x.Multitrack();
  const int base = Settings().BaseMtkVol;
  for (int c = 1; c <= 16; ++c) {
    Unmute(c);
    if (!multitrack) continue;
    const int saved = x.SavedTrackVolume(c);
    const int volume = saved != 0 ? saved : base;
    x.SetTrackVolume(c, volume);
    x.SetAudioPlayerVolume(x.TrackPlayer(c), volume, -1);
    // A base volume of 0 cannot scale the slider: it shows the volume itself.
    const double slider = base > 0 ? 100.0 / base * volume : volume;
    x.SET_VOLSLIDERVALUE(c, static_cast<int>(std::nearbyint(slider)));
  }
  x.SetMelodyMuteButton(0);
}

void SoloBassAndDrums() {
  if (Mixer().Multitrack()) return;
  std::lock_guard lock(EngineMutex());
  const auto& s = Channels().ChannelState;
  bool bassAndDrums = true;
  for (int c = 1; c <= 16; ++c) bassAndDrums &= s[c].ChannelMute == (c != 2 && c != 10);
  for (int c = 1; c <= 16; ++c) SetMute(c, c == 10 ? bassAndDrums : c != 2);
}

void SoloDrums() {
  if (Mixer().Multitrack()) return;
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) SetMute(c, c != 10);
}

void SoloChannel4() {
  MixerLink& x = Mixer();
  if (x.Multitrack()) return;
  if (AudioWithSecondTrack()) {
    int32_t& volume = Settings().AudioVol;
    if (volume < 2) {
      volume = gRememberedSongVolume;
    } else {
      gRememberedSongVolume = volume;
      volume = 0;
    }
    x.SetAudioVolSlider(volume);
    x.SetAudioPlayerVolume(x.CurrentAudioPlayer(), volume, -1);
    return;
  }
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) SetMute(c, c != 4);
}

void ApplyChannelMuteList(const std::string& list) {
  const std::vector<long> items = ListItems(list);
  MixerLink& x = Mixer();
  const bool multitrack = x.Multitrack();
  const int melody = Settings().defMelTr;
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) {
    if (multitrack) {
      const bool muted = x.TrackVolume(c) == 0;
      x.ShowChannelMuted(c, muted);
      Channels().ChannelState[c].ChannelMute = muted;
      if (c == 1) x.SetMelodyMuteButton(muted ? 1 : 0);
    } else {
      const bool muted = Contains(items, c);
      SetMute(c, muted);
      if (c == melody) x.SetMelodyMuteButton(muted ? 1 : 0);
    }
  }
}

void ApplyMelodyMute() {
  const MuteListState& s = MuteLists();
  const std::string melody = std::to_string(Settings().defMelTr);
  if (!s.MelodyMute) {
    ApplyChannelMuteList(s.MuteList);
  } else if (!s.MuteList.empty()) {
    ApplyChannelMuteList(s.MuteList + "," + melody);
  } else {
    ApplyChannelMuteList(melody);
  }
}

void MarkMelodyChannelMuted(const std::string& list) {
  MixerLink& x = Mixer();
  x.SetBookedMelodyMuteButton(0);
  MuteLists().BookedMelodyMuted = false;
  if (Contains(ListItems(list), Settings().defMelTr)) {
    x.SetBookedMelodyMuteButton(1);
    MuteLists().BookedMelodyMuted = true;
  }
}

void SendChannelVolumes() {
  {
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) {
      if (Channels().ChannelState[c].ChannelVolume == 0) continue;
      Controller(c, 7, static_cast<uint8_t>(VolumeOf(c, 1.0)));
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void ApplyVolumeFade(int32_t percent) {
  // Channel 10 belongs to the style player while it plays on its panel.
  const bool styleDrums = Styles().StylePlayerRunning() && Styles().StylePanelShown();
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) {
    if (Channels().ChannelState[c].ChannelVolume == 0 || (c == 10 && styleDrums)) continue;
    Controller(c, 7, static_cast<uint8_t>(VolumeOf(c, percent / 100.0)));
  }
}

void SendChannelSetup() {
  const bool synth = Settings().SoundFonts;
  const bool drumEffectsOwn = synth && Settings().drmeffmode != 0;
  {
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) {
      const ChannelEntry& e = Channels().ChannelState[c];
      const bool effects = !(c == 10 && drumEffectsOwn);
      if (e.PanLock) Controller(c, 10, e.ChannelPan);
      if (e.ReverbLock && effects) Controller(c, 91, e.ReverbSend);
      if (e.ChorusLock && effects) Controller(c, 93, e.ChorusSend);
      if (e.Controller85Lock) Controller(c, 85, e.Controller85);
      if (e.ProgramLock) {
        if (e.ChannelProgram >= 128) {
          Sounds().SendUserSound(c, e.ChannelProgram - 127);
        } else {
          Controller(c, 0, e.BankMsb);
          Controller(c, 32, e.BankLsb);
          SendMidiShort(static_cast<uint8_t>(0xC0 + c - 1), static_cast<uint8_t>(e.ChannelProgram & 0x7F), 0,
                        false);
        }
      }
      const std::pair<uint8_t, uint8_t> sound[] = {{71, e.Timbre},      {74, e.Cutoff},
                                                   {73, e.AttackTime},  {72, e.ReleaseTime},
                                                   {75, e.DecayTime},   {77, e.VibratoDepth},
                                                   {76, e.VibratoRate}};
      for (const auto& [number, value] : sound) {
        if (value != 64) Controller(c, number, value);
      }
      if (synth && e.MfxLock) Sounds().ApplyChannelMfx(c - 1, e.MfxPreset);
    }
  }
  Mixer().ApplyDrumEditTable();
}

void MidiPanicReopen() {
  {
    std::lock_guard lock(EngineMutex());
    AllNotesOff();
  }
  CloseMidiDevices();
  OpenMidiOutputs();
}

void TransposeDown() { Transpose(-1); }
void TransposeUp() { Transpose(1); }

void FillCoverList() {
  MixerLink& x = Mixer();
  x.ComboCoverClear();
  for (const CoverStyle& s : kCoverStyles) x.ComboCoverAddItem(InterfaceTexts().GetOr(s.slot, s.english));
}

}  // namespace tb
