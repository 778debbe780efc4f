#pragma once

namespace tb {

class LyricAreaPanel;
class Mainw;
class SongListPanel;

// The song road as the window takes it: the grid's selected song loaded, a song booked, each
// handing the keyboard back to Picture1, and the set lists read ahead.
class SongRoadSteps {
 public:
  // list: the song list, whose showing keeps the keyboard on it; lyric: the sink's area.
  SongRoadSteps(Mainw& main, SongListPanel& list, LyricAreaPanel& lyric) : main_(main), list_(list), lyric_(lyric) {}
  // The grid's selected song loads by its type and the following one is booked.
  void loadFromList();
  // A song chosen by the performer is booked (M_D_FILE: the song road's file from outside the
  // grid).
  void PrenotaSong(bool M_D_FILE, bool SkipSetFocus);
  // Every set list of the database read into memory, the progress on the notice line.
  void PreloadSongLists();

 private:
  Mainw& main_;
  SongListPanel& list_;
  LyricAreaPanel& lyric_;
};

}  // namespace tb
