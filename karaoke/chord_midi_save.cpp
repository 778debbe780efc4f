/*
 * Rewrites a MIDI file with some meta events dropped and new ones merged in, and loads a chord
 * list into the shared ChordList. The merge copies track by track from a reader to a writer,
 * turning deltas into absolute ticks and back, so that dropping or adding an event does not shift
 * the others. The target is named and saved only after the last track is built, and the chord
 * version passes one path as both source and target.
 */
#include "karaoke/chord_midi_save.h"

#include <algorithm>
#include <mutex>

#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "platform/midifile/midi_file.h"

namespace tb {
namespace {

constexpr int kMeta = 0xFF;
constexpr int kLyric = 0x05;
constexpr int kEndOfTrack = 0x2F;

bool IsChordEvent(const MidiFileControl& f) {
  return f.MsgStatus == kMeta && f.MsgData1 == kLyric && !f.MsgText.empty() && f.MsgText.front() == '%';
}

// The first '%' is what IsChordEvent looks for on the next save; "G%7" becomes "%G7".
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
  void Meta(const TimedMetaEvent& m) {
    w_.MsgStatus = kMeta;
    w_.MsgData1 = m.Type;
    w_.MsgData2 = 0;
    w_.MsgText = m.Text;
    w_.MsgBytes = m.Text;
    // A position before the last event written, such as a negative one, is raised to it, so the
    // delta cannot fall below zero.
    Append(std::max<int64_t>(m.Position, last_));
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

bool SaveMetaEventsIntoMidiFile(const std::string& source, const std::string& target,
                                const std::function<bool(const MidiFileControl&)>& replaced,
                                std::vector<TimedMetaEvent> events) {
  MidiFileControl r;
  r.FileName = source;
  if (!r.Command(1) || r.TrackCount() < 1) return false;
  // The merge takes events strictly from front to back, so they must be in time order; a stable
  // sort keeps the given order within a tick.
  std::stable_sort(events.begin(), events.end(),
                   [](const TimedMetaEvent& a, const TimedMetaEvent& b) { return a.Position < b.Position; });
  MidiFileControl w;
  w.Command(3);
  w.TicksPerQuarter = r.TicksPerQuarter;
  for (int t = 1; t <= r.TrackCount(); ++t) {
    r.CurrentTrack(t);
    w.NewTrack();
    TrackWriter out(w);
    // Tracks after the first start with the list used up and so receive no new events.
    size_t next = t == 1 ? 0 : events.size();
    int64_t at = 0;
    for (int64_t e = 1; r.CurrentEvent(e); ++e) {
      // Time advances for dropped events too, otherwise everything after them would come early.
      at += r.MsgDelta;
      const bool end = r.MsgStatus == kMeta && r.MsgData1 == kEndOfTrack;
      // The new events stand before the events of their own tick, and all of them before the end.
      while (next < events.size() && (end || events[next].Position <= at)) out.Meta(events[next++]);
      if (!replaced(r)) out.Copy(r, at);
    }
    while (next < events.size()) out.Meta(events[next++]);
  }
  w.FileName = target;
  return w.Command(11);
}

bool SaveChordsIntoMidiFile(const std::string& path, const std::vector<TimedChordName>& chords) {
  std::vector<TimedMetaEvent> events;
  for (const TimedChordName& c : chords) events.push_back({c.Position, kLyric, ChordText(c.Name)});
  return SaveMetaEventsIntoMidiFile(path, path, IsChordEvent, std::move(events));
}

// Chords are stored from slot 1 and those beyond kMaxChords are dropped. They must come in time
// order, since nothing is sorted here and the mapping loops step through ChordTime one by one.
// Lines and columns are not set here.
void SetLoadedSongChords(const std::vector<TimedChordName>& chords) {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  const int32_t n = std::min<int32_t>(int32_t(chords.size()), kMaxChords);
  for (std::string& name : c.ChordName) name.clear();
  for (int32_t k = 1; k <= n; ++k) {
    c.ChordName[size_t(k)] = chords[size_t(k - 1)].Name;
    c.ChordTime[size_t(k)] = chords[size_t(k - 1)].Position;
  }
  c.ChordTime[size_t(n) + 1] = kChordEndTime;
  c.ChordCount = n;
  c.HasChords = n > 0;
  c.ChordsFromExtractor = false;
}

}  // namespace tb
