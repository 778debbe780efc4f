#pragma once
#include <array>
#include <functional>
#include <future>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audioctl/audio_player.h"
#include "platform/audioctl/player_export.h"
#include "platform/audioctl/waveform_analysis.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/synth/midi_file_render.h"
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
  // The set-up's output device did not open: the control plays on the null clock.
  virtual void OutputMissing() = 0;
  // These come from the event thread or an analysis worker.
  virtual void EndMarkReached(int player) = 0;
  virtual void ReverseRefused(int player, const std::string& text) = 0;
  virtual void AnalysisProgress(int player, int percent) = 0;
  virtual void AnalysisEnded(int player) = 0;
  virtual void TempoDetected(int player, float bpm) = 0;
  // A player's export to WAV: these come from the export's worker.
  virtual void ExportStarted(int player) = 0;
  virtual void ExportProgress(int player, int percent) = 0;
  virtual void ExportFinished(int player) = 0;
};

// A listener that hears none of the events; it overrides those it needs.
class QuietAudioControlEvents : public AudioControlEvents {
 public:
  void PlayerEnded(int) override {}
  void LoadEnded(int) override {}
  void LevelMeter(int, intptr_t, float, float) override {}
  void DeviceMessage(const std::string&) override {}
  void OutputMissing() override {}
  void EndMarkReached(int) override {}
  void ReverseRefused(int, const std::string&) override {}
  void AnalysisProgress(int, int) override {}
  void AnalysisEnded(int) override {}
  void TempoDetected(int, float) override {}
  void ExportStarted(int) override {}
  void ExportProgress(int, int) override {}
  void ExportFinished(int) override {}
};

// Driver kinds as the callers number them. The ASIO kind keeps its name and number for the
// callers and the options file, and is the JACK server here; the exclusive kind is ALSA's
// hardware devices.
enum DriverKind : int { kStandardDriver = 0, kAsioDriver = 1, kExclusiveDriver = 4 };

class AudioControl;

// The device sub-object.
class AudioDevices {
 public:
  explicit AudioDevices(AudioControl& owner) : owner_(owner) {}
  virtual ~AudioDevices() = default;
  virtual int Count();
  virtual int16_t OutputNumber(int16_t device);
  virtual void SetPlayerChannel(int16_t player, int16_t channel);
  virtual int16_t OutputChannels(int16_t device);
  // "Out 1", "Out 2" ... (the drivers name no channels); empty past the device's last.
  virtual std::string ChannelName(int16_t device, int16_t channel);
  virtual bool HasSeparateChannels(int16_t device);
 private:
  AudioControl& owner_;
};

// The exclusive-mode device sub-object: ALSA hardware devices.
class ExclusiveDevices {
 public:
  explicit ExclusiveDevices(AudioControl& owner) : owner_(owner) {}
  virtual ~ExclusiveDevices() = default;
  virtual void Count(int32_t zero, int16_t* count);
  virtual std::string Name(int16_t index, int32_t zero);
  // 0 started, -184 the device is held by another program, another code any failure.
  virtual int32_t Start(int16_t index, int32_t zero, int32_t rate, int32_t channels, int32_t bufferMs,
                        int32_t periodMs);
  virtual void Stop(int16_t index, int32_t zero, int32_t one);
  bool IsStarted(int index) const;
 private:
  AudioControl& owner_;
  std::vector<int> started_;
};

// The level-meter sub-object.
class LevelMeters {
 public:
  explicit LevelMeters(AudioControl& owner) : owner_(owner) {}
  virtual ~LevelMeters() = default;
  virtual void Attach(int16_t player, intptr_t window);  // window 0 detaches
 private:
  AudioControl& owner_;
};

