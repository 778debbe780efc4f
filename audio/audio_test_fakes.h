/*
 * Overrides the audio control and the synth library so that most calls are written to a CallLog as
 * text and answered from public fields the test sets beforehand. RecordingControl gives its four
 * sub-object fakes a reference to its own log, so calls on the control and on its sub-objects
 * stand in one sequence whose order can be checked. RecordingTse keeps a separate log, so the
 * order of its calls against those of the control is not recorded. Some queries, such as Count,
 * BalanceOf and DeviceName, leave no entry and so do not disturb a comparison of the whole log.
 */
#pragma once
// Recording stand-ins for the audio control and the synth library: the tests read the
// calls they were given, in order, as short texts "Member(arguments)" (a sub-object's
// members as "SoundFonts.Open(...)").
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audioctl/audio_control.h"
#include "platform/synth/tse_library.h"
#include "testing/call_log.h"

namespace tb::testing {

class FakeDevices : public audioctl::AudioDevices {
 public:
  FakeDevices(audioctl::AudioControl& owner, CallLog& log) : AudioDevices(owner), log_(log) {}
  int Count() override { return count; }
  // Unlike Count, this query is logged; the answer is the same for every device number.
  int16_t OutputNumber(int16_t d) override {
    log_.Add("Devices.OutputNumber", d);
    return output;
  }
  void SetPlayerChannel(int16_t p, int16_t ch) override { log_.Add("Devices.SetPlayerChannel", p, ch); }
  bool HasSeparateChannels(int16_t d) override { return d == separateDevice; }
  int count = 2;
  // With -1 no device from 0 upwards reports separate channels.
  int separateDevice = -1;
  int16_t output = 6;

 private:
  CallLog& log_;
};

// The codes vector sets both the number of devices and the result of each start: with {0, -184,
// -7} Count gives 3 and Start(1) returns -184.
class FakeExclusive : public audioctl::ExclusiveDevices {
 public:
  FakeExclusive(audioctl::AudioControl& owner, CallLog& log) : ExclusiveDevices(owner), log_(log) {}
  // Leaves no log entry; the number of calls and the thread of the latest one are kept in fields
  // instead.
  void Count(int32_t, int16_t* n) override {
    ++counts;
    countedOn = std::this_thread::get_id();
    *n = int16_t(codes.size());
  }
  std::string Name(int16_t i, int32_t) override { return "hw" + std::to_string(i); }
  // The unnamed second argument is left out of the entry. The call is logged before the code is
  // looked up, so a failing start shows too; i must be below codes.size(), as the index is not
  // checked.
  int32_t Start(int16_t i, int32_t, int32_t rate, int32_t ch, int32_t buf, int32_t period) override {
    log_.Add("Exclusive.Start", i, rate, ch, buf, period);
    return codes[i];
  }
  void Stop(int16_t i, int32_t a, int32_t b) override { log_.Add("Exclusive.Stop", i, a, b); }
  std::vector<int32_t> codes;
  int counts = 0;
  std::thread::id countedOn;

 private:
  CallLog& log_;
};

class FakeMeters : public audioctl::LevelMeters {
 public:
  FakeMeters(audioctl::AudioControl& owner, CallLog& log) : LevelMeters(owner), log_(log) {}
  void Attach(int16_t p, intptr_t w) override { log_.Add("Meters.Attach", p, w); }

