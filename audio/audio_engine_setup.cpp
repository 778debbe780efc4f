/*
 * Brings the audio control from closed to ready in one fixed sequence: driver kind, devices,
 * levels, fades, effects, per-player routes, then the exclusive outputs and the balances. The
 * settings drive each step, and some steps write corrected values back to them. A
 * re-initialisation stops and closes what runs and then goes through the same sequence. The count
 * of exclusive outputs may be started early on another thread; it waits in a shared future that
 * the next set-up empties. The registered view is optional, so the set-up also runs with no
 * window.
 */
#include "audio/audio_engine_setup.h"

#include <future>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/dx_effects.h"
#include "audio/player_levels.h"
#include "audio/synth_engine.h"
#include "audio/track_eq_bands.h"
#include "core/dialog_box.h"
#include "core/waiting_view.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Not owned, and null while no window is registered, so each use checks it first.
AudioEngineView* gView = nullptr;
// Nothing here sets it back, so re-initialising does not bring the message up again.
bool gNoDeviceShown = false;

constexpr int16_t kControlLatencyMs = 100;

// Routing 0 means stereo: it clears the flag and leaves the balances as they are. Routing 1 puts
// the players at -50, any other value at 50.
void RouteOutput(int16_t routing, bool& routed, std::initializer_list<int16_t> players) {
  routed = routing != 0;
  if (!routed) return;
  for (int16_t p : players) {
    int16_t b = routing == 1 ? -50 : 50;
    SetAudioPlayerBalance(p, b);
  }
}

// The exclusive outputs counted ahead of the set-up that uses them.
std::future<int16_t>& CountAhead() {
  // A default-built future is not valid(), which stands for "no count pending".
  static std::future<int16_t> count;
  return count;
}

// The count made ahead for this set-up, or a fresh one: a later set-up counts again.
int16_t ExclusiveDeviceCount() {
  // Moving the future out leaves the shared one invalid, so one early count serves one set-up.
  // get() waits if the counting thread has not finished.
  std::future<int16_t> ahead = std::move(CountAhead());
  if (ahead.valid()) return ahead.get();
  int16_t n = 0;
  Viz3od().Exclusive().Count(0, &n);
  return n;
}

}  // namespace

void ListAudioDevicesAhead() {
  audioctl::ListPlayersDevicesAhead(Settings().AsioDriver);
  // The control first: it outlives the count, which may still run at the exit.
  audioctl::ExclusiveDevices& exclusive = Viz3od().Exclusive();
  // A pending count is kept: assigning over a future from std::async would first block until its
  // thread ended.
  if (!Settings().Wasapi || CountAhead().valid()) return;
  // The explicit launch policy forces a real thread; the default one could defer the count until
  // get().
  CountAhead() = std::async(std::launch::async, [&exclusive] {
    int16_t n = 0;
    exclusive.Count(0, &n);
    return n;
  });
}

void SetAudioEngineView(AudioEngineView* view) { gView = view; }

intptr_t AudiometerWindowHandle() { return gView ? gView->AudiometerWindow() : 0; }

int16_t& AsioOutputNumber() {
  static int16_t output = 0;
  return output;
}

void InitTrackEqualisers() {
  auto& ctl = Viz3od();
  for (int16_t p : MultitrackPlayerMap().Players)
    for (const TrackEqBand& b : kTrackEqBands) ctl.AddEqBand(p, b.centre, b.width, 0);
  if (gView)
    for (int i = 0; i < 3; ++i) gView->SetEqSlider(i, 0);
}

