#pragma once
// For tests only: a user tree and a program folder of their own, a recording message box,
// and every row's value as text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/named_paths.h"
#include "platform/os/special_folders.h"
#include "settings/options_rows.h"
#include "settings/program_settings.h"
#include "settings/user_folders.h"
#include "testing/env_var.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    SetNamedPaths(docs.path());
    CreateDocumentFolders();
    os::SetProgramFolder(program.path());
  }

  tb::testing::TempFolder docs{"tb_settings_docs"};
  tb::testing::TempFolder program{"tb_settings_program"};
  tb::testing::EnvVar home{"HOME", docs.path().c_str()};
  tb::testing::EnvVar config{"XDG_CONFIG_HOME", nullptr};
  RecordingDialogBox box;
};

// A row's value in a form that tells every value apart ("" for the placeholders).
inline std::string RowValue(const OptionRow& row, ProgramSettings& s = Settings()) {
  struct Visit {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int32_t* v) const { return "L" + std::to_string(*v); }
    std::string operator()(int16_t* v) const { return "I" + std::to_string(*v); }
    std::string operator()(bool* v) const { return *v ? "B1" : "B0"; }
    std::string operator()(uint8_t* v) const { return "Y" + std::to_string(int(*v)); }
    std::string operator()(std::string* v) const { return "S" + *v; }
    std::string operator()(float* v) const {
      std::ostringstream out;
      out.precision(9);
      out << "F" << *v;
      return out.str();
    }
  };
  return std::visit(Visit{}, FieldOf(row, s));
}

inline std::vector<std::string> AllRowValues(ProgramSettings& s = Settings()) {
  std::vector<std::string> values;
  for (const OptionRow& row : OptionRows()) values.push_back(RowValue(row, s));
  return values;
}

}  // namespace tb::testing
