#pragma once
// Fakes and a fixture shared by the MIDI engine's tests: a null backend whose recorded
// messages are the oracle, a synth that records into the same log, a recorder, and fakes of
// the engine's other interfaces with the UI state at its defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "platform/midi/midi_out.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {

using Bytes = std::vector<uint8_t>;

// A synth that only hears messages: timed ones as they come, every other member doing nothing.
class MessagesOnlySynth : public SynthOutput {
 public:
  void SendDataAt(int kind, uint8_t s, uint8_t d1, uint8_t d2, int64_t) override { SendData(kind, s, d1, d2); }
  void DropPending() override {}
  void StopEngine(int) override {}
  void InitEngine(const SynthEngineParams&) override {}
  void SetRevSend(int, int) override {}
  void SetFineTuning(int32_t) override {}
};

class FakeSynth : public SynthOutput {
 public:
  explicit FakeSynth(NullMidiBackend* log) : log_(log) {}
  void SendData(int kind, uint8_t s, uint8_t d1, uint8_t d2) override {
    log_->Append({-1, kind, {s, d1, d2}, MidiClockNs()});
  }
  void SendDataAt(int kind, uint8_t s, uint8_t d1, uint8_t d2, int64_t dueNs) override {
    {
      std::lock_guard lock(mutex_);
      dues_.push_back(dueNs);
    }
    SendData(kind, s, d1, d2);
  }
  void DropPending() override { ++drops; }
  std::vector<int64_t> Dues() const {
    std::lock_guard lock(mutex_);
    return dues_;
  }
  std::atomic<int> drops{0};
  void StopEngine(int code) override { calls.push_back("stop " + std::to_string(code)); }
  void InitEngine(const SynthEngineParams& p) override {
    calls.push_back("init " + std::to_string(p.polyphony) + " " + std::to_string(p.volume) +
                    " " + p.soundSet + " " + std::to_string(p.value11));
  }
  void SetRevSend(int r, int c) override {
    calls.push_back("rev " + std::to_string(r) + " " + std::to_string(c));
  }
  void SetFineTuning(int32_t cents) override { calls.push_back("tune " + std::to_string(cents)); }
  std::vector<std::string> calls;

 private:
  NullMidiBackend* log_;
  mutable std::mutex mutex_;
  std::vector<int64_t> dues_;
};

struct RecordedEvent {
  Bytes bytes;
  std::string dataText, text;
};

class FakeRecorder : public MidiRecorder {
 public:
  void RecordMidiEvent(uint8_t s, uint8_t d1, uint8_t d2, const std::string& dataText,
                       const std::string& text, int32_t, bool) override {
    events.push_back({{s, d1, d2}, dataText, text});
  }
  void RecordTempo() override { ++tempos; }
  void RecordTimeSignature() override { ++signatures; }
  std::vector<RecordedEvent> events;
  int tempos = 0, signatures = 0;
};

// The synth engine's calls and the user's sounds: a remap of one program, and a log.
class FakeSounds : public ChannelSounds, public SynthCalls {
 public:
  std::pair<int, int> RemapProgram(int program, int bank, bool drum) override {
    if (!drum && program == remapFrom) return {remapTo, remapBank};
    return {program, bank};
  }
  void SendUserSound(int channel, int n) override { userSounds.push_back({channel, n}); }
  void SendDefaultChannelSounds(int set) override { soundSets.push_back(set); }
  void SetSynthDrumChannel(int channel, int drum) override { drumChannels.push_back({channel, drum}); }
  void SendSoundFontMidi(uint8_t s, uint8_t d1, uint8_t d2) override { soundFont.push_back({s, d1, d2}); }
  void ResetSynthEngine() override { ++synthResets; }
  void SetSynthFineTuning() override { ++fineTunings; }
  void ApplyChannelMfx(int channelIndex, int preset) override { mfx.push_back({channelIndex, preset}); }
  int AutoMfxPreset(int, int) override { return 0; }
  bool ExtraSoundBankLoaded() override { return false; }
  int remapFrom = -1, remapTo = 0, remapBank = 0;
  std::vector<std::pair<int, int>> userSounds, drumChannels, mfx;
  std::vector<int> soundSets;
  std::vector<Bytes> soundFont;
  int synthResets = 0, fineTunings = 0;
};