void InitAudioEngine() {
  auto& o = Settings();
  auto& ctl = Viz3od();
  auto& st = AudioState();
  // A count made ahead for the shared output would be stale by the next set-up.
  if (!o.Wasapi) CountAhead() = {};
  // 1. Driver kind.
  if (o.AsioDriver) {
    // The kind is set before the devices are counted, so that the count is asked of ASIO. With
    // none found the setting itself is switched off, and everything is closed before the standard
    // kind is selected.
    ctl.SetDriverKind(1);
    if (ctl.Devices().Count() == 0) {
      DialogBox().Query("ASIO drivers not found", DialogBox().OKOnly(), "Warning!", 0);
      o.AsioDriver = false;
      ctl.CloseAll();
      ctl.SetDriverKind(0);
    }
  } else {
    ctl.SetDriverKind(o.Wasapi ? 4 : 0);
  }
  // 2 to 4.
  ctl.SetBufferSetting(o.AudioBuffer);
  // The index is the track and the value its player: track 2 plays on player 3, track 12 on player
  // 15. The gaps belong to the cue, synth, second track and background players. It is filled
  // before the fades and equalisers, which walk this map.
  MultitrackPlayerMap().Players = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 19, 20};
  const int16_t count = AudioRun().SafeMode ? kSafeModePlayerCount : kAudioPlayerCount;
  const intptr_t window = gView ? gView->MainWindowHandle() : 0;
  const int16_t songs = o.AudioDevice0ForDefault, cue = o.AudioDeviceSec1ForNoUse;
  // Takes the same arguments as Initialise and has to come before it.
  ctl.PrepareDevices(count, window, songs, songs, cue, songs);
  ctl.Initialise(count, window, songs, songs, cue, songs);
  // 5 to 7.
  for (int16_t p : {kSongPlayerA, kSongPlayerB, kCuePlayer}) ctl.SetSeekStep(p, float(o.FFAudioMs));
  SetAudioPlayerVolume(kSongPlayerA, o.AudioVol, -1);
  SetAudioPlayerVolume(kSongPlayerB, o.AudioVol, -1);
  // In safe mode just players 0 to 2 exist, so the second track has none to attach; the song
  // players go without a meter as well.
  if (!AudioRun().SafeMode) {
    const intptr_t meter = AudiometerWindowHandle();
    for (int16_t p : {kSongPlayerA, kSongPlayerB, kSecondTrackPlayer}) ctl.Meters().Attach(p, meter);
  }
  // 8 to 10: fades.
  if (o.Smoothin < 20) o.Smoothin = 0;
  // Both corrections are written into the settings: 19 becomes 0, while 20 stays.
  if (o.Smoothout < 20) o.Smoothout = 0;
  for (int16_t p : MultitrackPlayerMap().Players) {
    ctl.SetAutoFade(p, 1, o.Smoothin, 1, 0);
    ctl.SetAutoFade(p, 0, o.Smoothout, 1, 0);
  }
  // The start fade is a separate value from the automatic fades above, so the two song players
  // need it as well.
  ctl.SetStartFade(kSongPlayerA, o.Smoothin);
  ctl.SetStartFade(kSongPlayerB, o.Smoothin);
  // 11 to 13.
  ctl.SetGainSwitch(kCuePlayer, 1);
  SetAudioPlayerVolume(kCuePlayer, 100, -1);
  SetAudioPlayerVolume(kSecondTrackPlayer, o.AudioMVOL2, -1);
  SetAudioPlayerVolume(kBackgroundPlayer, o.bkvol, -1);
  // The song players get the switch by setting; the cue player above gets it in any case.
  if (o.canGain) {
    ctl.SetGainSwitch(kSongPlayerA, 1);
    ctl.SetGainSwitch(kSongPlayerB, 1);
  }
  // 14 to 16: equalisers and effects.
  InitTrackEqualisers();
  for (int16_t p : {kSongPlayerA, kSongPlayerB}) {
    SetDxCompressor(p, o.AudioComp, false);
    SetDxEnhancer(p, o.AudioENH, o.AudioEFQ, o.AudioEGN, o.AudioEAMPL, false);
  }
  if (!AudioRun().SafeMode)
    for (int16_t p = kFirstPadPlayer; p <= kLastPadPlayer; ++p) SetDxCompressor(p, o.SampleComp, false);
  // 17: devices of players 3 to 20.
  if (!AudioRun().SafeMode) {
    // Players start from the song device, and the synth streams and the second track then replace
    // it with their own. The ASIO pass must follow this loop, because it routes the first synth
    // stream again.
    for (int16_t p = kFirstPadPlayer; p < kAudioPlayerCount; ++p) {
      int16_t device = o.AudioDevice0ForDefault;
      if (p == kSynthStreamA || p == kSynthStreamB) device = o.TSEDevice;
      if (p == kSecondTrackPlayer) device = o.n2ndtrakAudio;
      ctl.RoutePlayer(p, device);
    }
  }
  // 18 to 20.
  ResetAsioDevices();
  // Cleared on each set-up, so a fallback from an earlier one cannot make the exit skip devices
  // that did start.
  AudioRun().SharedOutputFallback = false;
  if (o.Wasapi) {
    // On failure the Wasapi setting stays on and the flag alone records the fallback, so the next
    // set-up tries the exclusive devices again.
    if (!StartWasapiDevices(ExclusiveDeviceCount())) {
      AudioRun().SharedOutputFallback = true;
      ctl.SetDriverKind(audioctl::kStandardDriver);
    }
  }
  ctl.SetLatency(kControlLatencyMs);
  // 21: routing of outputs 1 to 3.
  RouteOutput(o.Rout[1], st.SongRouted, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 15, 16, 19, 20});
  RouteOutput(o.Rout[2], st.CueRouted, {kCuePlayer});
  RouteOutput(o.Rout[3], st.SecondTrackRouted, {kSecondTrackPlayer});
  // 22.
  GetAudioDeviceNames();
}

