/*
 * Turns a MIDI file on disk into plain values a test can compare, along two separate routes. One
 * steps through the file with MidiFileControl and gives strings with absolute ticks; the other
 * runs the midicsv program and parses its rows into CsvEvent records. The reader keeps a current
 * track and event, so Command(1) must succeed before a track is chosen, and a track must be chosen
 * before its events are stepped from 1. A file that cannot be opened gives an empty list on either
 * route, so a test that compares two lists should also check that they hold something.
 */
#pragma once
// Song files for the MIDI engine's tests: written by our own writer, or read back by
// midicsv as the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "midi/midi_test_fakes.h"
#include "midi/smf_file_builder.h"
#include "platform/midifile/midi_file.h"
#include "testing/temp_folder.h"

namespace tb::testing {

namespace fs = std::filesystem;

// Engine tests with a temporary folder of their own for the files they write.
class SongFileTest : public MidiEngineTest {
 protected:
  std::string PathOf(const std::string& name) { return dir_.Path(name); }
  // The default name is the same at each call, so a test that needs two files at once must name
  // them.
  std::string Saved(FileBuilder& b, const std::string& name = "song.mid") {
    b.Save(PathOf(name));
    return PathOf(name);
  }

  tb::testing::TempFolder dir_{"tb_song"};
};

// The meta events of a file's first track whose type `keep` takes, as "tick type text", and its
// notes as "tick note".
template <typename Keep>
std::vector<std::string> FirstTrackEvents(const std::string& path, Keep keep) {
  MidiFileControl f;
  f.FileName = path;
  std::vector<std::string> out;
  if (!f.Command(1) || !f.CurrentTrack(1)) return out;
  int64_t at = 0;
  for (int64_t e = 1; f.CurrentEvent(e); ++e) {
    // Times in the file are deltas, so this sum comes before the filter: a skipped event with
    // delta 96 followed by a note with delta 24 puts the note at 120.
    at += f.MsgDelta;
    // The mask in the second test drops the channel, so 0x93 counts as a note just like 0x90.
    // Velocity is not looked at, so a note-on with velocity 0 is listed too.
    if (f.MsgStatus == 0xFF && keep(int(f.MsgData1)))
      out.push_back(std::to_string(at) + " " + std::to_string(f.MsgData1) + " " + f.MsgText);
    else if ((f.MsgStatus & 0xF0) == 0x90)
      out.push_back(std::to_string(at) + " note");
  }
  return out;
}

inline std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  // The unsigned type matters: as a signed char, 0x90 would widen to a negative int and no longer
  // print as two digits.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += buf;
  }
  return out;
}

// Every event of every track, read with our reader, as "track tick bytes" in hex (a meta
// event: FF, its type and data; a SysEx: F0 and its data); the ends of the tracks left out.
inline std::vector<std::string> FileEventLines(const std::string& path) {
  MidiFileControl f;
  f.FileName = path;
  std::vector<std::string> out;
  if (!f.Command(1)) return out;
  for (int t = 1; t <= f.TrackCount(); ++t) {
    f.CurrentTrack(t);
    int64_t at = 0;
    for (int64_t e = 1; f.CurrentEvent(e); ++e) {
      at += f.MsgDelta;
      std::string bytes(1, char(f.MsgStatus));
      if (f.MsgStatus == 0xFF) {
        if (f.MsgData1 == 0x2F) continue;
        bytes += char(f.MsgData1) + f.MsgBytes;
      } else if (f.MsgStatus == 0xF0) {
        bytes += f.MsgBytes;
      } else {
        bytes += char(f.MsgData1);
        // Program change and channel aftertouch carry one data byte; a second would add a stray
        // 00. So C2 with 5 gives C205, while a note-on gives three bytes, as in 903C64.
        if ((f.MsgStatus & 0xF0) != 0xC0 && (f.MsgStatus & 0xF0) != 0xD0) bytes += char(f.MsgData2);
      }
      out.push_back(std::to_string(t) + " " + std::to_string(at) + " " + Hex(bytes));
    }
  }
  return out;
}

// The shell's exit status is 0 when it finds the program; its printed path is thrown away.
inline bool HaveMidicsv() { return std::system("command -v midicsv >/dev/null") == 0; }

// One midicsv row. status holds the whole status byte, channel included; for a meta event it is
// 0xFF and d1 holds the type. tempo is filled by Tempo rows alone and stays 0 otherwise.
struct CsvEvent {
  int track = 0;
  int64_t tick = 0;
  uint8_t status = 0, d1 = 0, d2 = 0;
  bool hasText = false;
  std::string text;
  int64_t tempo = 0;
};

