#pragma once
// Fakes and a fixture shared by the MIDI engine's tests: a null backend whose recorded
// messages are the oracle, a synth that records into the same log, and a recorder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui_state.h"
#include "midi/engine_links.h"
#include "midi/lyric_chord_state.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "platform/midi/midi_out.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {

using Bytes = std::vector<uint8_t>;

class FakeSynth : public SynthOutput {
 public:
  explicit FakeSynth(NullMidiBackend* log) : log_(log) {}
  void SendData(int kind, uint8_t s, uint8_t d1, uint8_t d2) override {
    log_->Append({-1, kind, {s, d1, d2}, MidiClockNs()});
  }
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
};

struct RecordedEvent {
  Bytes bytes;
  std::string dataText, text;
};

class FakeRecorder : public MidiRecorderLink {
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

class FakeSounds : public SoundLink {
 public:
  std::pair<int, int> RemapProgram(int program, int bank, bool drum) override {
    if (!drum && program == remapFrom) return {remapTo, remapBank};
    return {program, bank};
  }
  void SendUserSound(int channel, int n) override { userSounds.push_back({channel, n}); }
  void SetSynthDrumChannel(int channel, int drum) override { drumChannels.push_back({channel, drum}); }
  void SendSoundFontMidi(uint8_t s, uint8_t d1, uint8_t d2) override { soundFont.push_back({s, d1, d2}); }
  void ResetSynthEngine() override { ++synthResets; }
  int remapFrom = -1, remapTo = 0, remapBank = 0;
  std::vector<std::pair<int, int>> userSounds, drumChannels;
  std::vector<Bytes> soundFont;
  int synthResets = 0;
};

class FakeStyle : public StyleLink {
 public:
  bool StylePlayerRunning() override { return running; }
  bool StylePanelShown() override { return panel; }
  bool running = false, panel = false;
};

class FakeTransport : public TransportLink {
 public:
  bool CrossfadeRunning() override { return crossfade; }
  int CountInBars() override { return countInBars; }
  int MetronomeButtonValue() override { return metronomeButton; }
  void GotoLocator(int n, bool) override { gotos.push_back(n); }
  void SeekSong(int32_t target, bool, bool) override {
    seeks.push_back(target);
    Song().SongPosition = target;
  }
  void ShowWaitText(const std::string& text, bool) override { waits.push_back(text); }
  bool EscapeHeld() override { return escape; }
  void ShowDeviceMenuItem(int item, const std::string& caption, bool visible) override {
    menu.push_back(std::to_string(item) + (visible ? " " + caption : " hidden"));
  }
  std::string KeySignatureName(int mode, int sharps) override {
    return std::to_string(mode) + "/" + std::to_string(sharps);
  }
  bool crossfade = false, escape = false;
  int countInBars = 0, metronomeButton = 0;
  std::vector<int> gotos;
  std::vector<int32_t> seeks;
  std::vector<std::string> waits, menu;
};

// Every test starts from the defaults: 3 null ports (all open), the fake synth, the fakes.
class MidiEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().SysExSleep = 0;
    Ui().reset();
    Song().reset();
    Channels().reset();
    SongTextData().reset();
    Lyrics().reset();
    Chords().reset();
    RunFlags().MidiRecordingOn = false;
    RunFlags().SilentRecording = false;
    RunFlags().VideoCaptureRunning = false;
    auto backend = std::make_unique<NullMidiBackend>(3);
    ports = backend.get();
    SetMidiPortBackend(std::move(backend));
    synth = std::make_unique<FakeSynth>(ports);
    SetSynthOutput(synth.get());
    SetMidiRecorderLink(&recorder);
    SetSoundLink(&sounds);
    SetStyleLink(&style);
    SetTransportLink(&transport);
  }
  void TearDown() override {
    SetSynthOutput(nullptr);
    SetMidiRecorderLink(nullptr);
    SetSoundLink(nullptr);
    SetStyleLink(nullptr);
    SetTransportLink(nullptr);
    SetMidiPortBackend(nullptr);
  }
  // Opens the three ports without the waits and resets of a real open.
  void OpenAllPorts() {
    const ProgramSettings saved = Settings();
    Settings().allowMMout = true;
    Settings().resetGSPrimaDellaSong = false;
    OpenMidiOutputs();
    Settings() = saved;
    ports->Clear();
  }
  // The engine sends to MIDI ports (the synth off) with all ports open.
  void UsePorts() {
    OpenAllPorts();
    Settings().SoundFonts = false;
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
  FakeRecorder recorder;
  FakeSounds sounds;
  FakeStyle style;
  FakeTransport transport;
};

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
