/*
 * Reads the song files of the chosen rows again and writes what they hold into the records, one
 * cell at a time. The readers leave their results in one shared info record, which is cleared for
 * each row, filled from the file and then copied field by field through the grid's current cell.
 * The user's answer decides beforehand whether titles are included.
 */
#include "songdb/file_info_reread.h"

#include <string>

#include "core/dialog_box.h"
#include "core/text_helpers.h"
#include "platform/dao/dao_value.h"
#include "songdb/audio_file_info.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/midi_file_info.h"
#include "songdb/song_file_info.h"

namespace tb::dbw {

void CHECK_FILE(DatabaseGrid& grid, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  model.Redraw(false);
  const std::string question = DbText("Do I analyze the File / s for additional information? ") + "\r\n" +
                               DbText(" NB. the title, Artist , author etc.. info could be replaced ");
  const std::string buttons =
      DbText("&YES") + "|" + DbText("Yes, but &don't update title") + "|" + DbText("&Cancel");
  const int answer = DialogBox().QueryEx(owner, question, DbText("Info"), buttons, 0, false);
  // Any answer but the two kinds of yes leaves with the drawing back on and the selection
  // untouched.
  if (answer != 1 && answer != 2) {
    model.Redraw(true);
    return;
  }
  emit grid.WaitShown("");
  SongFileInfoRecord& info = SongFileInfo();
  const int last = model.Rows() - 1;
  // A value the file leaves empty never replaces what the record holds.
  const auto write = [&](int col, const std::string& value) {
    if (value.empty()) return;
    // AGGIORNACampo is given only the value, and the cell is the model's current one, so the row
    // must be set before write is first called.
    model.SetCol(col);
    grid.AGGIORNACampo(dao::Value(value));
  };
  ForEachChosenRow(grid, [&](int r) {
    // Without this, a file that lacks a title would pass on the one read for the row before.
    info.reset();
    const std::string file = model.TextMatrix(r, kColFile);
    emit grid.WaitShown("Computating " + std::to_string(r) + "/" + std::to_string(last) +
                        (state.WholeGridSelected ? " :" : ":") + file);
    CheckFromTb47(file, "");
    model.SetRow(r);
    // The type is judged by the end of the path, not by the record's Type field.
    const std::string end = UpperLastThree(file);
    const bool mp3 = end == "MP3", midi = end == "MID" || end == "KAR";
    if (mp3) ReadAudioFileInfo(file, AudioReadOptions{false, true}, false);
    if (midi) ReadMidiFileInfo(file, true);
    if ((mp3 || midi) && info[SongFileInfoRecord::kStatus] != "ko") {
      // This placeholder is not empty, so write would let it through and replace a key the record
      // already holds.
      if (info.key != "-   ") write(kColKey, info.key);
      if (answer == 1) write(kColTitle, info[SongFileInfoRecord::kTitle]);
      write(kColArtist, info[SongFileInfoRecord::kInterpreter]);
      write(kColAuthor, info[SongFileInfoRecord::kAuthor]);
      write(kColGenre, info[SongFileInfoRecord::kGenre]);
      if (mp3) write(kColTempo, info[SongFileInfoRecord::kTempo]);
    }
    // Written for each chosen row without the empty test, because an empty result has to clear old
    // marks: a record with "K,+" whose file has neither ends up with "".
    model.SetCol(kColInfo);
    grid.AGGIORNACampo(dao::Value(MergeKaraokeFlag(model.TextMatrix(r, kColInfo), info[SongFileInfoRecord::kKaraoke],
                                                   info[SongFileInfoRecord::kExtras])));
    return true;
  });
  EndChosenRun(grid);
  emit grid.SelectedCountShown(grid.SelectedCountText());
}

}  // namespace tb::dbw
