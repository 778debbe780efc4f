/*
 * Loads a MIDI file into the global song model. ReadSongFile clears what the last song left, has
 * the control parse the file and passes it to a Conversion, which writes one slot per event, track
 * after track, and gathers tempos, melody notes, markers, lyrics and chords on the way. The
 * results land in shared global objects, so the order of reset, conversion, sorting and retiming
 * matters. Times are milliseconds or ticks, by msTimeBase. A file of several tracks is read in
 * ticks first and turned into milliseconds only after sorting, because a tempo change in one track
 * applies to the others too.
 */
#include "midi/smf_import.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/cp1252.h"
#include "core/fuzz_coverage.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "midi/xf_chords.h"
#include "settings/derived_settings.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Slot 0 never receives an event. Events fill slots 1 to kMaxSlot, so the last used slot number is
// also the event count.
constexpr int32_t kMaxSlot = kEventSlots - 1;
constexpr int32_t kChordEntries = kMaxChords + 2;  // chords 1 to 4000 and the end mark
// The length is given because the message holds zero bytes, at which a plain literal would end.
// Event compares it with sTesto, built as 0xF0 plus the message's bytes, so the leading 0xF0 and
// closing 0xF7 belong to it.
const std::string kNextLine("\xF0\x00\x20\x24\x00\x08\xF7", 7);

