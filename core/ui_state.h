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

  // Side windows (the information dialog, the options, the song-list manager, the quick
  // edit, the sound banks, the synth engine): one holds the keyboard, so the main window's
  // key timer leaves the keys alone.
  UiValue<bool> SideWindowOpenFlag = false;

  // Add the facts each engine reads under a heading of its own below; a fact already kept
  // above or under another heading is read from there, never kept twice.

  void reset() { *this = UiState{}; }
};

UiState& Ui();  // the one instance

}  // namespace tb
