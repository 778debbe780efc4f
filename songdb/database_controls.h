#pragma once
#include <string>
#include <string_view>

#include "platform/dao/data_control.h"

namespace tb {

// The two data controls over the working copy of the song database.
struct SongDatabaseControls {
  dao::DataControl Data1;       // the database window's control (DataBaseW.Data1)
  dao::DataControl MainwData1;  // the main window's control (Mainw.Data1)
  void reset();
};
SongDatabaseControls& DbControls();  // the one instance

// An interface text of the database commands: the slot named after the first six words of
// its English wording, which stands in while the catalogue has none. "Info", "Warning!"
// and "Error!" are the title slots.
std::string DbText(std::string_view english);

// Closes the databases of both data controls; failures are ignored.
void ReleaseWorkingCopy();
// Binds a data control to the working copy again: its file, its record source ("Songs"
// unless given) and a refresh.
void BindToWorkingCopy(dao::DataControl& control, const std::string& recordSource = "Songs");
// Both controls, the main one last; failures of one do not keep the other unbound.
void BindBothToWorkingCopy();

// Today as the dd/mm/yyyy text the database files and settings keep.
std::string TodayText();

}  // namespace tb

namespace tb {
// The number of the failure being handled (inside a catch block): a DaoError's number,
// a system error's code, 5 ("invalid procedure call") for anything else.
int CurrentFailureNumber();
}  // namespace tb
