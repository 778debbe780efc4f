// Test entry for folders whose tests build no widgets.
#include <gtest/gtest.h>

#include "testing/clean_program.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tb::testing::StartEachTestFromACleanProgram();
  return RUN_ALL_TESTS();
}