// midicsv's quoted text: doubled quotes and \ooo escapes.
inline std::string Unquote(const std::string& field) {
  std::string s = field;
  const size_t a = s.find('"'), b = s.rfind('"');
  // No quote at all, or a single one, leaves no text between two quotes and gives an empty string.
  if (a == std::string::npos || b == a) return {};
  s = s.substr(a + 1, b - a - 1);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') {
      out += '"';
      ++i;
    } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (s[i] == '\\' && i + 3 < s.size()) {
      // Three octal digits make one byte: \351 is 233, the byte 0xE9.
      out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

inline std::vector<CsvEvent> RunMidicsv(const std::string& path) {
  std::vector<CsvEvent> events;
  FILE* p = ::popen(("midicsv '" + path + "'").c_str(), "r");
  if (!p) return events;
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
  ::pclose(p);
  std::istringstream lines(all);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    size_t pos = 0;
    // Split at ", " outside quotes.
    bool quoted = false;
    std::string cur;
    for (; pos < line.size(); ++pos) {
      const char c = line[pos];
      // A doubled quote flips the flag twice, so the text around it still counts as quoted and its
      // commas do not split.
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) {
        f.push_back(cur);
        cur.clear();
        if (pos + 1 < line.size() && line[pos + 1] == ' ') ++pos;
      } else {
        cur += c;
      }
    }
    f.push_back(cur);
    if (f.size() < 3) continue;
    CsvEvent e;
    e.track = std::stoi(f[0]);
    e.tick = std::stoll(f[1]);
    const std::string& type = f[2];
    // at() throws on a row with too few fields instead of reading past the end.
    auto num = [&f](size_t i) { return std::stoi(f.at(i)); };
    // Field 3 is the channel, counted from 0: a note-on on channel 9 becomes 0x99.
    auto channel = [&](int kind, int d1, int d2) {
      e.status = static_cast<uint8_t>(kind | num(3));
      e.d1 = static_cast<uint8_t>(d1);
      e.d2 = static_cast<uint8_t>(d2);
    };
    // Pitch bend arrives as one 14-bit number and is split low seven bits first, as the file
    // stores it: 8192 gives d1 0 and d2 64.
    if (type == "Note_on_c") channel(0x90, num(4), num(5));
    else if (type == "Note_off_c") channel(0x80, num(4), num(5));
    else if (type == "Control_c") channel(0xB0, num(4), num(5));
    else if (type == "Program_c") channel(0xC0, num(4), 0);
    else if (type == "Channel_aftertouch_c") channel(0xD0, num(4), 0);
    else if (type == "Poly_aftertouch_c") channel(0xA0, num(4), num(5));
    else if (type == "Pitch_bend_c") channel(0xE0, num(4) & 0x7F, num(4) >> 7);
    else if (type == "System_exclusive") {
      e.status = 0xF0;
      e.hasText = true;
      e.text = "\xF0";
      // Field 3 is the length, so the data starts at field 4: 67, 16, 247 gives F0 43 10 F7.
      for (size_t i = 4; i < f.size(); ++i) e.text += static_cast<char>(num(i));
    } else if (type == "Tempo") {
      e.status = 0xFF;
      e.d1 = 0x51;
      e.tempo = std::stoll(f[3]);
    } else if (type == "Time_signature") {
      e.status = 0xFF;
      e.d1 = 0x58;
      e.hasText = true;
      // The denominator comes as a power of two: 6 and 3 read 6/8.
      e.text = f[3] + "/" + std::to_string(1 << num(4));
    } else if (type == "Key_signature") {
      e.status = 0xFF;
      e.d1 = 0x59;
    } else if (type == "Lyric_t" || type == "Text_t") {
      e.status = 0xFF;
      e.d1 = type == "Lyric_t" ? 5 : 1;
      e.hasText = true;
      // Taken from the raw line, since the quoted text runs from its first quote to its last.
      e.text = Unquote(line.substr(line.find('"')));
    } else if (type == "Marker_t") {
      e.status = 0xFF;
      e.d1 = 6;
      e.text = Unquote(line.substr(line.find('"')));
    } else if (type == "Title_t") {
      e.status = 0xFF;
      e.d1 = 3;
    } else if (type == "Sequencer_specific") {
      e.status = 0xFF;
      e.d1 = 0x7F;
    } else if (type == "End_track") {
      e.status = 0xFF;
      e.d1 = 0x2F;
    } else {
      continue;  // Header, Start_track, End_of_file
    }
    events.push_back(e);
  }
  // Merges the tracks into one time line. The sort must be stable: events on the same tick keep
  // midicsv's order, so a program change stays ahead of the note it was written before.
  std::stable_sort(events.begin(), events.end(),
                   [](const CsvEvent& a, const CsvEvent& b) { return a.tick < b.tick; });
  return events;
}

}  // namespace tb::testing
