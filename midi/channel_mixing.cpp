/*
 * Turns mute, solo, volume, key and set-up requests into changes of the shared channel table, MIDI
 * messages and window events. Channel state and the song's key are touched under EngineMutex(),
 * which the sequencer's tick also takes. Mute changes raise their events inside a HeldEvents
 * scope, so the window hears of them after the mutex is free. Several calls first ask the audio
 * side what kind of song is loaded, because multitrack songs and audio songs with a second track
 * are mixed by player volume instead of channel mutes.
 */
#include "midi/channel_mixing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "midi/channel_resets.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using midi::Caption;
using midi::MidiEvents;
using midi::Raise;

int gRememberedSongVolume = 80;  // SoloChannel4's song volume, the "AudioVol" default at start

// The strip labels follow once the caller's held events go out, after the mutex.
void Mute(int c) {
  Raise(&MidiEvents::ChannelMuteShown, c, true);
  Channels().ChannelState[c].ChannelMute = true;
  // A muted channel's sounding notes are released here; otherwise they would ring on, since muting
  // by itself sends nothing to the device.
  NotesOffChannel(static_cast<uint8_t>(c));
}

// The sequencer plays the channel's next notes; nothing needs sending.
void Unmute(int c) {
  Raise(&MidiEvents::ChannelMuteShown, c, false);
  Channels().ChannelState[c].ChannelMute = false;
}

// The callers hold the engine mutex, because both branches write the channel table.
void SetMute(int c, bool muted) { muted ? Mute(c) : Unmute(c); }

void ShowKey(int key) { Raise(&MidiEvents::CaptionChanged, Caption::Tonalita, std::to_string(key)); }

bool AudioWithSecondTrack() { return Song().SongKind == kAudioSong && AudioSide().SecondTrackOn(); }

// The items of a mute list as numbers; an empty list is the single item 0, and so is a
// blank item. Everything is read before anything changes, so a bad item changes nothing.
std::vector<long> ListItems(const std::string& list) {
  // " 2, 10 " gives 2 and 10, and "3," gives 3 and 0. A 0 in the list mutes nothing, since
  // channels run from 1 to 16.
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
      // stol stops at the first character it can't read, so "6a" uses one of two characters and is
      // refused. Text with no number, or one too large for a long, arrives here with used at 0 and
      // is refused as well.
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

// Channels count from 1 but the status byte counts from 0: channel 1 sends B0 and channel 10 sends
// B9.
void Controller(int c, uint8_t number, uint8_t value) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + c - 1), number, value, false);
}

}  // namespace

void InitShownMusicSheets() {
  if (!Ui().MusicSheetShown) return;
  const uint8_t where = Settings().MelodyBarMON;
  // The value 2 passes both tests, so the main window's sheet is set up first and then the
  // monitor's.
  if (where == 0 || where == 2) Raise(&MidiEvents::MusicSheetInitRequested, 0);
  if (where == 1 || where == 2) Raise(&MidiEvents::MusicSheetInitRequested, 1);
}

void RedrawScoresForKey() {
  if (Ui().SongEditorOpen) Raise(&MidiEvents::ScoreRefreshRequested);
  InitShownMusicSheets();
}

void TransposeMidi(int step) {
  int key = 0;
  int32_t playIndex = 0;
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    // The limit depends on the direction: at 12 a step up returns before anything is released or
    // announced, while a step down still works.
    if (step > 0 ? m.Transpose >= 12 : m.Transpose <= -12) return;
    playIndex = m.PlayIndex;  // the tick moves it while a song plays
    // Keeps the tick off the channels while the key moves.
    if (step > 0) m.SeekInProgress = true;
    // The sounding notes are let go while the old key still stands, before Transpose moves.
    ReleaseAllNotes();
    m.Transpose += step;
    key = m.Transpose;
    if (step > 0) m.SeekInProgress = false;
  }
  // From here on the copies taken under the mutex are used, so the listeners run with it free.
  ShowKey(key);
  Raise(&MidiEvents::ChordListTransposeRequested, step);
  Raise(&MidiEvents::ChordTrackingRequested, playIndex, true);
  RedrawScoresForKey();
  AudioPlayerSide& a = AudioSide();
  if (a.SecondTrackOn() && !Settings().n2ndnotrn) {
    // AUDIOTUNE counts hundredths of a key step: key 1 with a tune of 50 gives the player 1.5.
    a.SetPlayerKey(kSecondTrackPlayer, static_cast<float>(key + Settings().AUDIOTUNE / 100.0));
  }
}