// Saturates at the 32-bit limits, so a very long file ends in equal times instead of wrapping to
// negative ones.
int32_t ClampTime(int64_t t) {
  return static_cast<int32_t>(std::clamp<int64_t>(t, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Under the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4. The
// clamp comes first because a double beyond the integer's range has no defined conversion.
int32_t RoundEven(double v) {
  return ClampTime(static_cast<int64_t>(std::nearbyint(std::clamp(v, -2e9, 2e9))));
}

std::string WithoutChar(const std::string& s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char x : s) {
    if (x != c) out += x;
  }
  return out;
}

// First n characters of a raw text: code points when it is UTF-8, else bytes.
std::string FirstChars(const std::string& raw, size_t n) {
  if (IsValidUtf8(raw)) return Utf8Left(raw, n);
  return raw.substr(0, n);
}

// The state of one pass over one file. The counters start from their initialisers, so each load
// needs a fresh object; the results go straight into the global models the references are bound
// to.
struct Conversion {
  SongModel& m = Song();
  SongTexts& x = SongTextData();
  KaraokeLyrics& lyrics = Lyrics();
  ChordList& cl = Chords();
  const ProgramSettings& o = Settings();
  MidiFileControl& c;

  int32_t slot = 0;
  // The whole part of the current track's time: milliseconds for a single track with msTimeBase
  // set, otherwise ticks.
  int64_t T = 0;
  // The fraction of a unit that T cannot hold, carried from event to event by Clock.
  double F = 0;
  double msPerTick = 0;
  int32_t textEvents = 0, lyricEvents = 0, storedTexts = 0;
  bool textLimit = false;
  int32_t ownLines = 0, lineBreaks = 0, chords = 0, column = 0;
  // ownLine stops carriage returns in ordinary texts from counting as line breaks. chordPlaced
  // tells that a chord was added since the last line start or newly stored column, and lineStarted
  // that no column was stored since the line began.
  bool ownLine = false, chordPlaced = false, lineStarted = false;
  int32_t lastCounted = -1;
  int32_t markers = 0;
  int32_t melody = 0;
  int tempoCount = 0;
  int64_t songEnd = 0;  // the end of the longest track
  bool ownSyncMet = false;  // from here on a failing step is skipped, not fatal

  explicit Conversion(MidiFileControl& control) : c(control) {}

  int32_t Offset() const { return o.OFFSETKAR; }

  // An index without a line gives a null pointer, and the text is then dropped.
  void SetLine(int32_t index, const std::string& text) {
    if (std::string* line = lyrics.LineRef(index)) *line = text;
  }
  const std::string& Line(int32_t index) const { return lyrics.Line(index); }
  // The next chord goes to position k + 1 (name, time, line, column); chords after the
  // 4000th are not kept.
  bool ChordFits() const { return chords >= 0 && chords < kMaxChords; }

  // Runs before the slot is filled. Setting withheld keeps the raw message out of the slot, which
  // Event then leaves without the SysEx status.
  void OwnSyncSysEx(SongEvent& e, bool& withheld) {
    const std::string& data = c.MsgBytes;
    if (!(x.OwnSyncLyrics && c.MsgStatus == 0xF0 && data.size() > 5 &&
          data.compare(0, 3, std::string("\x00\x20\x24", 3)) == 0)) {
      return;
    }
    ownSyncMet = true;
    const auto kind = static_cast<uint8_t>(data[4]);
    if (kind >= 4 && kind <= 7 && data.size() > 6) {
      // Leaves out the five header bytes and the closing byte: 10 bytes of data give the 4 at
      // positions 5 to 8.
      std::string text = WithoutChar(data.substr(5, data.size() - 6), '\n');
      if (text.empty()) return;
      ownLine = true;
      if (o.mlivemsk) text = KaraokeTextsSlot.Get().MaskRightsText(text);
      // A text without a carriage return replaces the message in the slot. One that has it is
      // stored as a line too, but the slot keeps the SysEx.
      if (text.find('\r') == std::string::npos) {
        SetLine(ownLines, text);
        withheld = true;
        if (o.MLIVEPRY == 1) {
          e.EventStatus = 0xFF;
          e.EventData1 = 5;
        }
        e.sTesto = text + "\r";
        ++ownLines;
      } else {
        SetLine(ownLines, WithoutChar(text, '\r'));
        ++ownLines;
      }
    } else if (kind == 1 && data.size() > 5) {
      if (!ChordFits()) return;
      cl.ChordName[chords + 1] = WithoutChar(data.substr(5, data.size() - 6), '\n');
      cl.ChordTime[chords + 1] = ClampTime(T + Offset());
      cl.ChordLine[chords + 1] = lineBreaks < 1 ? 0 : lineBreaks - 1;
      // The first chord after a stored column or a line start writes no column here;
      // ProgressController has its entry to fill. A further chord gets -1 when the line has just
      // begun, else the current column, held to the length of the previous chord's line.
      if (chordPlaced) {
        if (lineStarted) {
          cl.ChordColumn[chords + 1] = -1;
        } else {
          const int32_t prevLen = static_cast<int32_t>(Line(cl.ChordLine[chords]).size());
          if (column > prevLen) column = prevLen;
          cl.ChordColumn[chords + 1] = column;
        }
      }
      ++chords;
      chordPlaced = true;
    }
  }

  void Tempo() {
    int64_t u = c.TempoMicroseconds;
    if (u <= 0) u = 500000;  // a tempo of nothing would stop the song
    const double msPerQuarter = u / 1000.0;
    double bpm = 0;
    if (!m.msTimeBase) {
      bpm = 60000.0 / msPerQuarter;
      // Past the table's end a tempo is no longer recorded, though in milliseconds it still
      // changes the rate of the events that follow.
      if (tempoCount < kTempoPlayable) {
        m.TempoBpm[tempoCount] = bpm;
        m.TempoMicroseconds[tempoCount] = static_cast<int32_t>(u);
        m.TempoTick[tempoCount] = ClampTime(T);
        ++tempoCount;
      }
    } else {
      pendingMsPerTick = msPerQuarter / c.TicksPerQuarter;
      // Only the beats per minute are cut to a whole number: 410000 microseconds give 146.34,
      // stored as 146, while the quarter keeps its exact 410 ms.
      bpm = std::floor(60000.0 / msPerQuarter);
      m.StepMs = ClockPeriodMs() * m.TempoRatio;
      if (m.InitialMsPerTick == 0) m.InitialMsPerTick = pendingMsPerTick;
      if (tempoCount < kTempoPlayable) {
        m.TempoBpm[tempoCount] = bpm;
        m.TempoQuarter[tempoCount] = msPerQuarter;
        m.TempoMsPerTick[tempoCount] = pendingMsPerTick;
        m.TempoMicroseconds[tempoCount] = static_cast<int32_t>(u);
        ++tempoCount;
      }
    }
    m.SongBpm = bpm;
  }
  double pendingMsPerTick = 0;  // a tempo takes over after its own delta

  void Melody(const SongEvent& e) {
    // Status 0x93 is a note-on of the fourth channel; one with velocity 0 counts as a note-off, as
    // MIDI defines it.
    if (e.EventStatus == 0x93 && e.EventData2 > 0) {
      if (melody < kMelodyNotes) {
        x.MelodyNoteList.onTime[melody] = ClampTime(T);
        x.MelodyNoteList.note[melody] = e.EventData1;
        // The melody's notes are where singing starts: the count-down bars wait for them.
        lyrics.SingStartTimes[size_t(melody)] = x.MelodyNoteList.onTime[melody];
        ++melody;
      }
    } else if ((e.EventStatus == 0x93 && e.EventData2 == 0) || e.EventStatus == 0x83) {
      if (melody < kMelodyNotes) x.MelodyNoteList.offTime[melody] = ClampTime(T);
    }
  }

  // Advances T by the event's delta without losing fractions. Two deltas of 1.75 give T = 1, F =
  // 0.75, then T = 2, F = 1.5, which the loop turns into T = 3, F = 0.5. With several tracks the
  // raw ticks are summed, since the tempo may stand in another track.
  void Clock(SongEvent& e) {
    if (!m.msTimeBase) msPerTick = 1.0;
    const double d = m.MultiTrackFile ? double(c.MsgDelta) : c.MsgDelta * msPerTick;
    e.EventDelta = d;
    const double sum = double(T) + d;
    F += sum - std::floor(sum);
    T = static_cast<int64_t>(std::floor(sum));
    while (F > 1) {
      ++T;
      F -= 1;
    }
    e.EventTime = ClampTime(T);
  }

  void ProgressController(SongEvent& e) {
    e.EventTime = ClampTime(T + Offset());
    const int v = e.EventData2;
    if (v == 127) x.OwnSyncController = true;
    // Until the value 127 has been met once, the other values move no column.
    if (!x.OwnSyncController) return;
    // Only the first controller after the chord count changes stores a column for the next chord,
    // and it stores the one reached before this controller moves it.
    if (chords != lastCounted) {
      lastCounted = chords;
      if (chords >= 0 && chords + 1 < kChordEntries) cl.ChordColumn[chords + 1] = column;
      chordPlaced = false;
      lineStarted = false;
    }
    const std::string& line =
        Line(chords >= 0 && chords < kChordEntries ? cl.ChordLine[chords] : -1);
    const auto len = static_cast<int32_t>(line.size());
    if (v == 127) {
      column = len;
    } else if (v == 0) {
      column = len < 6 ? 0 : len;
    } else {
      int32_t spaces = 0;
      // Each space among the first v characters moves the column one further: for "la la" and v =
      // 3 there is one space, so the column is 4.
      for (int i = 0; i < v && i < len; ++i) spaces += line[i] == ' ';
      column = v + spaces;
    }
  }

  void XfChord() {
    const std::string& d = c.MsgBytes;
    // The size test comes before the bytes are read, since the decoder needs those at 3 to 6.
    if (!(c.MsgStatus == 0xFF && c.MsgData1 == 0x7F && d.size() > 6 && d[0] == 0x43 &&
          d[1] == 0x7B && d[2] == 0x01)) {
      return;
    }
    if (!ChordFits()) return;
    cl.ChordName[chords + 1] = WithoutChar(
        DecodeXfChord(uint8_t(d[3]), uint8_t(d[4]), uint8_t(d[5]), uint8_t(d[6])), '\n');
    cl.ChordTime[chords + 1] = ClampTime(T + Offset());
    cl.ChordLine[chords + 1] = lineBreaks >= 1 ? lineBreaks : 0;
    ++chords;
    cl.XfChords = true;
    ownLine = false;
  }

  // One event of the selected track into the next slot.
  void Event(int track) {
    SongEvent& e = m.SongEventList[slot];
    e.Track = static_cast<uint8_t>(std::min(track, 255));
    bool withheld = false;
    OwnSyncSysEx(e, withheld);
    const bool ownSyncSlot = withheld;
    const int status = c.MsgStatus;
    // Holds back the chosen channel's messages from 0xA0 up, but not its notes: with noloadtrk 4,
    // status 0xB3 is withheld and 0x93 still loads, so the melody is still found.
    if (o.noloadtrk >= 1 && o.noloadtrk <= 16 && status >= 0xA0 && status <= 0xEF &&
        (status & 0x0F) + 1 == o.noloadtrk) {
      withheld = true;
    }
    if (status == 0xFF && c.MsgData1 == 0x7F) {
      // Never played, kept for the export.
      e.EventStatus = 0xFF;
      e.EventData1 = 0x7F;
      e.MetaData = c.MsgBytes;
      withheld = true;
    }
    if (!withheld) {
      e.EventStatus = static_cast<uint8_t>(std::clamp(status, 0, 255));
      e.EventData1 = static_cast<uint8_t>(std::clamp(c.MsgData1, 0, 127));
      e.EventData2 = static_cast<uint8_t>(std::clamp(c.MsgData2, 0, 127));
    }
    if (!ownSyncSlot) {
      const bool textType = e.EventData1 == 1 || e.EventData1 == 5;
      // Once the limit is set, texts and lyrics are kept only if they start with a percent sign or
      // if chrdgemscan asks for the plain texts.
      if (!textLimit && textType) {
        e.sTesto = c.MsgText;
        if (e.EventStatus == 0xFF) ++storedTexts;
      } else if (e.EventStatus == 0xFF && !textType && e.EventData1 >= 1 && e.EventData1 <= 15) {
        e.sTesto = c.MsgText;  // copyright, names, markers: for the export
      } else if ((!c.MsgText.empty() && c.MsgText[0] == '%') ||
                 (e.EventData1 == 1 && o.chrdgemscan)) {
        e.sTesto = c.MsgText;
      }
    }
    if (e.EventStatus == 0xF0) {
      e.sTesto = "\xF0" + c.MsgBytes;
      e.EventData1 = e.EventData2 = 0;
    }
    const bool meta = e.EventStatus == 0xFF;
    Melody(e);
    Clock(e);
    // After the clock: the tempo map holds the tick of the tempo event itself.
    if (meta && e.EventData1 == 0x51 && !withheld) Tempo();
    if (pendingMsPerTick > 0) {
      msPerTick = pendingMsPerTick;
      pendingMsPerTick = 0;
    }
    if (meta) {
      switch (e.EventData1) {
        case 0x58: {
          // The clamp keeps the shift within an int. A numerator of 6 with power 3 gives "6/8".
          const int power = std::clamp(c.TimeSigDenominatorPower, 0, 30);
          e.sTesto = std::to_string(c.TimeSigNumerator) + "/" + std::to_string(1 << power);
          e.MetaData = c.MsgBytes;
          break;
        }
        case 0x59: {
          e.MetaData = c.MsgBytes;
          // Flats are negative and become the upper byte values, so -3 is looked up as 253.
          const int sf = c.KeySigSharps & 0xFF;
          const int mi = c.KeySigMinor > 1 ? 0 : std::max(c.KeySigMinor, 0);
          std::string& key = x.Params.SongKeyText;
          // A key already present stays, so of several key signatures the first that yields a name
          // counts.
          if (key.empty() || key == "-") key = KeySignatureNames().Name(sf, mi);
          break;
        }
        case 0x05:
        case 0x01:
          e.EventTime = ClampTime(T + Offset());
          ++(e.EventData1 == 0x05 ? lyricEvents : textEvents);
          if (e.sTesto.find('\r') != std::string::npos && !ownLine) ++lineBreaks;
          break;
        case 0x06:
          if (!x.Params.LinkedMidiFlag) {
            ++markers;
            if (markers >= 1 && markers <= 10 && !x.Params.StoredLocatorsInUse) {
              SongLocatorEntry& l = x.Params.SongLocator[markers];
              // A marker at time 0 is stored at 1, so its position is never zero; RetimeEventsToMs
              // keeps the same rule.
              l.position = e.EventTime == 0 ? 1 : e.EventTime;
              l.name = FirstChars(c.MsgText, 16);
            }
          }
          break;
        default:
          break;
      }
    }
    if (e.EventStatus == 0xB0 && e.EventData1 == 31) ProgressController(e);
    if (e.sTesto == kNextLine) {
      // The start time belongs to the line numbered by the breaks so far, so it is written before
      // the count goes up.
      if (lineBreaks >= 0 && lineBreaks < kLyricLineCount) {
        lyrics.LineStartTime[lineBreaks] = ClampTime(T + Offset());
      }
      ++lineBreaks;
      e.EventTime = ClampTime(T + Offset());
      column = 0;
      chordPlaced = false;
      lineStarted = true;
    }
    XfChord();
  }

  // Playback takes the entries one by one as it meets the tempo events in time order; the
  // tracks were read one after another, so the changes of several tracks are put in that
  // order, equal ticks keeping the order of their tracks as the events do.
  void SortTempoMap() {
    // Sorts indices instead of the entries, because three tables must move together. Ticks 0 and
    // 960 from one track and 480 from the next give the order 0, 2, 1.
    const int n = std::min(tempoCount, kTempoPlayable);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m.TempoTick[a] < m.TempoTick[b]; });
    // Copies are needed: writing in place would overwrite entries that a later step still reads.
    const auto ticks = m.TempoTick;
    const auto bpms = m.TempoBpm;
    const auto micros = m.TempoMicroseconds;
    for (int i = 0; i < n; ++i) {
      m.TempoTick[i] = ticks[order[i]];
      m.TempoBpm[i] = bpms[order[i]];
      m.TempoMicroseconds[i] = micros[order[i]];
    }
  }

  void Finish() {
    cl.ChordCount = chords;
    // The end mark follows the last chord. With all 4000 chords in use it lands on entry 4001, the
    // last one.
    if (chords >= 0 && chords + 1 < kChordEntries) cl.ChordTime[chords + 1] = kChordEndTime;
    if (!m.msTimeBase) {
      SortTempoMap();
      // The entry after the last tempo holds the tick at which the longest track ends.
      m.TempoTick[std::min(tempoCount, kTempoEntries)] = ClampTime(songEnd);
    }
    cl.HasChords = chords > 0;
    auto drop = [this] {
      for (auto& line : lyrics.LyricLine) line.clear();
      x.OwnSyncLyrics = false;
    };
    const int32_t L = ownLines, i = textEvents, j = lyricEvents, k = chords;
    // Decides whether the own-sync lyrics are kept. Mode 0 wants at least 8 lines, a controller
    // 127 and no more than 8 ordinary texts or lyrics; mode 1 is content with 8 lines or 8 chords.
    // In mode 2, 10 lines beside 20 lyric events stay with 8 chords but are dropped with 3.
    // Dropping clears the lines, not the chords.
    switch (o.MLIVEPRY) {
      case 0:
        if (L < 8 || !x.OwnSyncController) drop();
        if (i > 8 || j > 8) drop();
        break;
      case 1:
        if (L < 8 && k < 8) drop();
        break;
      case 2:
        if (L < 8 && !x.OwnSyncController && (i > 7 || j > 7)) drop();
        if ((i > 8 || j > 8) && k < 8) drop();
        if (L == 0 && k == 0) x.OwnSyncLyrics = false;
        break;
      default:
        break;
    }
    if (cl.XfChords) x.OwnSyncLyrics = false;
    // No progress controller 127: the lyrics come as whole lines.
    lyrics.WholeLineLyrics = !x.OwnSyncController;
  }

  void Run() {
    x.MelodyNoteList = MelodyNoteListModel{};
    std::fill(lyrics.SingStartTimes.begin(), lyrics.SingStartTimes.end(), 0);
    m.EventCount = 0;
    m.MultiTrackFile = false;
    x.OwnSyncController = false;
    cl.XfChords = false;
    m.BeatsPerBar = 4;
    m.BeatDenominator = 4;
    {
      const int num = c.TimeSigNumerator;
      const int power = c.TimeSigDenominatorPower;
      // Powers up to 7 give at most 128, which fits the byte; anything else leaves the 4/4 set
      // above.
      const int den = power >= 0 && power < 8 ? 1 << power : 0;
      if (num > 0 && num <= 255 && den > 0) {
        m.BeatsPerBar = static_cast<uint8_t>(num);
        m.BeatDenominator = static_cast<uint8_t>(den);
      }
      m.BeatUnit = (m.BeatDenominator == 8 || m.BeatDenominator == 9) ? 0.5 : 1.0;
    }
    m.StepMs = ClockPeriodMs() * m.TempoRatio;
    m.TempoMsPerTick.fill(0);
    const int tracks = c.TrackCount();
    m.MultiTrackFile = tracks > 1;
    int64_t total = 0;
    for (int t = 1; t <= tracks; ++t) {
      if (c.CurrentTrack(t)) total += c.TrackEventCount();
    }
    m.EventCount = static_cast<int32_t>(std::min<int64_t>(total, kMaxSlot));
    bool stopped = false;
    for (int t = 1; t <= tracks && !stopped; ++t) {
      // A failed track ends the reading, but once an own-sync message has been met it is just
      // skipped. Either way the events read so far are kept and finished.
      if (!c.CurrentTrack(t)) {
        if (!ownSyncMet) stopped = true;
        continue;
      }
      // Holds the slot before the track's first event, as the slot number goes up only when an
      // event is read.
      if (t <= kTrackStarts) m.TrackStart[t] = slot;
      T = 0;
      msPerTick = m.InitialMsPerTick;
      pendingMsPerTick = 0;
      const int64_t count = c.TrackEventCount();
      for (int64_t ev = 1; ev <= count; ++ev) {
        // Tested only while another event is waiting, so a file that fills the table exactly is
        // not marked as cut.
        if (slot >= kMaxSlot) {  // the event table is full
          stopped = true;
          m.EventsCut = true;
          break;
        }
        if (!c.CurrentEvent(ev)) {
          if (!ownSyncMet) {
            stopped = true;
            break;
          }
          continue;
        }
        ++slot;
        Event(t);
      }
      songEnd = std::max(songEnd, T);
      // Tested between tracks: the track that passes 50 keeps all its texts, and only later tracks
      // are limited.
      if (storedTexts > 50) textLimit = true;
    }
    if (stopped) c.ClearAll();
    // What was read, not what the file promised: no empty slot ever counts as an event.
    m.EventCount = slot;
    Finish();
  }
};

