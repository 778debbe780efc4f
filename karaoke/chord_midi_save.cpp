#include "karaoke/chord_midi_save.h"

#include <algorithm>

#include "platform/midifile/midi_file.h"

namespace tb {
namespace {

constexpr int kMeta = 0xFF;
constexpr int kLyric = 0x05;
constexpr int kEndOfTrack = 0x2F;

bool IsChordEvent(const MidiFileControl& f) {
  return f.MsgStatus == kMeta && f.MsgData1 == kLyric && !f.MsgText.empty() && f.MsgText.front() == '%';
}

std::string ChordText(const std::string& name) {
  std::string text = "%";
  for (char c : name) {
    if (c != '%') text += c;
  }
  return text;
}

// Appends events at absolute times; each takes its delta from the last one written.
class TrackWriter {
 public:
  explicit TrackWriter(MidiFileControl& w) : w_(w) {}
  void Copy(const MidiFileControl& r, int64_t at) {
    w_.MsgStatus = r.MsgStatus;
    w_.MsgData1 = r.MsgData1;
    w_.MsgData2 = r.MsgData2;
    w_.MsgText = r.MsgText;
    w_.MsgBytes = r.MsgBytes;
    Append(at);
  }
  void Chord(const TimedChordName& c) {
    w_.MsgStatus = kMeta;
    w_.MsgData1 = kLyric;
    w_.MsgData2 = 0;
    w_.MsgText = ChordText(c.Name);
    w_.MsgBytes = w_.MsgText;
    Append(std::max<int64_t>(c.Position, last_));
  }

 private:
  void Append(int64_t at) {
    w_.MsgDelta = at - last_;
    last_ = at;
    w_.Command(6);
  }
  MidiFileControl& w_;
  int64_t last_ = 0;
};

}  // namespace

bool SaveChordsIntoMidiFile(const std::string& path, const std::vector<TimedChordName>& chords) {
  MidiFileControl r;
  r.FileName = path;
  if (!r.Command(1) || r.TrackCount() < 1) return false;
  std::vector<TimedChordName> sorted = chords;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TimedChordName& a, const TimedChordName& b) { return a.Position < b.Position; });
  MidiFileControl w;
  w.Command(3);
  w.TicksPerQuarter = r.TicksPerQuarter;
  for (int t = 1; t <= r.TrackCount(); ++t) {
    r.CurrentTrack(t);
    w.NewTrack();
    TrackWriter out(w);
    size_t next = t == 1 ? 0 : sorted.size();
    int64_t at = 0;
    for (int64_t e = 1; r.CurrentEvent(e); ++e) {
      at += r.MsgDelta;
      const bool end = r.MsgStatus == kMeta && r.MsgData1 == kEndOfTrack;
      // The chords stand before the events of their own tick, and all of them before the end.
      while (next < sorted.size() && (end || sorted[next].Position <= at)) out.Chord(sorted[next++]);
      if (!IsChordEvent(r)) out.Copy(r, at);
    }
    while (next < sorted.size()) out.Chord(sorted[next++]);
  }
  w.FileName = path;
  return w.Command(11);
}

}  // namespace tb
