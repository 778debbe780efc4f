#pragma once

namespace tb {

class Mainw;

// The window's activation and the end of its start-up: the keyboard back on every activation,
// and on the first one what the load left for after the window shows.
class WindowActivation {
 public:
  explicit WindowActivation(Mainw& main) : main_(main) {}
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
};

}  // namespace tb
