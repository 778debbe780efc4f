/*
 * Turns an event type number into what the editor shows and accepts: a caption, the set of fields
 * to enable with their defaults, and the range a field is held to once it is left. The captions
 * and ValidateEventField count types from 1, while EventParameterFields takes the index from 0 and
 * adds 1 itself. Field values travel as text in the same six slots through setup and validation,
 * so a slot enabled in one switch has its range in the other. No call here keeps state for the
 * next.
 */
#include "editor/song_event_types.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/interface_texts.h"
#include "songdb/cell_editor_rules.h"

namespace tb {
namespace {

using dbw::LeadingNumber;
using dbw::NumberText;

// The position decides the type: entry type - 1 belongs to it. SongEventTypeOfCaption reads the
// two leading digits back, so each prefix must stay two digits wide and agree with its position.
// Entry 14 is only a prefix, which SongEventCaption completes with a translated text.
constexpr std::array<const char*, kSongEventTypes> kCaptions{
    "01 MIDI MESSAGE", "02 MIDI SYSEX", "03 KEY CHANGE", "04 TEMPO CHANGE", "05 IMAGE/TXT/PDF",
    "06 PDF PAGENUM", "07 STYLE REMIX", "08 CUSTOM SAMPLE", "09 SONG VOLUMES",
    "10 REMOVE PDF/TXT/IMAGE", "11 ENABLE/DISABLE METRONOME", "12 FADE OUT", "13 START MIX",
    "14 NEXT->STOP", "15 ", "16 TXT/RTF PAGESCROLL", "17 TRACK VOLUME", "18 SET TRACKS",
    "19 END SONG", "20 TAMBORO DIGITAL PIANO COMBI"};

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Mode 0 leaves the mix alone, so the preset at position k is listed as k + 1.
std::string MixHelp(const char* head, const std::array<std::string, 5>& names) {
  std::string help = std::string(head) + "    SetMode [0:Don't_Change";
  for (size_t k = 0; k < names.size(); ++k) {
    std::string name = names[k];
    const auto first = name.find_first_not_of(' ');
    // A name of blanks only has no first character, and substr with npos would throw, so it
    // becomes empty. For " Soft " the first letter is at 1 and the last at 4, which gives length 4
    // and "Soft".
    name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
    help += "    " + std::to_string(k + 1) + ":" + name;
  }
  return help + "]";
}

// Enables field i with its label (for p1..p4) and default.
void Field(EventFieldSetup& s, size_t i, const char* label, const std::string& value) {
  s.Enabled[i] = true;
  // Label has only five entries, so slot 5 must not reach it. A null label leaves the "-" of the
  // struct's default in place.
  if (i >= 1 && i <= 4 && label) s.Label[i] = label;
  s.Value[i] = value;
}

}  // namespace

std::string SongEventCaption(int type) {
  if (type < 1 || type > kSongEventTypes) return {};
  // Type 15 is built on each call because its name comes from the interface texts; the English
  // wording is the fallback.
  if (type == 15) {
    return kCaptions[14] + Upper(InterfaceTexts().GetOr("subtitles_karaoke_monitors", "Subtitles / Karaoke monitors"));
  }
  return kCaptions[size_t(type - 1)];
}

int SongEventTypeOfCaption(const std::string& caption) {
  // Both characters must be digits before they are used, so "X1 MIDI" gives 0. The result is not
  // compared with kSongEventTypes: a text starting with "99" gives 99.
  if (caption.size() < 2 || !std::isdigit(static_cast<unsigned char>(caption[0])) ||
      !std::isdigit(static_cast<unsigned char>(caption[1]))) {
    return 0;
  }
  return (caption[0] - '0') * 10 + (caption[1] - '0');
}

EventFieldSetup EventParameterFields(int typeIndex, SongKind kind,
                                     const std::array<std::string, 5>& mixPresetNames) {
  EventFieldSetup s;
  switch (typeIndex + 1) {
    case 1:
      Field(s, 1, "Function", "192"), Field(s, 2, "2nd Byte", "0"), Field(s, 3, "3rd Byte", "0");
      s.CommonMidiButton = s.PortList = true;
      s.Help = "INSERT MIDI MESSAGE (First byte/function is midi message)";
      break;
    case 2:
      Field(s, 5, nullptr, "F0 7E 7F 09 01 F7");
      s.PortList = true;
      s.Help = "Insert a valid MIDI-SYSEX";
      break;
    case 3: Field(s, 4, "TONE", "0"), s.Help = "Assign Tone/Pitch at point"; break;
    case 4:
      // The default differs by song kind: a MIDI song takes beats per minute, the others a
      // percentage with its sign. For an audio song, leaving the field rewrites it as a bare
      // number.
      Field(s, 4, "TEMPO", kind == kMidiSong ? "120" : "100 %");
      s.Help = "Tempo BMP for midi Percert for MP3 and WAVE";
      break;
    case 5: s.FileButtons = true, s.Help = "Assign IMAGE / TXT / PDF file"; break;
    case 6:
      // The part letter sits in the text slot, but it is checked when the page number in slot 4 is
      // left.
      Field(s, 4, "PDF PAGE", "1"), Field(s, 5, nullptr, "F");
      s.Help = "Choose a PDF page number (select part F = Full , A / B Enlarge Part Upper(A) or Lower(B) )";
      break;
    case 7:
      Field(s, 1, "Bank", "255"), Field(s, 2, "StyleNum", "255"), Field(s, 3, "FLAG", "1");
      s.StyleSelector = true;
      s.Help = "Vuduruziduzu (FLAG) 1:NormalStart   2:VariationStart    3:IntroStart    4:SetVar1   "
               "5:SetVar2    6:Perc.ON    7:Perc.OFF    8:Fill   9:EndingStop    0:Stop";
      break;
    case 8:
      Field(s, 1, "Vol 0-100", "100");
      s.FileButtons = true;
      s.Help = "Play a sample at volume (0-100)";
      break;
    case 9:
      Field(s, 1, "Vol 0-100", "100"), Field(s, 2, "2nd track", "100");
      s.Help = "Play Song at volumes (0-100) and set 2nd track at volumes (0-100)";
      break;
    case 10: s.Help = "Remove PDF/TEXT"; break;
    case 11: Field(s, 1, nullptr, "1"), s.Help = "[Enable = 1] or [Disable = 0] Midi Metronome"; break;
    case 12: Field(s, 1, nullptr, "0"), s.Help = MixHelp("Fade OUT", mixPresetNames); break;
    case 13: Field(s, 1, nullptr, "0"), s.Help = MixHelp("MIX", mixPresetNames); break;
    case 14: s.Help = "Set STOP at the Next/Booked song"; break;
    case 15:
      Field(s, 1, nullptr, "1"), Field(s, 5, nullptr, "<New text>");
      s.Help = "Set Subtitles in KaraokeMonitor [0:Active    1:Active and visible]";
      break;
    case 16:
      Field(s, 4, "SCROLL", "1");
      s.Help = "-1/+1:Scroll prev/next page       -2:/+2:Scroll prev/next line        "
               "0:Scrolling at start       255:Scrolling at end ";
      break;
    case 17:
      Field(s, 1, "Track", "1"), Field(s, 4, "Vol. %", "100");
      s.Help = "Change volume[0-150] of a track[1-16] for Midifiles or TamboroMultiTrackFiles (TMT)";
      break;
    case 18:
      Field(s, 1, "Mode", "1");
      s.Help = "Set MidiTracks ON/OFF [0:Original status   1:Drum and Bass   2:Drum solo   3:Melody solo   "
               "4:Melody-ON(tr.4)   5:Melody-OFF(tr.4)   6:AllChannels-ON]";
      break;
    case 19: s.Help = "Set END point for the song"; break;
    case 20: Field(s, 1, "COMBI Num.", "0"), s.Help = "Set a Tamboro Digital Piano Combi number"; break;
    default: break;
  }
  return s;
}

bool ValidateEventField(int index, int type, const EventFieldCheck& check,
                        std::array<std::string, 6>& fields) {
  // Slot 5 is free text without a range, so leaving it changes nothing.
  if (index < 0 || index > 4) return false;
  std::string& f = fields[size_t(index)];
  // Clamps and writes the number back in its normal form, so trailing characters typed by the user
  // disappear.
  const auto keep = [&f](double v, double lo, double hi) { f = NumberText(std::clamp(v, lo, hi)); };
  double v = LeadingNumber(f);
  if (index == 0) {
    const bool timed = check.Kind == kMidiSong || check.Kind == kAudioSong || check.Kind == kVideoSong;
    // The time has only an upper limit here. With a song of 60000 ms, 90000 becomes 60000; a
    // document song has no such limit and keeps 90000.
    f = NumberText(timed ? std::min(v, double(check.SongLengthMs)) : v);
    return false;
  }
  if (index <= 3) {
    // p1 to p3 are first held to a byte, then narrowed by type. For type 1, 300 in p1 stops at
    // 255, while 200 in p2 goes on to 127.
    v = std::clamp(v, 0.0, 255.0);
    switch (type) {
      // Data bytes of a channel message stay inside 0..127.
      case 1: if (index > 1) v = std::min(v, 127.0); break;
      case 8: case 9: v = std::min(v, 100.0); break;
      // Rounding down comes before the clamp so that the result is exactly 0 or 1: 7.9 becomes 7
      // and then 1, and -3 becomes 0.
      case 11: case 15: v = std::clamp(std::floor(v), 0.0, 1.0); break;
      case 17: v = std::clamp(std::floor(v), 1.0, 16.0); break;
      case 20: v = std::min(v, 127.0); break;
      default: break;
    }
    f = NumberText(v);
    return false;
  }
  // Only p4 gets this far. Types without a case here keep the text exactly as typed.
  switch (type) {
    case 3: keep(v, -12, 12); break;
    // A video song takes a tempo only with VlcTempo set; otherwise the field is forced to "0".
    // Song kinds not named here keep what was typed. The void cast gives both arms of the
    // conditional the same type.
    case 4:
      if (check.Kind == kMidiSong) keep(v, 40, 300);
      else if (check.Kind == kAudioSong) keep(v, 40, 180);
      else if (check.Kind == kVideoSong) check.VlcTempo ? keep(v, 40, 180) : void(f = "0");
      break;
    case 6: {
      std::string& part = fields[5];
      // Capitals come first, so "b" is accepted as "B" without a warning. An unknown letter
      // becomes "F", and this is the one path that returns true.
      part = Upper(part);
      if (part != "F" && part != "A" && part != "B") {
        part = "F";
        return true;
      }
      break;
    }
    case 17: keep(v, 0, 150); break;
    default: break;
  }
  return false;
}

}  // namespace tb