// The SoundFont synth sub-object: FluidSynth on players 13 and 14 (metronome, count-in,
// drummer). Banks are known by handle: SoundFont files, and the program's packed banks
// (sound_bank_package.h), whose SoundFont is kept in memory and handed to FluidSynth from
// there. A player's FluidSynth loads its banks when the player first opens, or ahead on a
// worker when Prepare is asked: a player never opened takes no memory for its banks, and a
// package's SoundFont is unpacked only for the load of a player (its preset names are read
// when the bank is loaded).
class SoundFontSynth {
 public:
  explicit SoundFontSynth(AudioControl& owner) : owner_(owner) {}
  virtual ~SoundFontSynth();
  // 0 when the package does not open with the password or holds no SoundFont as member.
  virtual int32_t LoadBank(const std::string& path, const std::string& password,
                           const std::string& member, int32_t zero);
  virtual int32_t LoadSoundFont(const std::string& path);
  virtual void SetSoundFont(int16_t player, int32_t handle);
  virtual std::string BankVersion(int32_t handle, int32_t two);
  virtual void AttachBank(int16_t player, int32_t handle, int32_t minusOne, int32_t flag);
  // An open player takes its banks at once; another at its next Open.
  virtual void ApplyBanks(int16_t player);
  // Loads the player's banks on a worker, where its next Open finds them.
  void Prepare(int16_t player);
  virtual void DetachBank(int16_t player, int32_t handle);
  virtual void SetBankVolume(int32_t handle, float volume);
  virtual int32_t Open(int16_t player, int32_t rate, int32_t bits, int32_t mono, int32_t sixteen);
  virtual void ClosePlayer(int16_t player);
  // dueNs: the moment of the monotonic clock the message plays at (0: at once).
  virtual void PlayMessage(int16_t player, const uint8_t* message, int32_t length, int32_t one,
                           int64_t dueNs = 0);
  virtual std::string PresetName(int32_t handle, int32_t preset, int32_t bank);
  bool IsOpen(int player) const;

 private:
  struct Slot {
    std::vector<int32_t> list;
    std::unique_ptr<synth::FluidRenderer> renderer;  // made once, at the first need
    std::future<void> starting;                      // its start on a worker
    std::atomic<bool> started{false};                // holds the list's banks: messages reach it
    bool open = false;
  };
  // Where a player's load takes a bank from: a SoundFont file, or a package's member.
  struct BankSource {
    std::string path, password, member;  // no member: a file
  };
  Slot* SlotOf(int player);
  std::vector<BankSource> SourcesOf(const Slot& s, float* volume);
  static std::vector<synth::SoundFontSource> Unpacked(const std::vector<BankSource>& sources);
  static void Settle(Slot& s);
  void Rebuild(int player);
  AudioControl& owner_;
  struct Bank {
    BankSource source;
    // Banks packed from one SoundFont are loaded once: by size and hash of its bytes, and
    // the handle of the first of them.
    size_t size = 0, hash = 0;
    int32_t first = 0;
    std::string version;
    std::shared_ptr<const synth::PresetNames> names;  // a file's read at the first question
  };
  std::map<int32_t, Bank> banks_;
  std::map<std::string, std::shared_ptr<const synth::PresetNames>> fileNames_;  // by file
  std::map<int32_t, float> volumes_;
  int32_t nextHandle_ = 1;
  Slot slots_[2];
};

// The effects sub-object: the auto-wah and the phaser of a deck behind the deck's unit switch.
class DeckEffects {
 public:
  explicit DeckEffects(AudioControl& owner) : owner_(owner) {}
  void SetUnit(int16_t deck, int32_t on);
  // After the deck: a priority, the dry and swept levels (0..1), feedback, sweep rate (Hz),
  // range (octaves), lowest frequency (Hz), and a 1.
  void AutoWahOn(int16_t deck, int32_t priority, float dry, float wet, float feedback, float rate, float range,
                 float frequency, int32_t one);
  void AutoWahOff(int16_t deck);
  int32_t AutoWahState(int16_t deck) const;  // 1 on
  void PhaserOn(int16_t deck, int32_t priority, float dry, float wet, float feedback, float rate, float range,
                float frequency, int32_t one);
  void PhaserOff(int16_t deck);
  int32_t PhaserState(int16_t deck) const;

 private:
  void Switch(int16_t deck, int effect, bool on, const SweepParams* params);
  int32_t StateOf(int16_t deck, int effect) const;
  void Apply(int16_t deck);
  AudioControl& owner_;
  struct State { bool unit = true, autoWah = false, phaser = false; };
  std::map<int, State> states_;
};

