#pragma once

namespace tb {

// The first steps of every start: the named paths from the Documents folder, the user folder
// tree, the interface language, the disclaimer and the options. False when the tree cannot be made: the
// program then ends.
bool RunStartup();

}  // namespace tb
