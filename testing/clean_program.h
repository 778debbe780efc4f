#pragma once
// For the test entries: every test starts from a clean program.
namespace tb::testing {

// Resets every program-wide object and takes every interface registration back before each
// test, so that no test depends on what an earlier one left and none cleans up after itself.
void StartEachTestFromACleanProgram();

}  // namespace tb::testing
