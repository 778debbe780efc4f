#include "songdb/midi_file_info.h"

#include <QString>

#include <algorithm>
#include <cstdint>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "karaoke/lyric_kind.h"
#include "platform/midifile/midi_file.h"
#include "platform/os/input_file.h"
#include "settings/display_tables.h"
#include "songdb/song_file_info.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;

constexpr int kMaxScannedEvents = 1000;
constexpr int kMetaTrackName = 0x03, kMetaTag = 0x4B, kMetaTempo = 0x51, kMetaKey = 0x59;
constexpr int kMeta = 255, kSysEx = 240;

std::string Bpm(int64_t microsecondsPerQuarter) { return std::to_string(60000000 / microsecondsPerQuarter); }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

QString WithoutSpaces(const std::string& text) { return QString::fromStdString(text).remove(QLatin1Char(' ')); }

// WithoutSpaces(text).size() for well-formed UTF-8; a text that is not may count otherwise, but
// then matches no junk row anyway.
size_t Utf16UnitsWithoutSpaces(const std::string& text) {
  size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    units += byte != ' ' && (byte & 0xC0) != 0x80;
    units += byte >= 0xF0;  // a surrogate pair
  }
  return units;
}

// A karaoke file's information lines ("@" and a kind letter) are no titles: by the file's
// convention the first "@T" line is the song's title and the second its artist; the other
// kinds ("@K", "@L", "@I", "@V") name neither.
struct KarTitleLines {
  std::string title, artist;
  void Take(const std::string& line) {
    if (line.size() < 3 || line[1] != 'T') return;
    if (title.empty()) {
      title = line.substr(2);
    } else if (artist.empty()) {
      artist = line.substr(2);
    }
  }
};

}  // namespace

const std::vector<std::string>& JunkMidiTitleList() {
  static const std::vector<std::string> list = {
      "*Fixed", "<(\u00B0L\u00B0)>ANT", "@ ED MFMP", "(C) KarMaker", "ACPIANO1", "AC BASS", "BASS", "BASSO",
      "BATTERIA", "BRASS", "Conduct", "DistGtr", "DRUM", "Marker", "*MIDIFIL", "MIDI", "MIDICORREO",
      "nameless", "Not drum instrum. related", "PIANO", "PIANO1", "PIANO2", "Remixed", "Seq-1",
      "SOFT KARA", "SOFT KARAOKE", "Sysex & Lyrics", "UNTITLED", "Vocals", "WinJammer Demo",
      "www.karaoke-midi.example", " "};
  return list;
}

bool SkipMidiTags(const std::string& title) {
  if (Utf8Length(title) < 2) return true;
  for (const char twice : {'@', '?', '\x04'}) {
    if (std::count(title.begin(), title.end(), twice) >= 2) return true;
  }
  // The list's rows are made ready once: every imported song is looked up in it.
  static const std::vector<QString> junk = [] {
    std::vector<QString> rows;
    for (const std::string& row : JunkMidiTitleList()) rows.push_back(WithoutSpaces(row));
    return rows;
  }();
  // Most titles have a length no row has: the case-blind comparison matches only equal lengths.
  static const uint64_t lengths = [] {
    uint64_t set = 0;
    for (const QString& row : junk) set |= row.size() < 64 ? uint64_t{1} << row.size() : 0;
    return set;
  }();
  if (const size_t units = Utf16UnitsWithoutSpaces(title); units >= 64 || !(lengths >> units & 1)) return false;
  // An ASCII title, as most are, needs no QString: only the list's ASCII rows can match it
  // without regard to case, and they match it lower-cased.
  if (IsAscii(title)) {
    static const std::vector<std::string> asciiJunk = [] {
      std::vector<std::string> rows;
      for (const QString& row : junk) {
        const std::string bytes = row.toStdString();
        if (IsAscii(bytes)) rows.push_back(AsciiLower(bytes));
      }
      return rows;
    }();
    std::string candidate = AsciiLower(title);
    candidate.erase(std::remove(candidate.begin(), candidate.end(), ' '), candidate.end());
    return std::find(asciiJunk.begin(), asciiJunk.end(), candidate) != asciiJunk.end();
  }
  const QString candidate = WithoutSpaces(title);
  return std::any_of(junk.begin(), junk.end(),
                     [&](const QString& row) { return row.compare(candidate, Qt::CaseInsensitive) == 0; });
}