void TransposeAudio(int step, bool chords) {
  AudioPlayerSide& a = AudioSide();
  const int key = a.AudioKey();
  if (step > 0 ? key >= 12 : key <= -12) return;
  // The new key is stored before the followers are told, because neither ApplyAudioTranspose nor
  // the pitch event carries a key.
  a.SetAudioKey(key + step);
  ShowKey(key + step);
  if (chords) {
    a.ApplyAudioTranspose();
    Raise(&MidiEvents::ChordListTransposeRequested, step);
  } else {
    Raise(&MidiEvents::YoutubePitchRequested);
  }
}

namespace {

// What the set-up sends of one channel, read under the engine mutex and sent after it.
struct ChannelSetupValues {
  bool pan = false, reverb = false, chorus = false, c85 = false, program = false, mfx = false;
  uint8_t panValue = 0, reverbValue = 0, chorusValue = 0, c85Value = 0, bankMsb = 0, bankLsb = 0;
  uint8_t mfxPreset = 0;
  // Wider than a byte on purpose: SendChannelSetup takes 128 and above as a user sound.
  int32_t programValue = 0;
  std::array<std::pair<uint8_t, uint8_t>, 7> sound{};
};

ChannelSetupValues SetupValuesOf(const ChannelEntry& e) {
  ChannelSetupValues v;
  v.pan = e.PanLock;
  v.reverb = e.ReverbLock;
  v.chorus = e.ChorusLock;
  v.c85 = e.Controller85Lock;
  v.program = e.ProgramLock;
  v.mfx = e.MfxLock;
  v.panValue = e.ChannelPan;
  v.reverbValue = e.ReverbSend;
  v.chorusValue = e.ChorusSend;
  v.c85Value = e.Controller85;
  v.bankMsb = e.BankMsb;
  v.bankLsb = e.BankLsb;
  v.mfxPreset = e.MfxPreset;
  v.programValue = e.ChannelProgram;
  // Pairs of controller number and value, sent in this order.
  v.sound = {{{71, e.Timbre}, {74, e.Cutoff}, {73, e.AttackTime}, {72, e.ReleaseTime},
              {75, e.DecayTime}, {77, e.VibratoDepth}, {76, e.VibratoRate}}};
  return v;
}

// The slot looks up the text in the interface language, and english is shown when there is none.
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

// The product is cut down to a whole number and capped last, after the fade. A fader of 75 on
// volume 100 with master 100 gives 75, and half faded 37.5 becomes 37. A fader of 110 on volume
// 127 gives 139, held to 127.
int ChannelVolumeValue(int c, double fade) {
  const ChannelEntry& e = Channels().ChannelState[c];
  const double v = e.ChannelVolumePercent / 100.0 * e.ChannelVolume * Song().MasterMidiVolume / 100.0 * fade;
  return std::clamp(static_cast<int>(std::floor(v)), 0, 127);
}

bool SetChannelFaderFromBase(int c, double percentOfBase) {
  // With a base of 80, 50 percent sets the fader to 40.
  const double fader = std::nearbyint(Settings().BaseMidiVol / 100.0 * percentOfBase);
  // Checked before the table is indexed and before the level is narrowed to a byte, so a refused
  // call changes and sends nothing.
  if (c < 1 || c > 16 || fader < 0 || fader > 255) return false;
  uint8_t value = 0;
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[size_t(c)].ChannelVolumePercent = static_cast<uint8_t>(fader);
    value = static_cast<uint8_t>(ChannelVolumeValue(c, 1.0));
  }
  SendMidiShort(static_cast<uint8_t>(0xB0 + c - 1), 7, value, false);
  return true;
}

// The state is built on the first call, so it is ready even for code that runs during static
// start-up.
MuteListState& MuteLists() {
  static MuteListState state;
  return state;
}
const ProgramStateReset kMuteListsReset("MuteLists", [] { MuteLists() = MuteListState{}; });