void ReportMissingAudioOutput() {
  // Said once a run; the program plays on without a device.
  if (gNoDeviceShown) return;
  // Set before the box opens, so a report that comes in while it is still up is dropped.
  gNoDeviceShown = true;
  DialogBox().Query("No audio output device could be opened. The program goes on without sound.",
                    DialogBox().OKOnly(), "Warning!", 0);
}

// Acts just when the song device is an ASIO one. Otherwise the routes stay as they are and
// AsioOutputNumber() keeps its last value.
void ResetAsioDevices() {
  auto& o = Settings();
  auto& ctl = Viz3od();
  auto& dev = ctl.Devices();
  if (ctl.DriverKindOf(o.AudioDevice0ForDefault) == 1) {
    AsioOutputNumber() = dev.OutputNumber(o.AudioDevice0ForDefault);
    for (int16_t p : {kSongPlayerA, kSongPlayerB, kSynthStreamA}) ctl.RoutePlayer(p, AsioOutputNumber());
  }
}

void ReinitAudioEngine() {
  ShowWaiting("Please wait...",
              "Audio devices are being detected. \r\n If the operation takes a long time, temporarily disable the "
              "antivirus",
              0, false);
  // The exclusive devices and the synth are stopped while the control is still open; CloseAll
  // comes after them, and the set-up needs it done.
  if (Settings().Wasapi) StopWasapiDevices();
  StopSynthEngine();
  Viz3od().CloseAll();
  InitAudioEngine();
  ShowWaiting("", "", -1, false);
}

// Both song players are stopped before either is closed. The exclusive devices are stopped only if
// the last set-up did not fall back to the shared output.
void ShutdownAudioEngine() {
  StopSynthEngine();
  audioctl::AudioControl& ctl = Viz3od();
  for (int16_t p : {kSongPlayerA, kSongPlayerB}) ctl.Stop(p);
  for (int16_t p : {kSongPlayerA, kSongPlayerB}) ctl.ClosePlayer(p);
  if (Settings().Wasapi && !AudioRun().SharedOutputFallback) StopWasapiDevices();
}

}  // namespace tb
