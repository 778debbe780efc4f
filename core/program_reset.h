#pragma once

namespace tb {

// A reset of the second stage may read what resets of the first stage set (the channel
// table starts from the settings' base volume).
enum class ResetStage { kBase, kDependent };

// Registers the reset of a program-wide object. Define it at namespace scope beside the
// object, as interface slots are defined, so that ResetProgramState() knows every object
// the binary holds. Names are unique: they give the order within a stage.
class ProgramStateReset {
 public:
  ProgramStateReset(const char* name, void (*reset)(), ResetStage stage = ResetStage::kDependent);
  ProgramStateReset(const ProgramStateReset&) = delete;
  ProgramStateReset& operator=(const ProgramStateReset&) = delete;
};

// Every registered program-wide object back to its start-up state, by stage and then by
// name, so that the order is the same whatever order the units were linked in.
void ResetProgramState();

}  // namespace tb
