#pragma once
#include <string_view>

#include "platform/dao/database.h"

namespace tb {

// Adds the Boolean SEL column to Songs when it is missing.
void EnsureSelField();
// The repair command: fills empty order and text fields, runs the schema checks and lets
// the engine rebuild the closed working copy; reports the outcome.
void RepairSongDatabase();

namespace dbw {
// The recordset has a field of that name (with a name); any failure gives false.
bool FieldExists(const dao::Recordset* recordset, std::string_view name);
// Converts ORDINE to a Double and KARAOKE to a 16-character text ("Y" becomes "K"), each
// keeping its column place, when the layout is older.
void check_fieldsizes_v15();
void ButtonDbRepair_Click();
}  // namespace dbw

}  // namespace tb
