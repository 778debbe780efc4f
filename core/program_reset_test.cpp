#include "core/program_reset.h"

#include <gtest/gtest.h>

#include <string>

namespace tb {
namespace {

std::string gOrder;
bool gTouched = false;

// Named so that the name order is the opposite of the stage order.
const ProgramStateReset kLate("ProgramResetTest.A", [] { gOrder += "dependent "; });
const ProgramStateReset kEarly("ProgramResetTest.Z", [] { gOrder += "base "; }, ResetStage::kBase);
const ProgramStateReset kTouched("ProgramResetTest.Touched", [] { gTouched = false; });

TEST(ProgramReset, TheBaseStageRunsFirstWhateverTheNames) {
  gOrder.clear();
  ResetProgramState();
  EXPECT_EQ(gOrder, "base dependent ");
}

TEST(ProgramReset, ANameRegisteredTwiceRaises) {
  EXPECT_THROW(ProgramStateReset("ProgramResetTest.A", [] {}), std::logic_error);
}

// Each run finds the state clean and leaves it touched: the second, in whichever order,
// fails unless every test starts from a reset program.
class ProgramResetBeforeEachTest : public ::testing::TestWithParam<int> {};

TEST_P(ProgramResetBeforeEachTest, FindsTheStateClean) {
  EXPECT_FALSE(gTouched);
  gTouched = true;
}

INSTANTIATE_TEST_SUITE_P(TwoRuns, ProgramResetBeforeEachTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace tb