bool IsTempo(const SongEvent& e) { return IsMeta(e, 0x51); }

// What the import writes of the lyric and chord model; the screen state, syllables and
// the chord displays' own tables stay with the karaoke engine.
void ClearImportedTexts() {
  ClearLinesAndChords();
  ChordList& c = Chords();
  c.ChordCount = 0;
  c.HasChords = false;
  c.XfChords = false;
}

}  // namespace

void ConvertSongToEvents(MidiFileControl& control) {
  Conversion conversion(control);
  conversion.Run();
}

// Expects slots sorted by time and still holding ticks. It takes the deltas between neighbours,
// then adds them up again at the tempo in force: at 500000 microseconds and 480 ticks per quarter,
// 480 ticks become 500 ms.
void RetimeEventsToMs() {
  SongModel& m = Song();
  SongTexts& x = SongTextData();
  const int32_t last = std::clamp(m.EventCount, 0, kMaxSlot);
  EventSlots& ev = m.SongEventList;
  for (int32_t s = last; s >= 1; --s) ev[s].EventDelta = ev[s].EventTime - ev[s - 1].EventTime;
  // Must follow the loop above, which takes its deltas from these times.
  ev.ForEachHeld([](SongEvent& e) { e.EventTime = 0; });
  int e = -1;
  double r = m.InitialMsPerTick;
  double a = 0;
  int32_t melody = 0, markers = 0, p = 0;
  ChordList& cl = Chords();
  for (int32_t s = 1; s <= last; ++s) {
    SongEvent& se = ev[s];
    double next = r;
    if (IsTempo(se)) {
      if (e < kTempoPlayable) ++e;
      next = m.TempoMsPerTick[std::min(e, kTempoEntries - 1)];
      // An entry without a rate, such as one past the recorded tempos, leaves the present rate
      // running.
      if (!(next > 0)) next = r;
    } else if (se.EventStatus == 0x93 && se.EventData2 > 0) {
      if (melody < kMelodyNotes) {
        x.MelodyNoteList.onTime[melody] = RoundEven(a);
        Lyrics().SingStartTimes[size_t(melody)] = x.MelodyNoteList.onTime[melody];
        ++melody;
      }
    } else if ((se.EventStatus == 0x93 && se.EventData2 == 0) || se.EventStatus == 0x83) {
      if (melody < kMelodyNotes) x.MelodyNoteList.offTime[melody] = RoundEven(a);
    } else if (se.EventStatus == 0xFF && se.EventData1 == 0x06 && !x.Params.LinkedMidiFlag) {
      ++markers;
      if (markers <= 10 && !x.Params.StoredLocatorsInUse) {
        const int32_t pos = RoundEven(a);
        x.Params.SongLocator[markers].position = pos == 0 ? 1 : pos;
      }
    }
    // The delta that ends at a tempo event still runs at the old tempo.
    a += r * se.EventDelta;
    r = next;
    se.EventTime = RoundEven(a);
    if (x.OwnSyncLyrics) {
      // p only moves forward through the chords, and the bound keeps the read of entry p + 2
      // inside the table.
      while (p + 2 < kChordEntries && se.EventTime >= cl.ChordTime[p + 1]) {
        cl.ChordTime[p + 1] = RoundEven(cl.ChordTime[p + 2] * r);
        ++p;
      }
    }
  }
}

