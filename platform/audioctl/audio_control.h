#pragma once
#include <array>
#include <functional>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audioctl/audio_player.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/synth/soundfont_presets.h"

namespace tb::audioctl {

// What the audio control reports. Called on the control's event thread (never the audio
// callback): a window posts the work to the user-interface thread.
class AudioControlEvents {
 public:
  virtual ~AudioControlEvents() = default;
  virtual void PlayerEnded(int player) = 0;
  // A load into the player ended, whether it opened or not.
  virtual void LoadEnded(int player) = 0;
  // Peak levels (0..1) of a player whose meter is attached to `window`, every 50 ms.
  virtual void LevelMeter(int player, intptr_t window, float left, float right) = 0;
  // The output device failed or is missing; the control goes on with the null clock.
  virtual void DeviceMessage(const std::string& text) = 0;
};

// Driver kinds as the callers number them.
enum DriverKind : int { kStandardDriver = 0, kAsioDriver = 1, kExclusiveDriver = 4 };

class AudioControl;

// The device sub-object (318).
class AudioDevices {
 public:
  explicit AudioDevices(AudioControl& owner) : owner_(owner) {}
  virtual ~AudioDevices() = default;
  virtual int Count();                                  // 1
  virtual void ResetDevice(int16_t device, int32_t, int32_t, int16_t);  // 3
  virtual void OpenChannels(int16_t device);            // 4
  virtual int16_t OutputNumber(int16_t device);         // 14
  virtual void SetPlayerChannel(int16_t player, int16_t channel);  // 16
  virtual int16_t OutputChannels(int16_t device);       // 6
  // "Out 1", "Out 2" ... (the drivers name no channels); empty past the device's last.
  virtual std::string ChannelName(int16_t device, int16_t channel);  // 7
  virtual bool HasSeparateChannels(int16_t device);     // 18
 private:
  AudioControl& owner_;
};

// The exclusive-mode device sub-object (394): ALSA hardware devices.
class ExclusiveDevices {
 public:
  explicit ExclusiveDevices(AudioControl& owner) : owner_(owner) {}
  virtual ~ExclusiveDevices() = default;
  virtual void Count(int32_t zero, int16_t* count);     // 1
  virtual std::string Name(int16_t index, int32_t zero);  // 2
  // 4: 0 started, -184 the device is held by another program, another code any failure.
  virtual int32_t Start(int16_t index, int32_t zero, int32_t rate, int32_t channels, int32_t bufferMs,
                        int32_t periodMs);
  virtual void Stop(int16_t index, int32_t zero, int32_t one);  // 5
  bool IsStarted(int index) const;
 private:
  AudioControl& owner_;
  std::vector<int> started_;
};

// The level-meter sub-object (79).
class LevelMeters {
 public:
  explicit LevelMeters(AudioControl& owner) : owner_(owner) {}
  virtual ~LevelMeters() = default;
  virtual void Attach(int16_t player, intptr_t window);  // 1; window 0 detaches
 private:
  AudioControl& owner_;
};

// The SoundFont synth sub-object (383): FluidSynth on players 13 and 14 (metronome, count-in,
// drummer). Banks are SoundFont files known by handle; the program's packed banks, which
// only the old control could open, stand for the default SoundFont.
class SoundFontSynth {
 public:
  explicit SoundFontSynth(AudioControl& owner) : owner_(owner) {}
  virtual ~SoundFontSynth();
  virtual int32_t LoadBank(const std::string& path, const std::string& password,
                           const std::string& member, int32_t zero);   // 99
  virtual int32_t LoadSoundFont(const std::string& path);              // 14
  virtual void SetSoundFont(int16_t player, int32_t handle);           // 59
  virtual void UserSoundFontLoaded(const std::string& path);           // 12
  virtual std::string BankVersion(int32_t handle, int32_t two);        // 17
  virtual void AttachBank(int16_t player, int32_t handle, int32_t minusOne, int32_t flag);  // 21
  virtual void ApplyBanks(int16_t player);                             // 97
  virtual void DetachBank(int16_t player, int32_t handle);             // 23
  virtual void SetBankVolume(int32_t handle, float volume);            // 19
  virtual int32_t Open(int16_t player, int32_t rate, int32_t bits, int32_t mono, int32_t sixteen);  // 3
  virtual void ClosePlayer(int16_t player);                            // 64
  virtual void ReleaseBank(int32_t handle);                            // 15
  virtual void PlayMessage(int16_t player, const uint8_t* message, int32_t length, int32_t one);  // 96
  virtual std::string PresetName(int32_t handle, int32_t preset, int32_t bank);  // 16
  bool IsOpen(int player) const;

