#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <QObject>

#include "midi/song_texts.h"

namespace tb {

// What a booked song's file tells of itself: its first key signature and its first ten
// markers as locators (milliseconds, 1 for a marker at the start, names of 16 characters).
struct MidiFileAnalysis {
  std::string path;
  bool importMarkers = false;
  bool read = false;  // the file could be read
  bool keyFound = false;
  uint8_t keySharps = 0;  // as a byte: flats count down from 255
  uint8_t keyMinor = 0;
  int32_t markerCount = 0;  // every marker met, also past the tenth
  std::array<SongLocatorEntry, 11> markers{};  // 1 to 10
};

// Reads the whole file with a reader of its own, so the loaded song is not disturbed. Event
// times follow the file's tempo changes of every track, merged in time. At most 199999
// events are looked at; what a damaged file gave up to its fault stays. Any thread.
MidiFileAnalysis ScanMidiTracks(const std::string& path, bool importMarkers);

// The analyses of booked songs on a worker thread of their own, one after another in the
// order asked: a booking made while one runs waits for it. Each result comes back on the
// thread that made the analyser, from its event loop.
class BookedSongAnalyser {
 public:
  using Done = std::function<void(const MidiFileAnalysis&)>;
  explicit BookedSongAnalyser(Done done);
  ~BookedSongAnalyser();  // waits for the file being read; the queued ones are dropped
  BookedSongAnalyser(const BookedSongAnalyser&) = delete;
  BookedSongAnalyser& operator=(const BookedSongAnalyser&) = delete;

  void AnalyseMidiFile(const std::string& path, bool importMarkers);

 private:
  void Run();

  Done done_;
  QObject context_;  // results are delivered through it, never after the analyser ends
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, bool>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace tb
