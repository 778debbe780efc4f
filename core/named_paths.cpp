#include "core/named_paths.h"

#include "core/program_reset.h"
#include "platform/os/special_folders.h"

namespace tb {

NamedPaths& Paths() {
  static NamedPaths paths;
  return paths;
}
const ProgramStateReset kPathsReset("Paths", [] { Paths().reset(); });
// The folder the paths are named in: the program's own until something chooses another.
const ProgramStateReset kProgramFolderReset("ProgramFolder", [] { os::SetProgramFolder(""); });

}  // namespace tb