// The audio player without a song, whose second track a test may switch on.
class FakeAudioSide : public QuietAudioPlayerSide {
 public:
  bool SecondTrackOn() override { return secondTrack; }
  bool MultitrackMode() override { return multitrack; }
  void SeekSecondTrack(int32_t ms) override { trackSeeks.push_back(ms); }
  bool secondTrack = false, multitrack = false;
  std::vector<int32_t> trackSeeks;
};

class FakeSongFacts : public CurrentSongFacts {
 public:
  bool LinkedVideo() override { return linkedVideo; }
  bool MidiSecondTrack() override { return midiSecondTrack; }
  // The tick asks it on the clock thread.
  std::atomic<bool> linkedVideo{false}, midiSecondTrack{false};
};

class PlainTexts : public KaraokeTexts {
 public:
  std::string MaskRightsText(const std::string& text) override { return text; }
};

// An export with nothing to rebuild and no user sounds.
class NoExportServices : public ExportServices {
 public:
  void RebuildLyricEvents() override {}
  void RebuildChordAndTextEvents() override {}
  std::string ChordNameToEnglish(const std::string& name) override { return name; }
  int UserSoundProgram(int, bool) override { return 0; }
};

// The locators, and what the engine tells the main window of the transport.
class FakeTransport : public LocatorCommands {
 public:
  FakeTransport() {
    using midi::MidiEvents;
    QObject::connect(&midi::Events(), &MidiEvents::WaitTextShown, &context,
                     [this](const std::string& text, bool) { waits.push_back(text); });
    QObject::connect(&midi::Events(), &MidiEvents::WaitTextHidden, &context,
                     [this](bool inTextBox) { hides.push_back(inTextBox); });
    QObject::connect(&midi::Events(), &MidiEvents::DeviceMenuItemShown, &context,
                     [this](int item, const std::string& caption, bool visible) {
                       menu.push_back(std::to_string(item) + (visible ? " " + caption : " hidden"));
                     });
    QObject::connect(&midi::Events(), &MidiEvents::DebugTraced, &context,
                     [this](const std::string& line) { lines.push_back(line); });
  }
  int TrackCurrentLocator(int) override { return 0; }
  void GotoLocator(int n, bool) override { gotos.push_back(n); }
  std::string CurrentLocatorName() override { return locatorName; }
  std::string locatorName;
  std::vector<int> gotos;
  std::vector<std::string> waits, menu, lines;
  std::vector<bool> hides;
  QObject context;
};

// The style player's bar lines as the tick reaches them: "restart", "bar" and "wait off".
class FakeStyleBarLines : public StyleBarLines {
 public:
  void RestartPattern(bool barLine) override { Add(barLine ? "bar" : "restart"); }
  void EndSyncWait() override { Add("wait off"); }
  bool MidiSync() const override { return midiSync; }
  int32_t Bpm() const override { return bpm; }
  bool Running() const override { return running; }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void Add(const char* call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
  }
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;

 public:
  std::atomic<bool> midiSync{false};
  std::atomic<int32_t> bpm{120};
  std::atomic<bool> running{false};
};

// The fakes of the engine's interfaces, registered while they live: no recording file, no
// remaps, no locators, no audio song, nothing linked.
struct EngineFakes {
  FakeRecorder recorder;
  FakeSounds sounds;
  FakeTransport transport;
  FakeAudioSide audioSide;
  FakeSongFacts songFacts;
  PlainTexts texts;
  FakeStyleBarLines styleBarLines;