// The waveform sub-object: a deck's waveform and tempo from one pass on a worker, with
// AnalysisProgress, TempoDetected and AnalysisEnded.
class Waveforms {
 public:
  explicit Waveforms(AudioControl& owner) : owner_(owner) {}
  // Gives up the deck's running analysis and forgets its last result.
  void BeforeAnalysis(int16_t deck);
  void Analyse(int16_t deck, int32_t zero);
  std::vector<float> Peaks(int16_t deck) const;
  // The waveform of the time range fromMs..toMs for a view `width` columns wide: each column
  // the highest peak (0..1) of the sound it covers, 0 past its end; empty before an analysis
  // of the deck ended.
  std::vector<float> RangePeaks(int16_t deck, int32_t fromMs, int32_t toMs, int width) const;
  float Tempo(int16_t deck) const;
  void StopAll();

 private:
  AudioControl& owner_;
  mutable std::mutex mutex_;
  std::map<int, WaveformResult> results_;
  std::map<int, std::unique_ptr<WaveformAnalysis>> running_;
};

// The audio control: 21 players (3 in safe mode) mixed into the program's one output
// stream, with their devices, effects, meters and events, and the SoundFont synth. Members
// are named for what they do. All members run on the user-interface thread unless noted.
// The sub-objects a control hands out. A test's fake control passes its own; those left null
// are the control's.
struct AudioSubObjects {
  AudioDevices* devices = nullptr;
  ExclusiveDevices* exclusive = nullptr;
  LevelMeters* meters = nullptr;
  SoundFontSynth* soundFonts = nullptr;
};

class AudioControl {
 public:
  static constexpr int kMaxPlayers = 21;
  static constexpr int kLoadFailed = 1;
  static constexpr int32_t kNoDeviceError = 1;  // LastError once the output device failed to open

  explicit AudioControl(audio::AudioStream* stream = nullptr, const AudioSubObjects& given = {});
  virtual ~AudioControl();
  AudioControl(const AudioControl&) = delete;
  AudioControl& operator=(const AudioControl&) = delete;

  // Returns once no report is still calling the listener it replaces: that one may go then.
  void SetEvents(AudioControlEvents* events);
  // Tests and machines without sound: the control never opens a device.
  void ForceNullOutput(bool on) { forceNull_ = on; }
  audio::AudioStream& Stream() { return *stream_; }
  bool OnNullOutput();

  // Set-up and devices. Initialise returns before the output device is open: the control's
  // event thread opens it, and OutputMissing follows when it does not open.
  virtual void PrepareDevices(int16_t players, intptr_t window, int16_t out1, int16_t out1b,
                              int16_t out2, int16_t out1c);
  virtual void Initialise(int16_t players, intptr_t window, int16_t out1, int16_t out1b,
                          int16_t out2, int16_t out1c);
  virtual void CloseAll();
  virtual void SetBufferSetting(int32_t value);
  virtual void SetDriverKind(int32_t kind);
  AudioDevices& Devices() { return *devices_; }
  virtual int32_t DriverKindOf(int16_t device);
  virtual void RoutePlayer(int16_t player, int16_t device);
  virtual int16_t DeviceCount();
  virtual std::string DeviceName(int16_t device);
  LevelMeters& Meters() { return *meters_; }
  ExclusiveDevices& Exclusive() { return *exclusive_; }
  virtual void SetLatency(int16_t ms);
  virtual int16_t Latency();
  // The output latency the sound server reports for the open device, ms; -1 when none is
  // open or the server tells none.
  virtual int32_t OutputLatencyMs();
  int32_t LastError() const { return lastError_.load(); }
  std::string Version() const { return "TamboroAudio 1.0"; }
  SoundFontSynth& SoundFonts() { return *soundFonts_; }

  // Files.
  virtual int32_t Load(int16_t player, const std::string& path);
  virtual int32_t LoadFast(int16_t player, const std::string& path);
  virtual int32_t LoadRouted(int16_t player, const std::string& path, int32_t fast);  // mono
  // Returns at once with 0; the file opens on the player's worker and LoadEnded follows.
  // The length and the rate wait for that open.
  virtual int32_t LoadInBackground(int16_t player, const std::string& path);
  virtual int32_t LoadZipEntry(int16_t player, const std::string& zip, const std::string& password,
                               const std::string& entry, int32_t zero);
  virtual int32_t LoadZipEntryFast(int16_t player, const std::string& zip, const std::string& password,
                                   const std::string& entry, int32_t zero);
  virtual int32_t OpenStream(int16_t player, const std::string& url);
  virtual void ClosePlayer(int16_t player);
  virtual int32_t Length(int16_t player);
  virtual int32_t SampleRate(int16_t player);
  virtual void SetFrequency(int16_t player, int32_t hz);