void UnmuteAllChannels() {
  AudioPlayerSide& a = AudioSide();
  // For this kind of song just the two audio volumes go back to 100; the return leaves the channel
  // mutes as they were.
  if (AudioWithSecondTrack()) {
    Settings().AudioVol = 100;
    CurrentSongParamsSlot.Get().SetSecondTrackVolume(100);
    Raise(&MidiEvents::AudioVolSliderSet, 100);
    Raise(&MidiEvents::SecondTrackSliderSet, 100);
    Raise(&MidiEvents::SecondTrackLevelResetRequested, 0);
    a.SetAudioPlayerVolume(a.CurrentMainPlayer(), 100, -1);
    return;
  }
  {
    // Declared before the lock and so destroyed after it: the mutex is released first, then the
    // held events go out. Swapping the two lines would run the listeners under the mutex.
    midi::HeldEvents held;
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) Unmute(c);
  }
  if (a.MultitrackMode()) {
    const int base = Settings().BaseMtkVol;
    for (int c = 1; c <= 16; ++c) {
      // A saved volume of 0 counts as none saved, so the track comes back at the base volume
      // instead of staying silent.
      const int saved = a.SavedTrackVolume(c - 1);
      const int volume = saved != 0 ? saved : base;
      a.SetTrackVolume(c - 1, volume);
      a.SetAudioPlayerVolume(a.MultitrackPlayer(c - 1), volume, -1);
      // A base volume of 0 cannot scale the slider: it shows the volume itself.
      const double slider = base > 0 ? 100.0 / base * volume : volume;
      Raise(&MidiEvents::EditorVolumeSliderSet, c, static_cast<int>(std::nearbyint(slider)));
    }
  }
  Raise(&MidiEvents::MelodyMuteButtonSet, 0);
}

void SoloBassAndDrums() {
  if (AudioSide().MultitrackMode()) return;
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  const auto& s = Channels().ChannelState;
  bool bassAndDrums = true;
  // True when exactly channels 2 and 10 are open. The whole table is compared before the next loop
  // overwrites it. If it matches, channel 10 is muted too; a third press no longer matches and
  // brings the drums back.
  for (int c = 1; c <= 16; ++c) bassAndDrums &= s[c].ChannelMute == (c != 2 && c != 10);
  for (int c = 1; c <= 16; ++c) SetMute(c, c == 10 ? bassAndDrums : c != 2);
}

void SoloDrums() {
  if (AudioSide().MultitrackMode()) return;
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) SetMute(c, c != 10);
}

void SoloChannel4() {
  AudioPlayerSide& a = AudioSide();
  if (a.MultitrackMode()) return;
  if (AudioWithSecondTrack()) {
    int32_t& volume = Settings().AudioVol;
    // A volume of 0 or 1 counts as silent and is replaced by the remembered one. From 70, one
    // press gives 0 and the next gives 70 again.
    if (volume < 2) {
      volume = gRememberedSongVolume;
    } else {
      gRememberedSongVolume = volume;
      volume = 0;
    }
    Raise(&MidiEvents::AudioVolSliderSet, volume);
    a.SetAudioPlayerVolume(a.CurrentMainPlayer(), volume, -1);
    return;
  }
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) SetMute(c, c != 4);
}

void ApplyChannelMuteList(const std::string& list) {
  // Parsed before the multitrack test, so a bad list throws for a multitrack song too, although
  // its items are not used there.
  const std::vector<long> items = ListItems(list);
  AudioPlayerSide& a = AudioSide();
  const bool multitrack = a.MultitrackMode();
  // A multitrack song shows its tracks' volumes: those at 0 are muted.
  std::array<bool, 17> silentTrack{};
  if (multitrack) {
    for (int c = 1; c <= 16; ++c) silentTrack[c] = a.TrackVolume(c - 1) == 0;
  }
  const int melody = Settings().defMelTr;
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) {
    if (multitrack) {
      const bool muted = silentTrack[c];
      Raise(&MidiEvents::ChannelMuteShown, c, muted);
      // Set directly and not through Mute, so no note releases are sent for a multitrack song.
      Channels().ChannelState[c].ChannelMute = muted;
      // In a multitrack song the melody button follows channel 1, otherwise the melody channel
      // from the settings.
      if (c == 1) Raise(&MidiEvents::MelodyMuteButtonSet, muted ? 1 : 0);
    } else {
      const bool muted = Contains(items, c);
      SetMute(c, muted);
      if (c == melody) Raise(&MidiEvents::MelodyMuteButtonSet, muted ? 1 : 0);
    }
  }
}