void ReadMidiFileInfo(const std::string& path, bool fromExternal) {
  (void)fromExternal;  // the detector reads the file's bytes the same way for every caller
  SongFileInfoRecord& info = SongFileInfo();
  info.key = "-   ";
  MidiFileControl control;
  control.FileName = path;
  if (os::InputFile(path).Read(0, 1) != "M" || !control.ReadFile()) {
    info[E::kStatus] = "ko";
    ImportReports().AddInvalid(path);
    return;
  }
  bool hasTempo = control.TempoMicroseconds != 0;
  std::string bpm = hasTempo ? Bpm(control.TempoMicroseconds) : "120";
  bool tempoSeen = false;
  std::string title, interpreter, author, genre;
  KarTitleLines kar;
  int sysexCount = 0;
  int64_t total = 0;
  for (int track = 1; track <= control.TrackCount(); ++track) {
    control.CurrentTrack(track);
    const int64_t events = control.TrackEventCount();
    total += events;
    for (int64_t k = 1; k <= std::min<int64_t>(events, kMaxScannedEvents); ++k) {
      control.CurrentEvent(k);
      const int status = control.MsgStatus;
      const int type = control.MsgData1;
      if (status == kMeta && type == kMetaTrackName) {
        const std::string& name = control.MsgText;
        if (!name.empty() && name[0] == '@') {
          kar.Take(name);
        } else if (title.empty()) {
          title = name;
        }
      }
      if (status == kMeta && type == kMetaTag && control.MsgBytes.size() > 1) {
        const std::string text = control.MsgBytes.substr(1);
        switch (static_cast<unsigned char>(control.MsgBytes[0])) {
          case 1: genre = text; break;
          case 2: interpreter = text; break;
          case 3: author = text; break;
          default: break;
        }
      }
      // The message is F0 and MsgBytes; its text lies between its first five and last two bytes.
      const std::string& sysex = control.MsgBytes;
      if (status == kSysEx && sysexCount < 10 && sysex.size() > 5 &&
          static_cast<unsigned char>(sysex[3]) >= 2 && static_cast<unsigned char>(sysex[3]) <= 11) {
        const std::string text = sysex.substr(4, sysex.size() - 6);
        ++sysexCount;
        if (sysexCount == 1 && title.empty()) title = text;
        if (sysexCount == 2 && interpreter.empty()) {
          interpreter = text;
          ++sysexCount;
        }
      }
      if (status == kMeta && type == kMetaKey) {
        const int mode = control.KeySigMinor > 1 ? 0 : control.KeySigMinor;
        info.key = KeySignatureNames().Name(control.KeySigSharps & 0xFF, mode);
        info.key.resize(4, ' ');
      }
      if (status == kMeta && type == kMetaTempo && !tempoSeen) {
        if (hasTempo && control.TempoMicroseconds > 0) bpm = Bpm(control.TempoMicroseconds);
        tempoSeen = hasTempo;
        if (k >= 101) break;
      }
    }
  }
  // A title line of the karaoke convention goes before a track name no one would take.
  if (!kar.title.empty() && (title.empty() || SkipMidiTags(title))) title = kar.title;
  if (interpreter.empty()) interpreter = kar.artist;
  interpreter.erase(std::remove_if(interpreter.begin(), interpreter.end(), [](char c) { return c == '(' || c == ')'; }),
                    interpreter.end());
  info[E::kKaraoke] = GetMidiLyricsKind(path) != 0 ? "Y" : "N";
  if (total > 2 && total < 199999) info[E::kStatus] = "ok";
  info[E::kTitle] = DecodeText(title);
  info[E::kInterpreter] = DecodeText(interpreter);
  info[E::kAuthor] = DecodeText(author);
  info[E::kGenre] = DecodeText(genre);
  info[E::kTempo] = bpm;
  info[E::kExtras].clear();
}

void CheckFromTb47(const std::string& path, const std::string& karaoke) {
  SongFileInfoRecord& info = SongFileInfo();
  info[E::kKaraoke] = "N";
  info[E::kStatus].clear();
  const std::string e3 = UpperLastThree(path);
  const auto given = [&](bool detected) { return karaoke.empty() ? (detected ? "Y" : "N") : karaoke; };
  if (e3 == "MID" || e3 == "KAR") {
    info[E::kType] = e3;
    info[E::kKaraoke] = given(GetMidiLyricsKind(path) != 0);
  } else if (e3 == "MP3" || e3 == "CDG" || e3 == "WAV") {
    info[E::kType] = e3;
    if (e3 != "CDG") {
      if (FindCompanionFile(path.substr(0, path.size() - 4), ".cdg")) {
        info[E::kType] = "CDG";
        info[E::kKaraoke] = "Y";
      } else {
        info[E::kKaraoke] = given(GetAudioLyricsKind(path) != 0);
      }
    }
  } else if (e3 == "MPG" || e3 == "AVI" || e3 == "FLV" || e3 == "MP4" || e3 == "WMV") {
    info[E::kType] = e3;
  } else if (e3 == "TXT" || e3 == "RTF") {
    info[E::kType] = e3;
    info[E::kKaraoke] = "Y";
  }
}

}  // namespace tb