  // Transport.
  virtual void Play(int16_t player);
  virtual void PlayLooped(int16_t player);
  virtual void Pause(int16_t player);
  virtual void Resume(int16_t player);
  virtual void Stop(int16_t player);
  virtual void Seek(int16_t player, int32_t ms);
  virtual int32_t Status(int16_t player);
  virtual int32_t Position(int16_t player);
  virtual std::string PositionText(int16_t player, int32_t zero, int32_t one);
  virtual int32_t PositionPercent(int16_t player);
  virtual void FastForward(int16_t player);
  virtual void Rewind(int16_t player);
  virtual void SetSeekStep(int16_t player, float ms);
  virtual void FindLeadingSilence(int16_t player, int32_t limitMs, int32_t zero, int32_t* endMs,
                                  int32_t* ignored);

  // Tempo and key.
  virtual void SetTempo(int16_t player, float percent);
  virtual void SetRate(int16_t player, float percent);
  virtual float TempoReading(int16_t player);
  virtual void SetPitch(int16_t player, float semitones);
  virtual void SetSemitones(int16_t player, int16_t semitones);
  virtual int16_t KeyShift(int16_t player);

  // Levels.
  virtual void SetVolume(int16_t player, float level, int32_t zero);
  virtual void SetVolumeSafeMode(int16_t player, float level, int32_t zero);
  virtual float VolumeOf(int16_t player, int32_t zero);
  virtual void SetGain(int16_t player, float value, int32_t zero);
  virtual void SetGainSwitch(int16_t player, int32_t on);
  // The gain the player applies, percent (100 unity: also while its gain switch is off).
  virtual void GainOf(int16_t player, float* gain, int32_t zero);
  virtual float BalanceOf(int16_t player);
  virtual void SetBalance(int16_t player, float value);
  virtual void SetAutoFade(int16_t player, int32_t direction, int32_t ms, int32_t, int32_t);
  virtual void SetStartFade(int16_t player, int32_t ms);
  // The fade a stop of a playing player runs, in seconds: the automatic fade-out by another
  // name; 0 stops at once.
  virtual float FadeValue(int16_t player, int32_t zero);
  virtual void SetFadeValue(int16_t player, float seconds, int32_t zero);

  // Effects.
  virtual void SwitchEffect(int16_t player, int32_t effect, int32_t enable);
  virtual void SetEffectParams(int16_t player, int32_t effect, const void* record);
  virtual bool EffectOn(int16_t player, int32_t effect);
  // Fills the record of the effect's type that `record` points to.
  virtual void EffectParams(int16_t player, int32_t effect, void* record);
  virtual void VocalRemoverOn(int16_t player, float level, int32_t, int32_t);
  virtual void VocalRemoverOff(int16_t player);
  virtual void AddEqBand(int16_t player, float frequency, float width, float gain);
  virtual void RemoveEqBand(int16_t player, float frequency);
  virtual void SetEqBandGain(int16_t player, float frequency, float gain);
  // 0 when the deck turns; a refusal (the copy would pass its bound) gives 1 and ReverseRefused.
  virtual int32_t SetReverse(int16_t player, int32_t on);
  virtual int32_t ReverseState(int16_t player);
  DeckEffects& Effects() { return deckEffects_; }
  Waveforms& Waveform() { return waveforms_; }

  // End marks (EndMarkReached when one is passed) and the fader after the level.
  virtual void ClearEndMarks(int16_t player, int32_t zero);
  virtual void SetEndMark(int16_t player, int32_t zero, int32_t ms);
  virtual void SetFaderLevel(int16_t player, float level, int32_t zero);
  virtual void SlideFader(int16_t player, int32_t ms, float to, int32_t zero, int32_t one, int32_t alsoOne);