void ApplyMelodyMute() {
  const MuteListState& s = MuteLists();
  const std::string melody = std::to_string(Settings().defMelTr);
  if (!s.MelodyMute) {
    ApplyChannelMuteList(s.MuteList);
  } else if (!s.MuteList.empty()) {
    // List "7" with melody channel 4 becomes "7,4". A melody channel already in the list does no
    // harm, since the list is just searched for each channel.
    ApplyChannelMuteList(s.MuteList + "," + melody);
  } else {
    ApplyChannelMuteList(melody);
  }
}

void MarkMelodyChannelMuted(const std::string& list) {
  // Whole numbers are compared, so "14" does not count as channel 4. No channel changes here.
  Raise(&MidiEvents::BookedMelodyMuteButtonSet, Contains(ListItems(list), Settings().defMelTr) ? 1 : 0);
}

void SendChannelVolumes() {
  {
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) {
      // A channel with volume 0 gets no message at all, so the device keeps the level it had.
      if (Channels().ChannelState[c].ChannelVolume == 0) continue;
      Controller(c, 7, static_cast<uint8_t>(ChannelVolumeValue(c, 1.0)));
    }
  }
  // The wait comes after the mutex is released, so it does not hold up the tick.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void ApplyVolumeFade(int32_t percent) {
  // Channel 10 belongs to the style player while it plays on its panel.
  const bool styleDrums = StylePlayerRunning() && Ui().DrummerPanelShown;
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) {
    if (Channels().ChannelState[c].ChannelVolume == 0 || (c == 10 && styleDrums)) continue;
    // The fade goes into the sent value alone. The stored levels stay, so a later call with 100
    // brings back the full volume.
    Controller(c, 7, static_cast<uint8_t>(ChannelVolumeValue(c, percent / 100.0)));
  }
}

void SendChannelSetup() {
  const bool synth = Settings().SoundFonts;
  const bool drumEffectsOwn = synth && Settings().drmeffmode != 0;
  std::array<ChannelSetupValues, 17> values;
  {
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) values[c] = SetupValuesOf(Channels().ChannelState[c]);
  }
  for (int c = 1; c <= 16; ++c) {
    const ChannelSetupValues& v = values[c];
    // Reverb and chorus are held back on channel 10 when the synth has its own drum effects; pan,
    // controller 85 and the program still go out.
    const bool effects = !(c == 10 && drumEffectsOwn);
    if (v.pan) Controller(c, 10, v.panValue);
    if (v.reverb && effects) Controller(c, 91, v.reverbValue);
    if (v.chorus && effects) Controller(c, 93, v.chorusValue);
    if (v.c85) Controller(c, 85, v.c85Value);
    if (v.program) {
      if (v.programValue >= 128) {
        // User sounds count from 1: program 128 is sound 1 and 130 is sound 3.
        Sounds().SendUserSound(c, v.programValue - 127);
      } else {
        // The bank goes first, because a MIDI device applies a bank select at the next program
        // change.
        Controller(c, 0, v.bankMsb);
        Controller(c, 32, v.bankLsb);
        SendMidiShort(static_cast<uint8_t>(0xC0 + c - 1), static_cast<uint8_t>(v.programValue & 0x7F), 0,
                      false);
      }
    }
    for (const auto& [number, value] : v.sound) {
      // 64 is the middle of these controllers and means no change, so it is not sent.
      if (value != 64) Controller(c, number, value);
    }
    if (synth && v.mfx) Synth().ApplyChannelMfx(c - 1, v.mfxPreset);
  }
  Raise(&MidiEvents::DrumEditTableApplyRequested);
}

void MidiPanicReopen() {
  {
    std::lock_guard lock(EngineMutex());
    // The note releases must go out before the ports close, or the devices could keep the notes
    // sounding.
    AllNotesOff();
  }
  CloseMidiDevices();
  OpenMidiOutputs();
}

void FillCoverList() {
  std::vector<std::string> styles;
  // The texts are looked up on each call, so a changed language shows the next time the list is
  // filled.
  for (const CoverStyle& s : kCoverStyles) styles.push_back(InterfaceTexts().GetOr(s.slot, s.english));
  Raise(&MidiEvents::CoverListFilled, styles);
}

}  // namespace tb
