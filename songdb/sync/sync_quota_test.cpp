/*
 * Checks how the ID is built from an account code and which shapes SyncroIdValid accepts.
 */
#include "songdb/sync/sync_quota.h"

#include <gtest/gtest.h>

#include "core/md5_digest.h"
#include "songdb/sync/sync_service.h"

namespace tb {
namespace {

TEST(SyncQuota, TheIdNamesTheSpaceByTheCodesDigestAndTail) {
  const std::string id = MakeSyncroId("123456");
  EXPECT_EQ(id, MD5HexString("TBSYN123456").substr(0, 8) + "-3456");
  EXPECT_TRUE(SyncroIdValid(id));
  // Leading zeros stay, since the tail is copied as text.
  EXPECT_EQ(MakeSyncroId("0012").substr(8), "-0012");
  EXPECT_EQ(MakeSyncroId("12").substr(8), "-12");
  for (const char* none : {"", "0", "abc", "-5"}) EXPECT_EQ(MakeSyncroId(none), "") << none;
  for (const char* bad : {"ABCDEF12-345", "ABCDEF123-456", "ABCDEF12-34567"}) EXPECT_FALSE(SyncroIdValid(bad)) << bad;
  // Only the length of 13 and the dash at index 8 are tested, not the characters around it.
  EXPECT_TRUE(SyncroIdValid("zzzzzzzz-????"));
}

}  // namespace
}  // namespace tb
