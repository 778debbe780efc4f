#pragma once

namespace tb {

class LocatorPanel;
class LowerAreaPanels;
class LyricAreaPanel;
class Mainw;
class NoticeTimer;
class RefreshTick;
class StatusBarPanel;
class WindowInput;

// The window's activation and the end of its start-up: the keyboard back on every activation,
// and on the first one what the load left for after the window shows.
class WindowActivation {
 public:
  // input: the current panel, which takes the keys back; what the first activation starts:
  // the lyric view, the notices, the display tick, the locator rows; the notepad, placed in
  // the lower area under the status bar.
  WindowActivation(Mainw& main, WindowInput& input, LyricAreaPanel& lyric, NoticeTimer& notify,
                   RefreshTick& displayTick, LocatorPanel& locators, LowerAreaPanels& lower,
                   const StatusBarPanel& statusBar)
      : main_(main), input_(input), lyric_(lyric), notify_(notify), displayTick_(displayTick), locators_(locators),
        lower_(lower), statusBar_(statusBar) {}
  // Every activation brings the keyboard back to the window; the first one also finishes
  // the start-up.
  void Form_Activate();
  // The SoundFont and the voice names it gives, or the instrument, that the load leaves for
  // after the window shows; once a run, at the latest before the first activation opens a
  // song.
  void StartSoftwareSynthesisOnce();
  // The same once the sound banks read ahead are in, the window taking input meanwhile.
  void StartSoftwareSynthesisWhenBanksRead();
  // The notes of the last run in the notepad, placed under the status frame.
  void LoadNotepad();
  bool ActivatedOnce = false;

 private:
  bool softwareSynthesisStarted_ = false;
  bool waitingForBanks_ = false;
  Mainw& main_;
  WindowInput& input_;
  LyricAreaPanel& lyric_;
  NoticeTimer& notify_;
  RefreshTick& displayTick_;
  LocatorPanel& locators_;
  LowerAreaPanels& lower_;
  const StatusBarPanel& statusBar_;
};

}  // namespace tb
