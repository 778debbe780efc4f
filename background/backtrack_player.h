#pragma once
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>

namespace tb {

// The background songs between the performer's songs, on the background player. Everything
// runs on the user-interface thread.
struct BacktrackPlayerState {
  bool Active = false;        // a background song was started or a background picture shows
  bool WindowLoaded = false;  // the background songs window is loaded (armed)
  int32_t ResumePos = 0;      // ms, the position sampled last while active
  int32_t LastRandom = 0;     // the index the last shuffle pick gave
  int32_t FadeInMs = 500, FadeOutMs = 500;  // what the window's fade labels show
  bool ButtonHighlighted = false;           // the blink of the main window's background button
};
BacktrackPlayerState& Backtrack();
// The one-shot arming timer and the 500 ms progress timer; the window enables the second.
QTimer& BacktrackArmTimer();
QTimer& BacktrackGraphsTimer();

// What the background player tells the windows.
class BacktrackEvents : public QObject {
  Q_OBJECT
 signals:
  void SongShown(const std::string& text, bool found);  // the current song (red when not found)
  void LengthShown(const std::string& text);
  void TimeShown(const std::string& text);              // the elapsed time
  void NoticeShown(const std::string& text);            // the main window's notice line
  void SelectionMoved(int32_t index);                   // the list's selection
  // The main window's (and monitor's) picture: a background-mode file, or the normal one.
  void PictureShown(const std::string& path);
  void PictureRestored();
  void ButtonBlinked(bool highlighted);
  void WindowLoadedChanged(bool loaded);  // the main window's CmdBacktrack shows while loaded
};
BacktrackEvents& BacktrackSignals();

// The window's load and unload arm and disarm the background songs.
void SetBacktrackWindowLoaded(bool loaded);

// The wait-time steps: their texts, the value each stores, the step a stored value selects.
inline constexpr int kWaitSteps = 14;
const char* WaitStepText(int step);
int32_t WaitStepValue(int step);
int WaitStepOf(int32_t storedMs);

// The selected entry on the background player; fromStart false goes on from ResumePos.
void LoadBacktrack(bool fromStart);
void StopBacktrack();
// Moves the selection to the next song (random with "bkrnd"); it does not load it.
void SelectNextBacktrack();
void ShowBacktrackPicture(bool restore);

// A song of the main transport stopped: arms the timer, or ends a background song.
void BacktrackOnTransportStop();
// The play button or a DJ mix: the background ends and the timer is disarmed.
void BacktrackOnTransportStart();
// The background player reached its end: the next song follows.
void BacktrackOnPlayerEnded();
// Nothing of the main transport plays or loads; logoShown: the main window shows its logo.
bool BacktrackMayStart(bool logoShown);
// The arming timer's tick.
void BacktrackArmTick(bool mayStart);
// The progress timer's tick.
void BacktrackGraphsTick();

}  // namespace tb
