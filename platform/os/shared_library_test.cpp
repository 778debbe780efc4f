/*
 * Opens the C maths library and a name that does not exist, to check a working lookup and the
 * error text left by each kind of failure.
 */
#include "platform/os/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SharedLibrary, FindsAFunctionOfAMappedLibrary) {
  tb::os::SharedLibrary math("libm.so.6");
  ASSERT_TRUE(math.Loaded()) << math.Error();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(math.Find(cosine, "cos"));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(math.Error().empty());
}

TEST(SharedLibrary, AMissingLibraryOrFunctionSaysWhich) {
  tb::os::SharedLibrary none("libtb-no-such-library.so.1");
  EXPECT_FALSE(none.Loaded());
  EXPECT_NE(none.Error().find("libtb-no-such-library.so.1"), std::string::npos) << none.Error();
  void (*fn)() = nullptr;
  // Nothing is mapped here, so even a name that libm does have yields null.
  EXPECT_FALSE(none.Find(fn, "cos"));

  tb::os::SharedLibrary math("libm.so.6");
  EXPECT_FALSE(math.Find(fn, "tb_no_such_function"));
  EXPECT_EQ(fn, nullptr);
  EXPECT_NE(math.Error().find("tb_no_such_function"), std::string::npos) << math.Error();
}

}  // namespace
