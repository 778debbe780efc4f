/*
 * Puts values through CheckedFieldValue for fields of several types and compares either the stored
 * value or the error number. The text and binary fields both have size 4, which sets characters
 * against bytes.
 */
#include "platform/dao/field_value_check.h"

#include <gtest/gtest.h>

namespace tb::dao {
namespace {

// Gives 0 when nothing is thrown, which matches none of the numbers expected below, so a value
// wrongly accepted fails its check.
int ErrorOf(const FieldDef& f, const Value& v) {
  try {
    CheckedFieldValue(f, v);
  } catch (const DaoError& e) {
    return e.number;
  }
  return 0;
}

TEST(FieldValueCheck, EachTypeTakesWhatJetTook) {
  const FieldDef lng = CreateField("n", kLong), dbl = CreateField("d", kDouble), byte = CreateField("b", kByte);
  const FieldDef boolean = CreateField("f", kBoolean), text = CreateField("t", kText, 4), blob = CreateField("k", kBinary, 4);
  EXPECT_EQ(CheckedFieldValue(lng, Value("42")), Value(int64_t{42}));
  EXPECT_EQ(CheckedFieldValue(lng, Value("2.5")), Value(int64_t{2}));  // half to even
  EXPECT_EQ(CheckedFieldValue(lng, Value(" ")), Value());              // emptied: no value
  EXPECT_EQ(CheckedFieldValue(dbl, Value("120.5")), Value(120.5));
  EXPECT_EQ(CheckedFieldValue(boolean, Value("True")), Value(int64_t{1}));
  EXPECT_EQ(CheckedFieldValue(text, Value("Été!")), Value("Été!"));  // four characters, six bytes
  EXPECT_EQ(CheckedFieldValue(blob, Value("C#  ")), Value::Blob("C#  "));
  EXPECT_EQ(ErrorOf(lng, Value("loud")), kTypeMismatch);
  EXPECT_EQ(ErrorOf(dbl, Value("120,5")), kTypeMismatch);  // C locale only
  EXPECT_EQ(ErrorOf(byte, Value(256)), 6);
  // 3e9 is a whole number but lies above 2147483647, the largest value a kLong field takes.
  EXPECT_EQ(ErrorOf(lng, Value(3e9)), 6);
  EXPECT_EQ(ErrorOf(text, Value("12345")), 3163);
  // Five bytes against a size of 4: the trailing blanks count, and nothing is cut to fit.
  EXPECT_EQ(ErrorOf(blob, Value("C#  m")), 3163);
  EXPECT_EQ(ErrorOf(lng, Value::Blob("1")), kTypeMismatch);
}

}  // namespace
}  // namespace tb::dao
