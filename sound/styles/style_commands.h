#pragma once
#include <atomic>
#include <cstdint>

namespace tb {

// The toggle states of the drummer panel's command buttons, kept for the commands that read
// and switch them; the panel shows them.
struct StyleCommandButtons {
  std::atomic<bool> Perc{false};       // "Perc"
  std::atomic<bool> MidiSync{false};   // "Midifile Syncro"
  std::atomic<bool> StyleSync{false};  // "Style Syncro", a push button
  std::atomic<bool> TempoLock{false};  // "Tempo  Lock"
  void reset() { Perc = MidiSync = StyleSync = TempoLock = false; }
};
StyleCommandButtons& StyleButtons();

// The one numbered entry to the style player's commands (codes 0-19 and 99); every code
// lights its key hint. state1, state2, perc and skipPcg are code 12's.
void METRO_COMMAND(int cList, int state1 = 0, int state2 = 0, bool perc = false, bool skipPcg = false);

// The commands the codes and the panel's buttons run.
void CommandIntro_Click();
void CommandVar1_Click();
void CommandVar2_Click();
void CommandFill1_Click();
void CommandFill2_Click();
void CommandEnd_Click();
void ButtonPerc_Click();
void ButtonMidiSync_Click();
void ButtonStyleSync_Click();
void ButtonTlock_Click();
void CommandStartStop_Click();
// Loads the current song's own style (when it names one) at the song's tempo and syncs it.
void ApplySongStyle(int state1, int state2, bool perc, bool skipPcg);
// One BPM up or down within 40-300, passed on to the song in MIDI sync.
void StepStyleTempo(int step);
void TakeSongTempo();
void MidiSyncOffAndStop();
// The style player hears the MIDI engine's requests (songs with their own style): once.
void ListenForStyleRequests();

}  // namespace tb