  // A tag of the player's file: 1 the interpreter, 8 the author; empty for another field.
  virtual std::string TagText(int16_t player, int32_t field);
  // The player plays an audio editor's sound (interleaved stereo at the engine rate).
  virtual int32_t LoadEditorSound(int16_t player, SharedSound sound);

  // Offline rendering through the same graph: `ms` of whatever plays, into a WAV file.
  // start runs once the file output is open and before the first block (the caller starts
  // its players there, so nothing plays on the clock before); progress(percent) follows
  // every block. The output comes back as it was.
  bool RenderToFile(const std::string& path, int64_t ms, const std::function<void()>& start = {},
                    const std::function<void(int)>& progress = {});

  // The player's file as it sounds (key, tempo, level, gain, balance, effects) into a 44.1 kHz
  // stereo WAV, faster than real time. Returns 0 at once, then ExportStarted, ExportProgress
  // and ExportFinished follow; the target exists after a complete export only. kLoadFailed
  // for a player without a file or when the file no longer opens, kExportBusy while an
  // export runs.
  // A player loaded with a Standard MIDI File (player 14, the MIDI render's) exports it
  // rendered offline through the synth with the SoundFonts and the live levels set here (none:
  // the default SoundFont, levels untouched).
  static constexpr int32_t kExportBusy = 2;
  virtual int32_t ExportToWav(int16_t player, const std::string& path, int32_t zero, int32_t minusOne);
  void SetRenderSoundFonts(std::vector<std::string> soundFonts) { renderFonts_ = std::move(soundFonts); }
  void SetRenderLevels(const synth::MidiRenderLevels& levels) { renderLevels_ = levels; }
  bool ExportBusy() const { return export_.Busy(); }
  bool ExportSucceeded() const { return export_.LastSucceeded(); }
  // Ends a running export and waits for its end.
  void CancelExport() { export_.Cancel(); }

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

 protected:
  // Opens the output on `device`; false when it fell back to the null clock. Runs on the
  // event thread at the set-up, else on the caller's.
  virtual bool OpenOutput(int device);

 private:
  friend class AudioDevices;
  friend class ExclusiveDevices;
  friend class SoundFontSynth;
  friend class DeckEffects;
  friend class Waveforms;
  bool Valid(int player) const { return player >= 0 && player < playerCount_; }
  // Returns once the set-up's open of the output has ended.
  void AwaitOutput();
  // Opens the output on `device` first when one is given.
  void StartEvents(std::optional<int> device);
  void StopEvents();
  void EventLoop();
  // Calls report(listener) under the listener's lock, when there is one: SetEvents waits for
  // the call, which may be on any thread.
  template <typename Report>
  void Tell(Report report) {
    std::lock_guard lock(eventsLock_);
    if (events_) report(*events_);
  }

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
  bool forceNull_ = false;
  int outputDevice_ = 0;
  // Recursive: a listener may make a report of its own on the thread that tells it one.
  std::recursive_mutex eventsLock_;
  AudioControlEvents* events_ = nullptr;
  std::thread eventThread_;
  std::atomic<bool> eventStop_{false};
  std::atomic<int32_t> lastError_{0};
  std::mutex outputLock_;
  std::condition_variable outputKnown_;
  bool outputPending_ = false;
  AudioDevices ownDevices_{*this};
  ExclusiveDevices ownExclusive_{*this};
  LevelMeters ownMeters_{*this};
  SoundFontSynth ownSoundFonts_{*this};
  DeckEffects deckEffects_{*this};
  Waveforms waveforms_{*this};
  PlayerExport export_;
  std::array<std::string, kMaxPlayers> midiFiles_;  // a player's MIDI file to render
  std::vector<std::string> renderFonts_;
  synth::MidiRenderLevels renderLevels_;
  AudioDevices* devices_;
  ExclusiveDevices* exclusive_;
  LevelMeters* meters_;
  SoundFontSynth* soundFonts_;
};

// Lists the outputs the players start on (JACK's for ASIO) on a thread of its own, for the
// set-up that follows within the second: the sound server answers in its own time, and the
// set-up then asks it nothing.
void ListPlayersDevicesAhead(bool asio);

}  // namespace tb::audioctl
