#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tb {

// The playing settings of one song as its ".tls" file carries them outside the database.
struct SongSettingsRecord {
  static constexpr std::array<uint8_t, 16> Filled(uint8_t value) {
    std::array<uint8_t, 16> bytes{};
    bytes.fill(value);
    return bytes;
  }
  uint8_t transpose = 100;  // semitones + 100
  uint8_t tempo = 100;      // percent
  uint8_t volume = 100;
  std::array<uint8_t, 16> channelVolumes = Filled(100);  // channels 1 to 16; 0 switched off
  std::array<uint8_t, 16> programs = Filled(255);        // 255 where none is stored
  std::array<uint8_t, 16> bankA = Filled(255);
  std::array<uint8_t, 16> bankB = Filled(255);
  std::array<uint8_t, 16> pans = Filled(255);
  std::array<uint8_t, 16> reverbs = Filled(255);
  std::array<uint8_t, 16> choruses = Filled(255);
  std::string linkedFile;  // the linked file's name without its folder; "" for none
};

// What the song database keeps for one song, as its row holds it. The per-channel fields
// hold one byte per channel, the value itself; programs and banks are stored one higher
// (bytes 1 to 254), 0 and 255 as they are; a missing or 255 byte means nothing stored.
struct StoredSongSettings {
  bool midiOrKar = false;
  int transposition = 0;
  std::optional<double> TempoP;  // MIDI and KAR: the chosen BPM, else the tempo in percent
  double Tempo = 0;              // MIDI and KAR: the file's own BPM
  std::optional<int> volume;
  std::string TrackVol, TrackPCG, trackBANK, TrackPan, TrackRev, TrackCho;
  std::string ChOff;        // the switched-off channels, "3,10"
  std::string linkedMedia;  // a picture, a PDF, a video or a second track
  std::string linkedText;
};

SongSettingsRecord SongSettingsFromStored(const StoredSongSettings& stored);

// The record's bytes: the current layout of 6360 bytes, or the older one of 2120 bytes,
// which holds the first 72 and zeros after them.
std::vector<uint8_t> SongSettingsBytes(const SongSettingsRecord& record, bool oldLayout);

// The file names of one export. A song's file is named after the song file's name, the
// suffix and ".tls" ("a.kar" of list 5: "a.kar_05.tls"), so that files written before still
// match. A song of the same name from another folder would overwrite it: it gets "~2" before
// ".tls" ("a.kar_05~2.tls"), a third one "~3", and so on. A song keeps its name for the
// whole export.
class SongSettingsFileNames {
 public:
  std::string For(const std::string& songFile, const std::string& suffix);

 private:
  std::map<std::string, std::string> given_;  // song path and suffix -> file name
  std::set<std::string> taken_;
};

// Writes the song's one record into folder ("" for the TMP folder, made when missing, one
// level) under its name of this export, replacing a file written before; returns the path.
// A folder or file that cannot be made or written throws std::system_error.
std::string WriteSongSettingsFile(const std::string& songFile, const std::string& suffix,
                                  const std::string& folder, bool oldLayout,
                                  const SongSettingsRecord& record, SongSettingsFileNames& names);

}  // namespace tb