 private:
  CallLog& log_;
};

class FakeSoundFonts : public audioctl::SoundFontSynth {
 public:
  FakeSoundFonts(audioctl::AudioControl& owner, CallLog& log) : SoundFontSynth(owner), log_(log) {}
  // Logs only the file name, so entries do not depend on the folder: "a/b/x.bin" gives "x.bin".
  // Without a slash rfind returns npos, npos + 1 wraps to 0 and the whole path is kept.
  int32_t LoadBank(const std::string& path, const std::string&, const std::string& member, int32_t) override {
    log_.Add("SoundFonts.LoadBank", path.substr(path.rfind('/') + 1), member);
    // This one member gets the fixed extraHandle and does not advance the counter, so tests can
    // tell its handle from the others.
    return member == "H_dataNimbus.dat" ? extraHandle : next_++;
  }
  // Shares the counter with LoadBank: a bank loaded first gets 10 and a sound font after it 11.
  // The path is not logged.
  int32_t LoadSoundFont(const std::string&) override {
    log_.Add("SoundFonts.LoadSoundFont");
    return next_++;
  }
  void SetSoundFont(int16_t p, int32_t h) override { log_.Add("SoundFonts.SetSoundFont", p, h); }
  // Handle 0 stands for no bank and gives an empty version; any other handle gives "2", whether or
  // not it was handed out here.
  std::string BankVersion(int32_t h, int32_t) override { return h ? "2" : ""; }
  void AttachBank(int16_t p, int32_t h, int32_t a, int32_t b) override { log_.Add("SoundFonts.AttachBank", p, h, a, b); }
  void ApplyBanks(int16_t p) override { log_.Add("SoundFonts.ApplyBanks", p); }
  void DetachBank(int16_t p, int32_t h) override { log_.Add("SoundFonts.DetachBank", p, h); }
  void SetBankVolume(int32_t h, float v) override { log_.Add("SoundFonts.SetBankVolume", h, v); }
  int32_t Open(int16_t p, int32_t r, int32_t b, int32_t mono, int32_t x) override {
    log_.Add("SoundFonts.Open", p, r, b, mono, x);
    return 0;
  }
  void ClosePlayer(int16_t p) override { log_.Add("SoundFonts.ClosePlayer", p); }
  // Joins the bytes as decimal numbers with spaces, so the message stays one argument between the
  // commas: 144, 60, 100 becomes "144 60 100". The last two arguments are not logged.
  void PlayMessage(int16_t p, const uint8_t* m, int32_t len, int32_t, int64_t) override {
    std::string bytes;
    for (int i = 0; i < len; ++i) bytes += (i ? " " : "") + std::to_string(m[i]);
    log_.Add("SoundFonts.PlayMessage", p, bytes, len);
  }
  int32_t extraHandle = 40;

 private:
  // Reaches 40 after thirty loads, so up to then no counted handle equals the default extraHandle.
  int32_t next_ = 10;
  CallLog& log_;
};

// The audio control as the set-up sees it.
class RecordingControl : public audioctl::AudioControl {
 public:
  // The base is constructed before the members, so these are addresses of objects that do not
  // exist yet: the base constructor may store them but must not use them.
  RecordingControl() : AudioControl(&stream_, {&devices, &exclusive, &meters, &soundFonts}) {}
  void PrepareDevices(int16_t n, intptr_t w, int16_t a, int16_t b, int16_t c, int16_t d) override {
    log.Add("PrepareDevices", n, w, a, b, c, d);
  }
  void Initialise(int16_t n, intptr_t w, int16_t a, int16_t b, int16_t c, int16_t d) override {
    log.Add("Initialise", n, w, a, b, c, d);
  }
  void CloseAll() override { log.Add("CloseAll"); }
  void ClosePlayer(int16_t p) override { log.Add("ClosePlayer", p); }
  void SetBufferSetting(int32_t v) override { log.Add("SetBufferSetting", v); }
  // Keeps the kind as well as logging it, so later DriverKindOf calls follow the set-up. Tests may
  // also write driver directly, which leaves no entry.
  void SetDriverKind(int32_t k) override {
    log.Add("SetDriverKind", k);
    driver = k;
  }
  // An index at or past the device count has kind 0: with count 2 and driver 1, devices 0 and 1
  // give 1 and device 2 gives 0.
  int32_t DriverKindOf(int16_t d) override { return d < devices.count ? driver : 0; }
  void RoutePlayer(int16_t p, int16_t d) override { log.Add("RoutePlayer", p, d); }
  int16_t DeviceCount() override { return int16_t(devices.count); }
  std::string DeviceName(int16_t d) override { return "Device" + std::to_string(d); }
  void SetLatency(int16_t ms) override { log.Add("SetLatency", ms); }
  void SetSeekStep(int16_t p, float ms) override { log.Add("SetSeekStep", p, ms); }
  void SetVolume(int16_t p, float v, int32_t z) override { log.Add("SetVolume", p, v, z); }
  // Logged under its own name, so a test can tell which of the two volume calls was made.
  void SetVolumeSafeMode(int16_t p, float v, int32_t z) override { log.Add("SetVolumeSafeMode", p, v, z); }
  void SetGainSwitch(int16_t p, int32_t on) override { log.Add("SetGainSwitch", p, on); }
  float BalanceOf(int16_t p) override { return balances[p]; }
  // Stores the value so that BalanceOf returns what was last set; p must be 0 to 20, as the array
  // is not range-checked.
  void SetBalance(int16_t p, float v) override {
    log.Add("SetBalance", p, v);
    balances[p] = v;
  }
  void SetAutoFade(int16_t p, int32_t dir, int32_t ms, int32_t a, int32_t b) override {
    log.Add("SetAutoFade", p, dir, ms, a, b);
  }
  void SetStartFade(int16_t p, int32_t ms) override { log.Add("SetStartFade", p, ms); }
  void SwitchEffect(int16_t p, int32_t e, int32_t on) override { log.Add("SwitchEffect", p, e, on); }
  // The parameters come as an untyped pointer, so the entry holds only the player and the effect,
  // not the values.
  void SetEffectParams(int16_t p, int32_t e, const void*) override { log.Add("SetEffectParams", p, e); }
  void AddEqBand(int16_t p, float f, float w, float g) override { log.Add("AddEqBand", p, f, w, g); }
  // Reports 0 for every path and reads no file.
  int32_t LoadFast(int16_t p, const std::string& path) override {
    log.Add("LoadFast", p, path);
    return 0;
  }
  void Play(int16_t p) override { log.Add("Play", p); }

