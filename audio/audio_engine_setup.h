#pragma once
#include <cstdint>

namespace tb {

// What the set-up needs of the main window (it registers itself; tests pass a fake).
class AudioEngineView {
 public:
  virtual ~AudioEngineView() = default;
  virtual intptr_t MainWindowHandle() = 0;
  virtual intptr_t AudiometerWindow() = 0;      // Mainw.Audiometer
  virtual void SetEqSlider(int index, int value) = 0;  // Mainw.SliderEq
};
void SetAudioEngineView(AudioEngineView* view);
// The main window's level-meter picture; 0 while no window is registered.
intptr_t AudiometerWindowHandle();

// Lists the players' outputs, and counts the exclusive outputs when the settings ask for
// them, on threads of their own for the next InitAudioEngine: the count probes every ALSA
// device, which would hold the window's thread for a tenth of the start, the listing waits
// on the sound server, and neither asks anything.
void ListAudioDevicesAhead();
void InitAudioEngine();
void ReinitAudioEngine();
// The audio side's part of the exit: the synth, the two song players and the exclusive devices.
void ShutdownAudioEngine();
void ResetAsioDevices();
// The audio control's report that the set-up's output device did not open; on the window's
// thread.
void ReportMissingAudioOutput();
// Three equaliser bands at gain 0 on each of the 16 track players; the sliders to 0.
void InitTrackEqualisers();

int16_t& AsioOutputNumber();  // the output that the ASIO pass gave players 0, 1 and 13

}  // namespace tb