 private:
  struct Slot {
    std::vector<int32_t> list;
    std::unique_ptr<synth::FluidRenderer> renderer;
    bool open = false;
  };
  Slot* SlotOf(int player);
  void Rebuild(int player);
  AudioControl& owner_;
  std::map<int32_t, std::string> banks_;
  std::map<std::string, synth::PresetNames> presetNames_;  // by file
  std::map<int32_t, float> volumes_;
  int32_t nextHandle_ = 1;
  Slot slots_[2];
};

// The VST host sub-object (229): Windows plug-ins cannot load here, so every load fails.
class VstHost {
 public:
  virtual ~VstHost() = default;
  virtual void CloseInstrument(int16_t player) { (void)player; }                   // 21
  virtual int32_t LoadInstrument(int16_t, const std::string&, int32_t, int32_t) { return 0; }  // 20
  virtual void Activate(int16_t, int32_t, int32_t, int32_t) {}                      // 5
  virtual void SetChannelValue(int16_t, int32_t, int32_t, int32_t, int32_t) {}      // 23
  virtual void ShortMessage(int16_t, uint8_t, uint8_t, uint8_t) {}                  // 24
  static bool Available() { return false; }
};

// The audio control: 21 players (3 in safe mode) mixed into the program's one output
// stream, with their devices, effects, meters and events, the SoundFont synth and the VST
// host. Members are named for what they do; the number beside each is the dispatch number
// the callers know it by. All members run on the user-interface thread unless noted.
class AudioControl {
 public:
  static constexpr int kMaxPlayers = 21;
  static constexpr int kLoadFailed = 1;
  static constexpr int32_t kNoDeviceError = 1;  // LastError after the output device failed to open

  explicit AudioControl(audio::AudioStream* stream = nullptr);
  virtual ~AudioControl();
  AudioControl(const AudioControl&) = delete;
  AudioControl& operator=(const AudioControl&) = delete;

  void SetEvents(AudioControlEvents* events) { events_.store(events); }
  // Tests and machines without sound: the control never opens a device.
  void ForceNullOutput(bool on) { forceNull_ = on; }
  audio::AudioStream& Stream() { return *stream_; }
  bool OnNullOutput() const;

  // Set-up and devices.
  virtual void PrepareDevices(int16_t players, intptr_t window, int16_t out1, int16_t out1b,
                              int16_t out2, int16_t out1c);                     // 129
  virtual void Initialise(int16_t players, intptr_t window, int16_t out1, int16_t out1b,
                          int16_t out2, int16_t out1c);                         // 5
  virtual void CloseAll();                                                      // 130
  virtual void SetBufferSetting(int32_t value);                                 // 119
  virtual void SetDriverKind(int32_t kind);                                     // 319
  virtual AudioDevices& Devices() { return deviceObject_; }                         // 318
  virtual int32_t DriverKindOf(int16_t device);                                 // 320
  virtual void RoutePlayer(int16_t player, int16_t device);                     // 302
  virtual int16_t DeviceCount();                                                // 40
  virtual std::string DeviceName(int16_t device);                               // 41
  virtual LevelMeters& Meters() { return meters_; }                             // 79
  virtual ExclusiveDevices& Exclusive() { return exclusive_; }                  // 394
  virtual void FinishDeviceSetup(int32_t zero);                                 // 86
  virtual void SetLatency(int16_t ms);                                          // 384
  virtual int16_t Latency();                                                    // 384 (get)
  // The output latency the sound server reports for the open device, ms; -1 when none is
  // open or the server tells none.
  virtual int32_t OutputLatencyMs();
  virtual int32_t LastError() { return lastError_; }                            // 104
  virtual std::string Version() { return "TamboroAudio 1.0"; }                  // 166
  virtual SoundFontSynth& SoundFonts() { return soundFonts_; }                  // 383
  virtual VstHost& Vst() { return vst_; }                                       // 229
  virtual int32_t PlayerKind(int16_t player);                                   // 110 (35 = VST open)

  // Files.
  virtual int32_t Load(int16_t player, const std::string& path);                // 7
  virtual int32_t LoadFast(int16_t player, const std::string& path);            // 70
  virtual int32_t LoadRouted(int16_t player, const std::string& path, int32_t fast);  // 158 (mono)
  // Returns at once with 0; the file opens on the player's worker and LoadEnded follows.
  // The length and the rate wait for that open.
  virtual int32_t LoadInBackground(int16_t player, const std::string& path);   // 131
  virtual int32_t LoadZipEntry(int16_t player, const std::string& zip, const std::string& password,
                               const std::string& entry, int32_t zero);         // 458
  virtual int32_t LoadZipEntryFast(int16_t player, const std::string& zip, const std::string& password,
                                   const std::string& entry, int32_t zero);     // 459
  virtual int32_t OpenStream(int16_t player, const std::string& url);           // 141
  virtual void ClosePlayer(int16_t player);                                     // 103
  virtual int32_t Length(int16_t player);                                       // 53, 354
  virtual int32_t SampleRate(int16_t player);                                   // 307
  virtual void SetFrequency(int16_t player, int32_t hz);                        // 306