 private:
  InterfaceSlot<MidiRecorder>::Scoped recorderSlot_{MidiRecorderSlot, &recorder};
  InterfaceSlot<SynthCalls>::Scoped synthCallsSlot_{SynthCallsSlot, &sounds};
  InterfaceSlot<ChannelSounds>::Scoped channelSoundsSlot_{ChannelSoundsSlot, &sounds};
  InterfaceSlot<LocatorCommands>::Scoped locatorsSlot_{LocatorCommandsSlot, &transport};
  InterfaceSlot<AudioPlayerSide>::Scoped audioSideSlot_{AudioPlayerSideSlot, &audioSide};
  InterfaceSlot<CurrentSongFacts>::Scoped songFactsSlot_{CurrentSongFactsSlot, &songFacts};
  InterfaceSlot<KaraokeTexts>::Scoped textsSlot_{KaraokeTextsSlot, &texts};
  InterfaceSlot<StyleBarLines>::Scoped styleBarLinesSlot_{StyleBarLinesSlot, &styleBarLines};
};

// Every test starts from the defaults: 3 null ports (all open), the fake synth, the fakes.
class MidiEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().SysExSleep = 0;
    Settings().nrpnnew = false;
    Channels().reset();  // from the default options' base volume
    auto backend = std::make_unique<NullMidiBackend>(3);
    ports = backend.get();
    SetMidiPortBackend(std::move(backend));
    synth = std::make_unique<FakeSynth>(ports);
    SetSynthOutput(synth.get());
  }
  void TearDown() override {
    SetSynthOutput(nullptr);
    SetMidiPortBackend(nullptr);
  }
  // Opens the three ports without the waits and resets of a real open.
  void OpenAllPorts() {
    const ProgramSettings saved = Settings();
    Settings().allowMMout = true;
    Settings().resetGSPrimaDellaSong = false;
    OpenMidiOutputs();
    Settings() = saved;
    DeriveRoutingSettings();
    ports->Clear();
  }
  // The engine sends to MIDI ports (the synth off) with all ports open.
  void UsePorts() {
    OpenAllPorts();
    Settings().SoundFonts = false;
    DeriveRoutingSettings();
  }
  // UsePorts with the mixer's volumes at a base of 75 and a full master volume.
  void UsePortsAtBaseVolume() {
    UsePorts();
    Settings().BaseMidiVol = 75;
    Song().MasterMidiVolume = 100;
  }
  // Messages as "port:bytes" text, e.g. "0:90 3C 40"; the synth shows as "S3:" / "S128:".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& m : ports->Messages()) {
      std::string s = m.port < 0 ? "S" + std::to_string(m.kind) + ":" : std::to_string(m.port) + ":";
      for (size_t i = 0; i < m.bytes.size(); ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", m.bytes[i]);
        s += (i ? " " : "") + std::string(buf);
      }
      out.push_back(s);
    }
    return out;
  }
  void Clear() {
    ports->Clear();
    recorder.events.clear();
  }
  // Puts events into slots 1.. and sets EventCount.
  void SetEvents(const std::vector<SongEvent>& events) {
    for (size_t i = 0; i < events.size(); ++i) Song().SongEventList[i + 1] = events[i];
    Song().EventCount = static_cast<int32_t>(events.size());
  }

  NullMidiBackend* ports = nullptr;
  std::unique_ptr<FakeSynth> synth;
  EngineFakes fakes_;  // registered for the fixture's life
  FakeRecorder& recorder = fakes_.recorder;
  FakeSounds& sounds = fakes_.sounds;
  FakeTransport& transport = fakes_.transport;
  FakeAudioSide& audioSide = fakes_.audioSide;
  FakeSongFacts& songFacts = fakes_.songFacts;
  FakeStyleBarLines& styleBarLines = fakes_.styleBarLines;
};

// True when another thread could take the engine mutex now: a listener or a neighbour that
// runs while the engine holds it would block the tick.
inline bool EngineMutexFree() {
  bool free = false;
  std::thread other([&free] {
    if (EngineMutex().try_lock()) {
      free = true;
      EngineMutex().unlock();
    }
  });
  other.join();
  return free;
}

inline SongEvent Ev(int32_t time, uint8_t s, uint8_t d1 = 0, uint8_t d2 = 0, std::string text = {}) {
  SongEvent e;
  e.EventTime = time;
  e.EventStatus = s;
  e.EventData1 = d1;
  e.EventData2 = d2;
  e.sTesto = std::move(text);
  return e;
}

}  // namespace tb::testing
