#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace tb {

// A value of the UI state that any thread may read: the windows write it on the UI thread,
// the clock and MIDI-input threads read it during their pass. Copyable, so that the state
// as a whole can be reset.
template <typename T>
class UiValue {
 public:
  UiValue(T value = T{}) : value_(value) {}  // NOLINT: stands where a plain T stood
  UiValue(const UiValue& other) : value_(other.value_.load(std::memory_order_relaxed)) {}
  UiValue& operator=(const UiValue& other) {
    value_.store(other.value_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }
  UiValue& operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator T() const { return value_.load(std::memory_order_relaxed); }  // NOLINT

 private:
  std::atomic<T> value_;
};

// What the engines ask of the windows: which panels are shown, which modes are in use,
// what the performer holds. The windows keep it current; engines only read it. Texts are
// read on the UI thread only. Each fact is kept once, whoever asks it.
struct UiState {
  // The main window.
  UiValue<bool> MainWindowLoaded = false;
  UiValue<bool> MainWindowVisible = false;
  UiValue<bool> CrossfadeRunning = false;  // a crossfade between two songs runs
  UiValue<bool> SongEditorOpen = false;    // the song editor is shown

  // Settings-derived: modes kept beside the settings by a window, not in the options file.
  UiValue<bool> DebugMode = false;  // the developer console's "dbg": steps trace themselves

  // Add the facts each engine reads under a heading of its own below; a fact already kept
  // above or under another heading is read from there, never kept twice.

  // MIDI engine. The tick reads most of these on the clock thread.
  UiValue<int> CountInBars = 0;         // the count-in label menu, 0 to 8
  UiValue<int> MetronomeButton = 0;     // ChkMetromomo's value, 0 off
  UiValue<bool> EscapeHeld = false;     // Escape ends the start delay and the count-in
  UiValue<int> VideoCaptureSpeed = 1;   // the video export's speed factor
  UiValue<bool> MusicSheetShown = false;
  UiValue<bool> SongbookMode = false;   // the music stand shows the songbook
  UiValue<bool> WebVideoReady = false;  // the web video page is initialised
  // The style player.
  UiValue<bool> StylePlayerRunning = false;
  UiValue<bool> StylePanelShown = false;
  UiValue<bool> StyleTempoSync = false;    // its MIDI sync button: the song follows TargetBpm
  UiValue<bool> StyleFollowsSong = false;  // the style player follows the song's tempo
  UiValue<int> TargetBpm = 120;
  // The digital piano, read on the MIDI input's thread.
  UiValue<bool> PianoPanelShown = false;
  UiValue<int> PianoInputChannel = 0;  // 0 all channels

  void reset() { *this = UiState{}; }
};

UiState& Ui();  // the one instance

}  // namespace tb