  // Transport.
  virtual void Play(int16_t player);                                            // 8
  virtual void PlayLooped(int16_t player);                                      // 135
  virtual void Pause(int16_t player);                                           // 27
  virtual void Resume(int16_t player);                                          // 28
  virtual void Stop(int16_t player);                                            // 26
  virtual void Seek(int16_t player, int32_t ms);                                // 29
  virtual int32_t Status(int16_t player);                                       // 30
  virtual int32_t Position(int16_t player);                                     // 24
  virtual std::string PositionText(int16_t player, int32_t zero, int32_t one);  // 25
  virtual int32_t PositionPercent(int16_t player);                              // 59
  virtual void FastForward(int16_t player);                                     // 36
  virtual void Rewind(int16_t player);                                          // 37
  virtual void SetSeekStep(int16_t player, float ms);                           // 151
  virtual void FindLeadingSilence(int16_t player, int32_t limitMs, int32_t zero, int32_t* endMs,
                                  int32_t* ignored);                            // 284

  // Tempo and key.
  virtual void SetTempo(int16_t player, float percent);                         // 73
  virtual void SetRate(int16_t player, float percent);                          // 74
  virtual float TempoReading(int16_t player);                                   // 180
  virtual void SetPitch(int16_t player, float semitones);                       // 282
  virtual void SetSemitones(int16_t player, int16_t semitones);                 // 75

  // Levels.
  virtual void SetVolume(int16_t player, float level, int32_t zero);            // 298
  virtual void SetVolumeSafeMode(int16_t player, float level, int32_t zero);    // 408
  virtual float VolumeOf(int16_t player, int32_t zero);                         // 297
  virtual void SetGain(int16_t player, float value, int32_t zero);              // 195
  virtual void SetGainSwitch(int16_t player, int32_t on);                       // 193
  virtual float BalanceOf(int16_t player);                                      // 299
  virtual void SetBalance(int16_t player, float value);                         // 300
  virtual void SetAutoFade(int16_t player, int32_t direction, int32_t ms, int32_t, int32_t);  // 398
  virtual void SetStartFade(int16_t player, int32_t ms);                        // 369
  // The fade a stop of a playing player runs, in seconds: the automatic fade-out by another
  // name; 0 stops at once.
  virtual float FadeValue(int16_t player, int32_t zero);                        // 421
  virtual void SetFadeValue(int16_t player, float seconds, int32_t zero);       // 422

  // Effects.
  virtual void SwitchEffect(int16_t player, int32_t effect, int32_t enable);    // 125
  virtual void SetEffectParams(int16_t player, int32_t effect, const void* record);  // 127
  virtual void VocalRemoverOn(int16_t player, float level, int32_t, int32_t);   // 375
  virtual void VocalRemoverOff(int16_t player);                                 // 376
  virtual void AddEqBand(int16_t player, float frequency, float width, float gain);  // 198
  virtual void RemoveEqBand(int16_t player, float frequency);                   // 225

  // Offline rendering through the same graph: `ms` of whatever plays, into a WAV file.
  // start runs once the file output is open and before the first block (the caller starts
  // its players there, so nothing plays on the clock before); progress(percent) follows
  // every block. The output comes back as it was.
  bool RenderToFile(const std::string& path, int64_t ms, const std::function<void()>& start = {},
                    const std::function<void(int)>& progress = {});

  // For the level-meter sub-object and tests.
  AudioPlayer* Player(int player);
  int PlayerCount() const { return playerCount_; }
  int DriverKind() const { return driverKind_; }
  int PlayerDevice(int player) const;
  intptr_t MeterWindow(int player) const;
  int AsioChannel(int player) const;
  bool GainSwitch(int player) const;
  void AttachMeter(int player, intptr_t window);
  std::vector<audio::OutputDevice> CurrentDevices() const;
  audio::OutputKind CurrentOutputKind() const;

 private:
  friend class AudioDevices;
  friend class ExclusiveDevices;
  friend class SoundFontSynth;
  bool Valid(int player) const { return player >= 0 && player < playerCount_; }
  void OpenOutput(int device);
  void StartEvents();
  void StopEvents();
  void EventLoop();

  audio::AudioStream* stream_;
  std::array<std::unique_ptr<AudioPlayer>, kMaxPlayers> players_;
  int playerCount_ = 0;
  std::array<int, kMaxPlayers> playerDevices_{};
  std::array<std::atomic<intptr_t>, kMaxPlayers> meterWindows_{};
  std::array<int, kMaxPlayers> asioChannels_{};
  std::array<bool, kMaxPlayers> gainSwitch_{};
  std::array<float, kMaxPlayers> seekStep_{};
  std::array<float, kMaxPlayers> gainValue_{};
  int driverKind_ = kStandardDriver;
  int bufferSetting_ = 200;
  int16_t latency_ = 100;
  int32_t lastError_ = 0;
  bool forceNull_ = false;
  int outputDevice_ = 0;
  std::atomic<AudioControlEvents*> events_{nullptr};
  std::thread eventThread_;
  std::atomic<bool> eventStop_{false};
  AudioDevices deviceObject_{*this};
  ExclusiveDevices exclusive_{*this};
  LevelMeters meters_{*this};
  SoundFontSynth soundFonts_{*this};
  VstHost vst_;
};

}  // namespace tb::audioctl
