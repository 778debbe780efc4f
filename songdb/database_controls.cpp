#include "songdb/database_controls.h"

#include <cctype>
#include <ctime>

#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "songdb/database_path.h"

namespace tb {
namespace {

std::string SlotOf(std::string_view english) {
  if (english == "Info") return "info_title";
  if (english == "Warning!") return "warning_title";
  if (english == "Error!") return "error_title";
  if (english == "OK") return "ok";
  std::string slot;
  int words = 0;
  bool inWord = false;
  for (char c : english) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      if (!inWord) {
        if (words == 6) break;
        if (words > 0) slot.push_back('_');
        ++words;
        inWord = true;
      }
      slot.push_back(static_cast<char>(std::tolower(u)));
    } else {
      inWord = false;
    }
  }
  return slot;
}

}  // namespace

void SongDatabaseControls::reset() {
  Data1.Close();
  MainwData1.Close();
  *this = SongDatabaseControls{};
}

SongDatabaseControls& DbControls() {
  static SongDatabaseControls controls;
  return controls;
}
const ProgramStateReset kDbControlsReset("DbControls", [] { DbControls().reset(); });

std::string DbText(std::string_view english) {
  return InterfaceTexts().GetOr(SlotOf(english), english);
}

void ReleaseWorkingCopy() {
  try {
    DbControls().Data1.Close();
  } catch (...) {
  }
  try {
    DbControls().MainwData1.Close();
  } catch (...) {
  }
}

void BindToWorkingCopy(dao::DataControl& control, const std::string& recordSource) {
  control.DatabaseName = GetDatabasePath(true);
  control.SetRecordSource(recordSource);
  control.Refresh();
}

void BindBothToWorkingCopy() {
  try {
    BindToWorkingCopy(DbControls().Data1);
  } catch (const dao::DaoError&) {
  }
  BindToWorkingCopy(DbControls().MainwData1);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
  return buf;
}

}  // namespace tb

#include <system_error>

namespace tb {
int CurrentFailureNumber() {
  try {
    throw;
  } catch (const dao::DaoError& e) {
    return e.number;
  } catch (const std::system_error& e) {
    return e.code().value();
  } catch (...) {
    return 5;
  }
}
}  // namespace tb
