#pragma once

namespace tb {

class Mainw;

// The song road as the window takes it: the grid's selected song loaded, a song booked, each
// handing the keyboard back to Picture1, and the set lists read ahead.
class SongRoadSteps {
 public:
  explicit SongRoadSteps(Mainw& main) : main_(main) {}
  // The grid's selected song loads by its type and the following one is booked.
  void loadFromList();
  // A song chosen by the performer is booked (M_D_FILE: the song road's file from outside the
  // grid).
  void PrenotaSong(bool M_D_FILE, bool SkipSetFocus);
  // Every set list of the database read into memory, the progress on the notice line.
  void PreloadSongLists();

 private:
  Mainw& main_;
};

}  // namespace tb