  // Declared before the four fakes that hold a reference to it: members are destroyed in reverse
  // order, so the log outlives them.
  CallLog log;
  int driver = 0;
  float balances[21] = {};
  FakeDevices devices{*this, log};
  FakeExclusive exclusive{*this, log};
  FakeMeters meters{*this, log};
  FakeSoundFonts soundFonts{*this, log};

 private:
  audio::AudioStream stream_;
};

class RecordingTse : public synth::TseLibrary {
 public:
  void Tse_Init_engine(int device, int buffer, int volume, int poly, int mode, int16_t asio, std::string& path,
                       const std::string& e1, const std::string& e2, int m1, int light, int16_t side,
                       int16_t extra) override {
    // Logged before path is overwritten, so the entry shows the path the caller passed in.
    log.Add("Init", device, buffer, volume, poly, mode, asio, path, e1, e2, m1, light, side, extra);
    // The path is also an output: a non-empty returnedPath replaces the caller's string, an empty
    // one leaves it as it was.
    path = returnedPath.empty() ? path : returnedPath;
  }
  void Tse_Stop_engine(int z) override { log.Add("Stop", z); }
  // Writes all twelve bytes, unused ones included, so an expected text must list twelve numbers.
  void Tse_midi_send_data(int kind, const Bytes12& b) override {
    std::string s;
    for (int i = 0; i < 12; ++i) s += (i ? " " : "") + std::to_string(b[i]);
    log.Add("Data", kind, s);
  }
  // Timed messages are logged as they come: the tests read their order, not their moment.
  void SendDataAt(int kind, const Bytes12& b, int64_t) override { Tse_midi_send_data(kind, b); }
  // Nothing is ever held back here, since SendDataAt passes its message on at once; the call
  // leaves no entry.
  void DropPending() override {}
  void Tse_Set_RevSend(int r, int c) override { log.Add("RevSend", r, c); }
  void Tse_Set_RevSend_Ex(int r, int c, int a, int b, int d, int e) override { log.Add("RevSendEx", r, c, a, b, d, e); }
  void Tse_SetDelayParam(int a, int b, int c, int d) override { log.Add("Delay", a, b, c, d); }
  void Tse_Set_FineTuning(int c) override { log.Add("Tune", c); }
  void Tse_Set_Poly(int p) override { log.Add("Poly", p); }
  void Tse_Set_EffMode(int m) override { log.Add("EffMode", m); }
  void Tse_SetDrumCH(int16_t c, int f) override { log.Add("DrumCH", c, f); }
  void Tse_SetDistCH(int16_t c, int16_t v) override { log.Add("DistCH", c, v); }
  void Tse_SetPhaserCH(int16_t c, int16_t v) override { log.Add("PhaserCH", c, v); }
  void Tse_SetCompressorCH(int16_t c, int16_t v) override { log.Add("CompressorCH", c, v); }
  void Tse_SetFilterCH(int16_t c, int16_t v) override { log.Add("FilterCH", c, v); }
  void Tse_Compressor(int on, float g, float t, float r) override { log.Add("Compressor", on, g, t, r); }
  void Tse_ParamEq(int on, float f, float g, float w) override { log.Add("ParamEq", on, f, g, w); }
  void Tse_EqualizerInitBands(int16_t b) override { log.Add("EqInitBands", b); }
  void Tse_EquEanbled(int on) override { log.Add("EqEnabled", on); }
  // Only the first three of the ten gains are logged; a change in g[3] to g[9] does not show.
  void Tse_SetEqualizer(const std::array<int, 10>& g) override { log.Add("SetEq", g[0], g[1], g[2]); }
  void Tse_setSingleBand(int16_t b, int16_t f, int16_t w) override { log.Add("Band", b, f, w); }
  void Tse_setStreamPan(int16_t s, int p) override { log.Add("Pan", s, p); }
  void Tse_setChannelOutput(int16_t c, int16_t o) override { log.Add("ChOut", c, o); }
  CallLog log;
  std::string returnedPath;
};

}  // namespace tb::testing
