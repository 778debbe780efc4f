#include "testing/clean_program.h"

#include <gtest/gtest.h>

#include "core/interface_slot_reset.h"
#include "core/program_reset.h"

namespace tb::testing {
namespace {

class CleanProgram : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ResetProgramState();
    UnregisterAllInterfaces();
  }
};

}  // namespace

void StartEachTestFromACleanProgram() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanProgram);
}

}  // namespace tb::testing
