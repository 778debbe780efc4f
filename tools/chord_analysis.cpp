/*
 * Turns a MIDI file into a list of named chords in three stages. ReadSongNotes pairs note events
 * into start and end ticks and gathers tempos and a meter; DetectChords cuts that timeline into
 * equal spans, weighs the twelve pitch classes by how long they sound in each, and asks NameChord
 * for the best template; FormatRecords prints the result. Everything is computed in ticks, and
 * MsAt converts a span's start to milliseconds only when it is stored.
 */
#include "tools/chord_analysis.h"

#include <algorithm>
#include <map>

#include "platform/midifile/midi_file.h"

namespace tb::tbc {
namespace {

struct Template {
  const char* suffix;
  std::vector<int> intervals;
  // Still considered under the simplified option. As m7 is not, D F A C then comes out as Dm.
  bool simple;
};

// Tried in order; the first of equal scores wins, so plain triads come before their
// extensions.
const Template kTemplates[] = {
    {"", {0, 4, 7}, true},      {"m", {0, 3, 7}, true},      {"7", {0, 4, 7, 10}, true},
    {"m7", {0, 3, 7, 10}, false}, {"maj7", {0, 4, 7, 11}, false}, {"dim", {0, 3, 6}, false},
    {"aug", {0, 4, 8}, false},  {"sus4", {0, 5, 7}, false},
};

constexpr const char* kRoots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
constexpr int kDrumChannel = 10;

}  // namespace

// Sums each stretch of constant tempo before the tick, then the remainder at the last tempo seen.
// At 480 ticks per quarter and 500000 us, tick 1920 gives 1920 * 500000 / 1000 / 480 = 2000 ms.
int64_t SongNotes::MsAt(int64_t tick) const {
  double ms = 0;
  int64_t lastTick = 0, usPerQuarter = 500000;
  for (const auto& [at, us] : Tempos) {
    if (at >= tick) break;
    ms += double(at - lastTick) * usPerQuarter / 1000.0 / Ppqn;
    lastTick = at;
    usPerQuarter = us;
  }
  ms += double(tick - lastTick) * usPerQuarter / 1000.0 / Ppqn;
  return static_cast<int64_t>(ms + 0.5);
}

std::optional<SongNotes> ReadSongNotes(const std::string& path) {
  MidiFileControl file;
  file.FileName = path;
  if (!file.Command(1)) return std::nullopt;
  SongNotes song;
  song.Ppqn = file.TicksPerQuarter > 0 ? file.TicksPerQuarter : 480;
  bool meterSet = false;
  // Shared by all tracks and keyed by tick, so changes from different tracks merge in order. The
  // seed ensures an entry at tick 0, which a tempo event there overwrites.
  std::map<int64_t, int64_t> tempos{{0, 500000}};
  for (int t = 1; t <= file.TrackCount(); ++t) {
    if (!file.CurrentTrack(t)) continue;
    int64_t tick = 0;
    // The open note of each channel and key: its start tick.
    std::map<std::pair<int, int>, int64_t> open;
    const int64_t count = file.TrackEventCount();
    for (int64_t e = 1; e <= count; ++e) {
      if (!file.CurrentEvent(e)) break;
      tick += std::max<int64_t>(file.MsgDelta, 0);
      const int kind = file.MsgStatus & 0xF0;
      const int channel = (file.MsgStatus & 0x0F) + 1;
      if (file.MsgStatus == 0xFF && file.MsgData1 == 0x51 && file.TempoMicroseconds > 0) {
        tempos[tick] = file.TempoMicroseconds;
      } else if (file.MsgStatus == 0xFF && file.MsgData1 == 0x58 && !meterSet && file.TimeSigNumerator > 0) {
        // The first time signature met holds for the whole song; later ones are ignored.
        meterSet = true;
        song.BeatsPerMeasure = file.TimeSigNumerator;
        // The clamp keeps the unit between 1 and 64, so DetectChords can divide by it.
        song.BeatUnit = 1 << std::clamp(file.TimeSigDenominatorPower, 0, 6);
      } else if (file.MsgStatus < 0xF0 && (kind == 0x90 || kind == 0x80)) {
        const auto key = std::make_pair(channel, file.MsgData1);
        const bool on = kind == 0x90 && file.MsgData2 > 0;
        // A repeated note-on closes the open note at this tick before starting another; a note-off
        // with nothing open is ignored.
        if (auto it = open.find(key); it != open.end()) {
          song.Notes.push_back({it->second, tick, file.MsgData1, channel});
          open.erase(it);
        }
        if (on) open[key] = tick;
      }
    }
    // Notes never released end at the last tick the track reached.
    for (const auto& [key, on] : open) song.Notes.push_back({on, tick, key.second, key.first});
  }
  song.Tempos.assign(tempos.begin(), tempos.end());
  return song;
}

std::string NameChord(const std::array<double, 12>& weights, bool simplified) {
  double total = 0;
  for (double w : weights) total += w;
  if (total <= 0) return {};
  double best = -1e300;
  std::string name;
  for (const Template& t : kTemplates) {
    if (simplified && !t.simple) continue;
    for (int root = 0; root < 12; ++root) {
      double inside = 0, missing = 0;
      for (int interval : t.intervals) {
        const double w = weights[(root + interval) % 12];
        inside += w;
        if (w <= 0) missing += 1;
      }
      // Notes outside the chord count against it; a missing chord tone costs a share of
      // the whole, so a larger chord wins only when its extra tone really sounds.
      const double score = 2 * inside - total - missing * total / 4 + (weights[root] > 0 ? total / 100 : 0);
      // The margin makes near-equal scores ties, which go to the earlier template, then the lower
      // root. A bare C and G scores the same as C and Cm, and is named C.
      if (score > best + 1e-9) {
        best = score;
        name = std::string(kRoots[root]) + t.suffix;
      }
    }
  }
  return name;
}

std::vector<DetectedSpan> DetectChords(const SongNotes& song, const DetectOptions& options) {
  const int64_t measure = std::max<int64_t>(int64_t(song.Ppqn) * 4 * song.BeatsPerMeasure / song.BeatUnit, 1);
  const int parts = options.TwoPerMeasure ? 2 : 1;
  const int64_t span = std::max<int64_t>(measure / parts, 1);
  std::vector<SoundingNote> notes;
  for (const SoundingNote& n : song.Notes) {
    const bool excluded = n.Channel == kDrumChannel || (options.ExcludedChannels >> (n.Channel - 1)) & 1;
    if (!excluded && n.OffTick > n.OnTick) notes.push_back(n);
  }
  // Notes arrive track by track in the order they closed, while the sweep below needs them by
  // start.
  std::sort(notes.begin(), notes.end(), [](const SoundingNote& a, const SoundingNote& b) { return a.OnTick < b.OnTick; });
  // Only a span where a note starts or ends, and the one after it, can change the chord:
  // between them the same notes sound through whole spans.
  std::vector<int64_t> candidates;
  for (const SoundingNote& n : notes) {
    // The end tick is exclusive: with spans of 1920, a note over 0 to 1920 last sounds in span 0,
    // not span 1.
    for (int64_t tick : {n.OnTick, n.OffTick - 1}) {
      candidates.push_back(tick / span);
      candidates.push_back(tick / span + 1);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  std::vector<DetectedSpan> spans;
  std::vector<SoundingNote> active;
  size_t next = 0;
  std::string previous;
  for (int64_t index : candidates) {
    const int64_t start = index * span, end = start + span;
    while (next < notes.size() && notes[next].OnTick < end) active.push_back(notes[next++]);
    // Dropping ended notes for good is sound only because candidates ascend.
    std::erase_if(active, [&](const SoundingNote& n) { return n.OffTick <= start; });
    std::array<double, 12> weights{};
    for (const SoundingNote& n : active) {
      const int64_t overlap = std::min(n.OffTick, end) - std::max(n.OnTick, start);
      if (overlap > 0) weights[((n.Key % 12) + 12) % 12] += double(overlap);
    }
    const std::string name = NameChord(weights, options.Simplified);
    if (name == previous) continue;
    // Stored even when empty, so a chord that returns after silence is reported again.
    previous = name;
    if (name.empty()) continue;
    // With two parts, index 3 is measure 2, part 2.
    spans.push_back({options.Ticks ? start : song.MsAt(start), int(index / parts) + 1, int(index % parts) + 1, name});
  }
  return spans;
}

std::string FormatRecords(const std::vector<DetectedSpan>& spans, bool detailed) {
  std::string out;
  for (const DetectedSpan& s : spans) {
    out += std::to_string(s.Position) + "|";
    if (detailed) out += std::to_string(s.Measure) + "|" + std::to_string(s.Part) + "|";
    out += s.Name + ";";
  }
  return out;
}

}  // namespace tb::tbc
