#pragma once
// What the tests of the sheet, keyboard and tracks windows share: a program folder whose res/
// is the committed pictures, the engine on the null backend, and songs written and loaded as a song
// load reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "karaoke/guitar_chord_diagram.h"
#include "karaoke/piano_chord_diagram.h"
#include "midi/beats_bars.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/smf_file_builder.h"
#include "midi/smf_import.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "platform/os/special_folders.h"
#include "settings/interface_pictures.h"
#include "settings/test_defaults.h"
#include "testing/temp_folder.h"

namespace tb::testing {

struct SheetNote {
  int32_t start, length;
  int pitch;
  int channel = 4;
};

// Writes the notes as one track at PPQN 480, 120 BPM to path, and loads it with its beat table
// as a MIDI song in the key.
inline void LoadSheetSong(MidiFileControl& control, const std::string& path, const std::vector<SheetNote>& notes,
                          const std::string& key = "C", int numerator = 4, int denominator = 4) {
  FileBuilder b(480);
  b.Track().Tempo(0, 500000);
  int log2 = 0;
  while ((1 << log2) < denominator) ++log2;
  b.Meta(0, 0x58, {char(numerator), char(log2), 24, 8});
  std::vector<std::pair<int64_t, std::vector<int>>> events;
  for (const SheetNote& n : notes) {
    events.push_back({n.start, {0x90 + n.channel - 1, n.pitch, 90}});
    events.push_back({n.start + n.length, {0x80 + n.channel - 1, n.pitch, 0}});
  }
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
  for (const auto& [at, e] : events) b.Add(at, e[0], e[1], e[2]);
  b.Save(path);
  std::lock_guard lock(EngineMutex());
  ASSERT_TRUE(ReadSongFile(control, path));
  Song().SongKind = kMidiSong;
  BuildBeatTable(-1);
  SongTextData().Params.SongKeyText = key;
}

class SheetViewTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    std::filesystem::create_directory_symlink(std::filesystem::path(TB_SOURCE_DIR) / "res",
                                              std::filesystem::path(program_.path()) / "res");
    os::SetProgramFolder(program_.path());
    LoadInterfacePictures();
    BuildGuitarChordTable();
    BuildPianoKeyTable();
  }
  void TearDown() override {
    os::SetProgramFolder("");
    MidiEngineTest::TearDown();
  }

  // Writes the notes as one track at PPQN 480, 120 BPM, and loads it with its beat table.
  void LoadSong(const std::vector<SheetNote>& notes, const std::string& key = "C", int numerator = 4,
                int denominator = 4) {
    LoadSheetSong(control_, program_.Path("song.mid"), notes, key, numerator, denominator);
  }
  // Chord k of the song (1..).
  static void AddChord(int32_t time, const std::string& name) {
    ChordList& c = Chords();
    ++c.ChordCount;
    c.ChordTime[size_t(c.ChordCount)] = time;
    c.ChordName[size_t(c.ChordCount)] = name;
    c.HasChords = true;
  }

  TempFolder program_{"tb_sheet_view"};
  MidiFileControl control_;
};

}  // namespace tb::testing
