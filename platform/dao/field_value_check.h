#pragma once
#include "platform/dao/database.h"

namespace tb::dao {

// The value as a field of that definition holds it, checked as Jet checked it (SQLite
// itself takes anything into any column): a number field takes a number or a text that is
// one (C-locale decimal, rounded half to even into a whole-number field, within the type's
// range), an empty text becoming Null; a Boolean stores 1 or 0; a text or binary field takes
// no more characters or bytes than its size. Error 13 for a value the type cannot take,
// 6 for a number out of its range, 3163 for a text or binary value too long.
Value CheckedFieldValue(const FieldDef& field, const Value& value);

}  // namespace tb::dao
