#pragma once
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tb::tbc {

// The chord detector's own work: the sounding notes of a MIDI file, named as one chord per
// measure (or half measure), by a match of their pitch classes against chord templates.

struct SoundingNote {
  int64_t OnTick = 0, OffTick = 0;
  int Key = 0;
  int Channel = 1;  // 1 to 16
};

struct SongNotes {
  int Ppqn = 480;
  int BeatsPerMeasure = 4;
  int BeatUnit = 4;  // the time signature's denominator
  std::vector<SoundingNote> Notes;
  // Tempo changes: tick and microseconds per quarter, in order, the first at tick 0.
  std::vector<std::pair<int64_t, int64_t>> Tempos;
  int64_t MsAt(int64_t tick) const;
};

// The notes of a Standard MIDI File; nothing when it cannot be read.
std::optional<SongNotes> ReadSongNotes(const std::string& path);

struct DetectOptions {
  bool TwoPerMeasure = false;    // -h
  bool Simplified = false;       // -s: major, minor and seventh chords only
  bool Ticks = false;            // -t: positions in ticks, else in ms
  bool Detailed = false;         // -m: position|measure|part|name records
  uint16_t ExcludedChannels = 0; // -e: bit k - 1 leaves channel k out
};

// The chord of a set of pitch-class weights (index 0 C .. 11 B); empty when nothing sounds.
std::string NameChord(const std::array<double, 12>& weights, bool simplified);

struct DetectedSpan {
  int64_t Position = 0;  // ticks or ms
  int Measure = 1, Part = 1;
  std::string Name;
};
// One chord per span that sounds, a span repeating the chord before it left out.
std::vector<DetectedSpan> DetectChords(const SongNotes& song, const DetectOptions& options);
// The records the detector prints, each ended by ";".
std::string FormatRecords(const std::vector<DetectedSpan>& spans, bool detailed);

}  // namespace tb::tbc