// Gives each chord the time of the next one as the events reach it. With chords at 100, 200 and
// 300 and events at the same times, the chords end at 200, 300 and the end mark's time.
void ShiftOwnSyncChordTimes() {
  SongModel& m = Song();
  ChordList& cl = Chords();
  const int32_t last = std::clamp(m.EventCount, 0, kMaxSlot);
  int32_t p = 0;
  for (int32_t s = 1; s <= last; ++s) {
    while (p + 2 < kChordEntries && m.SongEventList[s].EventTime >= cl.ChordTime[p + 1]) {
      cl.ChordTime[p + 1] = cl.ChordTime[p + 2];
      ++p;
    }
  }
}

namespace {

// Most of the held slots are empty already: only those the last song left are cleared,
// which spares a load the rewriting of every slot.
TB_NO_FUZZ_COVERAGE void ClearLeftSlots(EventSlots& events) {
  events.ForEachHeld([](SongEvent& e) {
    if ((e.EventStatus | e.EventData1 | e.EventData2 | e.Track | e.EventTime) != 0 || e.EventDelta != 0 ||
        (e.sTesto.size() | e.MetaData.size()) != 0)
      e = SongEvent{};
  });
}

}  // namespace

// Returns false if the control cannot load the file; the previous song's events and tempo tables
// are already gone by then.
bool ReadSongFile(MidiFileControl& control, const std::string& path) {
  SongModel& m = Song();
  SongTexts& x = SongTextData();
  const ProgramSettings& o = Settings();
  m.BarCount = 0;
  m.BeatInBar = 0;
  ClearLeftSlots(m.SongEventList);
  m.EventCount = m.AppendedEventCount = m.PlayIndex = 0;
  m.EventsCut = false;
  m.TrackStart.fill(0);
  ClearImportedTexts();
  m.TempoBpm.fill(0);
  m.TempoQuarter.fill(0);
  m.TempoMsPerTick.fill(0);
  m.TempoMicroseconds.fill(0);
  m.TempoTick.fill(0);
  m.TempoIndex = 0;
  m.NextBeatTime = 0;
  m.BeatLength = 0;
  m.UnitsPerMs = 1.0;
  // Has to be true before the conversion, which otherwise ignores the own-sync messages; Finish
  // may switch it off again.
  x.OwnSyncLyrics = true;
  m.msTimeBase = !o.mticks;

  control.ReadOption = true;
  control.ClearAll();
  control.FileName = path;
  if (!control.Command(1)) {
    control.ClearAll();
    return false;
  }
  // A file with no tempo plays at the standard 500000 microseconds per quarter.
  if (control.TempoMicroseconds <= 0) control.TempoMicroseconds = 500000;
  if (control.TicksPerQuarter <= 0) control.TicksPerQuarter = 480;
  m.SongBpm = 120;
  m.InitialMsPerTick = control.TempoMicroseconds / 1000.0 / control.TicksPerQuarter;
  m.Ppqn = control.TicksPerQuarter;
  m.TempoBpm[0] = 120;
  m.TempoQuarter[0] = control.TempoMicroseconds / 1000.0;
  if (!m.msTimeBase) {
    // The tempo at which one tick lasts one millisecond: 125 for 480 ticks per quarter.
    m.SongBpm = 60000.0 / m.Ppqn;
    m.TempoQuarter.fill(m.Ppqn);
  }
  ConvertSongToEvents(control);
  if (!m.msTimeBase) {
    if (m.TempoBpm[0] > 0) m.SongBpm = m.TempoBpm[0];
    const double msPerTickFirst = 60000.0 / m.Ppqn / m.SongBpm;
    // Ticks per millisecond at the first tempo: 120 over 125 gives 0.96.
    m.UnitsPerMs = m.TempoBpm[0] / (60000.0 / m.Ppqn);
    if (x.Params.StoredLocatorsInUse) {
      for (int i = 1; i <= 10; ++i) {
        auto& l = x.Params.SongLocator[i];
        // Stored locators come in milliseconds and are turned into ticks: at 120 beats and 480
        // ticks per quarter, 1000 becomes 960.
        l.position = RoundEven(l.position / msPerTickFirst);
      }
    }
  }
  // Has to come before the retiming and the chord shift, which both walk the slots in order of
  // time.
  SortKaraokeEventsByTime(0, EventCountInSlots());
  if (m.MultiTrackFile) {
    if (m.msTimeBase) {
      RetimeEventsToMs();
    } else if (x.OwnSyncLyrics && Chords().HasChords) {
      ShiftOwnSyncChordTimes();
    }
  }
  // Reading left SongBpm at the last tempo of the file; the song starts at the first.
  m.SongBpm = m.TempoBpm[0] > 0 ? m.TempoBpm[0] : m.SongBpm;
  m.StepMs = ClockPeriodMs() * m.TempoRatio;
  return true;
}

}  // namespace tb
